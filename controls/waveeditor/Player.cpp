#include "waveeditor/Player.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "zvac/ZvClock.h"

namespace waveeditor {

CPlayVoice::CPlayVoice(const CWaveDocument* document, std::unique_ptr<IPlayLineTrail> trail)
    : CRangeReader(document), m_trail(std::move(trail)) {}

void CPlayVoice::Reset() {
  CRangeReader::Reset();
  m_offset = GetPosition() - GetRangeStart();
}

int32_t CPlayVoice::QueryPosition() {
  int64_t p = int64_t{GetDelivered()} + m_offset;
  if (m_correct) {
    const uint32_t now = zvac::TimeGetTime();
    if (p == m_lastPosition) {
      // The host has not pulled since: the line moves on with the clock.
      const double since = std::abs(static_cast<double>(zvac::ClockDiff(now, m_lastTick)));
      p = static_cast<int64_t>(since * 0.001 * 44100 + m_lastPosition);
    } else {
      m_lastPosition = static_cast<int32_t>(p);
      m_lastTick = now;
    }
  }
  // A looping voice's line wraps into the range; one that does not loop
  // runs past the end (where no line is drawn) instead of jumping back.
  const int64_t length = int64_t{GetRangeEnd()} - GetRangeStart();
  if (length <= 0) return GetRangeStart();
  if (!GetLoop()) return static_cast<int32_t>(std::min<int64_t>(p + GetRangeStart(), INT32_MAX));
  return static_cast<int32_t>(p % length + GetRangeStart());
}

int32_t CPlayer::AddVoice(std::unique_ptr<IPlayLineTrail> trail) {
  std::unique_ptr<CPlayVoice> voice(new (std::nothrow) CPlayVoice(m_document, std::move(trail)));
  if (!voice) return -1;
  voice->SetCorrectPlayLine(m_correct);
  const int32_t id = m_nextId++;
  if (m_nextId > 1 && m_mix.empty()) m_mix.assign(2 * static_cast<size_t>(kBlock), 0);
  m_voices[id] = std::move(voice);
  const bool several = m_voices.size() > 1;
  for (auto& [key, v] : m_voices) {
    v->SetAccumulate(several);
    v->SetCorrectPlayLine(m_correct);
  }
  return id;
}

CPlayVoice* CPlayer::Voice(int32_t id) const {
  const auto it = m_voices.find(id);
  return it == m_voices.end() ? nullptr : it->second.get();
}

void CPlayer::RemoveVoice(int32_t id) {
  const auto it = m_voices.find(id);
  if (it == m_voices.end()) return;
  m_voices.erase(it);
  if (m_voices.empty()) std::vector<int32_t>().swap(m_mix);
  // A voice left alone stores its samples again.
  if (m_voices.size() == 1) m_voices.begin()->second->SetAccumulate(false);
}

void CPlayer::SetCorrectPlayLine(bool on) {
  m_correct = on;
  for (auto& [id, v] : m_voices) v->SetCorrectPlayLine(on);
}

void CPlayer::Stream(int16_t* out, int32_t n) {
  if (!out || n <= 0 || m_voices.empty()) return;
  if (m_voices.size() == 1) {
    m_voices.begin()->second->Read(out, n, true, true);
    return;
  }
  if (m_mix.empty()) m_mix.assign(2 * static_cast<size_t>(kBlock), 0);
  // The mix buffer holds kBlock frames: longer pulls mix slice by slice.
  for (int32_t done = 0; done < n;) {
    const int32_t m = std::min(kBlock, n - done);
    std::fill_n(m_mix.begin(), 2 * m, 0);
    for (auto& [id, v] : m_voices) v->ReadAdd(m_mix.data(), m, true);
    int16_t* at = out + 2 * int64_t{done};
    for (int32_t i = 0; i < 2 * m; ++i)
      at[i] = static_cast<int16_t>(std::clamp(m_mix[i], -32768, 32767));
    done += m;
  }
}

void CPlayer::AttachTrails(const PaintArea& area) {
  for (auto& [id, v] : m_voices)
    if (IPlayLineTrail* trail = v->GetTrail()) trail->Attach(area);
}

void CPlayer::ResetAll() {
  for (auto& [id, v] : m_voices) v->Reset();
}

std::vector<TrailAreas> CPlayer::StepTrails(const std::function<int32_t(int32_t)>& sampleToPixel,
                                            int32_t top, int32_t height) {
  // Every old line goes before any new one is drawn, so that lines that
  // meet do not restore each other's pixels.
  std::vector<TrailAreas> areas;
  for (auto& [id, v] : m_voices)
    if (IPlayLineTrail* trail = v->GetTrail()) areas.push_back({trail->Restore(), PixelRect{}});
  size_t i = 0;
  for (auto& [id, v] : m_voices) {
    IPlayLineTrail* trail = v->GetTrail();
    if (!trail) continue;
    const int32_t p = v->QueryPosition();
    const int32_t x = p < v->GetRangeEnd() ? sampleToPixel(p) : -1;
    areas[i++].drawn = trail->DrawAt(x, top, height);
  }
  return areas;
}

}  // namespace waveeditor
