// The pxdenc program as a user runs it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "pxdenc/PxdEncoder.h"
#include "sound/PxdSampleSource.h"
#include "sound/tests/TestFiles.h"

namespace {

// Holds the exit code, or -1 when the pipe could not be opened or the program did not exit
// normally. It also holds everything the program wrote to standard output.
struct ProgramRun {
  int status;
  std::string out;
};

// Runs the line through the shell with popen, so the caller must quote any argument holding
// spaces. Standard error goes to /dev/null, so only standard output is collected.
ProgramRun RunProgram(const char* program, const std::string& args) {
  const std::string command = std::string(program) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ProgramRun run{-1, {}};
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  // pclose waits for the child and returns a wait status; WEXITSTATUS is only meaningful when
  // WIFEXITED holds, and a signal death is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// PXDENC_PROGRAM is a macro naming the program to run.
ProgramRun Pxdenc(const std::string& args) { return RunProgram(PXDENC_PROGRAM, args); }

// Single quotes keep a temporary path as one shell word, provided the path holds no single quote
// itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Value i is (i * step) mod 20000 minus 10000, so every value lies in [-10000, 9999]. For example,
// step 37 at i = 3 gives 111 - 10000 = -9889.
std::vector<int16_t> Tone(size_t values, int step) {
  std::vector<int16_t> v(values);
  for (size_t i = 0; i < values; ++i)
    v[i] = static_cast<int16_t>((static_cast<int>(i) * step) % 20000 - 10000);
  return v;
}

// Packs one mono WAV (301 values) and one stereo WAV (400 values, 200 frames) into one file. Each
// printed description is then checked against a direct PxdEncode call and against the bytes at the
// printed offsets.
TEST(PxdencProgram, WritesBlocksAndTheirDescriptions) {
  testsupport::TempDir dir;
  const std::vector<int16_t> mono = Tone(301, 37), stereo = Tone(400, 11);
  const std::string a = vandrel::test::WriteBytes(
      dir / "a.wav", vandrel::test::WavBuilder().Fmt(1).Data(mono).Build());
  const std::string b = vandrel::test::WriteBytes(
      dir / "b.wav", vandrel::test::WavBuilder().Fmt(2).Data(stereo).Build());
  const std::string out = dir / "lib.pxd";
  const ProgramRun run = Pxdenc(Quoted(out) + " " + Quoted(a) + " " + Quoted(b));
  ASSERT_EQ(run.status, 0);

  std::ifstream in(out, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Expects one whitespace-separated line per input, in argument order: the input path, left
  // offset and size, right offset and size, then the decoded byte count.
  std::istringstream lines(run.out);
  const struct {
    std::string input;
    const std::vector<int16_t>* frames;
    int channels;
  } expected[] = {{a, &mono, 1}, {b, &stereo, 2}};
  for (const auto& e : expected) {
    std::string input;
    int32_t leftOffset, leftSize, rightOffset, rightSize;
    uint32_t bytes;
    ASSERT_TRUE(lines >> input >> leftOffset >> leftSize >> rightOffset >> rightSize >> bytes);
    EXPECT_EQ(input, e.input);
    // Values per channel give the frame count, so stereo's 400 values become 200 frames.
    const size_t frames = e.frames->size() / static_cast<size_t>(e.channels);
    const pxdenc::PxdEncodedSample encoded =
        pxdenc::PxdEncode(e.frames->data(), frames, e.channels);
    EXPECT_EQ(bytes, encoded.dataBytes);

    // The source is described the way a clip describes it, so its channel count and length come
    // from the file and the numbers alone.
    vandrel::PxdSampleSource source;
    vandrel::test::DescribePxd(source.Params(), out, leftOffset, leftSize, rightOffset, rightSize,
                               bytes);
    EXPECT_EQ(source.GetChannels(), e.channels);
    EXPECT_EQ(source.GetLength(), encoded.frames);
    // The file holds exactly the blocks the encoder makes.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + leftOffset, file.begin() + leftOffset + leftSize),
              encoded.left);
    // The right range is checked the same way as the left, so mono and stereo take one path.
    EXPECT_EQ(
        std::vector<uint8_t>(file.begin() + rightOffset, file.begin() + rightOffset + rightSize),
        encoded.right);

    // pxddec writes the sample back at the length pxdenc gives for all its channels.
    const std::string back = dir / ("back" + std::to_string(e.channels) + ".wav");
    // The numbers go to pxddec in the order pxdenc printed them.
    const std::string numbers = std::to_string(leftOffset) + " " + std::to_string(leftSize) + " " +
                                std::to_string(rightOffset) + " " + std::to_string(rightSize) +
                                " " + std::to_string(bytes);
    ASSERT_EQ(RunProgram(PXDDEC_PROGRAM, Quoted(out) + " " + numbers + " " + Quoted(back)).status,
              0);
    std::ifstream wav(back, std::ios::binary | std::ios::ate);
    // A 44-byte WAV header followed by exactly the decoded byte count.
    EXPECT_EQ(static_cast<size_t>(wav.tellg()), 44 + size_t{bytes}) << e.input;
  }
  // Releases the handles the sample sources' file table keeps open on lib.pxd.
  vandrel::PxdFileTable::CloseAll();
}

// Exit code 1 means an input it cannot encode (22050 Hz, 8-bit samples); 2 means wrong usage (no
// input, negative tolerance).
TEST(PxdencProgram, RefusesWhatItCannotEncode) {
  testsupport::TempDir dir;
  const std::string rate = vandrel::test::WriteBytes(
      dir / "r.wav", vandrel::test::WavBuilder().Fmt(1, 22050).Data({1, 2}).Build());
  const std::string eight = vandrel::test::WriteBytes(
      dir / "e.wav", vandrel::test::WavBuilder().Fmt(1, 44100, 8).Data({1, 2}).Build());
  const std::string out = dir / "x.pxd";
  EXPECT_EQ(Pxdenc(Quoted(out) + " " + Quoted(rate)).status, 1);
  EXPECT_EQ(Pxdenc(Quoted(out) + " " + Quoted(eight)).status, 1);
  EXPECT_EQ(Pxdenc(Quoted(out)).status, 2);
  EXPECT_EQ(Pxdenc("--tolerance -3 " + Quoted(out) + " " + Quoted(rate)).status, 2);
  // After each refused run, neither the output nor its .part temporary exists.
  EXPECT_FALSE(std::ifstream(out).good());  // nothing left behind
  EXPECT_FALSE(std::ifstream(out + ".part").good());
  const ProgramRun help = Pxdenc("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("lossy"), std::string::npos);
}

}  // namespace
