// Draws the pictures of the animator's content description with Qt's
// raster painter and a value-noise field.
#pragma once

#include <QImage>

#include "animator/AnimatorContent.h"

namespace korvan::animgen {

QImage DrawPicture(const animcontent::PictureDescription& picture);

// Smooth value noise in 0..1 at a point; with periods above 0 the field
// repeats every period lattice cells along that axis.
double Noise3(double x, double y, double z, uint32_t seed, int32_t periodX = 0,
              int32_t periodY = 0);
// Octaves of noise, each twice the frequency and half the weight of the
// last; periods double with the frequency.
double Fractal(double x, double y, double z, uint32_t seed, int32_t octaves, int32_t periodX = 0,
               int32_t periodY = 0);

}  // namespace korvan::animgen
