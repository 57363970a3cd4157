#pragma once
// Qt side of the drawing layer, for the platform layer itself and for the
// outside libraries that are built on it. Code of the program does not
// include this header.
#include <QColor>
#include <QImage>
#include <QRegion>

#include "gfx/Canvas.h"
#include "gfx/Region.h"
#include "gfx/Types.h"

class QWidget;

namespace platform::gfx {

struct Canvas::Impl {
  QImage image;  // Format_RGB32, never shared, so bits() never moves
  int32_t originX = 0, originY = 0;
};

inline QImage& qimage(Canvas& c) { return c.impl().image; }
inline const QImage& qimage(const Canvas& c) { return c.impl().image; }

// 96 dots per inch: one point is 4/3 pixel on every canvas, whatever the
// screen says.
constexpr int kDotsPerMeter = 3780;

inline QRgb toQRgb(Colour c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }
inline Colour fromQRgb(QRgb q) {
  return rgb(uint8_t(qRed(q)), uint8_t(qGreen(q)), uint8_t(qBlue(q)));
}
inline QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// A picture of any format made into a canvas of our pixel format.
std::unique_ptr<Canvas> canvasFromImage(const QImage& image);
// The same, the image taken over: pixels not shared with another image are
// not copied.
std::unique_ptr<Canvas> canvasFromImage(QImage&& image);

class Surface;
// The window of a surface; nullptr for a surface without window.
QWidget* widgetOf(Surface& s);

// Held while an event is delivered to a window of the program: a surface
// destroyed meanwhile (a popup closed by its own handler) leaves its widget
// to the event loop, which deletes it after the delivery.
class DeliveryScope {
 public:
  DeliveryScope();
  ~DeliveryScope();
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;
};

QRegion toQRegion(const Region& r);
Region fromQRegion(const QRegion& r);

}  // namespace platform::gfx