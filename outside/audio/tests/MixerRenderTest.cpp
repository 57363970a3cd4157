// The mixer's output pinned bit for bit: a song that takes every path of the
// graph (mono and stereo sounds at interpolated steps, reversed, gliding,
// released, whole; tracks panned, muted, sent and dry; every master effect;
// blocks of uneven sizes and a jump back) is mixed and its output and track
// levels are hashed. A change of the mixing code that changes what is heard
// changes the hash; one that only makes it faster keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/MixingGraph.h"
#include "audio/RenderModel.h"
#include "audio/SampleBuffer.h"

namespace audioengine::test {
namespace {

using audioengine::EffectLines;
using audioengine::Event;
using audioengine::kSendChorus;
using audioengine::kSendEcho;
using audioengine::kSendReverb;
using audioengine::LevelCell;
using audioengine::Mixer;
using audioengine::SampleBuffer;
using audioengine::Snapshot;
using audioengine::TrackState;

constexpr double kBeatsPerFrame = 140.0 / 60.0 / 44100.0;

// A tone with a little of a fixed noise in it: every frame differs.
std::vector<int16_t> Sound(size_t frames, int channels, double hz) {
  std::vector<int16_t> v(frames * static_cast<size_t>(channels));
  uint32_t noise = 12345;
  for (size_t i = 0; i < v.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double t = static_cast<double>(i / static_cast<size_t>(channels)) / 44100.0;
    const double tone = 9000.0 * std::sin(6.283185307179586 * hz * t * (1.0 + 0.1 * (i % 2)));
    v[i] = static_cast<int16_t>(tone + static_cast<double>(noise >> 20) - 2048.0);
  }
  return v;
}

struct Song {
  Snapshot snap;

