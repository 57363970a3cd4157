/*
 * Puts one sample behind a single frame interface, served either by a mapped WAV file or by a pxd
 * source, which the file path picks. Each reader first looks at the active source and its
 * generation. A reversed copy is cached per generation, so it is rebuilt only after the frames
 * change. SamplePlayer sits on top of that interface and keeps a stereo copy with pad volume and
 * panorama applied. It rebuilds that copy whenever the source's changed flag is set, and clears
 * the flag once the copy is made. A process-wide count of pxd-backed samples decides when the
 * shared pxd files get closed.
 */
#include "sound/SampleFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

#include "interfaces/ZvGuids.h"

namespace vandrel {

namespace {

// Counts the SampleFile objects now pxd-backed, across the whole process. Only SetPxdBacked
// changes it.
std::atomic<int> pxdBackedSamples{0};

// The last three characters in lower case (the whole text when shorter).
std::string FileType(const std::string& path) {
  // For example, "Kick.WAV" gives "wav" and "ab" gives "ab".
  std::string tail = path.substr(path.size() > 3 ? path.size() - 3 : 0);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail;
}

// gain x value, truncated toward zero and held in 16 bits (saturated).
int16_t Scaled(double gain, int16_t value) {
  // For example, a gain of 0.5 on -3 gives -1.5, which truncates to -1. A result beyond the 16-bit
  // range saturates instead of wrapping.
  const double v = std::trunc(gain * value);
  if (std::isnan(v)) return 0;
  return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

int SampleFile::PxdBackedCount() { return pxdBackedSamples.load(); }

SampleFile::~SampleFile() { SetPxdBacked(false); }

void SampleFile::SetPxdBacked(bool on) {
  // Repeated calls with the same state do nothing, so the count stays balanced. The destructor
  // relies on this when it calls SetPxdBacked(false).
  if (on == m_isPxd) return;
  m_isPxd = on;
  if (on)
    ++pxdBackedSamples;
  else if (--pxdBackedSamples == 0)
    PxdFileTable::CloseAll();
}

void SampleFile::GetModuleGUID(quillet::ZVGUID& id) { id = quillet::GUID_AudioEngineModule; }

void SampleFile::SetFilePath(const char* path) {
  if (path == nullptr) return;
  const std::string p = path;
  const std::string type = FileType(p);
  // Returns before the path, the source and the reversed cache are touched.
  if (type == "ini") return;  // placeholder sounds: nothing changes
  if (type == "wav") {
    m_wave.Open(p);
    // The wave generation is bumped so that a reversed copy made from the old file no longer
    // matches.
    ++m_waveGeneration;
    SetPxdBacked(false);
    m_wave.SetChanged(true);
  } else {
    m_pxd.SetChanged(true);
    SetPxdBacked(true);
  }
  m_hasReversed = false;
  m_reversed = Reversed{};
  m_path = p;
}

const int16_t* SampleFile::SourceData() { return m_isPxd ? m_pxd.GetData() : m_wave.GetData(); }

int32_t SampleFile::SourceLength() { return m_isPxd ? m_pxd.GetLength() : m_wave.GetLength(); }

uint64_t SampleFile::SourceGeneration() const {
  // Pxd generations map to odd values and wave generations to even ones, so switching source
  // always misses the cache. For example, generation 3 gives 7 for pxd and 6 for wave.
  return m_isPxd ? m_pxd.Generation() * 2 + 1 : m_waveGeneration * 2;
}

bool SampleFile::HasSourceData() const { return m_isPxd ? m_pxd.HasData() : m_wave.IsMapped(); }

double SampleFile::GetRate() { return m_isPxd ? m_pxd.GetRate() : m_wave.GetRate(); }

int32_t SampleFile::SourceChannels() {
  return m_isPxd ? m_pxd.GetChannels() : m_wave.GetChannels();
}

int32_t SampleFile::GetChannels() { return SourceChannels(); }

bool SampleFile::IsChanged() const { return m_isPxd ? m_pxd.IsChanged() : m_wave.IsChanged(); }

void SampleFile::ClearChanged() {
  m_pxd.SetChanged(false);
  m_wave.SetChanged(false);
}

const SampleFile::Reversed* SampleFile::CurrentReversed() {
  if (!m_reverse) return nullptr;
  const int16_t* source = SourceData();
  const int32_t count = source ? SourceLength() : 0;
  const uint64_t generation = SourceGeneration();
  // While the generation is unchanged, the cached copy is returned without copying anything.
  if (m_hasReversed && m_reversed.source == generation) return &m_reversed;
  // A copy stays for as long as the frames it was made from.
  Reversed r;
  r.count = count;
  r.channels = SourceChannels();
  r.source = generation;
  const size_t ch = static_cast<size_t>(r.channels);
  r.frames.resize(static_cast<size_t>(count) * ch);
  // Frame f of the copy takes source frame count-1-f. With 3 stereo frames, copy frame 0 is made
  // of source samples 4 and 5.
  for (size_t f = 0; f < static_cast<size_t>(count); ++f)
    std::copy_n(source + (static_cast<size_t>(count) - 1 - f) * ch, ch,
                r.frames.begin() + static_cast<long>(f * ch));
  // The copy starts at its first frame that is not silent.
  r.skip = count;
  // If every frame is silent, skip stays equal to count, so GetData answers null and GetLength
  // answers 0.
  for (int32_t f = 0; f < count; ++f) {
    const int16_t* frame = r.frames.data() + static_cast<size_t>(f) * ch;
    if (std::any_of(frame, frame + ch, [](int16_t v) { return v != 0; })) {
      r.skip = f;
      break;
    }
  }
  m_reversed = std::move(r);
  m_hasReversed = true;
  return &m_reversed;
}

void SampleFile::SetReverse(bool on) {
  m_reverse = on;
  // Marking the source as changed makes a SamplePlayer rebuild its panned copy from the new
  // direction.
  if (m_isPxd)
    m_pxd.SetChanged(true);
  else
    m_wave.SetChanged(true);
  // Builds the reversed copy right away, so a later read does not pay for it.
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
  if (const Reversed* r = CurrentReversed()) return r->count - r->skip;
  return SourceLength();
}

SamplePlayer::SamplePlayer() {
  SoundParamTable& p = Params();
  p.AddNumber(quillet::GUID_PadVolume, 1.0, "Pad volume");
  // Add passes the initial 0.0 to the receiver, so ApplyPanorama already runs during construction.
  // With pan at 0, panning stays off.
  p.AddNumber(quillet::GUID_PadPanorama, 0.0, "Pad panorama", &m_panReceiver);
  p.AddNumber(quillet::GUID_PadPitch, 1.0, "Pad pitch");
  p.AddInteger(quillet::GUID_PadUseFX, 0, "Use FX on pad");
}

void SamplePlayer::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_SampleWave; }

void SamplePlayer::FreePanned() {
  m_panned.clear();
  m_panned.shrink_to_fit();
  m_hasPanned = false;
}

void SamplePlayer::ApplyPanorama(double pan) {
  if (!HasSourceData()) {
    // Nothing to pan yet (a pxd sample decodes on first use): the panorama
    // is applied once there are frames.
    FreePanned();
    // Once a pan is requested, m_panning stays on and UpdatePanned builds the copy when frames
    // arrive.
    if (pan != 0.0) m_panning = true;
    return;
  }
  // Once panning is on, a pan of 0 still builds a copy, because pad volume applies only there.
  if (!m_panning && pan == 0.0) {
    FreePanned();
    return;
  }
  m_panning = true;
  const int16_t* source = SampleFile::GetData();
  const int32_t frames = source ? SampleFile::GetLength() : 0;
  const bool stereo = SampleFile::GetChannels() == 2;
  m_panned.resize(2 * static_cast<size_t>(frames));
  for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
    // A mono frame f is written to both sides; a stereo frame keeps its own pair.
    m_panned[2 * f] = source[stereo ? 2 * f : f];
    m_panned[2 * f + 1] = source[stereo ? 2 * f + 1 : f];
  }
  m_hasPanned = true;
  // Clearing the flag keeps UpdatePanned from rebuilding until the source changes again.
  ClearChanged();

