// The element interface's tag generators, list views and the two combo-box
// families. Each is an element call (ElementCall.h); each list-view and
// combo-box operation calls the one member of the same name.
#include <any>
#include <optional>
#include <string>

#include "foundation/elementbridge/RQElement.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/scenes/RQSceneWindow.h"

namespace korvan {

namespace {
// Tag narrows CallElement to the tag-generator family, so each Tag_ method names only the member
// it calls. The callable is forwarded unchanged, so a lambda that captures by reference still sees
// the caller's arguments while the call runs.
template <class Member>
void Tag(RQElement* element, Member&& member) {
  CallElement<TagGeneratorFamily>(element, std::forward<Member>(member));
}
}  // namespace

// ---- tag generators

void RQAppMaster2::Tag_Distort_Concave(int32_t elementindex) {
  // Concave distortion takes no values and nothing comes back, so this method returns nothing
  // either.
  Tag(ElementAt(elementindex), [](TagGeneratorFamily& t) { t.Distort_Concave(); });
}

// The new text is read from a second element, a text edit field found by text_index, rather than
// passed in. The tag and the field are looked up separately.
std::any RQAppMaster2::Tag_Change_Text(int32_t tag_index, int32_t text_index) {
  // The tag is looked up first, so a missing tag ends the call before the text field is ever read.
  RQElement* tag = ElementAt(tag_index);
  // Gives back an empty std::any, the same value as the successful path at the end.
  if (tag == nullptr) return {};
  // The optional separates "no text" from an empty text. std::nullopt is handed in as the default
  // result, while a field that answers "" still yields a present, empty text that is passed on to
  // the tag.
  const auto text = CallElement<TextEditFamily, std::optional<std::string>>(
      ElementAt(text_index), std::nullopt, [](TextEditFamily& t) { return t.GetTEText(); });
  // Only a present text reaches the tag. The reference capture reads text while it still lives in
  // this frame.
  if (text) Tag(tag, [&](TagGeneratorFamily& t) { t.Change_Text(*text); });
  return {};
}

// Here the text comes straight from the caller, and there is no early check for a missing tag as
// in Tag_Change_Text.
void RQAppMaster2::Tag_Change_TextDirect(int32_t tag_index, const std::string& text) {
  Tag(ElementAt(tag_index), [&](TagGeneratorFamily& t) { t.Change_Text(text); });
}

// Always returns an empty std::any. mode is handed through as given, with no check of its range.
std::any RQAppMaster2::Tag_Distort(int32_t elementindex, int32_t mode) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.Distort(mode); });
  return {};
}

// Undo and Redo act on the tag element itself. Neither passes a result of that member back, so the
// caller cannot tell whether there was a step to undo or redo.
std::any RQAppMaster2::Tag_Undo(int32_t elementindex) {
  Tag(ElementAt(elementindex), [](TagGeneratorFamily& t) { t.Undo(); });
  return {};
}

std::any RQAppMaster2::Tag_Redo(int32_t elementindex) {
  Tag(ElementAt(elementindex), [](TagGeneratorFamily& t) { t.Redo(); });
  return {};
}

// Color is one int32 passed as is. It is not split into channels, unlike the separate Red, Green
// and Blue of the list views.
std::any RQAppMaster2::Tag_ChangeTagColor(int32_t elementindex, int32_t Color) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.ChangeTagColor(Color); });
  return {};
}

// The font path is passed without a file check, unlike Image_LoadPicture, which first asks the
// tool box.
std::any RQAppMaster2::Tag_ChangeFontPath(int32_t elementindex, const std::string& newPath) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.ChangeFontPath(newPath); });
  return {};
}

// The member behind this call is LoadBGPicture. picturePath is not checked here.
void RQAppMaster2::Tag_LoadBackgroundPicture(int32_t elementindex, const std::string& picturePath) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.LoadBGPicture(picturePath); });
}

// Both strings are captured by reference and read during the call; they are not copied.
void RQAppMaster2::Tag_SaveTag(int32_t elementindex, const std::string& TagSavePath,
                               const std::string& TagID) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.SaveTag(TagSavePath, TagID); });
}

