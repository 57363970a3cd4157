// The bridge's 3D animator methods: the animator's window in the 3D screen,
// its colours, the full-screen switch and its end, and the drags out of the
// archive view.
#include <string>

#include "bridge/BridgeFrame.h"
#include "bridge/zv_Vandrel.h"
#include "foundation/elementbridge/SkinEngine.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/toolbox/YR_ToolBox.h"

namespace korvan {

using namespace bridgeframe;

namespace {

// Full screen is the animator's own borderless window at this size.
constexpr int32_t kFullScreenWidth = 640;
constexpr int32_t kFullScreenHeight = 480;
constexpr int32_t kFullScreenDepth = 16;

}  // namespace

// ---------------------------------------------------------------- the animator window

int32_t zv_Vandrel::R_Do3DInit() {
  // With the host missing the preview index stays 0, so the rectangle is then read for element 0.
  int32_t preview = 0;
  Step([&] {
    if (Have(m_host, "host")) preview = m_host->PreviewWindowIndex();
  });
  // x3D, y3D, w3D and h3D are the rectangle R_Move3DWindow falls back to for each argument given
  // as -1.
  ElementRectangle(preview, 0, x3D, y3D, w3D, h3D);
  f3D = 25;
  Step([&] {
    if (Have(m_host, "host") && Have(m_skin, "skin engine")) {
      // animatorWindow keeps its earlier value when the host or skin engine is missing;
      // R_Set3DParent uses it for a parent of -1.
      animatorWindow = m_skin->GetSceneWindowHwnd(m_host->GetSceneIndex(m_host->AnimatorScene()));
    }
  });
  std::string folder = "3DResources", file = "textures.erf";
  // animatorMade is true only when the engine ran and answered 0; with audioPI off value_or(-1)
  // makes it false, which later makes R_AnimatorFullScreen end full screen at once.
  animatorMade =
      Engine(&VandrelRoutines::Do3DInit, folder, file, x3D, y3D, w3D, h3D, animatorWindow, 3)
          .value_or(-1) == 0;
  // Always 0: a failed start shows only in animatorMade.
  return 0;
}

int32_t zv_Vandrel::R_Clear3D() { return Send(&VandrelRoutines::Clear3D); }

int32_t zv_Vandrel::R_Stop3DPreview() { return Send(&VandrelRoutines::Stop3DPreview); }

int32_t zv_Vandrel::R_Set3DParent(int32_t& handleParent, int32_t mode) {
  // The caller's variable is overwritten, so it afterwards holds the handle actually sent.
  if (handleParent == -1) handleParent = animatorWindow;
  Engine(&VandrelRoutines::Set3DParent, handleParent, mode);
  return 0;
}

int32_t zv_Vandrel::R_Move3DWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  // Each -1 is replaced by the stored value and written back to the caller; for example (-1, 10,
  // -1, -1) moves the window to x3D, 10, w3D, h3D.
  if (x == -1) x = x3D;
  if (y == -1) y = y3D;
  if (width == -1) width = w3D;
  if (height == -1) height = h3D;
  Trace("Move3DWindow   w: " + std::to_string(width) + "   h: " + std::to_string(height), true,
        false, true);
  Engine(&VandrelRoutines::Move3DWindow, x, y, width, height);
  return 0;
}

int32_t zv_Vandrel::R_SetAmbientColors(int32_t red, int32_t green, int32_t blue) {
  return Send(&VandrelRoutines::SetAmbientColors, red, green, blue);
}

int32_t zv_Vandrel::R_SetDiffuseColors(int32_t red, int32_t green, int32_t blue) {
  return Send(&VandrelRoutines::SetDiffuseColors, red, green, blue);
}

// ---------------------------------------------------------------- full screen

