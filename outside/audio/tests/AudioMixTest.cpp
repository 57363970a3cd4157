// The song as it sounds: small songs exported to WAV and checked frame by
// frame (onsets, pitch, accent, panorama, mute, volumes, equaliser), clicks of
// the metronome and the count-in, and edits and destroys while it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "dsp/effects/EqualizerBand.h"
#include "dsp/graph/WavRender.h"
#include "interfaces/ZvGuids.h"
#include "testsupport/Files.h"
#include "testsupport/ManualSound.h"
#include "testsupport/TempDir.h"

using namespace quillet;
using audioengine::AudioModule;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Stereo {
  std::vector<float> left, right;
  size_t Frames() const { return left.size(); }
};

void WriteWav(const std::string& path, const std::vector<int16_t>& mono) {
  vandrel::System::WAVWriter w;
  w.Open(path, 44100, 1);
  w.WriteFrames(mono.data(), static_cast<uint32_t>(mono.size()));
  w.Commit();
}

Stereo ReadWav(const std::string& path) {
  const std::string bytes = testsupport::ReadFile(path);
  Stereo s;
  for (size_t at = 44; at + 4 <= bytes.size(); at += 4) {
    int16_t l, r;
    std::memcpy(&l, bytes.data() + at, 2);
    std::memcpy(&r, bytes.data() + at + 2, 2);
    s.left.push_back(l / 32767.0f);
    s.right.push_back(r / 32767.0f);
  }
  return s;
}

float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.0f;
  for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

// First frame whose magnitude passes the threshold, or -1.
long Onset(const std::vector<float>& v, size_t from = 0, float threshold = 0.05f) {
  for (size_t i = from; i < v.size(); ++i)
    if (std::fabs(v[i]) > threshold) return static_cast<long>(i);
  return -1;
}

