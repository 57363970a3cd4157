// The shortcut box's pages and the imprint's elements.
#include "screens/boxes/zv_ShortCuts.h"

#include <cstdio>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "screens/arranger/ArrangerSupport.h"

namespace korvan {

using namespace mainscreen;

namespace {

// The pages when the text table does not give their number.
constexpr int32_t kDefaultPages = 11;

}  // namespace

// Each index field is written through its member pointer. A field whose element is missing keeps a
// value below 1 and so never matches an incoming command.
void zv_ShortCuts::FirstInit() {
  const std::pair<int32_t zv_ShortCuts::*, const char*> names[] = {
      {&zv_ShortCuts::CLOSE_I, "SC_CLOSE"},
      {&zv_ShortCuts::BUTTON1_I, "SC_BUTTON1"},
      {&zv_ShortCuts::BUTTON2_I, "SC_BUTTON2"},
      {&zv_ShortCuts::BACKGROUND_I, "SC_BACKGROUND"},
      {&zv_ShortCuts::LABEL1_I, "SC_LABEL1"},
      {&zv_ShortCuts::LABEL2_I, "SC_LABEL2"},
      {&zv_ShortCuts::TITLEMOVER_I, "SC_TITLEMOVER"},
  };
  for (const auto& [member, name] : names) this->*member = UniMatrix::GetElementIndexByName(name);
}

void zv_ShortCuts::SecondInit() {
  std::string count;
  mainscreen::Step([&] { count = Skin().GetKonstante("T_SHORT"); });
  // A numeric T_SHORT gives the count, so "14" gives 14 pages. An empty or non-numeric constant
  // falls back to kDefaultPages.
  pageCount = IsNumeric(count) ? CLng(Val(count)) : kDefaultPages;
  // currentPage is still 0 here, so stepping on by one lands on page 1.
  Page(+1);
}

void zv_ShortCuts::Page(int32_t step) {
  // In 64 bits: the count from the text table may be the largest whole number.
  const int64_t page = int64_t(currentPage) + step;
  // The pages wrap in both directions. Going back from page 1 gives pageCount. With 11 pages, page
  // 11 plus one is 12, which is at least 12, so the box shows page 1.
  if (page <= 0) {
    currentPage = pageCount;
  } else if (page >= int64_t(pageCount) + 1) {
    currentPage = 1;
  } else {
    currentPage = int32_t(page);
  }
  // 32 bytes hold the prefix, any int and the terminator. Pages below 100 get two digits: page 3
  // gives "T_SHORT_03", and page 100 gives "T_SHORT_100".
  char key[32];
  std::snprintf(key, sizeof key, "T_SHORT_%02d", int(currentPage));
  // The first label shows the key's text and the second shows the key with "_T" appended. Both are
  // refreshed so the new text is drawn.
  const std::pair<int32_t, std::string> labels[] = {{LABEL1_I, key},
                                                    {LABEL2_I, std::string(key) + "_T"}};
  for (const auto& [label, text] : labels) {
    mainscreen::Step([&] {
      Skin().SetText(label, Skin().GetKonstante(text), "", "");
      Skin().RefreshElement(label);
    });
  }
}

int32_t zv_ShortCuts::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                  const std::string& elementname, int32_t elementindex,
                                  const std::string& scrollValue) {
  if (elementindex < 1) return 0;
  int32_t taken = 1;
  // Close calls the same ShowShorts that the option box calls for its shortcut button.
  if (elementindex == CLOSE_I) {
    ShowHourglass();
    mainscreen::Step([] { Organizer().ShowShorts(); });
  } else if (elementindex == BUTTON1_I || elementindex == BUTTON2_I) {
    ShowHourglass();
    // BUTTON1_I goes back one page and BUTTON2_I goes on one page.
    Page(elementindex == BUTTON1_I ? -1 : +1);
  } else if (elementindex != BACKGROUND_I && elementindex != LABEL1_I &&
             elementindex != TITLEMOVER_I) {
    taken = 0;
  }
  ShowPointer();
  return taken;
}

void zv_Impressum::FirstInit() {
  const std::pair<int32_t zv_Impressum::*, const char*> names[] = {
      {&zv_Impressum::TEXT_OBEN_I, "IM_TEXT_OBEN"},
      {&zv_Impressum::BACKGROUND_OBEN_I, "IM_BACKGROUND_OBEN"},
      {&zv_Impressum::BACKGROUND_UNTEN_I, "IM_BACKGROUND_UNTEN"},
      {&zv_Impressum::VERSION_I, "IM_VERSION"},
  };
  for (const auto& [member, name] : names) this->*member = UniMatrix::GetElementIndexByName(name);
}

int32_t zv_Impressum::TakeCommand(const std::string& commandName, const std::string& commandValue,
                                  const std::string& elementname, int32_t elementindex,
                                  const std::string& scrollValue) {
  // The test for 1 or more keeps an incoming -1 from matching an element that the skin lacks,
  // whose field also holds -1.
  const bool own =
      elementindex >= 1 && (elementindex == TEXT_OBEN_I || elementindex == BACKGROUND_OBEN_I ||
                            elementindex == BACKGROUND_UNTEN_I || elementindex == VERSION_I);
  // The pointer is shown for every command, whether taken or not.
  ShowPointer();
  return own ? 1 : 0;
}

}  // namespace korvan
