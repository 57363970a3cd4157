// The tag generator element (keyword "TAGEDIT") and its host form TagForm,
// which carries the tag control (zV_Tag) under the name worktag. The element
// reads its colours and letter limit from its specials, makes the form over
// its rectangle and turns each tag operation into one or a few calls of the
// control; every paint lays the form into the scene window and shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/Component.h"
#include "elements/HostedElement.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTaggenerator;
class RQToolBox2;
class RQTransferBitmap;
class RQTransferbutton;

// "&H" followed by hexadecimal digits, read in blue-green-red byte order as
// written; 0 when the text is no such number.
int32_t ColourTextValue(const std::string& text);

class TagForm : public HostForm {
 public:
  // The control's library, bound by name.
  static constexpr const char* kControlLibrary = "zV_Tag";

  // The control is made through its library's entry points, unless one is
  // lent here (it stays the lender's).
  explicit TagForm(platform::component::IDispatch* lent = nullptr);
  ~TagForm() override;

  // Keeps owner and services, takes the owner's rectangle and sets the
  // control up: limit, transparent colour, size, InitTag, mark colours.
  void CreateElement(RQTaggenerator* owner, RQPersistanceMaster2* persistence, RQInterface* bridge,
                     RQToolBox2* tool, const std::string& appPath, int32_t transparentColor,
                     int32_t maxLetters, int32_t outsideColor, int32_t insideColor,
                     int32_t pointColor);
  void SetTempPath(const std::string& path);
  void Distort_Concave();
  // Modes outside the 16-bit range send nothing.
  void Distort(int32_t mode);
  // Replaces all letters: removals from the last position down to 1, then
  // the new letters at positions from 1, with the bare font folder.
  void Set_Text(const std::string& text);
  // Sends only the change of length at the first differing place.
  void Change_Text(const std::string& text);
  void Undo();
  void Redo();
  void ChangeTagColor(int32_t color);
  void ChangeFontPath(const std::string& path) { m_fontPath = path; }
  // A picture that does not exist is loaded as the empty path (also in the
  // caller's text).
  void LoadBGPic(std::string& path);
  void SaveTagAsFile(const std::string& path, const std::string& tagId);
  // The control's answer as text; empty when it fails.
  std::string LoadTagFromFile(const std::string& path);
  void ClearTag();
  void ExportTag(const std::string& path);
  void ExportMiniTag(int32_t height, int32_t width, const std::string& path);
  void UnloadAll() override;

  const std::string& TagText() const { return m_tagText; }
  const std::string& FontPath() const { return m_fontPath; }
  int32_t BackColor() const { return m_backColor; }
  platform::component::IDispatch* Control() const { return m_control; }

 private:
  platform::component::Variant Send(const char* member,
                                    std::vector<platform::component::Variant> arguments);
  std::string LetterFile(char letter) const;

  RQTaggenerator* m_owner = nullptr;
  RQToolBox2* m_tool = nullptr;
  platform::component::IDispatch* m_control = nullptr;
  bool m_controlOwned = false;
  std::string m_tagText;
  std::string m_fontPath;
  int32_t m_backColor = 0;
};

class RQTaggenerator : public HostedElement, public TagGeneratorFamily {
 public:
  static constexpr const char* kOutsideDefault = "&HFF0000";
  static constexpr const char* kInsideDefault = "&HD7C88A";
  static constexpr const char* kPointDefault = "&HD7C88A";
  static constexpr const char* kTransparentDefault = "&H1B1A02";
  static constexpr int32_t kLetterLimitDefault = 20;

  explicit RQTaggenerator(platform::component::IDispatch* lent = nullptr);
  ~RQTaggenerator() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // ---- the tag operations, each forwarded to the form
  void Set_Text(const std::string& text, const std::string& Textcolor = {},
                int32_t Buttonstate = 0);
  void Change_Text(const std::string& text) override;
  void Distort_Concave() override;
  void Distort(int32_t mode) override;
  void Undo() override;
  void Redo() override;
  void ChangeTagColor(int32_t color) override;
  void ChangeFontPath(const std::string& newPath) override;
  void LoadBGPicture(const std::string& picturePath) override;
  void SaveTag(const std::string& TagSavePath, const std::string& TagID) override;
  std::string LoadTag(const std::string& TagLoadPath) override;
  void Clear_Tag() override;
  void TagSetTempPath(const std::string& tempPath) override;
  void Tag_TagBlt(int32_t hdc, const std::string& tagFile, int32_t left, int32_t top, int32_t width,
                  int32_t height) override {}
  void Tag_ExportTag(const std::string& filepath) override;
  void Tag_ExportMiniTag(int32_t height, int32_t width, const std::string& filepath) override;

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override { LoadPictures(sourcemaster); }
  // Lays the form into the scene window at the rectangle and shows it,
  // whatever the state.
  void Paint() override;
  // The control's window takes the pointer: the element is never hit.
  bool MausDownCheck(int32_t, int32_t, int32_t, int32_t, bool = false) override { return false; }
  bool MausUpCheck(int32_t, int32_t, bool = false) override { return false; }
  bool MausMoveCheck(int32_t, int32_t, int32_t = 0, int32_t = 0) override { return false; }
  void SetElementState(int32_t elementState, bool Paintforceflag = true,
                       bool fromfade = false) override;
  void SetElementStateLoud(int32_t elementState, bool Paintforceflag = true) override;
  void SetElementVisible(bool visiblestate) override;
  void UnloadAll() override;

  TagForm* Tag() const { return static_cast<TagForm*>(Form()); }
  const std::string& OutsideColor() const { return m_outside; }
  const std::string& InsideColor() const { return m_inside; }
  const std::string& PointColor() const { return m_point; }
  const std::string& TransparentColor() const { return m_transparent; }
  int32_t LetterLimit() const { return m_letterLimit; }

 private:
  void SetStatus(int32_t state);

  platform::component::IDispatch* m_lent = nullptr;
  std::string m_outside = kOutsideDefault;
  std::string m_inside = kInsideDefault;
  std::string m_point = kPointDefault;
  std::string m_transparent = kTransparentDefault;
  int32_t m_letterLimit = kLetterLimitDefault;
  int32_t m_scope = 0;
};

}  // namespace korvan
