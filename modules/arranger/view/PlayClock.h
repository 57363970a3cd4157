// The play position between the engine's reports: the engine reports the
// position (on its clock thread) far less often than frames are drawn, so
// the drawing thread extrapolates it from the last new report on the
// millisecond clock at the tempo. A repeated identical report keeps the
// running extrapolation; a different one restarts it.
#pragma once

#include <cstdint>
#include <mutex>

namespace plivor {

class CPlayClock {
 public:
  // A report of the engine at the clock reading now.
  void TimeIs(double position, uint32_t now);
  // Stops extrapolating; the next report starts again.
  void Stop();
  // Beats per second; stops the extrapolation and restarts it from the last
  // report at now.
  void SetTempo(double tempo, uint32_t now);
  // (now - base tick) x 0.001 x tempo + base position.
  double Extrapolated(uint32_t now) const;
  bool IsExtrapolating() const;
  double GetReported() const;
  double GetTempo() const;

 private:
  mutable std::mutex m_mutex;
  double m_tempo = 7.0 / 3.0;  // 140 beats a minute
  double m_reported = 0.0;
  double m_base = 0.0;
  uint32_t m_baseTick = 0;
  bool m_extrapolating = false;
};

// The first shown bar for the visible rect's left edge: nearest to
// (x0 + spaceLeft) / barLength (halves away from zero), at most
// trunc((mixLength - visibleWidth) / barLength), at least 0.
int32_t ShownBar(double x0, double spaceLeft, double barLength, double mixLength,
                 double visibleWidth);
// The first shown track for the camera's y: nearest to
// (cameraY - visibleHeight / 2 + spaceTop) / trackHeight, at most the tracks
// not in view, at least 0.
int32_t ShownTrack(double cameraY, double visibleHeight, double spaceTop, double trackHeight,
                   int32_t trackCount);

// The edge-scroll push along one axis for a mouse at distance d from the
// near edge (top or left) of a window size long: 0 outside the edge zones,
// negative towards the near edge, positive towards the far one; grows with
// the square of the depth into the zone.
double EdgePush(double d, double size, double border, double frameTime, double factor);

}  // namespace plivor
