#pragma once
// Small services the animator's parts share: the way an operation that ends
// in a failure value turns exceptions into that value, the tick ring that
// measures the frame time, the title of a file path and the angle constants.
#include <cstdint>
#include <string>
#include <vector>

#include "zvac/ZvException.h"

namespace animator {

// pi, degrees to radians and radians to degrees.
extern const double kPi;
extern const double kDegToRad;
extern const double kRadToDeg;

// Runs f and answers its result. An exception of the base library is handed
// to its process-wide reporter first; any other exception is dropped. Either
// way the answer is then the failure value.
template <class R, class F>
R CatchToFailure(R failure, F&& f) {
  try {
    return f();
  } catch (const zvac::_CZvException& e) {
    e.Report(0);
  } catch (...) {
    zvac::ZvSendReport(zvac::zvReportError, "Zv3DAnimator", "an unknown failure");
  }
  return failure;
}

// The same for operations without a result: false when f raised.
template <class F>
bool CatchToFalse(F&& f) {
  return CatchToFailure(false, [&] {
    f();
    return true;
  });
}

// The last n ticks of the millisecond clock and the mean interval between
// them. Construction stores the clock's reading in the first slot.
class CTickRing {
 public:
  explicit CTickRing(int32_t n);
  // Takes the clock's reading into the next slot (dropping the oldest once
  // the ring is full) and answers the mean interval in seconds over the
  // ticks held; 0 when only one tick is held.
  double Step();
  // Starts again from the write position: the ring holds only now.
  void Restart();
  int32_t Capacity() const { return static_cast<int32_t>(m_ticks.size()); }

 private:
  std::vector<uint32_t> m_ticks;
  int32_t m_write = 0;
  int32_t m_oldest = 0;
};

// The file name of a path without folder and extension; folders end at
// either separator. Empty for an empty path or one that ends with a
// separator; a name whose only point is its last character keeps it.
std::string GetPathTitle(const std::string& path);

}  // namespace animator
