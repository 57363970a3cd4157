/*
 * Checks SamplePlayer, which picks a WAV reader or a pxd source from the path's last three
 * characters and then serves 16-bit frames. Those frames can be reversed, with trailing silence
 * dropped, and panned into a stereo copy scaled by the pad volume. Both the reversed and the
 * panned copies are derived from the loaded data and follow a new file or a reverse change.
 * Pxd-backed samples are counted, and the shared PxdFileTable closes when the last of them goes;
 * TearDown also closes it after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/ZvGuids.h"
#include "sound/SampleFile.h"
#include "sound/tests/TestFiles.h"

namespace vandrel {

namespace {

using testsupport::TempDir;
using vandrel::test::Bytes;
using vandrel::test::PxdBlock;
using vandrel::test::WavBuilder;
using vandrel::test::WriteBytes;
using Values = std::vector<int16_t>;

Values Frames(SampleData& s) {
  const int16_t* d = s.GetData();
  const int32_t n = s.GetLength() * s.GetChannels();
  return d ? Values(d, d + n) : Values();
}

void SetDouble(SampleFile& s, const quillet::ZVGUID& id, double v) {
  s.SetParam(id, quillet::UNIPARAM::FromDouble(v));
}

// Points the player's pxd source at a mono block at the start of a file.
void DescribePxd(SamplePlayer& p, const std::string& file, int32_t size, double bytes) {
  vandrel::test::DescribePxd(p.Params(), file, 0, size, 0, 0, bytes);
}

class SampleFileTest : public ::testing::Test {
 protected:
  void TearDown() override { PxdFileTable::CloseAll(); }
  // Writes a WAV with the given channel count and interleaved values into the temp folder and
  // returns its path.
  std::string Wav(const std::string& name, uint16_t channels, const Values& values) {
    return WriteBytes(dir / name, WavBuilder().Fmt(channels).Data(values).Build());
  }
  TempDir dir;
};

TEST_F(SampleFileTest, TheLastThreeCharactersChooseTheSource) {
  const std::string wav = Wav("kick.wav", 1, {1, 2, 3});
  std::string upper = wav;
  upper.replace(upper.size() - 3, 3, "WAV");
  // kick.WAV holds two values against kick.wav's three, so a length of 2 proves that the
  // upper-case path was the one opened.
  WriteBytes(dir / "kick.WAV", WavBuilder().Fmt(1).Data({4, 5}).Build());
  const struct {
    const char* name;
    std::string path;
    bool pxd;
    int32_t length;
    const char* storedPath;  // null: the path given
  } cases[] = {
      {"wav", wav, false, 3, nullptr},
      {"WAV in capitals", upper, false, 2, nullptr},
      {"ini in any case: nothing changes", dir / "pad.Ini", false, 3, ""},
      {"pxd", dir / "loops.pxd", true, 0, nullptr},
      {"anything else", dir / "loops.pxD", true, 0, nullptr},
      {"shorter than three characters", "ab", true, 0, nullptr},
  };
  // wav and ini match in any case. pxD, which is neither, and a path too short to have an
  // extension both go to the pxd source like pxd itself, and an undescribed pxd source gives
  // length 0.
  for (const auto& c : cases) {
    SamplePlayer s;
    // Each player first loads the three-value wav, so a path that changes nothing leaves length 3
    // and that stored path.
    s.SetFilePath(wav.c_str());
    if (c.storedPath) {
      // Start from a fresh sample so "nothing changes" is visible.
      SamplePlayer fresh;
      fresh.SetFilePath(c.path.c_str());
      EXPECT_STREQ(fresh.GetFilePath(), c.storedPath) << c.name;
      EXPECT_FALSE(fresh.IsPxd()) << c.name;
      EXPECT_EQ(fresh.GetLength(), 0) << c.name;
    }
    s.SetFilePath(c.path.c_str());
    EXPECT_EQ(s.IsPxd(), c.pxd) << c.name;
    EXPECT_EQ(s.GetLength(), c.length) << c.name;
    EXPECT_STREQ(s.GetFilePath(), c.storedPath ? wav.c_str() : c.path.c_str()) << c.name;
    EXPECT_TRUE(s.IsChanged()) << c.name;
  }
}

TEST_F(SampleFileTest, FacetAnswers) {
  SamplePlayer s;
  quillet::ZVGUID id;
  s.GetGUID(id);
  EXPECT_EQ(id, quillet::GUID_SampleWave);
  s.GetModuleGUID(id);
  EXPECT_EQ(id, quillet::GUID_AudioEngineModule);
  // Release answers 42 every time, so it does not count down; AddRef only has to be nonzero.
  EXPECT_EQ(s.Release(), 42);
  EXPECT_EQ(s.Release(), 42);
  EXPECT_NE(s.AddRef(), 0);
  EXPECT_STREQ(s.GetFilePath(), "");
  // The pxd parameters, then the pad parameters.
  ASSERT_EQ(s.GetParamCnt(), 15);
  const char* pad[] = {"Pad volume", "Pad panorama", "Pad pitch", "Use FX on pad"};
  // The pad parameters follow the eleven pxd ones, at indexes 11 to 14.
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.GetParamDescr(11 + i), pad[i]);
  quillet::UNIPARAM v;
  s.GetParam(quillet::GUID_PadVolume, v);
  // Volume and pitch both default to 1.0.
  EXPECT_EQ(v.dValue, 1.0);
  s.GetParam(quillet::GUID_PadPitch, v);
  EXPECT_EQ(v.dValue, 1.0);
  SetDouble(s, quillet::GUID_PadPitch, 0.5);  // stored for players that read it
  s.GetParam(quillet::GUID_PadPitch, v);
  EXPECT_EQ(v.dValue, 0.5);
  EXPECT_EQ(s.GetParamType(14), quillet::PT_INTEGER);
}

TEST_F(SampleFileTest, ReverseSkipsTheSilenceThatEndedTheSample) {
  Values mono = {5, -6, 7};
  mono.resize(103, 0);  // ends in 100 silent frames
  SamplePlayer s;
  s.SetFilePath(Wav("tail.wav", 1, mono).c_str());
  // Cleared first so that the changed flag seen next comes from SetReverse alone.
  s.ClearChanged();
  s.SetReverse(true);
  EXPECT_TRUE(s.IsChanged());
  // The 100 silent frames at the end are dropped before reversing, which leaves 3.
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(Frames(s), (Values{7, -6, 5}));
  s.SetReverse(false);
  // Turning reverse off gives back all 103 frames in their original order.
  EXPECT_EQ(s.GetLength(), 103);
  EXPECT_EQ(s.GetData()[0], 5);

  // Stereo frames keep their left-right order; a frame is silent only when
  // both values are 0.
  SamplePlayer st;
  st.SetFilePath(Wav("st.wav", 2, {1, 2, 3, 4, 0, 9, 0, 0}).c_str());
  st.SetReverse(true);
  // The frames are (1,2), (3,4), (0,9) and (0,0); only the last is silent, so three frames are
  // reversed whole.
  EXPECT_EQ(Frames(st), (Values{0, 9, 3, 4, 1, 2}));

  SamplePlayer silent;
  silent.SetFilePath(Wav("silent.wav", 1, Values(10, 0)).c_str());
  silent.SetReverse(true);
  // A sample that is all silence reverses to an empty one.
  EXPECT_EQ(silent.GetLength(), 0);
}

TEST_F(SampleFileTest, AReversedCopyFollowsANewFile) {
  SamplePlayer s;
  s.SetFilePath(Wav("a.wav", 1, {1, 2}).c_str());
  s.SetReverse(true);
  EXPECT_EQ(Frames(s), (Values{2, 1}));
  s.SetFilePath(Wav("b.wav", 1, {1, 2, 3, 4, 5}).c_str());
  // The reversed copy is rebuilt from b.wav instead of keeping a.wav's two values.
  EXPECT_EQ(Frames(s), (Values{5, 4, 3, 2, 1}));
}

// Input channels and values, pad volume and panorama, and the expected interleaved stereo output.
struct PanCase {
  const char* name;
  uint16_t channels;
  Values in;
  double volume, pan;
  Values out;  // stereo
};

TEST_F(SampleFileTest, PanoramaScalesOneSideOfAStereoCopy) {
  const PanCase cases[] = {
      {"0.5 halves the left", 2, {1000, 1000, -301, -301}, 1.0, 0.5, {500, 1000, -150, -301}},
      {"-1 silences the right", 2, {1000, 1000, 7, 7}, 1.0, -1.0, {1000, 0, 7, 0}},
      {"mono becomes two channels", 1, {1000, -1000}, 1.0, 0.5, {500, 1000, -500, -1000}},
      {"volume scales both", 2, {1000, 1000}, 0.5, -0.5, {500, 250}},
      {"loud volume saturates", 2, {30000, -30000}, 2.0, 0.5, {30000, -32768}},
  };
  int n = 0;
  // Volume scales both sides; then a positive pan scales the left by 1 - pan and a negative pan
  // scales the right by 1 + pan. With volume 0.5 and pan -0.5, 1000 becomes 500 left and 250
  // right. -301 times 0.5 gives -150, and -60000 saturates to -32768.
  for (const PanCase& c : cases) {
    SamplePlayer s;
    // Each case writes its own file name into the shared folder.
    s.SetFilePath(Wav("p" + std::to_string(n++) + ".wav", c.channels, c.in).c_str());
    SetDouble(s, quillet::GUID_PadVolume, c.volume);
    SetDouble(s, quillet::GUID_PadPanorama, c.pan);
    EXPECT_TRUE(s.IsPanning()) << c.name;
    // Panning always yields stereo, even from a mono file.
    EXPECT_EQ(s.GetChannels(), 2) << c.name;
    EXPECT_EQ(Frames(s), c.out) << c.name;
  }
}

TEST_F(SampleFileTest, PanningOnceOnStaysOnAndFollowsChanges) {
  SamplePlayer s;
  s.SetFilePath(Wav("m.wav", 1, {100, 200, 0}).c_str());
  SetDouble(s, quillet::GUID_PadPanorama, 0.0);  // pan 0 with panning off: plays as is
  EXPECT_FALSE(s.IsPanning());
  EXPECT_EQ(s.GetChannels(), 1);
  SetDouble(s, quillet::GUID_PadPanorama, -0.5);
  // -0.5 halves the right side of each duplicated mono frame.
  EXPECT_EQ(Frames(s), (Values{100, 50, 200, 100, 0, 0}));
  SetDouble(s, quillet::GUID_PadPanorama, 0.0);  // stays panned, both at full volume
  EXPECT_TRUE(s.IsPanning());
  EXPECT_EQ(Frames(s), (Values{100, 100, 200, 200, 0, 0}));
  // Reverse marks the source changed: the panned copy is made again from it.
  s.SetReverse(true);
  // The trailing 0 is silence, so the reversed, panned copy has two frames.
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_EQ(Frames(s), (Values{200, 200, 100, 100}));
}

TEST_F(SampleFileTest, PxdSamplePlaysThroughThePlayer) {
  const Bytes block = PxdBlock({0xFF, 129, 0xFF, 129, 0xFF, 129}, 25, 2);
  const std::string file = WriteBytes(dir / "pad.pxd", block);
  SamplePlayer s;
  s.SetFilePath("Snare 01");  // the sample's name: pxd-backed
  DescribePxd(s, file, static_cast<int32_t>(block.size()), 8.0);
  EXPECT_EQ(Frames(s), (Values{100, 104, 108, 112}));
  // Pxd samples play at 44100 Hz.
  EXPECT_EQ(s.GetRate(), 44100.0);
  s.SetReverse(true);
  EXPECT_EQ(Frames(s), (Values{112, 108, 104, 100}));
}

TEST_F(SampleFileTest, PanoramaSetBeforeAPxdSampleDecodesIsApplied) {
  const Bytes block = PxdBlock({0xFF, 129, 0xFF, 129, 0xFF, 129}, 25, 2);
  const std::string file = WriteBytes(dir / "pad.pxd", block);
  SamplePlayer s;
  s.SetFilePath("Snare 01");
  DescribePxd(s, file, static_cast<int32_t>(block.size()), 8.0);
  SetDouble(s, quillet::GUID_PadPanorama, 0.5);  // nothing decoded yet
  EXPECT_EQ(s.GetChannels(), 2);
  // Pan 0.5 halves the left side of each decoded value: 100 becomes 50 and 104 becomes 52.
  EXPECT_EQ(Frames(s), (Values{50, 100, 52, 104, 54, 108, 56, 112}));
}

TEST_F(SampleFileTest, PxdFilesCloseWhenTheLastPxdSampleGoes) {
  const Bytes block = PxdBlock({0xFF, 129}, 25, 1);
  const std::string file = WriteBytes(dir / "pad.pxd", block);
  // The checks compare with this starting count rather than with zero.
  const int before = SampleFile::PxdBackedCount();
  {
    SamplePlayer a;
    a.SetFilePath("one.pxd");
    a.SetFilePath("still one.pxd");  // a sample counts once
    {
      SamplePlayer b;
      b.SetFilePath("two.pxd");
      DescribePxd(b, file, static_cast<int32_t>(block.size()), 4.0);
      EXPECT_EQ(SampleFile::PxdBackedCount(), before + 2);
    }
    EXPECT_GE(PxdFileTable::FindPxdFile(file), 0);  // a still uses pxd files
  }
  EXPECT_EQ(SampleFile::PxdBackedCount(), before);
  // Whether the table was emptied can only be checked when no pxd sample existed before the test.
  if (before == 0) {
    EXPECT_EQ(PxdFileTable::FindPxdFile(file), -1);
  }
}

}  // namespace

}  // namespace vandrel
