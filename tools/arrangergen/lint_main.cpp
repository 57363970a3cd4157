// korvan_arrangerlint: checks arranger constants files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arrangergen/ArrangerLint.h"

namespace {

const char kUsage[] =
    "usage: korvan_arrangerlint [--module-folder DIR] FILE...\n"
    "\n"
    "Checks arranger constants files (ArrangerConstants_*, ArchiveConstants_*) and the\n"
    "test file (PlivorTest_Constants*): keys and sections the arranger reads, the files\n"
    "they name (looked up below the module folder: by default the folder above each\n"
    "file's own), lines ending in CR LF, values of the root keys, and lists whose order\n"
    "counts named 00_, 01_ ... Prints one line a problem; silent and 0 when all is well,\n"
    "1 when a problem was found, 2 for bad arguments.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string moduleFolder;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    // --module-folder counts only when a value follows it; given as the last argument it falls to
    // the next branch and is rejected.
    if (std::strcmp(argv[i], "--module-folder") == 0 && i + 1 < argc) {
      moduleFolder = argv[++i];
    } else if (argv[i][0] == '-') {
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  int problems = 0;
  for (const std::string& file : files) {
    // Without --module-folder each file is checked against the folder above its own: for
    // M/ArrangerConstants/x.txt that is M.
    const std::string folder =
        moduleFolder.empty() ? std::filesystem::absolute(file).parent_path().parent_path().string()
                             : moduleFolder;
    // Each line that LintFile returns is printed and counted as one problem.
    for (const std::string& line : korvan::arrangergen::LintFile(file, folder)) {
      std::printf("%s\n", line.c_str());
      ++problems;
    }
  }
  // The exit code does not give the number of problems, only whether there were any.
  return problems ? 1 : 0;
}
