// The tools library's system queries: free space, named locks held by other
// processes, version notes, expanding copies and the exported byte swap.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"
#include "tools/SystemQueries.h"
#include "tools/UninstallList.h"

namespace zvtool {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The four bytes of v in the host's order, used for the ELF note fields and the SZDD length.
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST(SystemQueries, FreeSpaceOfFoldersAndDrives) {
  testsupport::TempDir dir("zvtool");
  // Free space is positive for an existing folder and 0 for a missing folder or an empty path.
  EXPECT_GT(GetDiskFreeSpace(dir.Path()), 0);
  EXPECT_EQ(GetDiskFreeSpace(dir / "missing/folder"), 0);
  EXPECT_EQ(GetDiskFreeSpace(""), 0);
  EXPECT_GT(GetSize(2), 0);  // C: is the root folder
  // Drive indexes past either end, -1 and 26, give 0.
  EXPECT_EQ(GetSize(-1), 0);
  EXPECT_EQ(GetSize(26), 0);
}

TEST(SystemQueries, AMutexExistsWhileAnotherProcessHoldsIt) {
  testsupport::TempDir dir("zvtool");
  const char* before = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = before != nullptr ? before : "";
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  // Names cannot leave the runtime folder.
  EXPECT_EQ(MutexPath("../x/y z"), dir / "korvan-mutex-.._x_y_z.lock");

  // GetMutex answers 1 only while some process holds the lock on the named file. A missing file or
  // an unlocked one gives 0.
  EXPECT_EQ(GetMutex("zV_Test"), 0);  // no lock file
  WriteFile(MutexPath("zV_Test"), "");
  EXPECT_EQ(GetMutex("zV_Test"), 0);  // a file nobody holds

  // The ready pipe carries the child's lock result back. The child blocks reading release until
  // every write end is closed.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child must close its own copy of the write end, or its read would never reach end of
    // file.
    close(release[1]);  // the parent's close ends the wait below
    const int fd = open(MutexPath("zV_Test").c_str(), O_RDONLY);
    const char ok = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
    // _exit skips the atexit handlers and static destructors of the forked test process.
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    char c;
    while (read(release[0], &c, 1) > 0) {
    }
    _exit(0);
  }
  close(release[0]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 1);
  // The second query shows the answer is per name.
  EXPECT_EQ(GetMutex("zV_Test"), 1);
  EXPECT_EQ(GetMutex("zV_Other"), 0);
  close(release[1]);  // the child ends and its lock goes
  int status = 0;
  // Waiting for the child's exit ensures its lock is gone before the last check.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(GetMutex("zV_Test"), 0);
  close(ready[0]);
  close(ready[1]);
  // Restores the variable as it was, or removes it.
  if (before != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

// A file of an ELF header and one note section holding the notes given.
std::string ElfWithNotes(const std::string& notes) {
  // Layout: the header, then the notes at offset sizeof header, then one section header at
  // e_shoff. For example, 36 bytes of notes put e_shoff at 64 + 36 = 100. All other header fields
  // stay zero.
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_shoff = sizeof header + notes.size();
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 1;
  Elf64_Shdr section{};
  section.sh_type = SHT_NOTE;
  section.sh_offset = sizeof header;
  section.sh_size = notes.size();
  return std::string(reinterpret_cast<const char*>(&header), sizeof header) + notes +
         std::string(reinterpret_cast<const char*>(&section), sizeof section);
}

// A note is namesz (counting the NUL), then descsz (4 per number), then the type, the name padded
// to a multiple of 4, and the numbers. "Korvan" with four numbers makes 12 + 8 + 16 = 36 bytes.
std::string Note(const std::string& name, uint32_t type, std::vector<uint32_t> numbers) {
  std::string padded = name + '\0';
  padded.resize((padded.size() + 3) / 4 * 4, '\0');
  std::string out = U32(static_cast<uint32_t>(name.size() + 1)) +
                    U32(static_cast<uint32_t>(4 * numbers.size())) + U32(type) + padded;
  for (uint32_t n : numbers) out += U32(n);
  return out;
}

TEST(SystemQueries, VersionNotes) {
  testsupport::TempDir dir("zvtool");
  struct Case {
    const char* name;
    std::string bytes;
    int32_t version;
  };
  // A foreign note that the reader has to step over.
  const std::string gnu = Note("GNU", 3, {1, 2, 3, 4});
  for (const Case& c : {
           Case{"1.0.3.12", ElfWithNotes(Note("Korvan", 1, {1, 0, 3, 12})), 1000012},
           Case{"behind another note", ElfWithNotes(gnu + Note("Korvan", 1, {2, 5, 0, 7})),
                2005007},
           Case{"no note of ours", ElfWithNotes(gnu), 0},
           Case{"a note cut short", ElfWithNotes(Note("Korvan", 1, {1, 0, 3, 12}).substr(0, 30)),
                0},
           Case{"not an ELF file", "hello", 0},
       }) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / "f.so", c.bytes);
    EXPECT_EQ(GetVersion(dir / "f.so"), c.version);
  }
  EXPECT_EQ(GetVersion(dir / "missing.so"), 0);
  // Every loadable library of ours carries the note: this one and another.
  EXPECT_EQ(GetVersion(ZV_TOOL_PATH), ZV_TOOL_VERSION);
  EXPECT_EQ(GetVersion(VEXARMP3ENC_FOLDER "libVexarmp3enc.so"), ZV_TOOL_VERSION);
}