// The only tag operation with a string result: whatever LoadTag returns, with an empty string
// handed in as the default result.
std::string RQAppMaster2::Tag_LoadTag(int32_t elementindex, const std::string& TagLoadPath) {
  return CallElement<TagGeneratorFamily>(
      ElementAt(elementindex), std::string(),
      [&](TagGeneratorFamily& t) { return t.LoadTag(TagLoadPath); });
}

// The member behind this call is Clear_Tag.
void RQAppMaster2::Tag_ClearTag(int32_t elementindex) {
  Tag(ElementAt(elementindex), [](TagGeneratorFamily& t) { t.Clear_Tag(); });
}

// tempPath is only handed on; nothing here creates or checks that path.
void RQAppMaster2::Tag_SetTempPath(int32_t elementindex, const std::string& tempPath) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.TagSetTempPath(tempPath); });
}

// Draws a tag file into a scene window. The window is looked up by sceneIndex first, its hdc goes
// to Tag_TagBlt together with the rectangle, and the window is refreshed afterwards.
void RQAppMaster2::Tag_Paint(int32_t elementindex, int32_t sceneIndex, const std::string& tagFile,
                             int32_t left, int32_t top, int32_t width, int32_t height) {
  RQSceneWindow* window = GetSceneWindow(sceneIndex);
  // With no scene window nothing is drawn, no element is called and nothing is refreshed.
  if (window == nullptr) return;
  // The handle is read once, before the element call, and passed as an int32.
  const int32_t hdc = window->hdc();
  Tag(ElementAt(elementindex),
      [&](TagGeneratorFamily& t) { t.Tag_TagBlt(hdc, tagFile, left, top, width, height); });
  // Refresh runs after the element call whenever the window exists; it does not depend on any
  // result of the call.
  window->Refresh();
}

// filepath is passed as given; nothing here checks its form.
void RQAppMaster2::Tag_ExportTagAsBmp(int32_t elementindex, const std::string& filepath) {
  Tag(ElementAt(elementindex), [&](TagGeneratorFamily& t) { t.Tag_ExportTag(filepath); });
}

// Height comes before width, both here and in the call to Tag_ExportMiniTag, so callers must pass
// height first.
void RQAppMaster2::Tag_ExportMiniTagAsBMP(int32_t elementindex, int32_t height, int32_t width,
                                          const std::string& filepath) {
  Tag(ElementAt(elementindex),
      [&](TagGeneratorFamily& t) { t.Tag_ExportMiniTag(height, width, filepath); });
}

// ---- list views

void RQAppMaster2::ListView_SetListItemText(int32_t elementindex, int32_t itemindex,
                                            int32_t subindex, const std::string& text) {
  // itemindex and subindex are passed unchanged, with no range check at this level.
  CallElement<ListViewFamily>(ElementAt(elementindex), [&](ListViewFamily& l) {
    l.ListViewSetListItemText(itemindex, subindex, text);
  });
}

// An empty string is handed in as the default result.
std::string RQAppMaster2::ListView_GetListItemText(int32_t elementindex, int32_t itemindex,
                                                   int32_t subindex) {
  return CallElement<ListViewFamily>(
      ElementAt(elementindex), std::string(),
      [&](ListViewFamily& l) { return l.ListViewGetListItemText(itemindex, subindex); });
}

// colindex goes to ListViewDeleteColumn as given.
void RQAppMaster2::ListView_DeleteColumn(int32_t elementindex, int32_t colindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [&](ListViewFamily& l) { l.ListViewDeleteColumn(colindex); });
}

// itemindex goes to ListViewDeleteListItem as given.
void RQAppMaster2::ListView_DeleteListItem(int32_t elementindex, int32_t itemindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [&](ListViewFamily& l) { l.ListViewDeleteListItem(itemindex); });
}

// Selecting here goes through ListViewSelectListItem; reading back uses the two getters below.
void RQAppMaster2::ListView_SelectListItem(int32_t elementindex, int32_t itemindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [&](ListViewFamily& l) { l.ListViewSelectListItem(itemindex); });
}