  const double volume = Params().GetNumber(quillet::GUID_PadVolume, 1.0);
  // Only the side away from the pan is attenuated. With a volume of 1, a pan of 0.5 gives left 0.5
  // and right 1, and -0.5 gives left 1 and right 0.5.
  const double leftGain = pan >= 0.0 ? volume * (1.0 - pan) : volume;
  const double rightGain = pan >= 0.0 ? volume : volume * (1.0 + pan);
  for (size_t f = 0; f < static_cast<size_t>(frames); ++f) {
    m_panned[2 * f] = Scaled(leftGain, m_panned[2 * f]);
    m_panned[2 * f + 1] = Scaled(rightGain, m_panned[2 * f + 1]);
  }
}

void SamplePlayer::UpdatePanned() {
  // Decoding first lets HasSourceData report true inside ApplyPanorama.
  if (IsPxd()) Pxd().GetData();  // decodes on first use
  if (m_panning && IsChanged()) ApplyPanorama(Params().GetNumber(quillet::GUID_PadPanorama));
}

const int16_t* SamplePlayer::GetData() {
  UpdatePanned();
  if (!m_panning) return SampleFile::GetData();
  // Answers null when panning is on but there are no frames yet.
  return m_hasPanned && !m_panned.empty() ? m_panned.data() : nullptr;
}

int32_t SamplePlayer::GetLength() {
  UpdatePanned();
  if (!m_panning) return SampleFile::GetLength();
  return m_hasPanned ? static_cast<int32_t>(m_panned.size() / 2) : 0;
}

int32_t SamplePlayer::GetChannels() { return m_panning ? 2 : SampleFile::GetChannels(); }

}  // namespace vandrel