TEST(SystemQueries, ExpandingCopies) {
  // Eight magic bytes, then the mode letter, one more byte and the expanded length. Each flag
  // byte's bits, lowest first, mark a literal (1) or a two-byte window reference (0).
  const std::string magic("SZDD\x88\xF0\x27\x33", 8);
  struct Case {
    const char* name;
    std::string bytes;
    std::string expanded;
  };
  for (const Case& c : {
           // Eight letters, then eight bytes from where they were written.
           Case{"back reference",
                magic + "A_" + U32(16) + "\xFF" + "abcdefgh" + std::string("\x00\xF0\xF5", 3),
                "abcdefghabcdefgh"},
           Case{"the window starts blank", magic + "A_" + U32(4) + std::string("\x02\x00\x00z", 4),
                "   z"},
           Case{"cut at the stated length", magic + "A_" + U32(3) + "\xFF" + "abcdefgh", "abc"},
           Case{"stream ends early", magic + "A_" + U32(100) + std::string("\x01x\x00", 3), "x"},
           Case{"not compressed", "plain bytes", "plain bytes"},
           Case{"another mode", magic + "B_" + U32(3) + "\xFF" + "abc",
                magic + "B_" + U32(3) + "\xFF" + "abc"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandSzdd(c.bytes), c.expanded);
  }
  testsupport::TempDir dir("zvtool");
  WriteFile(dir / "a._", magic + "A_" + U32(3) + "\xFF" + "abc");
  // ExpandFileCopy returns 0 on success and 1 for a missing source, a folder as the source, or a
  // target in a missing folder.
  EXPECT_EQ(ExpandFileCopy(dir / "a._", dir / "a.txt"), 0);
  EXPECT_EQ(ReadFile(dir / "a.txt"), "abc");
  EXPECT_EQ(ExpandFileCopy(dir / "missing", dir / "b.txt"), 1);
  EXPECT_EQ(ExpandFileCopy(dir.Path(), dir / "b.txt"), 1);
  EXPECT_EQ(ExpandFileCopy(dir / "a._", dir / "no/b.txt"), 1);
  EXPECT_FALSE(testsupport::Exists(dir / "b.txt"));
}

TEST(SystemQueries, ExportedSwapAndStubs) {
  void* library = dlopen(ZV_TOOL_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Swap = intptr_t(uint8_t*, uint8_t*, int32_t);
  using None = int32_t();
  auto* swap = reinterpret_cast<Swap*>(dlsym(library, "AMemEx"));
  ASSERT_NE(swap, nullptr);
  uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  // AMemEx swaps n bytes and returns the address just past b's range. n of 0 or a null pointer
  // gives -1.
  EXPECT_EQ(swap(a, b, 3), reinterpret_cast<intptr_t>(b + 3));
  EXPECT_EQ(std::string(a, a + 4), std::string("\x05\x06\x07\x04"));
  EXPECT_EQ(std::string(b, b + 4), std::string("\x01\x02\x03\x08"));
  EXPECT_EQ(swap(a, b, 0), -1);
  EXPECT_EQ(swap(nullptr, b, 2), -1);
  // These exports return fixed values, and the calls would fault if a symbol were absent.
  for (const char* name : {"ALameConvert", "ATest"})
    EXPECT_EQ(reinterpret_cast<None*>(dlsym(library, name))(), 1) << name;
  EXPECT_EQ(reinterpret_cast<None*>(dlsym(library, "AGetDX"))(), 0);
  EXPECT_EQ(reinterpret_cast<None*>(dlsym(library, "TestProgramm"))(), 0);
  for (const char* name : {"ATest2", "ABSTR", "AGetDiskFreeSpace", "AGetSize", "AGetMutex",
                           "AGetVersion", "AExpandFileCopy"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

// The list of installed programs: a settings file in the settings folder.
TEST(SystemQueries, UninstallEntriesComeAndGo) {
  testsupport::TempDir dir("zvtool-settings");
  setenv("KORVAN_SETTINGS_DIR", dir.Path().c_str(), 1);
  // RegDelete returns 1 when the entry is absent and 0 once it is removed. RegUnIn returns 0 on
  // success and 1 on failure.
  EXPECT_EQ(RegDelete("Korvan"), 1);  // not there
  EXPECT_EQ(RegUnIn("/opt/korvan/uninstall --all", "Korvan 1.0", "Korvan"), 0);
  EXPECT_EQ(RegUnIn("/opt/other/remove", "Other", "Other"), 0);
  const std::string list = ReadFile(dir / "uninstall.ini");
  EXPECT_NE(
      list.find("[Korvan]\nDisplayName=Korvan 1.0\nUninstallString=/opt/korvan/uninstall --all\n"),
      std::string::npos)
      << list;
  // A name with ']' is refused, and the exact file check below shows the list was left unchanged.
  EXPECT_EQ(RegUnIn("x", "y", "bad]name"), 1);
  EXPECT_EQ(RegDelete("Korvan"), 0);
  EXPECT_EQ(ReadFile(dir / "uninstall.ini"),
            "[Other]\nDisplayName=Other\nUninstallString=/opt/other/remove\n");
  // A list that cannot be written.
  setenv("KORVAN_SETTINGS_DIR", (dir / "uninstall.ini").c_str(), 1);
  // With a regular file as the settings folder, uninstall.ini cannot be written, so RegUnIn
  // returns 1.
  EXPECT_EQ(RegUnIn("x", "y", "z"), 1);
  // Removes the variable rather than restoring an earlier value.
  unsetenv("KORVAN_SETTINGS_DIR");
}

}  // namespace
}  // namespace zvtool