int32_t zv_Vandrel::R_AnimatorFullScreen(int32_t width, int32_t heigth) {
  // The sample pool goes, with its button's command.
  Step([&] {
    // The sample pool button goes passive only while the pool is shown.
    if (Have(m_host, "host") && m_host->PoolInUse() && Have(m_skin, "skin engine")) {
      m_skin->SetButtonState(m_host->SamplePoolButtonIndex(), "passive", true);
    }
  });
  // The shared flag stays set until EndAnimatorFullScreen clears it.
  UniMatrix::animatorFullScreen = true;
  // The screen mode switches to 640 by 480 at depth 16.
  Step([&] { ToolBox().ScreenModeRule(kFullScreenWidth, kFullScreenHeight, kFullScreenDepth); });
  Step([&] {
    if (Have(m_skin, "skin engine")) m_skin->UniversalBefehl("YR_UpdateWindow", {});
  });
  // Only a made animator sends the key that ends full screen.
  const bool animatorSends = audioPI && animatorMade;
  if (animatorSends) {
    int32_t keyWindow = 0;
    // keyWindow is the receiver's handle given to the engine; it stays 0 if reading the handle
    // throws.
    Step([&] { keyWindow = m_receiver.Handle(); });
    Engine(&VandrelRoutines::AnimatorFullScreen, kFullScreenWidth, kFullScreenHeight, keyWindow);
  }
  int32_t background = 0;
  Step([&] {
    if (Have(m_skin, "skin engine")) background = m_skin->GetSceneWindowHwnd(0);
  });
  // Scene window 0 becomes the animator's parent in mode 1; with the skin engine missing 0 is
  // passed, which is not -1 and so is not replaced by animatorWindow.
  R_Set3DParent(background, 1);
  // The receiver's full-screen flag is set before the KeyEvent call below.
  m_receiver.fullScreenInUse = true;
  // Without an animator no key would ever come, and the arranger and pool
  // would stay without updates: full screen ends at once.
  if (!animatorSends) m_receiver.KeyEvent();
  return 0;
}

void zv_Vandrel::EndAnimatorFullScreen() {
  Step([&] {
    // The screen returns to the size stored in UniMatrix::screenWidth and screenHeight, keeping
    // depth 16.
    ToolBox().ScreenModeRule(UniMatrix::screenWidth, UniMatrix::screenHeight, kFullScreenDepth);
  });
  UniMatrix::animatorFullScreen = false;
  Step([&] {
    if (Have(m_host, "host") && Have(m_skin, "skin engine")) {
      m_skin->SetButtonStateSilent(m_host->FullScreenButtonIndex(), "passive", true);
    }
  });
  // All four at -1 restore the rectangle R_Do3DInit stored.
  int32_t x = -1, y = -1, width = -1, height = -1;
  R_Move3DWindow(x, y, width, height);
  int32_t parent = -1;
  // -1 reparents the animator to animatorWindow, undoing the scene-window parent set on entering
  // full screen.
  R_Set3DParent(parent, 1);
  Step([&] {
    // Focus returns to the skin's window after the screen mode and window changes.
    if (Have(m_skin, "skin engine")) m_skin->UniversalBefehl("YR_SetFocus", {});
  });
}

// ---------------------------------------------------------------- archive drags

int32_t zv_Vandrel::R_IsArchiveDragging() { return Send(&VandrelRoutines::IsArchiveDragging); }

int32_t zv_Vandrel::R_DidArchiveDrop() { return Send(&VandrelRoutines::DidArchiveDrop); }

int32_t zv_Vandrel::R_GetDragInfo(int32_t& xPos, int32_t& yPos, int32_t& width, int32_t& height,
                                  std::string& sampleName) {
  return Send(&VandrelRoutines::GetDragInfo, &xPos, &yPos, &width, &height, TextAnswer{sampleName});
}

int32_t zv_Vandrel::R_DoDrag(int32_t arrangerX, int32_t arrangerY) {
  return Engine(&VandrelRoutines::DoDrag, arrangerX, arrangerY).value_or(0);
}

int32_t zv_Vandrel::R_GetDropPos(int32_t& x, int32_t& y) {
  return Send(&VandrelRoutines::GetDropPos, &x, &y);
}

}  // namespace korvan