  Song() {
    auto mono = SampleBuffer::FromFrames(Sound(30000, 1, 220.0), 1);
    auto stereo = SampleBuffer::FromFrames(Sound(50000, 2, 330.0), 2, 22050.0);
    snap.samples = {mono, stereo};
    // Track 0 panned left and sent everywhere, 1 right and dry of sends,
    // 2 muted, 3 quiet with only the reverb.
    const float pans[] = {-0.5f, 0.7f, 0.0f, 0.2f};
    for (int t = 0; t < 4; ++t) {
      TrackState track;
      track.mix.pan = pans[t];
      track.mix.volume = t == 3 ? 0.3f : 0.8f;
      track.mix.mute = t == 2;
      if (t == 0) track.mix.send = {0.5f, 0.4f, 0.6f};
      if (t == 3) track.mix.send[kSendReverb] = 0.9f;
      snap.levels.push_back(std::make_shared<LevelCell>(0.0f));
      track.level = snap.levels.back().get();
      snap.tracks.push_back(track);
    }
    auto& m = snap.master;
    m.volume = 0.9f;
    m.wideOn = true;
    m.wide = 0.4f;
    m.compressorOn = true;
    m.compressorDrive = 0.6f;
    m.compressorGain = 0.2f;
    m.chorusOn = true;
    m.chorusSpeed = 0.3;
    m.chorusVolume = 0.5f;
    m.echoOn = true;
    m.echoType = 2;
    m.echoTime = 0.25;
    m.echoFeedback = 0.5f;
    m.echoVolume = 0.6f;
    m.reverbOn = true;
    m.reverbType = 1;
    m.reverbTime = 0.7f;
    m.reverbPredelay = 0.1f;
    m.reverbVolume = 0.5f;

    int key = 0;
    auto add = [&](double start, double length, const SampleBuffer* s, int track) -> Event& {
      Event ev;
      ev.key = {this, reinterpret_cast<const void*>(static_cast<intptr_t>(++key))};
      ev.start = start;
      ev.length = length;
      ev.sample = s;
      ev.track = track;
      snap.events.push_back(ev);
      return snap.events.back();
    };
    for (int step = 0; step < 24; ++step) {
      // Strokes a little off the chunk grid, at stepped pitches, released.
      Event& ev = add(step * 0.37 + 0.011, 0.3, mono.get(), step % 4);
      ev.pitch = 0.5 + (step % 7) * 0.23;
      ev.gainL = 0.7f;
      ev.gainR = 0.4f + 0.02f * static_cast<float>(step);
      ev.fx = step % 3 != 0;
    }
    Event& glide = add(1.0, 2.5, stereo.get(), 0);
    glide.slide = 1.0f;
    glide.pitch = 0.8;
    Event& reversed = add(2.2, 1.5, stereo.get(), 1);
    reversed.reverse = true;
    Event& whole = add(3.05, 0.0, mono.get(), 3);
    whole.pitch = 1.3;
    Event& clip = add(0.5, 6.0, stereo.get(), 1);
    clip.offset = 0.4;
    clip.resumable = true;
    add(4.0, 1.0, mono.get(), 9);  // a track the snapshot does not have: silent
    snap.length = 9.0;
    snap.Finish();
  }
};

uint64_t Fnv(uint64_t hash, uint32_t word) {
  for (int b = 0; b < 4; ++b) {
    hash ^= (word >> (8 * b)) & 0xFFu;
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Hashes {
  uint64_t sound = 14695981039346656037ull;
  uint64_t levels = 14695981039346656037ull;
  float loudest = 0.0f;
};

// Mixes the song in blocks of uneven sizes; the master effects are off
// before block `effectsFrom`.
Hashes Mix(Song& song, EffectLines lines, int effectsFrom = 0) {
  const audioengine::MasterState master = song.snap.master;
  auto mixer = std::make_unique<Mixer>(lines);
  mixer->SetSnapshot(&song.snap);
  std::vector<float> out(2 * 4096);
  Hashes h;
  double beat = 0.0;
  int frames = 0;
  const int blocks[] = {1000, 37, 128, 4096, 882, 1, 3000};
  for (int pass = 0; frames < 200000; ++pass) {
    song.snap.master = master;
    if (pass < effectsFrom) {
      song.snap.master.echoOn = song.snap.master.chorusOn = song.snap.master.reverbOn = false;
    }
    const int n = blocks[pass % 7];
    // Once, the song jumps back to the middle of its long clip.
    if (pass == 20) beat = 1.7;
    mixer->Render(beat, kBeatsPerFrame, n, out.data());
    for (int i = 0; i < 2 * n; ++i)
      h.sound = Fnv(h.sound, std::bit_cast<uint32_t>(out[static_cast<size_t>(i)]));
    for (const auto& level : song.snap.levels)
      h.levels = Fnv(h.levels, std::bit_cast<uint32_t>(level->load()));
    h.levels = Fnv(h.levels, std::bit_cast<uint32_t>(mixer->PeakLeft()));
    h.levels = Fnv(h.levels, std::bit_cast<uint32_t>(mixer->PeakRight()));
    h.loudest = std::max(h.loudest, mixer->PeakLeft());
    beat += n * kBeatsPerFrame;
    frames += n;
  }
  song.snap.master = master;
  return h;
}

TEST(MixerRender, TheMixOfEveryPathStaysTheSameBitForBit) {
  for (const EffectLines lines : {EffectLines::AtOnce, EffectLines::OnFirstUse}) {
    SCOPED_TRACE(lines == EffectLines::AtOnce ? "lines at once" : "lines on first use");
    Song song;
    const Hashes h = Mix(song, lines);
    ASSERT_GT(h.loudest, 0.1f);  // the song sounds
    EXPECT_EQ(h.sound, 0x3e15e4f6e1672051u) << std::hex << h.sound;
    EXPECT_EQ(h.levels, 0x24a40b6852cce5e1u) << std::hex << h.levels;
  }
}

// Effects that come on halfway sound the same whether their lines were made
// at the start or when they came on.
TEST(MixerRender, EffectLinesMadeWhenTheyComeOnSoundAsIfMadeAtTheStart) {
  Song song;
  const Hashes atOnce = Mix(song, EffectLines::AtOnce, 30);
  const Hashes onFirstUse = Mix(song, EffectLines::OnFirstUse, 30);
  EXPECT_NE(atOnce.sound, Mix(song, EffectLines::AtOnce).sound);  // the switch is heard
  EXPECT_EQ(onFirstUse.sound, atOnce.sound);
  EXPECT_EQ(onFirstUse.levels, atOnce.levels);
}

}  // namespace
}  // namespace audioengine::test
