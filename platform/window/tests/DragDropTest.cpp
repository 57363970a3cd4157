// Drops from outside with their data object and the effect written back, and
// fonts made usable by the program alone.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>
#include <string>
#include <vector>

#include "gfx/GuiApp.h"
#include "window/ScreenFonts.h"
#include "window/Window.h"
#include "window/events/Keys.h"
#include "window/events/Synthetic.h"

namespace {

namespace win = platform::win;

TEST(DragDrop, TheHandlerSeesTheDataAndItsEffectDecides) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  win::Window window;
  window.setGeometry(0, 0, 100, 100);
  win::DataObject data;
  data.files = {"/tmp/one.wav", "/tmp/two wav.wav"};
  data.text = "hello";
  data.hasText = true;
  // The source allows Copy and Move (both), so the handler's Move is accepted, while a later Link
  // falls outside and is refused.
  const int32_t both = win::dropeffect::Copy | win::dropeffect::Move;

  // Without a handler nothing is accepted.
  EXPECT_EQ(win::sendDrop(window.handle(), data, 5, 6, both), win::dropeffect::None);

  std::vector<win::DropEvent> seen;
  int32_t answer = win::dropeffect::Move;
  // Each call stores a copy of the event in seen. On entry the event's effect field holds what the
  // source allows; the value the handler writes back is its answer.
  window.setDropHandler([&](win::DropEvent& e) {
    seen.push_back(e);
    e.effect = answer;
  });
  EXPECT_EQ(win::sendDragOver(window.handle(), data, 5, 6, both, win::shift::Shift),
            win::dropeffect::Move);
  // A single sendDragOver gives two handler calls, in order: Enter, then Over.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].state, win::dragstate::Enter);
  EXPECT_EQ(seen[1].state, win::dragstate::Over);
  EXPECT_FALSE(seen[1].drop);
  EXPECT_EQ(seen[1].effect, both);  // what the source allows
  EXPECT_EQ(seen[1].shift, win::shift::Shift);
  EXPECT_EQ(seen[1].data.files, data.files);
  EXPECT_TRUE(seen[1].data.GetFormat(win::DataObject::kFiles));
  EXPECT_TRUE(seen[1].data.GetFormat(win::DataObject::kText));
  EXPECT_EQ(seen[1].x, 5.0f);

  seen.clear();
  // A drop makes one handler call with drop set; no Enter or Over call comes before it.
  EXPECT_EQ(win::sendDrop(window.handle(), data, 7.5f, 8, both), win::dropeffect::Move);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].drop);
  EXPECT_EQ(seen[0].x, 7.5f);

  // An effect the source does not allow, or none, refuses.
  answer = win::dropeffect::Link;
  // Link is not in Copy | Move, so the drop returns None even though the handler answered with an
  // effect.
  EXPECT_EQ(win::sendDrop(window.handle(), data, 1, 1, both), win::dropeffect::None);
  answer = win::dropeffect::None;
  EXPECT_EQ(win::sendDragOver(window.handle(), data, 1, 1, both), win::dropeffect::None);
  win::DataObject textOnly;
  textOnly.text = "x";
  textOnly.hasText = true;
  answer = win::dropeffect::Copy;
  // Copy is within the allowed effects, so it is taken. The text-only data arrives without the
  // file format, because no files were set.
  EXPECT_EQ(win::sendDrop(window.handle(), textOnly, 1, 1, both), win::dropeffect::Copy);
  EXPECT_FALSE(seen.back().data.GetFormat(win::DataObject::kFiles));
}

TEST(ProgramFonts, AFontFileIsAddedWithItsCountAndRemovedByItsNumber) {
  ASSERT_TRUE(platform::gfx::ensureGuiApplication());
  // The test font file is expected to hold one face of the family DejaVu Sans, so the count is 1.
  const win::ProgramFont font = win::addProgramFont(KORVAN_TEST_FONT);
  ASSERT_GE(font.id, 0);
  EXPECT_EQ(font.fonts, 1);
  EXPECT_EQ(font.family, "DejaVu Sans");
  EXPECT_FALSE(QFontDatabase::applicationFontFamilies(font.id).isEmpty());
  // Once removed, the id names no families, and removing the same id again fails.
  EXPECT_TRUE(win::removeProgramFont(font.id));
  EXPECT_TRUE(QFontDatabase::applicationFontFamilies(font.id).isEmpty());
  EXPECT_FALSE(win::removeProgramFont(font.id));
  // A file that cannot be loaded gives id -1, not a count of zero.
  EXPECT_EQ(win::addProgramFont("/no/such/font.ttf").id, -1);
}

}  // namespace
