/*
 * Defines the angle constants, the tick ring's stepping and the path title.
 */
#include "animator/graphics/ModuleUtilities.h"

#include <cmath>

#include "zvac/ZvClock.h"

namespace animator {

const double kPi = 4.0 * std::atan(1.0);
const double kDegToRad = kPi / 180.0;
const double kRadToDeg = 180.0 / kPi;

CTickRing::CTickRing(int32_t n) : m_ticks(static_cast<size_t>(n > 0 ? n : 1), 0u) {
  m_ticks[0] = zvac::TimeGetTime();
}

double CTickRing::Step() {
  const int32_t n = Capacity();
  // In a ring of 4, the fourth step brings the write slot onto the oldest, which then moves on, so
  // at most 3 intervals are averaged.
  m_write = (m_write + 1) % n;
  if (m_write == m_oldest) m_oldest = (m_oldest + 1) % n;
  m_ticks[m_write] = zvac::TimeGetTime();
  // k is the number of intervals held. Unsigned subtraction of ticks stays right across a clock
  // wrap: ticks 1000 and 1100 with k 2 give 0.05 s.
  int32_t k = m_write - m_oldest;
  if (k < 0) k += n;
  if (k == 0) return 0.0;
  // In float, as the frame rate has always been computed.
  const float mean =
      static_cast<float>(m_ticks[m_write] - m_ticks[m_oldest]) / static_cast<float>(k) * 0.001f;
  return mean;
}

void CTickRing::Restart() {
  m_oldest = m_write;
  m_ticks[m_write] = zvac::TimeGetTime();
}

std::string GetPathTitle(const std::string& path) {
  if (path.empty()) return {};
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return {};
  const size_t point = name.rfind('.');
  // "b.tar.gz" gives "b.tar", and "name." keeps its point.
  if (point != std::string::npos && point + 1 < name.size()) name.resize(point);
  return name;
}

}  // namespace animator
