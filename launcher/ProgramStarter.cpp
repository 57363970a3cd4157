/*
 * Copies the arguments after the program path into a null-terminated argument vector and starts
 * the program with posix_spawn, so no shell ever reads the words. A working folder is applied only
 * inside the new process. Errors come back as text and false.
 */
#include "launcher/ProgramStarter.h"

#include <spawn.h>

#include <cstring>

extern char** environ;

namespace launcher {

bool SpawnProgramStarter::Start(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& workingFolder, std::string& error) {
  // The words are copied because the argument vector needs writable char pointers, and the
  // caller's strings are const; the program path becomes the first word, as a started program
  // expects.
  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) {
    argv.push_back(w.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    error = "cannot prepare the start";
    return false;
  }
  int rc = 0;
  // The folder change is a file action of the child, so the launcher's own current folder stays as
  // it was; an empty folder keeps the inherited one.
  if (!workingFolder.empty()) {
    rc = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  }
  pid_t pid = 0;
  if (rc == 0) {
    rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  }
  // posix_spawn returns an error number instead of setting errno, which is why strerror takes rc.
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = std::strerror(rc);
    return false;
  }
  return true;
}

}  // namespace launcher
