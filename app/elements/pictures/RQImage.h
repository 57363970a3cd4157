// The image element: one picture file stretched over the element's rectangle
// on a small borderless form of its own, laid into the scene window as a
// child, with a background colour behind the picture. It takes no mouse
// input; shown in state 0, hidden in state 4.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/elementbridge/RQCommon.h"
#include "foundation/forms/KeyedList.h"
#include "gfx/Types.h"

namespace platform::gfx {
class Canvas;
class Surface;
}  // namespace platform::gfx
namespace platform::win {
class Window;
}  // namespace platform::win

namespace korvan {

class RQBitmap;
class RQImage;
class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

// The host form: the background colour, the stretched picture inside a
// single-line border. Hidden until the element shows it.
class RQ_Image {
 public:
  RQ_Image();
  ~RQ_Image();
  RQ_Image(const RQ_Image&) = delete;
  RQ_Image& operator=(const RQ_Image&) = delete;

  void CreateElement(RQImage* owner, RQToolBox2* tool, RQInterface* bridge, int32_t elementindex);
  // "&H" and hexadecimal digits, or a decimal number; any other text leaves
  // the colour.
  void SetBGColor(const std::string& colour);
  // A file that cannot be read leaves the previous picture; the form
  // redraws either way.
  void LoadPictureFile(const std::string& path);
  // A drop on the form (or its picture) goes to the owner by name.
  void Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                        float x, float y);
  void UnloadAll();

  // Placement and showing, never activating the form.
  void Place(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetParent(int32_t parentHandle);
  void Show();
  void Hide();
  bool IsShown() const { return m_shown; }
  platform::gfx::Colour BackColour() const { return m_back; }
  bool HasPicture() const { return bool(m_picture); }
  // What the form shows.
  const platform::gfx::Canvas& Drawing() const;

 private:
  void Redraw();

  RQImage* m_owner = nullptr;
  RQToolBox2* m_tool = nullptr;
  RQInterface* m_bridge = nullptr;
  int32_t m_elementindex = 0;
  std::string m_name, m_functionName;
  platform::gfx::Colour m_back = 0;
  bool m_shown = false;
  std::unique_ptr<platform::gfx::Canvas> m_picture;
  std::unique_ptr<platform::gfx::Surface> m_form;
  std::unique_ptr<platform::win::Window> m_window;
};

class RQImage : public RQCommon, public ImageFamily {
 public:
  RQImage();
  ~RQImage() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void SetLeinwand(platform::gfx::Surface* F) override;
  // Lays the form into the scene window: shown in state 0, hidden in 4.
  void Paint() override;
  void SetElementVisible(bool visiblestate) override;
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  // The command is sent only when the state changed or the call forced it.
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void ImageSetBGColor(const std::string& color) override;
  void Load_Picture(const std::string& picPath) override;
  void UnloadAll() override;

  RQ_Image* Form() const { return m_form.get(); }
  bool HasPicture(int32_t index) const { return bool(m_pictures.at(size_t(index))); }
  const std::string& BGColourText() const { return m_bgColour; }

 private:
  bool ChangeState(int32_t elementState, bool force);

  RQInterface* m_bridge = nullptr;
  platform::gfx::Surface* m_canvasForm = nullptr;
  std::string m_bgColour = "&H000000";
  std::array<std::unique_ptr<RQBitmap>, 5> m_pictures;
  std::unique_ptr<RQ_Image> m_form;
};

}  // namespace korvan
