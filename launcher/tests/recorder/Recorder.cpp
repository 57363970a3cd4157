// A stand-in for the main program in the launcher's tests: appends one line
// to the file named by $KORVAN_RECORD: its working folder and its arguments,
// separated by tabs.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* record = std::getenv("KORVAN_RECORD");
  if (record == nullptr) {
    return 2;
  }
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) == nullptr) {
    return 3;
  }
  std::string line = cwd;
  for (int i = 1; i < argc; ++i) {
    line += '\t';
    line += argv[i];
  }
  line += '\n';
  const int fd = ::open(record, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) {
    return 4;
  }
  // One write, so that a reader never sees half a line.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok ? 0 : 5;
}
