// The GL state of a scene and the conversions between world coordinates and
// window pixels: the default state, remembered-and-restored blending and
// depth switches, the perspective set-up, projection, frame-buffer read-back.
// Everything works on the GL context current on the calling thread; the
// remembered switches, the window size and the view-rotated flag are shared
// by every view of the process.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/Vector.h"
#include "gltoolkit/nodes/GLRect.h"

namespace plivor {

// The window size in pixels; the aspect (width / height) only changes for a
// height above 0.
void GLSetViewportSize(int32_t width, int32_t height);
Int2 GLGetWindowSize();
float GLGetWindowAspect();

// Blending off, depth test and writes on, blend factors source alpha / one,
// polygon smoothing, counter-clockwise front faces, the viewport of the
// window size, clear colour (0, 0, 0.12, 0).
void GLInitState();
// For blending and the depth test the switch is remembered (the depth test
// also switches depth writes), then any capability is enabled or disabled.
void GLSetEnable(GLenum capability, bool on);
// Blending or the depth test back to the switch before the last GLSetEnable
// of it (the depth test with depth writes on); other capabilities untouched.
void GLRestoreEnable(GLenum capability);
// Remembers the current blend factors, then sets these.
void GLSetBlendFunc(GLenum source, GLenum destination);
// The remembered factors (a second restore swaps back).
void GLRestoreBlendFunc();
void GLClearBuffers(bool colour, bool depth);
// Reads the rectangle as RGB bytes with the given row alignment (1, 2, 4, 8).
void GLReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* destination,
                  int32_t rowAlignment);
std::array<int32_t, 4> GLGetViewport();
// GL's largest texture side; 0 without a context. A pinned value (tests)
// answers instead while it is above 0.
int32_t GLGetMaxTextureSize();
void GLPinMaxTextureSize(int32_t size);

// The projection matrix: identity (pushed first with push), a perspective of
// fovY degrees with the aspect (the window's for a negative one), near 0.1,
// far 2000, then the look-at transform. The matrix mode is kept.
void GLSetPerspective(float eyeX, float eyeY, float eyeZ, float centreX, float centreY,
                      float centreZ, float upX, float upY, float upZ, bool push, float fovY,
                      float aspect);
// Selects the matrix mode, pushes when asked, loads the identity unless keep
// is set, then translates.
void GLTranslate(float x, float y, float z, GLenum matrixMode, bool keep, bool push);

// Window coordinates (y from the bottom) of a world point and back, with the
// current matrices and viewport; zeros when GL cannot answer.
CVector3 GLProject(float x, float y, float z);
CVector3 GLUnproject(float windowX, float windowY, float windowZ);
// GLProject rounded to pixels, halves away from zero.
Int2 GLProjectToWindow(float x, float y, float z);
// The world x, y under a pixel at the window depth of world depth z.
Float2 GLUnprojectFromWindow(float pixelX, float pixelY, float z);
// The world rectangle the viewport shows at depth z: its top-left and
// bottom-right corners unprojected as they come; the bounding box of all four
// corners while the view is rotated.
CGLRect GLGetVisibleWorldRect(float z);

void GLSetViewRotated(bool rotated);
bool GLIsViewRotated();

}  // namespace plivor
