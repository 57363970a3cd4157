// Names resolved in another letter case, with and without a batch that keeps
// the folders' listings.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zvac/files/ZvPathCase.h"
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

// Outside a batch the listings are kept too (for every thread): a change of
// the folder is seen at once.
TEST(PathCase, WithoutABatchTheKeptListingsFollowTheFolder) {
  Song song;
  const std::string base = song.dir.Path() + "/";
  EXPECT_EQ(ResolvePathCase(base + "SUB/SNARE.wav"), base + "Sub/snare.WAV");
  EXPECT_EQ(ResolvePathCase(base + "SUB/RIDE.wav"), base + "Sub/RIDE.wav");
  testsupport::WriteFile(base + "Sub/ride.wav", "r");
  AgeFolder(base + "Sub");
  EXPECT_EQ(ResolvePathCase(base + "SUB/RIDE.wav"), base + "Sub/ride.wav");
  ASSERT_EQ(std::remove((base + "Sub/ride.wav").c_str()), 0);
  EXPECT_EQ(ResolvePathCase(base + "SUB/RIDE.wav"), base + "Sub/RIDE.wav");
  AgeFolder(base + "Sub");
  EXPECT_EQ(ResolvePathCase(base + "SUB/RIDE.wav"), base + "Sub/RIDE.wav");

  // Threads resolving at once share the listings.
  std::vector<std::thread> threads;
  std::vector<std::string> answers(4);
  for (size_t t = 0; t < answers.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) answers[t] = ResolvePathCase(base + "sub/Snare.wav");
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& answer : answers) EXPECT_EQ(answer, base + "Sub/snare.WAV");
}

// More folders than the shared listings keep: every answer stays right.
TEST(PathCase, ManyFoldersOutsideABatch) {
  testsupport::TempDir dir{"path-case-many"};
  const std::string base = dir.Path() + "/";
  for (int i = 0; i < 100; ++i) {
    const std::string folder = base + "F" + std::to_string(i);
    ::mkdir(folder.c_str(), 0755);
    testsupport::WriteFile(folder + "/Tom.wav", "t");
    AgeFolder(folder);
  }
  AgeFolder(dir.Path());
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(ResolvePathCase(base + "f" + std::to_string(i) + "/TOM.WAV"),
                base + "F" + std::to_string(i) + "/Tom.wav");
}

}  // namespace

}  // namespace zvac
