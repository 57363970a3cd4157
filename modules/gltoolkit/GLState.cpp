/*
 * Keeps one process-wide record of the window size and aspect, the current and previous switch of
 * blending and of the depth test, the previous blend factors, the view-rotated flag and a pinned
 * texture size, and wraps the GL calls that change what it records. GLSetEnable and GLSetBlendFunc
 * save the old state before changing it, so the matching restore undoes only the latest call. The
 * projection helpers query the modelview, projection and viewport afresh on each call, so their
 * results follow whatever matrices the caller has loaded.
 */
#include "gltoolkit/GLState.h"

#include <GL/glu.h>

namespace plivor {

namespace {

struct SharedGLState {
  int32_t width = 0, height = 0;
  float aspect = 1.0f;
  bool blendPrevious = false, blendCurrent = false;
  bool depthPrevious = false, depthCurrent = false;
  GLint blendSource = GL_ONE, blendDestination = GL_ZERO;
  bool viewRotated = false;
  int32_t pinnedMaxTexture = 0;
};

SharedGLState& State() {
  // Function-local static: made on first use and shared by every caller.
  static SharedGLState state;
  return state;
}

struct Matrices {
  GLdouble modelview[16] = {};
  GLdouble projection[16] = {};
  GLint viewport[4] = {};
};

Matrices CurrentMatrices() {
  Matrices m;
  glGetDoublev(GL_MODELVIEW_MATRIX, m.modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
  glGetIntegerv(GL_VIEWPORT, m.viewport);
  return m;
}

void Switch(GLenum capability, bool on) {
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

}  // namespace

void GLSetViewportSize(int32_t width, int32_t height) {
  SharedGLState& s = State();
  s.width = width;
  s.height = height;
  // 1280 x 720 gives 1.777…; a height of 0 keeps the previous aspect instead of dividing by zero.
  if (height > 0) s.aspect = static_cast<float>(width) / static_cast<float>(height);
}

Int2 GLGetWindowSize() { return {State().width, State().height}; }

float GLGetWindowAspect() { return State().aspect; }

void GLInitState() {
  // Routed through GLSetEnable and GLSetBlendFunc so the recorded switches and factors start from
  // these values.
  GLSetEnable(GL_BLEND, false);
  GLSetEnable(GL_DEPTH_TEST, true);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_POLYGON_SMOOTH);
  glFrontFace(GL_CCW);
  glViewport(0, 0, State().width, State().height);
  glClearColor(0.0f, 0.0f, 0.12f, 0.0f);
}

void GLSetEnable(GLenum capability, bool on) {
  SharedGLState& s = State();
  if (capability == GL_BLEND) {
    // Only one level is kept: blend on, then off, then GLRestoreEnable turns it on again, and a
    // second restore does the same.
    s.blendPrevious = s.blendCurrent;
    s.blendCurrent = on;
  } else if (capability == GL_DEPTH_TEST) {
    s.depthPrevious = s.depthCurrent;
    s.depthCurrent = on;
    // Depth writes follow the depth test, so a scene drawn with the test off also leaves the depth
    // buffer unchanged.
    glDepthMask(on ? GL_TRUE : GL_FALSE);
  }
  Switch(capability, on);
}

void GLRestoreEnable(GLenum capability) {
  SharedGLState& s = State();
  if (capability == GL_BLEND) {
    Switch(GL_BLEND, s.blendPrevious);
  } else if (capability == GL_DEPTH_TEST) {
    Switch(GL_DEPTH_TEST, s.depthPrevious);
    glDepthMask(GL_TRUE);
  }
}

void GLSetBlendFunc(GLenum source, GLenum destination) {
  SharedGLState& s = State();
  GLint src = s.blendSource, dst = s.blendDestination;
  // The remembered factors are queried from GL, not taken from the previous call, so factors set
  // by a direct glBlendFunc are remembered too.
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  s.blendSource = src;
  s.blendDestination = dst;
  glBlendFunc(source, destination);
}

void GLRestoreBlendFunc() {
  const SharedGLState& s = State();
  GLSetBlendFunc(static_cast<GLenum>(s.blendSource), static_cast<GLenum>(s.blendDestination));
}

void GLClearBuffers(bool colour, bool depth) {
  // Nothing is cleared when neither flag is set.
  const GLbitfield mask = (colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0);
  if (mask) glClear(mask);
}

void GLReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* destination,
                  int32_t rowAlignment) {
  if (!destination || width <= 0 || height <= 0) return;
  GLint saved = 4;
  // The pack alignment is saved and put back so other reads keep theirs.
  glGetIntegerv(GL_PACK_ALIGNMENT, &saved);
  glPixelStorei(GL_PACK_ALIGNMENT, rowAlignment);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, destination);
  glPixelStorei(GL_PACK_ALIGNMENT, saved);
}

