/*
 * Keeps the extrapolated play position behind one mutex, so the clock thread's reports and the
 * drawing thread's reads do not race. Also gives pure helpers that pick the first shown bar and
 * track and compute the edge-scroll push.
 */
#include "arranger/view/PlayClock.h"

#include <algorithm>
#include <cmath>

#include "arranger/view/TimeBar.h"
#include "zvac/ZvClock.h"

namespace plivor {

void CPlayClock::TimeIs(double position, uint32_t now) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A changed report ends the running extrapolation, so the block below re-bases at now. An
  // identical report leaves base and tick alone.
  if (position != m_reported) m_extrapolating = false;
  if (!m_extrapolating) {
    m_base = position;
    m_baseTick = now;
    m_extrapolating = true;
  }
  m_reported = position;
}

void CPlayClock::Stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_extrapolating = false;
}

void CPlayClock::SetTempo(double tempo, uint32_t now) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_tempo = tempo;
  // Re-bases at the last report rather than at the extrapolated position, so the shown position
  // can step back to that report.
  m_base = m_reported;
  m_baseTick = now;
  m_extrapolating = true;
}

double CPlayClock::Extrapolated(uint32_t now) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Example: base 10 beats, tempo 2 and 500 ms after the base tick give 0.5 x 2 + 10 = 11. This
  // still extrapolates after Stop; IsExtrapolating tells whether it should be used.
  return zvac::ClockDiff(now, m_baseTick) * 0.001 * m_tempo + m_base;
}

bool CPlayClock::IsExtrapolating() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_extrapolating;
}

double CPlayClock::GetReported() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_reported;
}

double CPlayClock::GetTempo() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_tempo;
}

int32_t ShownBar(double x0, double spaceLeft, double barLength, double mixLength,
                 double visibleWidth) {
  if (barLength <= 0) return 0;
  double bar = NearestHalfAway((x0 + spaceLeft) / barLength);
  // Example: x0 350, spaceLeft 50 and barLength 100 give bar 4. For a mix 1000 long shown 800
  // wide, the cap is trunc((1000 - 800) / 100) = 2.
  bar = std::min(bar, std::trunc((mixLength - visibleWidth) / barLength));
  return static_cast<int32_t>(std::max(bar, 0.0));
}

int32_t ShownTrack(double cameraY, double visibleHeight, double spaceTop, double trackHeight,
                   int32_t trackCount) {
  if (trackHeight <= 0) return 0;
  double track = NearestHalfAway((cameraY - visibleHeight / 2 + spaceTop) / trackHeight);
  const double inView = std::trunc(visibleHeight / trackHeight + 0.5);
  track = std::min(track, trackCount - inView);
  return static_cast<int32_t>(std::max(track, 0.0));
}

double EdgePush(double d, double size, double border, double frameTime, double factor) {
  const double zone = size * border;
  if (zone <= 0) return 0.0;
  double depth = 0.0, sign = 0.0;
  if (d < zone) {
    depth = (zone - d) / zone;
    sign = -1.0;
  } else if (d > size - zone) {
    depth = (zone - (size - d)) / zone;
    sign = 1.0;
  }
  // Example: size 100 and border 0.1 give a 10-pixel zone. At d 5 the depth is 0.5, so the push is
  // -0.25 x frameTime x 50 x factor.
  return sign * depth * depth * frameTime * 50 * factor;
}

}  // namespace plivor