// All nine column values are passed through in the order given. The background colour arrives as
// blue, green, red, the reverse of the red, green, blue order of ListView_SetListItemColor. 0 is
// handed in as the default result.
int32_t RQAppMaster2::ListView_InsertColumn(int32_t elementindex, const std::string& coltitle,
                                            int32_t colwidth, int32_t colFontindex,
                                            const std::string& colBGPicture,
                                            int32_t colBGPictureHeight, int32_t colBGPictureWidth,
                                            int32_t colBGBlue, int32_t colBGGreen,
                                            int32_t colBGRed) {
  return CallElement<ListViewFamily>(ElementAt(elementindex), 0, [&](ListViewFamily& l) {
    return l.ListViewInsertColumn(coltitle, colwidth, colFontindex, colBGPicture,
                                  colBGPictureHeight, colBGPictureWidth, colBGBlue, colBGGreen,
                                  colBGRed);
  });
}

// This reads the selected item; ListView_LastClickedListItem below reads the last clicked one
// through a separate member.
int32_t RQAppMaster2::ListView_GetSelectedListItem(int32_t elementindex) {
  return CallElement<ListViewFamily>(ElementAt(elementindex), 0, [](ListViewFamily& l) {
    return l.ListViewGetSelectedListItem();
  });
}

// 0 is handed in as the default result, as for the selected item.
int32_t RQAppMaster2::ListView_LastClickedListItem(int32_t elementindex) {
  return CallElement<ListViewFamily>(ElementAt(elementindex), 0, [](ListViewFamily& l) {
    return l.ListViewLastClickedListItem();
  });
}

// Font is an int32 passed as is.
void RQAppMaster2::ListView_SetListItemFont(int32_t elementindex, int32_t itemindex, int32_t Font) {
  CallElement<ListViewFamily>(ElementAt(elementindex), [&](ListViewFamily& l) {
    l.ListViewSetListItemFont(itemindex, Font);
  });
}

// The channels go in red, green, blue order.
void RQAppMaster2::ListView_SetListItemColor(int32_t elementindex, int32_t itemindex, int32_t Red,
                                             int32_t Green, int32_t Blue) {
  CallElement<ListViewFamily>(ElementAt(elementindex), [&](ListViewFamily& l) {
    l.ListViewSetListItemColor(itemindex, Red, Green, Blue);
  });
}

// The caller chooses itemindex; icon and Font are passed unchanged.
void RQAppMaster2::ListView_InsertListItem(int32_t elementindex, int32_t itemindex,
                                           const std::string& itemtext, int32_t icon,
                                           int32_t Font) {
  CallElement<ListViewFamily>(ElementAt(elementindex), [&](ListViewFamily& l) {
    l.ListViewInsertListItem(itemindex, itemtext, icon, Font);
  });
}

// x and y go unchanged to ListViewScrollListPixels.
void RQAppMaster2::ListView_ScrollListPixels(int32_t elementindex, int32_t x, int32_t y) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [&](ListViewFamily& l) { l.ListViewScrollListPixels(x, y); });
}

// 0 is handed in as the default result.
int32_t RQAppMaster2::ListView_GetListItemCount(int32_t elementindex) {
  return CallElement<ListViewFamily>(
      ElementAt(elementindex), 0, [](ListViewFamily& l) { return l.ListViewGetListItemCount(); });
}

// Comes from ListViewGetListItemsPerPage, with 0 handed in as the default result.
int32_t RQAppMaster2::ListView_GetListItemsPerPage(int32_t elementindex) {
  return CallElement<ListViewFamily>(ElementAt(elementindex), 0, [](ListViewFamily& l) {
    return l.ListViewGetListItemsPerPage();
  });
}

// The four scroll commands below take no values beyond the element.
void RQAppMaster2::ListView_ScrollListToBottom(int32_t elementindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [](ListViewFamily& l) { l.ListViewScrollListToBottom(); });
}