double Rms(const std::vector<float>& v, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += double{v[i]} * v[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// Rising zero crossings per second.
double Frequency(const std::vector<float>& v, size_t from, size_t to) {
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (v[i - 1] < 0.0f && v[i] >= 0.0f) ++crossings;
  return crossings * 44100.0 / static_cast<double>(to - from);
}

std::vector<int16_t> Sine(double hz, double seconds, double amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(
        std::lrint(amplitude * 32767.0 * std::sin(2 * kPi * hz * i / 44100.0)));
  return s;
}

// A burst of constant level: 200 frames at `level`.
std::vector<int16_t> Burst(double level) {
  return std::vector<int16_t>(200, static_cast<int16_t>(std::lrint(level * 32767.0)));
}

class AudioMixTest : public testing::Test {
 protected:
  AudioMixTest() : dir("audio-mix") {
    doc.AddEngineModule(&engine);
    BeatRate(120.0);
  }
  ~AudioMixTest() override {
    doc.Play(0);
    doc.EmptyAll();
  }

  void BeatRate(double bpm) {
    double rate[2] = {bpm / 60.0, bpm};
    engine.GetPlayer()->SetParam(GUID_EngineBeatRate, UNIPARAM::FromAddress(rate));
  }
  std::string Sample(const std::string& name, const std::vector<int16_t>& frames) {
    const std::string path = dir / name;
    WriteWav(path, frames);
    return path;
  }
  void* Track(const ZVGUID& type) {
    void* t = doc.CreateArrangeObj(type);
    doc.InsertArrangeObj(t, -1);
    return t;
  }
  void SetD(void* obj, const ZVGUID& id, double v) {
    doc.SetObjParam(obj, id, UNIPARAM::FromDouble(v));
  }
  void SetI(void* obj, const ZVGUID& id, int v) { doc.SetObjParam(obj, id, UNIPARAM::FromInt(v)); }
  void* Sound(const std::string& path, const ZVGUID& type = GUID_SampleWave) {
    return doc.CreatePropertyObj(type, path.c_str());
  }
  // A clip with a sound placed on a track.
  void* Clip(void* track, const ZVGUID& type, void* sound, double at, double length) {
    void* clip = doc.CreateArrangeObj(type);
    doc.SetPropertyObj(clip, GUID_WaveClipSlot, sound);
    doc.InsertArrangeObj(clip, track, at, length, 0.0);
    return clip;
  }
  void* Stroke(void* clip, const ZVGUID& type, double at, double length = 0.25) {
    void* s = doc.CreateArrangeObj(type);
    doc.InsertArrangeObj(s, clip, at, length, 0.0);
    return s;
  }
  Stereo Export() {
    const std::string file = dir / "out.wav";
    engine.GetPlayer()->SetParam(GUID_EngineExportFile, UNIPARAM::FromText(file.c_str()));
    doc.Export(nullptr, nullptr);
    return ReadWav(file);
  }
  // Plays `frames` frames through the sound thread's graph.
  Stereo Play(size_t frames) {
    Stereo s;
    std::vector<int16_t> block(2 * 882);
    for (size_t done = 0; done < frames; done += 882) {
      engine.Player().RenderForTest(block.data(), 882);
      for (int i = 0; i < 882; ++i) {
        s.left.push_back(block[2 * i] / 32767.0f);
        s.right.push_back(block[2 * i + 1] / 32767.0f);
      }
    }
    return s;
  }

  testsupport::TempDir dir;
  testsupport::ManualSoundOutputs outputs;
  CDoc doc;
  AudioModule engine;
};

// Audio clips at 120 bpm: a beat is 22050 frames.
TEST_F(AudioMixTest, AudioClipsOnsetsVolumesPanoramaAndMute) {
  struct Case {
    const char* what;
    std::function<void(void* track, void* clip)> setup;
    float left, right;
  } cases[] = {
      {"plain", [](void*, void*) {}, 0.5f, 0.5f},
      {"pan 0.0 silences the right", [this](void* t, void*) { SetD(t, GUID_TrackPanorama, -1.0); },
       0.5f, 0.0f},
      {"pan right", [this](void* t, void*) { SetD(t, GUID_TrackPanorama, 1.0); }, 0.0f, 0.5f},
      {"muted track", [this](void* t, void*) { SetI(t, GUID_TrackActualMute, 1); }, 0.0f, 0.0f},
      {"track volume", [this](void* t, void*) { SetD(t, GUID_TrackVolume, 0.5); }, 0.25f, 0.25f},
      {"clip volume", [this](void*, void* c) { SetD(c, GUID_ClipVolume, 0.5); }, 0.25f, 0.25f},
      {"master volume 0.5 halves the peak",
       [this](void*, void*) { doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(0.5)); },
       0.25f, 0.25f},
  };
  const std::string burst = Sample("burst.wav", Burst(0.5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(1.0));
    void* track = Track(GUID_AudioTrack);
    void* clip = Clip(track, GUID_AudioClip, Sound(burst), 2.0, 2.0);
    c.setup(track, clip);
    const Stereo out = Export();
    ASSERT_EQ(out.Frames(), 88200u);  // the song ends at beat 4
    EXPECT_NEAR(Peak(out.left), c.left, 0.002);
    EXPECT_NEAR(Peak(out.right), c.right, 0.002);
    if (c.left > 0.0f) {
      EXPECT_NEAR(Onset(out.left), 44100, 1);
    }
    doc.EmptyAll();
  }
}

TEST_F(AudioMixTest, KeyStrokesPlayAtTheirPitchAndAccent) {
  void* track = Track(GUID_HyperTrack);
  void* clip =
      Clip(track, GUID_HyperClip, Sound(Sample("sine.wav", Sine(441.0, 2.0, 0.4))), 0.0, 8.0);
  Stroke(clip, GUID_HyperStroke, 0.0, 1.0);  // frames 0 .. 22050
  void* up = Stroke(clip, GUID_HyperStroke, 2.0, 1.0);
  SetD(up, GUID_HyperStrokePitch, 2.0);
  void* accent = Stroke(clip, GUID_HyperStroke, 4.0, 1.0);
  SetD(accent, GUID_HyperStrokeAccent, 1.5);
  const Stereo out = Export();
  ASSERT_EQ(out.Frames(), 4u * 44100u);
  EXPECT_NEAR(Onset(out.left, 0, 0.001f), 1, 1);
  EXPECT_NEAR(Onset(out.left, 22050 + 200, 0.001f), 44100, 1);
  EXPECT_NEAR(Frequency(out.left, 1000, 21000), 441.0, 5.0);
  EXPECT_NEAR(Frequency(out.left, 45000, 65000), 882.0, 5.0);
  EXPECT_NEAR(Peak(out.left, 1000, 21000), 0.4f, 0.01);
  EXPECT_NEAR(Peak(out.left, 89000, 109000), 0.6f, 0.01);
  EXPECT_LT(Peak(out.left, 22200, 44000), 1e-4);  // a stroke ends with its length
}

TEST_F(AudioMixTest, SlideGlidesTowardAnOctave) {
  void* track = Track(GUID_BassTrack);
  void* clip =
      Clip(track, GUID_BassClip, Sound(Sample("sine.wav", Sine(441.0, 4.0, 0.4))), 0.0, 4.0);
  void* s = Stroke(clip, GUID_BassStroke, 0.0, 4.0);
  SetD(s, GUID_HyperStrokeSlide, 1.0);
  const Stereo out = Export();
  EXPECT_NEAR(Frequency(out.left, 0, 4410), 441.0 * std::exp2(0.025), 15.0);
  EXPECT_NEAR(Frequency(out.left, 83790, 88200), 882.0 * std::exp2(-0.025), 25.0);
}

TEST_F(AudioMixTest, DrumStrokesPlayThePadSoundWithItsSettings) {
  std::vector<int16_t> ramp(400);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(50 * (i + 1));
  int pads = 0;  // one file per pad: the document keys sounds by path
  void* track = Track(GUID_DrumTrack);
  void* clip = doc.CreateArrangeObj(GUID_DrumClip);
  doc.InsertArrangeObj(clip, track, 0.0, 4.0, 0.0);
  const auto pad = [&](double at, double volume, double pan, int reverse) {
    void* stroke = Stroke(clip, GUID_DrumStroke, at);
    void* p = doc.CreateArrangeObj(GUID_SampleWave);
    void* sound = Sound(Sample("ramp" + std::to_string(++pads) + ".wav", ramp));
    SetD(sound, GUID_PadVolume, volume);
    SetD(sound, GUID_PadPanorama, pan);
    doc.SetPropertyObj(p, GUID_WaveClipSlot, sound);
    SetI(p, GUID_PadReverse, reverse);
    doc.InsertArrangeObj(p, stroke, 0.0, 0.0, 0.0);
  };
  pad(0.0, 1.0, 0.0, 0);
  pad(1.0, 0.5, -1.0, 0);
  pad(2.0, 1.0, 0.0, 1);
  const Stereo out = Export();
  const float top = 20000 / 32767.0f;
  EXPECT_NEAR(out.left[399], top, 0.002);  // forward: rises to the top
  EXPECT_NEAR(Peak(out.left, 22050, 22450), top / 2, 0.002);
  EXPECT_LT(Peak(out.right, 22050, 22450), 1e-4);
  EXPECT_NEAR(out.left[44100], top, 0.002);  // reversed: starts at the top
  EXPECT_LT(out.left[44499], 0.01f);
}

// A one-beat song of one short burst sent to the master reverb: the export
// holds the reverb's tail after the burst, from the predelay on; without
// the reverb (or its send) it is silent there.
TEST_F(AudioMixTest, AOneBeatExportHoldsTheMasterReverb) {
  const std::string burst = Sample("burst.wav", Burst(0.5));
  struct Case {
    const char* what;
    int reverbOn;
    double send;
    double predelay;
    size_t silentUntil;  // frames after the burst without the reverb's sound
    bool tail;
  } cases[] = {
      {"reverb, no predelay", 1, 1.0, 0.0, 200, true},
      {"reverb, predelay 0.2", 1, 1.0, 0.2, 200 + 4410, true},
      {"reverb off", 0, 1.0, 0.0, 22050, false},
      {"no send", 1, 0.0, 0.0, 22050, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* track = Track(GUID_AudioTrack);
    Clip(track, GUID_AudioClip, Sound(burst), 0.0, 1.0);
    SetD(track, GUID_TrackReverb, c.send);
    doc.SetArrangerParam(GUID_MasterReverbOn, UNIPARAM::FromInt(c.reverbOn));
    doc.SetArrangerParam(GUID_MasterReverbTime, UNIPARAM::FromDouble(0.8));
    doc.SetArrangerParam(GUID_MasterReverbVolume, UNIPARAM::FromDouble(0.5));
    doc.SetArrangerParam(GUID_MasterReverbPredelay, UNIPARAM::FromDouble(c.predelay));
    const Stereo out = Export();
    ASSERT_EQ(out.Frames(), 22050u);  // one beat at 120 bpm
    EXPECT_LT(Peak(out.left, 300, c.silentUntil), 1e-4);
    if (c.tail) {
      EXPECT_GT(Peak(out.left, c.silentUntil + 300, 22050), 1e-3);
      EXPECT_GT(Peak(out.right, c.silentUntil + 300, 22050), 1e-3);
    } else {
      EXPECT_LT(Peak(out.left, 300, 22050), 1e-4);
    }
    doc.EmptyAll();
  }
}

// One click at beat 0 on a track whose echo send is raised, at 140 bpm (a
// beat is 18900 frames): the master echo at time 500 repeats it one beat
// later, the left channel 128 frames after, the right 128 before; with the
// echo off or the send at 0 nothing repeats.
TEST_F(AudioMixTest, TheMasterEchoRepeatsATrackThatSendsToIt) {
  BeatRate(140.0);
  const std::string click = Sample("click.wav", std::vector<int16_t>(32, 16384));
  struct Case {
    const char* what;
    int echoOn;
    double send;
    bool repeat;
  } cases[] = {
      {"echo on, send 1", 1, 1.0, true},
      {"echo off", 0, 1.0, false},
      {"send 0", 1, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    void* track = Track(GUID_AudioTrack);
    Clip(track, GUID_AudioClip, Sound(click), 0.0, 2.0);
    SetD(track, GUID_TrackEcho, c.send);
    doc.SetArrangerParam(GUID_MasterEchoOn, UNIPARAM::FromInt(c.echoOn));
    doc.SetArrangerParam(GUID_MasterEchoType, UNIPARAM::FromInt(2));
    doc.SetArrangerParam(GUID_MasterEchoTime, UNIPARAM::FromDouble(0.5));
    doc.SetArrangerParam(GUID_MasterEchoFeedback, UNIPARAM::FromDouble(0.0));
    doc.SetArrangerParam(GUID_MasterEchoVolume, UNIPARAM::FromDouble(1.0));
    const Stereo out = Export();
    ASSERT_EQ(out.Frames(), 37800u);  // two beats
    EXPECT_EQ(Onset(out.left), 0);
    if (c.repeat) {
      EXPECT_EQ(Onset(out.left, 100), 18900 + 128);
      EXPECT_EQ(Onset(out.right, 100), 18900 - 128);
      EXPECT_NEAR(Peak(out.left, 100), 0.5f, 0.01);
    } else {
      EXPECT_LT(Peak(out.left, 100), 1e-4);
      EXPECT_LT(Peak(out.right, 100), 1e-4);
    }
    doc.EmptyAll();
  }
}

TEST_F(AudioMixTest, EqualiserBandThreeLiftsA320HzSineByTwelveDecibels) {
  void* track = Track(GUID_AudioTrack);
  Clip(track, GUID_AudioClip, Sound(Sample("sine.wav", Sine(320.0, 2.0, 0.1))), 0.0, 4.0);
  const double flat = Rms(Export().left, 22050, 66150);
  float* eq = nullptr;
  doc.SetArrangerParam(GUID_MasterEqAddress, UNIPARAM::FromAddress(&eq));
  ASSERT_NE(eq, nullptr);
  vandrel::BiquadCoefficients c;
  vandrel::DesignEqualizerBand(c, 3, 12.0f, eq[192], eq[1]);
  float* band = eq + 2 + 19 * 3;
  const float coef[5] = {c.a1, c.a2, c.b0, c.b1, c.b2};
  std::memcpy(band, coef, sizeof coef);
  std::memcpy(band + 9, coef, sizeof coef);
  band[18] = 12.0f;
  const int32_t on = 1;
  std::memcpy(eq + 196, &on, sizeof on);
  // While the write count in [193] is odd a band is being written: the
  // engine keeps the band it had (a fresh export starts flat).
  const auto count = [&](int32_t n) { std::memcpy(eq + 193, &n, sizeof n); };
  count(1);
  EXPECT_NEAR(20.0 * std::log10(Rms(Export().left, 22050, 66150) / flat), 0.0, 0.1);
  count(2);
  const double lifted = Rms(Export().left, 22050, 66150);
  EXPECT_NEAR(20.0 * std::log10(lifted / flat), 12.0, 0.5);
}

TEST_F(AudioMixTest, MetronomeClicksEachBeatAndCountInRunsFourBeatsAhead) {
  BeatRate(140.0);
  engine.SetParam(GUID_EngineMetronomeWave,
                  UNIPARAM::FromText(Sample("metro.wav", Burst(0.5)).c_str()));
  engine.GetPlayer()->SetParam(GUID_EngineCountInWave,
                               UNIPARAM::FromText(Sample("count.wav", Burst(0.25)).c_str()));
  const auto onsets = [](const Stereo& s) {
    std::vector<long> at;
    for (long i = Onset(s.left); i >= 0; i = Onset(s.left, static_cast<size_t>(i) + 400))
      at.push_back(i);
    return at;
  };
  engine.GetPlayer()->SetParam(GUID_EnginePlaybackType, UNIPARAM::FromInt(3));
  doc.Play(1);
  const std::vector<long> clicks = onsets(Play(4 * 18900 + 100));
  ASSERT_EQ(clicks.size(), 5u);
  for (size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i], 18900 * long(i), 1);
  doc.Play(0);

  engine.GetPlayer()->Seek(0.0, MM_START);
  engine.GetPlayer()->SetParam(GUID_EnginePlaybackType, UNIPARAM::FromInt(5));
  doc.Play(1);
  double countIn = 1.0;
  engine.GetPlayer()->SetParam(GUID_EngineCountInPos, UNIPARAM::FromAddress(&countIn));
  EXPECT_NEAR(countIn, -4.0, 1e-9);
  const Stereo out = Play(4 * 18900);
  const std::vector<long> counted = onsets(out);
  ASSERT_EQ(counted.size(), 4u);
  for (size_t i = 0; i < counted.size(); ++i) EXPECT_NEAR(counted[i], 18900 * long(i), 1);
  EXPECT_NEAR(Peak(out.left), 0.25f, 0.002);  // the count-in wave, not the metronome
  engine.GetPlayer()->SetParam(GUID_EngineCountInPos, UNIPARAM::FromAddress(&countIn));
  EXPECT_NEAR(countIn, 0.0, 882.0 * 140.0 / 60.0 / 44100.0);
  EXPECT_NEAR(engine.GetPlayer()->GetPosition(), 0.0, 0.05);
}

// Previews sound at once from their object's start, the song stopped (its
// position stays) or playing: a clip of a muted track, a stroke under a key
// clip destroyed right after the call, a groove pad. The offline position is
// the preview's, from 0 as it sounds. 120 bpm: a beat is 22050 frames.
TEST_F(AudioMixTest, PreviewsSoundAtOnceFromTheirStart) {
  const auto offline = [&] {
    double position = -1.0;
    engine.SetParam(GUID_EngineOfflinePos, UNIPARAM::FromAddress(&position));
    return position;
  };
  std::vector<int16_t> ramp(400);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(50 * (i + 1));
  void* hyper = Track(GUID_HyperTrack);
  SetI(hyper, GUID_TrackActualMute, 1);
  void* clip =
      Clip(hyper, GUID_HyperClip, Sound(Sample("sine.wav", Sine(441.0, 2.0, 0.4))), 8.0, 4.0);
  SetD(Stroke(clip, GUID_HyperStroke, 1.0, 1.0), GUID_HyperStrokePitch, 2.0);
  void* drums = Track(GUID_DrumTrack);
  void* pad = doc.CreateArrangeObj(GUID_SampleWave);
  doc.SetPropertyObj(pad, GUID_WaveClipSlot, Sound(Sample("ramp.wav", ramp)));
  void* lone = nullptr;  // a stroke made for the preview only
  const struct {
    const char* name;
    std::function<void()> preview;
    long onset;
    double hz;  // 0: the ramp
    long end;   // frame by which it has ended
  } cases[] = {
      {"a clip of a muted track", [&] { doc.Preview(hyper, clip); }, 22050, 882.0, 44100 + 200},
      {"a stroke copied at once",
       [&] {
         lone = doc.CreateArrangeObj(GUID_HyperStroke);
         void* at = doc.InsertArrangeObj(lone, clip, 0.0, 0.5, 0.0);
         SetD(lone, GUID_HyperStrokePitch, 0.5);
         doc.Preview(clip, lone);
         doc.RemoveArrangeObj(clip, at);
         doc.DestroyArrangeObj(lone);
       },
       0, 220.5, 11025 + 200},
      {"a groove pad", [&] { doc.Preview(drums, pad); }, 0, 0.0, 400 + 200},
  };
  for (bool playing : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (playing ? ", playing" : ", stopped"));
      engine.GetPlayer()->Seek(20.0, MM_START);  // beyond the song: only the preview sounds
      doc.Play(playing ? 1 : 0);
      c.preview();
      EXPECT_EQ(offline(), 0.0);
      const Stereo out = Play(2 * 22050 + 882);
      EXPECT_NEAR(offline(), 2.04, 0.001);
      EXPECT_NEAR(Onset(out.left, 0, 0.001f), c.onset, 1);
      if (c.hz > 0.0) {
        EXPECT_NEAR(Frequency(out.left, c.onset + 1000, c.onset + 10000), c.hz, 5.0);
      } else {
        EXPECT_NEAR(out.left[399], 20000 / 32767.0f, 0.002);
      }
      EXPECT_LT(Peak(out.left, c.end), 1e-4);
      EXPECT_NEAR(engine.GetPlayer()->GetPosition(), playing ? 20.0 + 2.04 : 20.0, 0.01);
      doc.Play(0);
    }
  }
  // A stopped output runs only until the preview has sounded.
  doc.Preview(drums, pad);
  EXPECT_TRUE(engine.Player().IsPreviewing());
  doc.Play(0);
  EXPECT_FALSE(engine.Player().IsPreviewing());
  doc.DestroyArrangeObj(pad);
}

