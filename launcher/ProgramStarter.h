// How the launcher starts the main program: a program file, its arguments and
// a working folder, never a command line for a shell. Tests put a recording
// starter in its place.
#pragma once

#include <string>
#include <vector>

namespace launcher {

class IProgramStarter {
 public:
  virtual ~IProgramStarter() = default;
  // Starts program (a path) with the arguments after the program's own name,
  // in workingFolder, and does not wait for it. False when it could not be
  // started; error then tells why.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder, std::string& error) = 0;
};

// Starts the program as a process of its own (posix_spawn), with this
// process's environment.
class SpawnProgramStarter final : public IProgramStarter {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& workingFolder, std::string& error) override;
};

}  // namespace launcher