// Scrolls through ListViewScrollListToTop.
void RQAppMaster2::ListView_ScrollListToTop(int32_t elementindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [](ListViewFamily& l) { l.ListViewScrollListToTop(); });
}

// Scrolls through ListViewScrollListLineUp.
void RQAppMaster2::ListView_ScrollListLineUp(int32_t elementindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [](ListViewFamily& l) { l.ListViewScrollListLineUp(); });
}

// Scrolls through ListViewScrollListLineDown.
void RQAppMaster2::ListView_ScrollListLineDown(int32_t elementindex) {
  CallElement<ListViewFamily>(ElementAt(elementindex),
                              [](ListViewFamily& l) { l.ListViewScrollListLineDown(); });
}

// ---- combo boxes with a list-view drop list

void RQAppMaster2::ComboBox_SetText(int32_t elementindex, const std::string& text,
                                    const std::string& Textcolor) {
  // Goes to the common RQElement member SetText, not to a combo family, so any element found at
  // the index takes it. ComboBox2_SetText reuses this method.
  CallElement<RQElement>(ElementAt(elementindex),
                         [&](RQElement& e) { e.SetText(text, Textcolor); });
}

// These combo boxes use ComboListViewFamily; the plain ones further down use ComboBoxFamily.
void RQAppMaster2::ComboBox_AddListEntry(int32_t elementindex, int32_t itemindex,
                                         const std::string& text, int32_t iconIndex,
                                         int32_t Fontindex) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex), [&](ComboListViewFamily& c) {
    c.AddListEntry(itemindex, text, iconIndex, Fontindex);
  });
}

// itemindex and subindex are passed unchanged to SetItemText.
void RQAppMaster2::ComboBox_SetItemText(int32_t elementindex, int32_t itemindex, int32_t subindex,
                                        const std::string& text) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex), [&](ComboListViewFamily& c) {
    c.SetItemText(itemindex, subindex, text);
  });
}

// An empty string is handed in as the default result.
std::string RQAppMaster2::ComboBox_GetItemText(int32_t elementindex, int32_t itemindex,
                                               int32_t subindex) {
  return CallElement<ComboListViewFamily>(
      ElementAt(elementindex), std::string(),
      [&](ComboListViewFamily& c) { return c.GetItemText(itemindex, subindex); });
}

// itemindex goes to DeleteItem as given.
void RQAppMaster2::ComboBox_DeleteItem(int32_t elementindex, int32_t itemindex) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex),
                                   [&](ComboListViewFamily& c) { c.DeleteItem(itemindex); });
}

// itemindex goes to SelectItem as given.
void RQAppMaster2::ComboBox_SelectItem(int32_t elementindex, int32_t itemindex) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex),
                                   [&](ComboListViewFamily& c) { c.SelectItem(itemindex); });
}

// 0 is handed in as the default result.
int32_t RQAppMaster2::ComboBox_GetSelectedItem(int32_t elementindex) {
  return CallElement<ComboListViewFamily>(
      ElementAt(elementindex), 0, [](ComboListViewFamily& c) { return c.GetSelectedItem(); });
}

// Reads the last clicked item through LastClickedItem, a separate member from GetSelectedItem.
int32_t RQAppMaster2::ComboBox_LastClickedItem(int32_t elementindex) {
  return CallElement<ComboListViewFamily>(
      ElementAt(elementindex), 0, [](ComboListViewFamily& c) { return c.LastClickedItem(); });
}

// Font is an int32 passed as is.
void RQAppMaster2::ComboBox_SetItemFont(int32_t elementindex, int32_t itemindex, int32_t Font) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex),
                                   [&](ComboListViewFamily& c) { c.SetItemFont(itemindex, Font); });
}

// The channels go in red, green, blue order.
void RQAppMaster2::ComboBox_SetItemColor(int32_t elementindex, int32_t itemindex, int32_t Red,
                                         int32_t Green, int32_t Blue) {
  CallElement<ComboListViewFamily>(ElementAt(elementindex), [&](ComboListViewFamily& c) {
    c.SetItemColor(itemindex, Red, Green, Blue);
  });
}