// Destroying a sound, editing and removing clips while the song plays: the
// sound thread reads only snapshots, which hold the data they name.
// Values the user turns while the song plays reach the sound at once and
// compile no new snapshot; a change of the song's structure does.
TEST_F(AudioMixTest, MixerValuesWhilePlayingSoundAtOnceWithoutACompile) {
  struct Case {
    const char* what;
    std::function<void(void* track, void* clip)> turn;
    float left, right;
    bool compiles;
  } cases[] = {
      {"track volume", [this](void* t, void*) { SetD(t, GUID_TrackVolume, 0.5); }, 0.2f, 0.2f,
       false},
      {"panorama", [this](void* t, void*) { SetD(t, GUID_TrackPanorama, 1.0); }, 0.0f, 0.4f, false},
      {"mute", [this](void* t, void*) { SetI(t, GUID_TrackActualMute, 1); }, 0.0f, 0.0f, false},
      {"master volume",
       [this](void*, void*) { doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(0.5)); },
       0.2f, 0.2f, false},
      {"clip volume", [this](void*, void* c) { SetD(c, GUID_ClipVolume, 0.25); }, 0.1f, 0.1f, true},
  };
  const std::string sine = Sample("sine.wav", Sine(441.0, 2.0, 0.4));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(1.0));
    void* track = Track(GUID_AudioTrack);
    void* clip = Clip(track, GUID_AudioClip, Sound(sine), 0.0, 8.0);
    doc.Play(1);
    const Stereo before = Play(8820);
    EXPECT_NEAR(Peak(before.left), 0.4f, 0.01);
    const uint64_t generation = engine.Generation();
    c.turn(track, clip);
    EXPECT_EQ(engine.Generation() != generation, c.compiles);
    const Stereo after = Play(8820);
    EXPECT_NEAR(Peak(after.left), c.left, 0.01);
    EXPECT_NEAR(Peak(after.right), c.right, 0.01);
    doc.Play(0);
    doc.EmptyAll();
  }
}