std::array<int32_t, 4> GLGetViewport() {
  GLint v[4] = {};
  glGetIntegerv(GL_VIEWPORT, v);
  return {v[0], v[1], v[2], v[3]};
}

int32_t GLGetMaxTextureSize() {
  if (State().pinnedMaxTexture > 0) return State().pinnedMaxTexture;
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

void GLPinMaxTextureSize(int32_t size) { State().pinnedMaxTexture = size; }

void GLSetPerspective(float eyeX, float eyeY, float eyeZ, float centreX, float centreY,
                      float centreZ, float upX, float upY, float upZ, bool push, float fovY,
                      float aspect) {
  GLint mode = GL_MODELVIEW;
  // The matrix mode is saved and restored; with push the caller must pop the projection stack
  // later.
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_PROJECTION);
  if (push) glPushMatrix();
  glLoadIdentity();
  // An aspect of -1 uses the window's aspect.
  gluPerspective(fovY, aspect < 0 ? State().aspect : aspect, 0.1, 2000.0);
  gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
  glMatrixMode(static_cast<GLenum>(mode));
}

void GLTranslate(float x, float y, float z, GLenum matrixMode, bool keep, bool push) {
  // Unlike GLSetPerspective, this leaves the given matrix mode selected.
  glMatrixMode(matrixMode);
  if (push) glPushMatrix();
  if (!keep) glLoadIdentity();
  glTranslatef(x, y, z);
}

CVector3 GLProject(float x, float y, float z) {
  const Matrices m = CurrentMatrices();
  GLdouble wx = 0, wy = 0, wz = 0;
  // gluProject returns GL_FALSE, for example for a singular matrix; the result is then the zero
  // vector.
  if (!gluProject(x, y, z, m.modelview, m.projection, m.viewport, &wx, &wy, &wz)) return {};
  return {static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz)};
}

CVector3 GLUnproject(float windowX, float windowY, float windowZ) {
  const Matrices m = CurrentMatrices();
  GLdouble x = 0, y = 0, z = 0;
  if (!gluUnProject(windowX, windowY, windowZ, m.modelview, m.projection, m.viewport, &x, &y, &z))
    return {};
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

Int2 GLProjectToWindow(float x, float y, float z) {
  const CVector3 w = GLProject(x, y, z);
  return {RoundToInt(w.x), RoundToInt(w.y)};
}

Float2 GLUnprojectFromWindow(float pixelX, float pixelY, float z) {
  // Projecting the world point (0, 0, z) yields the window depth to unproject at, so the pixel
  // maps to a point at the same window depth as that world point.
  const CVector3 window = GLProject(0, 0, z);
  const CVector3 world = GLUnproject(pixelX, pixelY, window.z);
  return {world.x, world.y};
}

CGLRect GLGetVisibleWorldRect(float z) {
  const std::array<int32_t, 4> v = GLGetViewport();
  const auto fx = [](int32_t i) { return static_cast<float>(i); };
  if (!State().viewRotated) {
    // Window y counts from the bottom, so with the viewport at (0, 0) the point (v[0], v[3]) is
    // the top-left and (v[2], v[1]) the bottom-right.
    const Float2 a = GLUnprojectFromWindow(fx(v[0]), fx(v[3]), z);
    const Float2 b = GLUnprojectFromWindow(fx(v[2]), fx(v[1]), z);
    return {a[0], a[1], b[0], b[1]};
  }
  const Float2 corners[4] = {
      GLUnprojectFromWindow(fx(v[0]), fx(v[3]), z), GLUnprojectFromWindow(fx(v[0]), fx(v[1]), z),
      GLUnprojectFromWindow(fx(v[2]), fx(v[1]), z), GLUnprojectFromWindow(fx(v[2]), fx(v[3]), z)};
  // Starts as a point at the first corner, so min and max can only widen it to the bounding box.
  CGLRect r(corners[0][0], corners[0][1], corners[0][0], corners[0][1]);
  for (const Float2& c : corners) {
    r.x0 = std::min(r.x0, c[0]);
    r.y0 = std::min(r.y0, c[1]);
    r.x1 = std::max(r.x1, c[0]);
    r.y1 = std::max(r.y1, c[1]);
  }
  return r;
}

void GLSetViewRotated(bool rotated) { State().viewRotated = rotated; }

bool GLIsViewRotated() { return State().viewRotated; }

}  // namespace plivor
