// The intro picture shown while the engine starts: the image of the screen
// darkened by a pattern, the logo in its centre, a sound, all in a full-screen
// window that stays up until the shell takes it down. The left mouse button,
// Return, Space or Shift cut it short.
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/DeclaredRoutines.h"
#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "gfx/Brush.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "skin/Introform.h"
#include "skin/RQAppMaster2.h"
#include "skindb/RQDataBaseMaster.h"
#include "window/events/Keys.h"

namespace korvan {

namespace gfx = platform::gfx;
namespace vk = platform::win::vk;

namespace {

// The pattern brush of the outside library Vexar32, bound by name; 0 when it
// cannot be bound.
int32_t Extra() {
  using Fn = int32_t();
  static Fn* fn = DeclaredRoutine<Fn>("Vexar32", "Extra");
  return fn != nullptr ? fn() : 0;
}

// Copies a loaded picture of the cache onto the canvas at (x, y).
void DrawPicture(gfx::Canvas& target, const RQBitmap& picture, int32_t x, int32_t y,
                 gfx::RasterOp op) {
  const gfx::Canvas* source = gfx::memoryCanvas(picture.memdc);
  if (source == nullptr) return;
  target.blit(x, y, picture.BMPwidth, picture.BMPheight, *source, 0, picture.memTop, op);
}

// Where a picture of this size lies centred on the screen.
int32_t Centred(int32_t screen, int32_t size) { return CLng((double(screen) - size) / 2.0); }

}  // namespace

bool RQAppMaster2::CheckIntroAbort() {
  const bool keyDown = m_seam->IsKeyDown(vk::LButton) || m_seam->IsKeyDown(vk::Return) ||
                       m_seam->IsKeyDown(vk::Space) || m_seam->IsKeyDown(vk::Shift);
  if (!keyDown) return m_introAborted;
  m_sound.Stop();
  MausUhr();
  m_introAborted = true;
  return false;
}

void RQAppMaster2::ShowIntro() {
  MausUhr();
  m_introform = std::make_unique<Introform>();
  RQBitmap logo;
  RQBitmap mask;
  CheckIntroAbort();
  if (m_introAborted) return;

  const ScreenMetrics screen = m_seam->Screen();
  const gfx::Rect whole = gfx::Rect::sized(0, 0, screen.width, screen.height);
  std::unique_ptr<gfx::Canvas> image = m_seam->GrabScreen();
  if (!image) image = std::make_unique<gfx::Canvas>(screen.width, screen.height);
  m_introScreenDC = gfx::addMemoryCanvas(std::move(image));
  m_introBrush = Extra();
  gfx::Canvas* screenImage = gfx::memoryCanvas(m_introScreenDC);
  const gfx::Brush* pattern = gfx::brushFromHandle(m_introBrush);
  if (screenImage != nullptr && pattern != nullptr) {
    screenImage->fillRect(whole, *pattern, gfx::RasterOp::And);
  }
  CheckIntroAbort();
  if (m_introAborted) return;

  const std::string tier =
      m_dataBase && m_toolBox ? m_toolBox->NormalizePath(m_dataBase->GetGrafikstring()) : "";
  mask.BMPSourcePath = tier + "zorvo35.bmp";
  logo.BMPSourcePath = tier + "zorvo34.bmp";
  logo.LoadGraphics(m_sourceMaster.get(), false);
  mask.LoadGraphics(m_sourceMaster.get(), false);
  if (!logo.loaded || !mask.loaded) m_introAborted = true;
  CheckIntroAbort();
  if (m_introAborted) return;

  if (screenImage != nullptr) {
    DrawPicture(*screenImage, mask, Centred(screen.width, mask.BMPwidth),
                Centred(screen.height, mask.BMPheight), gfx::RasterOp::And);
    DrawPicture(*screenImage, logo, Centred(screen.width, logo.BMPwidth),
                Centred(screen.height, logo.BMPheight), gfx::RasterOp::Or);
  }
  CheckIntroAbort();
  if (m_introAborted) return;

  const std::string sound = m_applicationPath + "logo.wav";
  if (m_toolBox && m_toolBox->CheckFile(sound)) m_sound.PlayFile(sound);
  CheckIntroAbort();
  if (m_introAborted) return;

  gfx::Surface& surface = m_introform->Surface();
  m_introform->Window().setGeometry(0, 0, screen.width, screen.height);
  gfx::Canvas& canvas = surface.canvas();
  canvas.fill(0);
  if (screenImage != nullptr) {
    canvas.blit(0, 0, screen.width, screen.height, *screenImage, 0, 0, gfx::RasterOp::Or);
  }
  surface.invalidate(canvas.bounds());
  m_introform->Window().show();
  m_introform->Window().repaint();
  CheckIntroAbort();
}

int32_t RQAppMaster2::BeendeIntro() {
  if (m_noIntro) return 0;
  gfx::deleteMemoryCanvas(m_introScreenDC);
  m_introScreenDC = 0;
  if (m_introform) {
    const ScreenMetrics screen = m_seam->Screen();
    gfx::Canvas& canvas = m_introform->Surface().canvas();
    if (const gfx::Brush* pattern = gfx::brushFromHandle(m_introBrush)) {
      canvas.fillRect(gfx::Rect::sized(0, 0, screen.width, screen.height), *pattern,
                      gfx::RasterOp::AndNot);
      m_introform->Surface().invalidate(canvas.bounds());
    }
  }
  m_introform.reset();
  MausZeiger();
  return 0;
}

}  // namespace korvan
