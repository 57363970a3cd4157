#pragma once
// ZorvoTreeList: multi-column lists in report view (single selection, item
// icons of 16 x 16, item fonts and colours, column headers with their own
// fonts, colours and pictures) as child windows of the program's windows.
//
// One instance serves the whole process. Lists are kept by name; the routines
// without a name act on the current list, which CreateExtendedListVB and
// SwitchToListVB set. Mouse and key input over a list goes on to its parent
// window as that window's own input, in the parent's pixels; when the parent
// sees a press on an item, LastClickedListItemVB already names that item.
//
// Texts cross as 8-bit Windows-1252, zero-terminated. A name, item, column or
// icon that names nothing, and any call before a list exists, does nothing:
// numbers answer 0 (items: -1 for none), texts the empty text.
#include <cstdint>

#include "zvac/Export.h"

extern "C" {

// Report view; style 4 single selection, 16384 no column header. A name
// given again replaces its list. The two numbers after the style are not
// used; the picture is the list's background.
KORVAN_EXPORT void CreateExtendedListVB(const char* name, int32_t parent, int32_t left, int32_t top,
                                        int32_t width, int32_t height, int32_t style,
                                        int32_t unused1, int32_t unused2, const char* picture);
// The size of the item icons; the other numbers are not used.
KORVAN_EXPORT void InitImageListVB(const char* name, int32_t width, int32_t height, int32_t flags,
                                   int32_t initial, int32_t grow, int32_t unused);
// The picture becomes icon `number` (0 to 1023).
KORVAN_EXPORT void AddIconVB(const char* name, const char* path, int32_t* number);
// A column of the current list at position `index` (0 to the column count),
// titled, `width` pixels wide, its header in the font (height in pixels, 0:
// the list's), colour, picture and background colour. The count of columns
// after it, 0 when none was inserted. The number and the standard-header
// switch (low 16 bits) are kept with the column.
KORVAN_EXPORT int32_t InsertColumnVB(int32_t number, const char* title, int32_t width,
                                     int32_t index, const char* font, int32_t fontWidth,
                                     int32_t fontHeight, int32_t italic, int32_t bold, int32_t red,
                                     int32_t green, int32_t blue, const char* picture,
                                     int32_t pictureWidth, int32_t pictureHeight,
                                     int32_t standardHeader, int32_t backRed, int32_t backGreen,
                                     int32_t backBlue);
KORVAN_EXPORT void SwitchToListVB(const char* name);
// Rows of that height in pixels; 0: the height of their font.
KORVAN_EXPORT void SetItemHeightVB(const char* name, int32_t height);
// Items of the current list; an item number from 0 to the count inserts
// there, a higher one at the end. Truth values in the low 16 bits.
KORVAN_EXPORT void InsertListItemVB(int32_t item, const char* text, int32_t icon, const char* font,
                                    int32_t fontWidth, int32_t fontHeight, int32_t italic,
                                    int32_t bold, int32_t red, int32_t green, int32_t blue);
KORVAN_EXPORT void SetListItemFontVB(int32_t item, const char* font, int32_t fontWidth,
                                     int32_t fontHeight, int32_t italic, int32_t bold);
KORVAN_EXPORT void SetListItemColorVB(int32_t item, int32_t red, int32_t green, int32_t blue);
KORVAN_EXPORT void SetListItemTextVB(int32_t item, int32_t column, const char* text);
// The cell's text into the buffer, cut to capacity - 1 bytes and
// terminated; the whole text's length in bytes (0 for no cell).
KORVAN_EXPORT int32_t GetListItemTextVB(int32_t item, int32_t column, char* buffer,
                                        int32_t capacity);
KORVAN_EXPORT void DeleteColumnVB(int32_t column);
KORVAN_EXPORT void DeleteListItemVB(int32_t item);
KORVAN_EXPORT void SelectListItemVB(int32_t item);
// -1 for none.
KORVAN_EXPORT int32_t GetSelectedListItemVB(const char* name);
KORVAN_EXPORT int32_t LastClickedListItemVB(const char* name);
KORVAN_EXPORT int32_t GetItemCountVB(const char* name);
KORVAN_EXPORT int32_t GetItemsPerPageVB(const char* name);
// Scrolling in pixels; a line is a row.
KORVAN_EXPORT void ScrollListVB(const char* name, int32_t x, int32_t y);
KORVAN_EXPORT void ScrollLineVB(const char* name, int32_t unused, int32_t direction);
KORVAN_EXPORT void ScrollToTopVB(const char* name, int32_t unused);
KORVAN_EXPORT void ScrollToBottomVB(const char* name, int32_t unused);
// The vertical position and the whole height in pixels; untouched for an
// unknown list.
KORVAN_EXPORT void GetScrollRangeVB(const char* name, int32_t unused, int32_t* position,
                                    int32_t* range);
KORVAN_EXPORT void SetFocusVB(const char* name);
KORVAN_EXPORT void ShowWindowVB(const char* name, int32_t unused);
// Releases every list.
KORVAN_EXPORT void UnloadAllVB();
}

class QTreeWidget;

namespace zorvotreelist {
// The list's view widget (tests); nullptr for an unknown name.
QTreeWidget* ListView(const char* name);
}  // namespace zorvotreelist