// ---- plain combo boxes

int32_t RQAppMaster2::ComboBox2_AddElement(int32_t comboboxIndex, const std::string& element) {
  // The int result of AddToList is returned, with 0 handed in as the default result.
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0,
                                     [&](ComboBoxFamily& c) { return c.AddToList(element); });
}

// The value comes from GetSelectedIndex.
int32_t RQAppMaster2::ComboBox2_GetSelectedIndex(int32_t comboboxIndex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0,
                                     [](ComboBoxFamily& c) { return c.GetSelectedIndex(); });
}

// This method and the Silent one below differ only in the member they call.
int32_t RQAppMaster2::ComboBox2_SetSelectedIndex(int32_t comboboxIndex, int32_t selectindex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0, [&](ComboBoxFamily& c) {
    return c.SetSelectedElement(selectindex);
  });
}

// The int result of SetSelectedElementSilent is returned.
int32_t RQAppMaster2::ComboBox2_SetSelectedIndexSilent(int32_t comboboxIndex, int32_t selectindex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0, [&](ComboBoxFamily& c) {
    return c.SetSelectedElementSilent(selectindex);
  });
}

// The element index arrives as an IndexValue and is converted by ToIndex. When the conversion
// gives nothing, 0 is returned without any element lookup.
int32_t RQAppMaster2::ComboBox2_GetElementsVisible(const IndexValue& comboboxIndex) {
  const std::optional<int32_t> index = ToIndex(comboboxIndex);
  if (!index) return 0;
  return CallElement<ComboBoxFamily>(ElementAt(*index), 0,
                                     [](ComboBoxFamily& c) { return c.GetElementsVisible(); });
}

// Here the top index stays an IndexValue and goes to SetTopElement unconverted, while the element
// index is a plain int32.
int32_t RQAppMaster2::ComboBox2_SetTopElement(int32_t comboboxIndex,
                                              const IndexValue& topelementindex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0, [&](ComboBoxFamily& c) {
    return c.SetTopElement(topelementindex);
  });
}

// The value comes from GetTopIndex.
int32_t RQAppMaster2::ComboBox2_GetTopElement(int32_t comboboxIndex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0,
                                     [](ComboBoxFamily& c) { return c.GetTopIndex(); });
}

// The entry index is converted first; a failed conversion returns an empty string before the
// element is looked up.
std::string RQAppMaster2::ComboBox2_GetElement(int32_t comboboxIndex, const IndexValue& Index) {
  const std::optional<int32_t> entry = ToIndex(Index);
  if (!entry) return {};
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), std::string(),
                                     [&](ComboBoxFamily& c) { return c.GetElement(*entry); });
}

// The count comes from GetElementNumber.
int32_t RQAppMaster2::ComboBox2_GetListCount(int32_t comboboxIndex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), 0,
                                     [](ComboBoxFamily& c) { return c.GetElementNumber(); });
}

// The int result of RemoveFromList is returned.
int32_t RQAppMaster2::ComboBox2_DeleteElement(int32_t comboboxIndex, int32_t itemindex) {
  return CallElement<ComboBoxFamily>(
      ElementAt(comboboxIndex), 0, [&](ComboBoxFamily& c) { return c.RemoveFromList(itemindex); });
}

// Delegates to ComboBox_SetText, so both combo kinds share the common element's SetText.
void RQAppMaster2::ComboBox2_SetText(int32_t comboboxIndex, const std::string& text,
                                     const std::string& Textcolor) {
  ComboBox_SetText(comboboxIndex, text, Textcolor);
}

// Takes one item index, unlike ComboBox_GetItemText, which also takes subindex.
std::string RQAppMaster2::ComboBox2_GetItemText(int32_t comboboxIndex, int32_t itemindex) {
  return CallElement<ComboBoxFamily>(ElementAt(comboboxIndex), std::string(),
                                     [&](ComboBoxFamily& c) { return c.GetItemText(itemindex); });
}

}  // namespace korvan
