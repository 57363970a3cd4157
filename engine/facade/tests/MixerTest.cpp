// The mixer routines: track values by track number, the clicked clip's
// volume, master volume and levels, every master effect set and read back
// and heard in an export, and the master equaliser's bands in the engine's
// shared block.
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "FacadeSupport.h"
#include "dsp/effects/EqualizerBand.h"
#include "facade/ArrangerTracks.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"

using namespace quillet;
using vandrel::Facade;

namespace vandrel::test {
namespace {

// Generators follow the audio tracks: Hyper 48, Bass 49, Groove 50. Any number past the generators
// is rejected.
constexpr int32_t kAudioTracks = 48;

class MixerTest : public FacadeTest {
 protected:
  // The groove argument decides whether the Groove generator exists. Without it, grooveTrack is
  // -1.
  void Start(bool groove = true) {
    ASSERT_EQ(DoVandrelInit(modules.dir.Path().c_str(), "ArrangerConstants.txt", "", 10, 20, 800,
                            600, 140.0 / 60, kAudioTracks, 1, groove ? 1 : 0, 1),
              0);
  }
  // Starts from -7.0 so a parameter the document did not fill is told apart from a stored value.
  static double Stored(void* track, const ZVGUID& id) {
    UNIPARAM v = UNIPARAM::FromDouble(-7.0);
    Facade().document->GetObjParam(track, id, v);
    return v.dValue;
  }
  static void* AudioTrack(int n) { return Facade().tracks->TrackAt(n)->GetTrackObject(); }
  static void* GeneratorTrack(int n) {
    return vandrel::GeneratorForTrackNumber(n)->Track().GetTrackObject();
  }
  // The master equaliser block is a float array. Bands 0 to 9 take 19 floats each from offset 2:
  // coefficients at 0 to 4 and 9 to 13, cells cleared on leaving 0 dB at 5 to 8 and 14 to 17, and
  // the gain in decibels at 18. Cell 196 holds the on flag as int bits.
  static float* Eq() { return Facade().tracks->MasterEqBlock(); }
  static float* Band(int k) { return Eq() + 2 + 19 * k; }
  // The write counter is kept as raw uint32 bits in a float cell, so it is read with bit_cast
  // rather than by conversion.
  static uint32_t Writes() { return std::bit_cast<uint32_t>(Eq()[193]); }
};

TEST_F(MixerTest, TrackValuesReachTheTrackObjects) {
  Start();
  // Audio track 0 keeps the value, the Hyper track (48) its square root.
  ASSERT_EQ(SetTrackVol(0, 0.25), 0);
  ASSERT_EQ(SetTrackVol(48, 0.25), 0);
  EXPECT_DOUBLE_EQ(Stored(AudioTrack(0), GUID_TrackVolume), 0.25);
  // The audio track stores 0.25 as given. The Hyper track stores its square root, 0.5, yet both
  // read back as 0.25.
  EXPECT_DOUBLE_EQ(Stored(GeneratorTrack(48), GUID_TrackVolume), 0.5);
  EXPECT_DOUBLE_EQ(GetTrackVol(0), 0.25);
  EXPECT_DOUBLE_EQ(GetTrackVol(48), 0.25);

  struct PanCase {
    double given, stored;
  };
  // A pan from 0 to 1 is stored as 2 * given - 1, so 0.75 becomes 0.5 and 0.5 becomes centre.
  for (const PanCase c : {PanCase{0.0, -1.0}, {1.0, 1.0}, {0.5, 0.0}, {0.75, 0.5}}) {
    ASSERT_EQ(SetTrackPan(3, c.given), 0);
    EXPECT_DOUBLE_EQ(GetTrackPan(3), c.stored) << c.given;
  }

  struct SendCase {
    int32_t (*set)(int32_t, double);
    double (*get)(int32_t);
    ZVGUID id;
  };
  for (const SendCase c : {SendCase{SetTrackChorus, GetTrackChorus, GUID_TrackChorus},
                           {SetTrackReverb, GetTrackReverb, GUID_TrackReverb},
                           {SetTrackEcho, GetTrackEcho, GUID_TrackEcho}}) {
    // Sends work on an audio track (5) and on the Bass and Groove tracks (49, 50).
    for (int32_t track : {5, 49, 50}) {
      ASSERT_EQ(c.set(track, 0.375), 0);
      EXPECT_DOUBLE_EQ(c.get(track), 0.375);
    }
    EXPECT_DOUBLE_EQ(Stored(AudioTrack(5), c.id), 0.375);
    // Past the generators and below 0: -1, nothing stored.
    EXPECT_EQ(c.set(kAudioTracks + 3, 0.5), -1);
    EXPECT_EQ(c.set(-1, 0.5), -1);
    EXPECT_DOUBLE_EQ(c.get(kAudioTracks + 3), -1.0);
    EXPECT_DOUBLE_EQ(c.get(-1), -1.0);
  }

  ASSERT_EQ(MuteTrack(7, 1), 0);
  UNIPARAM mute = UNIPARAM::FromInt(-1);
  Facade().document->GetObjParam(AudioTrack(7), GUID_TrackActualMute, mute);
  EXPECT_EQ(mute.iValue, 1);
}

TEST_F(MixerTest, NumbersOfMissingTracks) {
  Start(/*groove=*/false);
  ASSERT_EQ(Facade().grooveTrack, -1);
  ASSERT_EQ(Facade().tracks->TrackAt(kAudioTracks + 2), nullptr);
  // N + 2 names the missing groove generator: nothing happens, 0.
  EXPECT_EQ(MuteTrack(kAudioTracks + 2, 1), 0);
  EXPECT_EQ(SetTrackVol(kAudioTracks + 2, 0.5), 0);
  EXPECT_DOUBLE_EQ(GetTrackVol(kAudioTracks + 2), -1.0);
  EXPECT_EQ(MuteTrack(kAudioTracks + 3, 1), -1);
  // None of the calls above may have muted an audio track.
  for (int n = 0; n < kAudioTracks; ++n) {
    UNIPARAM mute = UNIPARAM::FromInt(-1);
    Facade().document->GetObjParam(AudioTrack(n), GUID_TrackActualMute, mute);
    ASSERT_EQ(mute.iValue, 0) << n;
  }
}

TEST_F(MixerTest, MasterVolumeAndLevels) {
  Start();
  EXPECT_EQ(SetMasterVolume(0.6), 0);
  UNIPARAM v{};
  Facade().document->GetArrangerParam(GUID_MasterVolume, v);
  EXPECT_DOUBLE_EQ(v.dValue, 0.6);
  // Only values from 0 to 1 are taken; 1.5 and -0.1 answer -1.
  EXPECT_EQ(SetMasterVolume(1.5), -1);
  EXPECT_EQ(SetMasterVolume(-0.1), -1);

  // Nothing plays, so the engine leaves the cells as they are set here.
  auto& levels = const_cast<std::array<float, 2>&>(Facade().tracks->MasterLevels());
  levels = {0.5f, 2.0f};
  double left = 0.0, right = 0.0;
  ASSERT_EQ(GetMasterVolume(&left, &right), 0);
  EXPECT_DOUBLE_EQ(left, 37.5);
  EXPECT_DOUBLE_EQ(right, 100.0);
}

TEST_F(MixerTest, ClickedClipVolumeIsTheRootOfTheClipsVolume) {
  Start();
  EXPECT_DOUBLE_EQ(GetClickedClipVolume(), 0.0);  // no clip clicked
  ASSERT_EQ(ArrangerCreateNewClip(2, 0.0f, 4.0, "Kick", "kick.wav", 1, -1, 0, 0, 0, 0, -1), 0);
  vandrel::CTrack& track = *Facade().tracks->TrackAt(2);
  // Passing the clip's arrange object and its track object as a selection context click makes that
  // clip the clicked one.
  const ArrangerObjectPair pair{track.Clips().front()->GetArrangeObj(), track.GetTrackObject()};
  Facade().controller->ContextClick(GUID_Selection, &GUID_AudioClip, &pair);
  ASSERT_EQ(SetClickedClipVolume(0.5), 0);
  UNIPARAM stored{};
  Facade().document->GetObjParam(pair.object, GUID_ClipVolume, stored);
  // The clip stores the square of the given volume (0.5 gives 0.25), and the getter returns its
  // root.
  EXPECT_DOUBLE_EQ(stored.dValue, 0.25);
  EXPECT_DOUBLE_EQ(GetClickedClipVolume(), 0.5);
}

TEST_F(MixerTest, EveryMasterEffectIsSetAndReadBack) {
  Start();
  struct IntCase {
    int32_t (*set)(int32_t);
    int32_t (*get)();
    ZVGUID id;
  };
  // Each flag or type is set to 2 and must be stored as 2. A getter is checked only where one
  // exists.
  for (const IntCase c : {IntCase{UseStereoWide, nullptr, GUID_StereoWideOn},
                          {UseComperssor, nullptr, GUID_CompressorOn},
                          {MChorusUse, MChorusUsage, GUID_MasterChorusOn},
                          {MEchoUse, MEchoUsage, GUID_MasterEchoOn},
                          {MSetEchoType, nullptr, GUID_MasterEchoType},
                          {MReverbUse, MReverbUsage, GUID_MasterReverbOn},
                          {MSetReverbType, nullptr, GUID_MasterReverbType}}) {
    ASSERT_EQ(c.set(2), 0);
    UNIPARAM v = UNIPARAM::FromInt(-1);
    Facade().document->GetArrangerParam(c.id, v);
    EXPECT_EQ(v.iValue, 2);
    if (c.get) {
      EXPECT_EQ(c.get(), 2);
    }
  }

  struct DoubleCase {
    int32_t (*set)(double);
    std::function<double()> get;
    ZVGUID id;
    double factor;  // stored = given x factor
  };
  const DoubleCase cases[] = {
      {SetStereoWide, nullptr, GUID_StereoWideAmount, 2.0},
      {SetCompressorDrive, nullptr, GUID_CompressorDrive, 1.0},
      {SetCompressorGain, nullptr, GUID_CompressorGain, 2.0},
      {MChorusSetSpeed, MChorusGetSpeed, GUID_MasterChorusSpeed, 1.0},
      {MChorusSetVolume, MChorusGetVolume, GUID_MasterChorusVolume, 1.0},
      {MChorusSetDrive, MChorusGetVolume, GUID_MasterChorusVolume, 1.0},
      {MEchoSetTime, MEchoGetTime, GUID_MasterEchoTime, 1.0},
      {MEchoSetFeedback, MEchoGetFeedback, GUID_MasterEchoFeedback, 1.0},
      {MEchoSetVolume, [] { return MEchoGetVolume(123.0); }, GUID_MasterEchoVolume, 1.0},
      {MReverbSetTime, MReverbGetTime, GUID_MasterReverbTime, 1.0},
      {MReverbSetPredelay, MReverbGetPredelay, GUID_MasterReverbPredelay, 1.0},
      {MReverbSetVolume, MReverbGetVolume, GUID_MasterReverbVolume, 1.0},
  };
  // Each case adds 0.0625, so every setter writes a different value. The first is 0.1875, which
  // stereo wide stores as 0.375.
  double given = 0.125;
  for (const DoubleCase& c : cases) {
    given += 0.0625;
    ASSERT_EQ(c.set(given), 0);
    UNIPARAM v = UNIPARAM::FromDouble(-1.0);
    Facade().document->GetArrangerParam(c.id, v);
    EXPECT_DOUBLE_EQ(v.dValue, given * c.factor);
    if (c.get) {
      EXPECT_DOUBLE_EQ(c.get(), given * c.factor);
    }
  }
}

TEST_F(MixerTest, EqualiserFaderWritesTheBandsDesign) {
  Start();
  ASSERT_NE(Eq(), nullptr);
  ASSERT_EQ(MEQUse(1), 0);
  EXPECT_EQ(std::bit_cast<int32_t>(Eq()[196]), 1);

  const uint32_t writes = Writes();
  // Fader 0.5 is 0 dB, with 24 dB per unit: 0.75 gives +6 dB and 0.25 gives -6 dB. Band 3 is a
  // peak at 320 Hz, written into both coefficient sets.
  ASSERT_EQ(MEQSetFader(3, 0.75), 0);
  vandrel::BiquadCoefficients c;
  vandrel::BiquadDesignPeaking(c, 320.0f, 6.0f, Eq()[192], Eq()[1]);
  const float expected[5] = {c.a1, c.a2, c.b0, c.b1, c.b2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(Band(3)[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(Band(3)[9 + i], expected[i]) << i;
  }
  EXPECT_FLOAT_EQ(Band(3)[18], 6.0f);
  // Each fader write adds two to the counter.
  EXPECT_EQ(Writes(), writes + 2);  // even again: the engine may take it

  // Shelves at the ends.
  ASSERT_EQ(MEQSetFader(0, 0.25), 0);
  // Band 0 is a low shelf at 60 Hz and band 9 a high shelf at 12 kHz. The b0 coefficient at index
  // 2 stands for the whole design.
  vandrel::BiquadDesignLowShelf(c, 60.0f, -6.0f, Eq()[1]);
  EXPECT_FLOAT_EQ(Band(0)[2], c.b0);
  ASSERT_EQ(MEQSetFader(9, 0.25), 0);
  vandrel::BiquadDesignHighShelf(c, 12000.0f, -6.0f, Eq()[1]);
  EXPECT_FLOAT_EQ(Band(9)[2], c.b0);

  // Bad values: -1; bands outside 0 to 9 (a negative one wrote before the
  // block): 0 and nothing written.
  const std::vector<float> before(Eq(), Eq() + 200);
  EXPECT_EQ(MEQSetFader(3, 0.0), -1);
  EXPECT_EQ(MEQSetFader(3, 1.0), -1);
  EXPECT_EQ(MEQSetFader(-1, 0.5), 0);
  EXPECT_EQ(MEQSetFader(10, 0.5), 0);
  // Even the most negative int32 is treated as out of range: the routine answers 0 and writes
  // nothing.
  EXPECT_EQ(MEQSetFader(-2147483647 - 1, 0.5), 0);
  EXPECT_EQ(std::memcmp(before.data(), Eq(), 200 * sizeof(float)), 0);
}

TEST_F(MixerTest, ABandLeavingZeroDecibelsStartsFromClearedMemory) {
  Start();
  const auto dirty = [] {
    for (int i : {5, 6, 7, 8, 14, 15, 16, 17}) Band(4)[i] = 0.5f;
  };
  // The band's cleared cells are zeroed when the gain moves away from 0 dB, but kept when it moves
  // between two nonzero gains.
  ASSERT_EQ(MEQSetFader(4, 0.5), 0);  // 0 dB
  dirty();
  ASSERT_EQ(MEQSetFader(4, 0.625), 0);  // 0 -> +3 dB
  for (int i : {5, 6, 7, 8, 14, 15, 16, 17}) EXPECT_EQ(Band(4)[i], 0.0f) << i;
  dirty();
  ASSERT_EQ(MEQSetFader(4, 0.75), 0);  // +3 -> +6 dB
  for (int i : {5, 6, 7, 8, 14, 15, 16, 17}) EXPECT_EQ(Band(4)[i], 0.5f) << i;
}

// A short tone on track 0, exported with one master effect after another:
// each changes what is heard.
TEST_F(MixerTest, EveryMasterEffectIsHeardInAnExport) {
  Start();
  testsupport::TempDir dir{"mixer-export"};
  WriteTone(dir / "tone.wav", 22050);
  ASSERT_EQ(ArrangerCreateNewClip(0, 0.0f, 2.0, "tone", (dir / "tone.wav").c_str(), 1, -1, 0, 0, 0,
                                  0, -1),
            0);
  const auto exported = [&] {
    const std::string path = dir / "out.wav";
    EXPECT_EQ(ExportAudioMix(path.c_str()), 0);
    return testsupport::ReadFile(path);
  };
  const std::string dry = exported();
  // The dry export must hold more than a 44-byte header plus 11025 four-byte frames of the tone.
  ASSERT_GT(dry.size(), 44u + 4 * 11025);

  struct EffectCase {
    const char* name;
    std::function<void()> on, off;
  };
  const EffectCase effects[] = {
      {"stereo wide",
       [] {
         // Track 0 is panned off centre (0.25, stored as -0.5) while widening, and centred again
         // when the effect is turned off.
         SetTrackPan(0, 0.25);
         SetStereoWide(1.0);
         UseStereoWide(1);
       },
       [] {
         UseStereoWide(0);
         SetTrackPan(0, 0.5);
       }},
      {"compressor",
       [] {
         SetCompressorDrive(1.0);
         SetCompressorGain(0.5);
         UseComperssor(1);
       },
       [] { UseComperssor(0); }},
      {"chorus",
       [] {
         SetTrackChorus(0, 1.0);
         MChorusSetSpeed(0.5);
         MChorusSetVolume(1.0);
         MChorusUse(1);
       },
       [] { MChorusUse(0); }},
      {"echo",
       [] {
         SetTrackEcho(0, 1.0);
         MEchoSetTime(0.5);
         MEchoSetFeedback(0.5);
         MEchoSetVolume(1.0);
         MEchoUse(1);
       },
       [] { MEchoUse(0); }},
      {"reverb",
       [] {
         SetTrackReverb(0, 1.0);
         MReverbSetTime(0.5);
         MReverbSetPredelay(0.0);
         MReverbSetVolume(1.0);
         MReverbUse(1);
       },
       [] { MReverbUse(0); }},
      {"equaliser",
       [] {
         MEQSetFader(4, 0.95);
         MEQUse(1);
       },
       [] {
         MEQUse(0);
         MEQSetFader(4, 0.5);
       }},
  };
  // Each effect is turned on, must change the export, and is turned off again before the next one.
  for (const EffectCase& e : effects) {
    e.on();
    EXPECT_TRUE(exported() != dry) << e.name;
    e.off();
  }
  // The export matches the dry one again, so every off step restored what its on step changed.
  EXPECT_TRUE(exported() == dry);
}

TEST_F(MixerTest, RoutinesBeforeTheStart) {
  // Before any start, setters answer -1 and getters -1.0.
  EXPECT_EQ(SetTrackVol(0, 0.5), -1);
  EXPECT_DOUBLE_EQ(GetTrackPan(0), -1.0);
  EXPECT_EQ(MEQSetFader(3, 0.5), -1);
  EXPECT_EQ(MEQUse(1), -1);
  EXPECT_EQ(MEchoUse(1), -1);
  EXPECT_DOUBLE_EQ(MReverbGetTime(), -1.0);
  EXPECT_DOUBLE_EQ(GetClickedClipVolume(), -1.0);
}

}  // namespace
}  // namespace vandrel::test