// A pad without effects plays into its track's dry bus; blocks that end in
// a short chunk mix no part of the chunk before it again.
TEST_F(AudioMixTest, DryPadKeepsItsLevelAcrossShortChunks) {
  void* track = Track(GUID_DrumTrack);
  void* clip = doc.CreateArrangeObj(GUID_DrumClip);
  doc.InsertArrangeObj(clip, track, 0.0, 4.0, 0.0);
  void* stroke = Stroke(clip, GUID_DrumStroke, 0.0);
  void* pad = doc.CreateArrangeObj(GUID_SampleWave);
  void* sound = Sound(Sample("level.wav", std::vector<int16_t>(44100, 8192)));
  doc.SetPropertyObj(pad, GUID_WaveClipSlot, sound);
  doc.InsertArrangeObj(pad, stroke, 0.0, 0.0, 0.0);
  doc.Play(1);
  const Stereo out = Play(17640);
  EXPECT_NEAR(Peak(out.left, 100, 17640), 0.25f, 0.002);
  EXPECT_NEAR(Rms(out.left, 100, 17640), 0.25, 0.002);
}

TEST_F(AudioMixTest, DestroysAndEditsDuringPlaybackAreSafe) {
  const std::string sine = Sample("sine.wav", Sine(441.0, 4.0, 0.4));
  void* track = Track(GUID_AudioTrack);
  void* sound = Sound(sine);
  void* clip = Clip(track, GUID_AudioClip, sound, 0.0, 8.0);
  float level[2] = {0.0f, 0.0f};
  SetD(track, GUID_TrackVolume, 1.0);
  doc.SetObjParam(track, GUID_TrackVU, UNIPARAM::FromAddress(level));
  doc.Play(1);
  EXPECT_NEAR(Peak(Play(8820).left), 0.4f, 0.01);
  engine.GetPlayer()->GetPosition();  // hands the levels to the track's cell
  EXPECT_NEAR(level[0], 0.4f, 0.01);
  for (int i = 0; i < 20; ++i) {
    SetD(track, GUID_TrackVolume, i % 2 ? 1.0 : 0.5);
    Play(882);
  }
  doc.SetPropertyObj(clip, GUID_WaveClipSlot, nullptr);
  doc.DestroyPropertyObj(sound);
  EXPECT_LT(Peak(Play(1764).left, 882), 1e-4);
  doc.SetPropertyObj(clip, GUID_WaveClipSlot, Sound(sine));
  EXPECT_NEAR(Peak(Play(1764).left, 882), 0.4f, 0.01);  // resumes part-way
  doc.DestroyArrangeObj(clip);
  EXPECT_LT(Peak(Play(1764).left, 882), 1e-4);
  engine.GetPlayer()->GetPosition();
  EXPECT_LE(engine.Player().RetiredCount(), 1u);
}

}  // namespace
