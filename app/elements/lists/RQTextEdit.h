// The text edit element (keyword "TEXTEDIT"): a real, editable text box on a
// skinned scene. It hosts one text window (SingleLineText, or MultiLineText
// for the special "Multiline" "TRUE"), hands it the look of its specials,
// lays it over its rectangle in the scene window and shows it in state 0;
// any other state hides it, and state 4 draws the invisible picture in its
// place. The window reports the typing itself (TextBoxForms.h); modules read
// and set the text through the engine's text edit operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/lists/ListSupport.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"

namespace korvan {

class RQBitmap;
class RQTransferBitmap;
class RQTransferbutton;
class TextBoxForm;

class RQTextEdit : public ListElementBase, public TextEditFamily {
 public:
  RQTextEdit();
  ~RQTextEdit() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     KeyedList<RQTransferbutton*>* buttoncoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQToolBox2* toolobject, RQInterface* interfaceobject, int32_t elementindex);

  // ---- the look in the text window; a setter with refresh applies it
  std::string GetTEText() override;  // what the box shows
  void SetTEText(const std::string& text, bool refresh = false);
  void SetTEAlignment(const std::string& alignment, bool refresh = false);
  std::string GetTEAlignment() const;
  void SetTEBackcolor(const std::string& colour, bool refresh = false);
  std::string GetTEBackcolor() const;
  void SetTEFont(const std::string& font, bool refresh = false);
  std::string GetTEFont() const;
  void SetTEStyle(const std::string& style, bool refresh = false);
  std::string GetTEStyle() const;
  void SetTEFontSize(int32_t size, bool refresh = false);
  int32_t GetTEFontSize() const;
  void SetTEForeColor(const std::string& colour, bool refresh = false);
  std::string GetTEForeColor() const;
  void RefreshElement();

  // ---- the text
  void SetSelectedText(int32_t selStart, int32_t selEnd, bool repaint = false) override;
  std::string GetSelectedText() { return GetEditSelectedText(); }
  std::string GetEditText() override;
  std::string GetEditSelectedText() override;
  int32_t SetEditTextSilent(const std::string& text) override;
  int32_t SetSignString(const std::string& signstring) override;
  int32_t SetMaxLength(int32_t length) override;

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override;
  void Paint() override;
  // Shows or hides the text window; the state stays.
  void SetElementVisible(bool visiblestate) override;
  void UnloadAll() override;

  TextBoxForm* Form() const { return m_form.get(); }
  bool MultiLine() const { return m_multiLine; }

 private:
  // Invisible, then the resize patterns P, A, PR, AR.
  std::array<std::unique_ptr<RQBitmap>, 5> m_pictures;
  std::unique_ptr<TextBoxForm> m_form;
  bool m_multiLine = false;
};

}  // namespace korvan
