/*
 * SampleFile serves frames from either a wave source or a pxd source, chosen by the path's last
 * three characters, and can reverse them. SamplePlayer adds a pad panorama that builds an
 * interleaved stereo copy. The reversed copy is keyed by SourceGeneration: it is odd for pxd and
 * even for wave, so changing source kind or data rebuilds it. A global count of pxd-backed samples
 * closes the shared pxd file table when the last one goes. Reads pass through the panorama, then
 * the reversal, then the source.
 */
#include "SampleFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "ZvGuids.h"

namespace {

// Counts every SampleFile that is currently pxd-backed, across all objects.
std::atomic<int> pxdBackedSamples{0};

// The last three characters in lower case (the whole text when shorter).
std::string FileType(const std::string& path) {
  // "Kick.WAV" gives "wav"; "ab" gives "ab".
  std::string tail = path.substr(path.size() > 3 ? path.size() - 3 : 0);
  for (char& c : tail)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

// gain x value, truncated toward zero and held in 16 bits (saturated).
int16_t Scaled(double gain, int16_t value) {
  // Gain 0.5 on -3 gives -1.5, which truncates to -1. Gain 2 on 20000 saturates to 32767.
  const double v = std::trunc(gain * value);
  if (std::isnan(v))
    return 0;
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

int SampleFile::PxdBackedCount() { return pxdBackedSamples.load(); }

SampleFile::~SampleFile() { SetPxdBacked(false); }

void SampleFile::SetPxdBacked(bool on) {
  // Ignoring repeats keeps each object counted at most once, so only the last object to leave pxd
  // closes the table.
  if (on == isPxd_)
    return;
  isPxd_ = on;
  if (on)
    ++pxdBackedSamples;
  else if (--pxdBackedSamples == 0)
    PxdFileTable::CloseAll();
}

void SampleFile::GetModuleGUID(ZVGUID& id) { id = GUID_AudioEngineModule; }

void SampleFile::SetFilePath(const char* path) {
  if (path == nullptr)
    return;
  const std::string p = path;
  const std::string type = FileType(p);
  if (type == "ini")
    return;  // placeholder sounds: nothing changes
  // A wave path is opened at once and bumps waveGeneration_. Any other type is only marked changed
  // as pxd; no path is handed to the pxd source here.
  if (type == "wav") {
    wave_.Open(p);
    ++waveGeneration_;
    SetPxdBacked(false);
    wave_.SetChanged(true);
  } else {
    pxd_.SetChanged(true);
    SetPxdBacked(true);
  }
  // Any cached reversed copy is dropped and rebuilt on the next read.
  hasReversed_ = false;
  reversed_ = Reversed{};
  path_ = p;
}

const int16_t* SampleFile::SourceData() { return isPxd_ ? pxd_.GetData() : wave_.GetData(); }

int32_t SampleFile::SourceLength() { return isPxd_ ? pxd_.GetLength() : wave_.GetLength(); }

uint64_t SampleFile::SourceGeneration() const {
  // Wave generation 3 maps to 6 and pxd generation 3 maps to 7, so the two can never match.
  return isPxd_ ? pxd_.Generation() * 2 + 1 : waveGeneration_ * 2;
}

bool SampleFile::HasSourceData() const {
  return isPxd_ ? pxd_.HasData() : wave_.IsMapped();
}

double SampleFile::GetRate() { return isPxd_ ? pxd_.GetRate() : wave_.GetRate(); }

int32_t SampleFile::SourceChannels() { return isPxd_ ? pxd_.GetChannels() : wave_.GetChannels(); }

int32_t SampleFile::GetChannels() { return SourceChannels(); }

bool SampleFile::IsChanged() const { return isPxd_ ? pxd_.IsChanged() : wave_.IsChanged(); }

void SampleFile::ClearChanged() {
  pxd_.SetChanged(false);
  wave_.SetChanged(false);
}

const SampleFile::Reversed* SampleFile::CurrentReversed() {
  if (!reverse_)
    return nullptr;
  const int16_t* source = SourceData();
  // With no source data the copy has zero frames.
  const int32_t count = source ? SourceLength() : 0;
  const uint64_t generation = SourceGeneration();
  if (hasReversed_ && reversed_.source == generation)
    return &reversed_;
  // A copy stays for as long as the frames it was made from.
  Reversed r;
  r.count = count;
  r.channels = SourceChannels();
  r.source = generation;
  const size_t ch = static_cast<size_t>(r.channels);
  r.frames.resize(static_cast<size_t>(count) * ch);
  // Copy frame f is source frame count-1-f, so frames A B C become C B A, each frame moved with
  // all its channels.
  for (size_t f = 0; f < static_cast<size_t>(count); ++f)
    std::copy_n(source + (static_cast<size_t>(count) - 1 - f) * ch, ch, r.frames.begin() + static_cast<long>(f * ch));
  // The copy starts at its first frame that is not silent.
  r.skip = count;
  for (int32_t f = 0; f < count; ++f) {
    const int16_t* frame = r.frames.data() + static_cast<size_t>(f) * ch;
    if (std::any_of(frame, frame + ch, [](int16_t v) { return v != 0; })) {
      r.skip = f;
      break;
    }
  }
  reversed_ = std::move(r);
  hasReversed_ = true;
  return &reversed_;
}

// Marks the active source changed, so a panned copy is rebuilt, and builds the reversed copy at
// once.
void SampleFile::SetReverse(bool on) {
  reverse_ = on;
  if (isPxd_)
    pxd_.SetChanged(true);
  else
    wave_.SetChanged(true);
  CurrentReversed();
}

const int16_t* SampleFile::GetData() {
  if (const Reversed* r = CurrentReversed())
    return r->skip < r->count
               ? r->frames.data() + static_cast<size_t>(r->skip) * static_cast<size_t>(r->channels)
               : nullptr;
  return SourceData();
}

int32_t SampleFile::GetLength() {
  if (const Reversed* r = CurrentReversed())
    return r->count - r->skip;
  return SourceLength();
}

SamplePlayer::SamplePlayer() {
  SoundParamTable& p = Params();
  p.AddNumber(GUID_PadVolume, 1.0, "Pad volume");
  // Only the panorama parameter is bound to a receiver, panReceiver_.
  p.AddNumber(GUID_PadPanorama, 0.0, "Pad panorama", &panReceiver_);
  p.AddNumber(GUID_PadPitch, 1.0, "Pad pitch");
  p.AddInteger(GUID_PadUseFX, 0, "Use FX on pad");
}

void SamplePlayer::GetGUID(ZVGUID& id) { id = GUID_SampleWave; }

void SamplePlayer::FreePanned() {
  panned_.clear();
  panned_.shrink_to_fit();
  hasPanned_ = false;
}

void SamplePlayer::ApplyPanorama(double pan) {
  // With no frames, a non-zero pan only turns panning on; the copy is built once UpdatePanned sees
  // a change.
  if (!HasSourceData()) {
    // Nothing to pan yet (a pxd sample decodes on first use): the panorama
    // is applied once there are frames.
    FreePanned();
    if (pan != 0.0)
      panning_ = true;
    return;
  }
  // Once panning is on, it stays on: a later pan of 0 still builds a stereo copy at full volume.
  if (!panning_ && pan == 0.0) {
    FreePanned();
    return;
  }
  panning_ = true;
  const int16_t* source = SampleFile::GetData();
  const int32_t frames = source ? SampleFile::GetLength() : 0;
  const bool stereo = SampleFile::GetChannels() == 2;
  // Mono frames are duplicated into both channels. The copy is taken after any reversal, because
  // SampleFile::GetData applies it.
  panned_.resize(2 * static_cast<size_t>(frames));
  for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
    panned_[2 * f] = source[stereo ? 2 * f : f];
    panned_[2 * f + 1] = source[stereo ? 2 * f + 1 : f];
  }
  hasPanned_ = true;
  // Clears both sources' changed flags, so UpdatePanned rebuilds only after the next change.
  ClearChanged();

  const double volume = Params().GetNumber(GUID_PadVolume, 1.0);
  // With volume 1, pan 0.5 gives left 0.5 and right 1, while pan -0.25 gives left 1 and right
  // 0.75.
  const double leftGain = pan >= 0.0 ? volume * (1.0 - pan) : volume;
  const double rightGain = pan >= 0.0 ? volume : volume * (1.0 + pan);
  for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
    panned_[2 * f] = Scaled(leftGain, panned_[2 * f]);
    panned_[2 * f + 1] = Scaled(rightGain, panned_[2 * f + 1]);
  }
}

void SamplePlayer::UpdatePanned() {
  if (IsPxd())
    Pxd().GetData();  // decodes on first use
  if (panning_ && IsChanged())
    ApplyPanorama(Params().GetNumber(GUID_PadPanorama));
}

const int16_t* SamplePlayer::GetData() {
  UpdatePanned();
  if (!panning_)
    return SampleFile::GetData();
  // A panned copy with no frames reads as null data.
  return hasPanned_ && !panned_.empty() ? panned_.data() : nullptr;
}

int32_t SamplePlayer::GetLength() {
  UpdatePanned();
  if (!panning_)
    return SampleFile::GetLength();
  return hasPanned_ ? static_cast<int32_t>(panned_.size() / 2) : 0;
}

// Once panning is on, output is always interleaved stereo, even from a mono source.
int32_t SamplePlayer::GetChannels() { return panning_ ? 2 : SampleFile::GetChannels(); }
