// Names resolved in another letter case, with and without a batch that keeps
// the folders' listings.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "zvac/ZvPathCase.h"
#include "zvac/tests/ZvTestSupport.h"

namespace zvac {

namespace {

// Sets a folder's modification time an hour back, so that a batch keeps its
// listing (a folder changed within the last seconds is read every time).
void AgeFolder(const std::string& folder) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

struct Song {
  Song() {
    ::mkdir((dir / "Sub").c_str(), 0755);
    testsupport::WriteFile(dir / "Kick.WAV", "k");
    testsupport::WriteFile(dir / "kick.wav", "k");
    testsupport::WriteFile(dir / "Sub/snare.WAV", "s");
    AgeFolder(dir.Path());
    AgeFolder(dir / "Sub");
  }
  testsupport::TempDir dir{"path-case"};
};

TEST(PathCase, SameAnswersWithAndWithoutABatch) {
  Song song;
  const std::string base = song.dir.Path() + "/";
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"kick.wav", "kick.wav"},  // as written
      {"KICK.wav", "Kick.WAV"},  // the first of two in byte order
      {"sub\\SNARE.wav", "Sub/snare.WAV"},
      {"SUB/none/x.WAV", "Sub/none/x.WAV"},  // the rest stays from the first miss on
      {"hat.wav", "hat.wav"},
  };
  for (const bool batch : {false, true, true}) {  // twice: listings read, then kept
    std::optional<PathCaseBatch> scope;
    if (batch) scope.emplace();
    for (const auto& c : cases)
      EXPECT_EQ(ResolvePathCase(base + c.in), base + c.out) << c.in << " batch " << batch;
  }
}

TEST(PathCase, FilesMadeDuringAndAfterABatchAreFound) {
  Song song;
  const std::string base = song.dir.Path() + "/";
  {
    PathCaseBatch load;
    EXPECT_EQ(ResolvePathCase(base + "SUB/HAT.wav"), base + "Sub/HAT.wav");
    testsupport::WriteFile(base + "Sub/hat.wav", "h");  // the folder changes
    EXPECT_EQ(ResolvePathCase(base + "SUB/HAT.wav"), base + "Sub/hat.wav");
    {
      PathCaseBatch inner;  // shares the outer listings
      EXPECT_EQ(ResolvePathCase(base + "sub/HAT.WAV"), base + "Sub/hat.wav");
    }
    ASSERT_EQ(std::rename((base + "Sub/hat.wav").c_str(), (base + "Sub/Hat.wav").c_str()), 0);
    EXPECT_EQ(ResolvePathCase(base + "SUB/HAT.wav"), base + "Sub/Hat.wav");
    AgeFolder(base + "Sub");  // listed again and kept
    EXPECT_EQ(ResolvePathCase(base + "SUB/HAT.wav"), base + "Sub/Hat.wav");
  }
  // A sample that arrives after a load is found by the next one.
  testsupport::WriteFile(base + "Crash.wav", "c");
  AgeFolder(song.dir.Path());
  PathCaseBatch next;
  EXPECT_EQ(ResolvePathCase(base + "crash.WAV"), base + "Crash.wav");
  // A folder that appears after it was looked for.
  EXPECT_EQ(ResolvePathCase(base + "LOOPS/a.wav"), base + "LOOPS/a.wav");
  ::mkdir((base + "loops").c_str(), 0755);
  EXPECT_EQ(ResolvePathCase(base + "LOOPS/a.wav"), base + "loops/a.wav");
}

}  // namespace

}  // namespace zvac
