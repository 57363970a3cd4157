// The drag image window: its picture, place and scene commands, the items
// dragged in from outside, and a whole archive drag and a file drop run
// through the main loop's jobs with the program's catalogue and drag form.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FollowSupport.h"
#include "gfx/Canvas.h"
#include "gfx/GuiApp.h"
#include "gfx/Surface.h"
#include "media/allSamples.h"
#include "media/zv_DragDrop.h"
#include "shell/handlers/DragForm.h"
#include "shell/handlers/DragsAndDrops.h"
#include "shell/seams/ProgramCatalogue.h"
#include "testsupport/Files.h"
#include "testsupport/WaveBytes.h"
#include "window/DragDrop.h"
#include "window/Window.h"

namespace korvan::test::program {
namespace {

// Fill colour of the fake clip picture, so a pixel test can tell a loaded picture from the black
// window.
constexpr platform::gfx::Colour kRed = 0xFF0000;

// Records each command the drag form sends out. ExplorerFile answers 500 spaces, and the tests
// expect that string to be imported when nothing was dragged in.
class Neighbours : public IDragDropNeighbours {
 public:
  std::string scene = "MIXER";
  Log log;
  bool shown = false;
  std::string AppPath() override { return "/program/"; }
  std::string SceneShown() override { return scene; }
  void SendProxyCommand(const std::string& command, int32_t value) override {
    log.push_back(command + " " + std::to_string(value));
  }
  std::string ExplorerFile() override { return std::string(500, ' '); }
  void DropFileIntoArranger(std::string& path) override { log.push_back("import " + path); }
  void SetImageShown(bool on) override { shown = on; }
  void FreePads() override { log.push_back("FreeWilly"); }
  void KillPads() override { log.push_back("KillWilly"); }
  void RestorePointer() override { log.push_back("pointer"); }
};

// The tools library's slot 0 as a memory canvas of one colour.
class Pictures : public IClipPictures {
 public:
  bool have = true;
  Log log;
  int32_t slot = 0;
  // Logs each request with its size. With have false it answers -1, so the form has to show its
  // window without a picture; otherwise it hands back a new canvas slot in the fake's colour.
  int32_t ClipPicture(const std::string& path, int32_t width, int32_t height) override {
    log.push_back(path + " " + std::to_string(width) + "x" + std::to_string(height));
    if (!have) return -1;
    slot = platform::gfx::addMemoryCanvas(
        std::make_unique<platform::gfx::Canvas>(width, height, kRed));
    return slot;
  }
  void FreeSlot() override {
    log.push_back("free");
    platform::gfx::deleteMemoryCanvas(slot);
  }
};

// Each test needs a GUI application before a window can be made. The form holds the two fakes by
// reference, so they are declared, and built, before it.
class DragFormTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::gfx::ensureGuiApplication()); }
  Neighbours neighbours;
  Pictures pictures;
  zv_DragDrop form{neighbours, pictures};
};

TEST_F(DragFormTest, ShowsTheClipPictureWhereTheMouseGripsIt) {
  for (const bool have : {true, false}) {
    SCOPED_TRACE(have);
    pictures.have = have;
    // The grip point 10,5 is where the mouse holds the 30x20 picture.
    form.xSample = 10;
    form.ySample = 5;
    form.wSample = 30;
    form.hSample = 20;
    form.Load();
    ASSERT_NE(form.Window(), nullptr);
    EXPECT_TRUE(form.isDrag);
    EXPECT_TRUE(neighbours.shown);
    EXPECT_TRUE(form.Window()->isVisible());
    // Loading asks for the clip picture at the sample's size and then frees the slot, whether or
    // not a picture came back.
    EXPECT_EQ(pictures.log,
              (Log{"/program/Modules/ArrangerConstants/Runtime/Clip.raw 30x20", "free"}));
    // No picture: the window stays black.
    EXPECT_EQ(form.Surface()->canvas().pixel(29, 19) & 0xFFFFFF, have ? kRed : 0);

    // The window goes to the mouse point minus the grip, 100 - 10 = 90 and 80 - 5 = 75, and keeps
    // the picture's size.
    form.MoveDD(100, 80);
    const platform::gfx::Rect place = form.Window()->geometry();
    EXPECT_EQ(place.left, 90);
    EXPECT_EQ(place.top, 75);
    EXPECT_EQ(place.width(), 30);
    EXPECT_EQ(place.height(), 20);

    form.Unload();
    EXPECT_FALSE(form.isDrag);
    EXPECT_FALSE(form.Window()->isVisible());
    // Cleared so the next round of the loop checks only its own requests.
    pictures.log.clear();
  }
}

TEST_F(DragFormTest, TheArrangerScrollsAndThePadsStayFoundOnlyInTheirScenes) {
  struct Case {
    const char* scene;
    Log loaded;  // after loading, then after unloading
    Log unloaded;
  };
  const std::string none = "import " + std::string(500, ' ');
  // MAIN and lower case animator turn arranger scrolling on at load and off at unload. DRUMPADS
  // frees the pads at load and kills them last at unload. In every scene the unload imports the
  // explorer file and restores the pointer.
  const Case cases[] = {
      {"MAIN", {"ScrollOnMouseOut 1"}, {"ScrollOnMouseOut 0", none, "pointer"}},
      {"animator", {"ScrollOnMouseOut 1"}, {"ScrollOnMouseOut 0", none, "pointer"}},
      {"DRUMPADS", {"FreeWilly"}, {none, "pointer", "KillWilly"}},
      {"MIXER", {}, {none, "pointer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    neighbours.scene = c.scene;
    neighbours.log.clear();
    form.Load();
    EXPECT_EQ(neighbours.log, c.loaded);
    neighbours.log.clear();
    form.Unload();
    EXPECT_EQ(neighbours.log, c.unloaded);
  }
}

TEST_F(DragFormTest, ItemsDraggedInAreImportedInTheirOrderWhenTheFormCloses) {
  using platform::win::DataObject;
  struct Case {
    const char* name;
    DataObject data;
    int32_t effect;
    Log imported;
  };
  DataObject files;
  files.files = {"/a/one.wav", "/a/two.mp3", "/a/three.wav"};
  DataObject address;
  address.hasText = true;
  address.text = "https://host/loop.wav";
  DataObject emptyText;
  emptyText.hasText = true;
  const std::string explorer(500, ' ');
  // Files are taken in their order and a text is taken as one address. With nothing usable the
  // effect stays 0, and the unload imports the explorer file instead.
  const Case cases[] = {
      {"three files", files, 1, {"/a/one.wav", "/a/two.mp3", "/a/three.wav"}},
      {"a text", address, 1, {"https://host/loop.wav"}},
      // Nothing to take: the effect stays the caller's, the engine's
      // explorer file is handed on as it stands.
      {"an empty text", emptyText, 0, {explorer}},
      {"nothing", DataObject{}, 0, {explorer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataObject data = c.data;
    // Starts at 0 so that a case that takes nothing shows the effect untouched.
    int32_t effect = 0;
    form.TakeData(data, effect);
    EXPECT_EQ(effect, c.effect);
    // DroppedFiles holds one entry besides the taken items, so after a take its size is the
    // imported count plus one; with nothing taken, the single entry is that extra one.
    EXPECT_EQ(form.DroppedFiles().size(), c.imported.size() + (c.effect == 1 ? 1 : 0));
    form.Load();
    neighbours.log.clear();
    form.Unload();
    EXPECT_EQ(Only(neighbours.log, "import "), c.imported);
    // After the unload the list is back to its one empty entry, so the next round starts without
    // leftovers.
    EXPECT_EQ(form.DroppedFiles(), std::vector<std::string>{""});
  }
}

// The program's catalogue over a library with one wave sample, and the
// program's drag form, in the shell with the fake engine.
class ProgramDragRig : public FollowRig {
 public:
  ProgramDragRig() {
    EXPECT_TRUE(platform::gfx::ensureGuiApplication());
    wave = dir.Folder() + "waves/Kick Loop.wav";
    // 2 bars of 44100 Hz stereo.
    testsupport::WriteFile(wave, testsupport::WaveBytes(std::vector<int16_t>(4 * 75600, 7), 2));
    // The catalogue file has a header line and an empty SAMPLES section, so the catalogue read
    // next starts with no samples.
    testsupport::WriteFile(dir.Folder() + "PXD/Korvand.inf", "\"Korvan\"\r\n[SAMPLES]\r\n");
    UniMatrix::appPath = dir.Folder();
    UniMatrix::pxdFolder = dir.Folder() + "PXD/";
    catalogue.ReadSampleCatalogue();
    // InsertSample answers the new record index, which the tests require to be above 0; the sample
    // goes into group 1.
    record = samples.InsertSample(wave, false, "Kick Loop", 1);
    UniMatrix::catalogue = &catalogue;
    // UniMatrix reaches the catalogue and the drag form through these pointers, so the jobs act on
    // this rig's objects.
    UniMatrix::dragDrop = &form;
    // The track window origin 16,152 and the screen centre 10,32 are subtracted from the engine's
    // drop point to get arranger coordinates.
    UniMatrix::trackWindowRect = {16, 152, 1248, 672};
    UniMatrix::screenCenterX = 10;
    UniMatrix::screenCenterY = 32;
  }
  // One pass of the loop's drag and drop jobs, in the loop's order.
  void Pass() {
    // The drop runs before the drag start, and the image moves only while the form reports a drag.
    // A drop therefore ends the drag before a move could follow in the same pass.
    if (UniMatrix::dropFlag == 1) engineJobs.HandleEngineDrop();
    if (UniMatrix::dragFlag == 1) engineJobs.HandleEngineDragStart();
    if (form.isDrag) engineJobs.MoveDragImage();
  }

  // Declaration order matters: the catalogue needs samples and tools, and the form needs
  // neighbours and noPictures, so those are built first.
  std::string wave;
  AllSamples samples;
  ISampleTools tools;
  ProgramCatalogue catalogue{samples, tools};
  int32_t record = 0;
  ShellDragNeighbours neighbours;
  IClipPictures noPictures;
  zv_DragDrop form{neighbours, noPictures};
  EngineJobs engineJobs;
};

TEST(DragForm, AnArchiveDragDroppedOnTheMainScreenBecomesAClip) {
  ProgramDragRig rig;
  ASSERT_GT(rig.record, 0);
  rig.engine.Answer("GetDragInfo", 0, 12.0, 40.0, "Kick Loop");
  rig.engine.Answer("GetDropPos", 0, 400.0, 300.0);
  rig.engine.Answer("DoDrag", 1);
  rig.arrows.cursorX = 300;
  rig.arrows.cursorY = 200;
  rig.arrows.held = {1};
  // -1000 marks no press point yet; the first pass records the cursor as the start point.
  UniMatrix::dragStartPoint.x = -1000;
  UniMatrix::dragFlag = 1;
  rig.Pass();  // the drag starts here
  EXPECT_FALSE(rig.form.isDrag);
  rig.arrows.cursorX = 320;
  // A 20 pixel move with the button held loads the image. Its left edge is 320 - 12 = 308, the
  // cursor minus the grip of 12 that GetDragInfo gave.
  rig.Pass();  // moved: the image shows and follows
  EXPECT_TRUE(rig.form.isDrag);
  EXPECT_TRUE(UniMatrix::dragImageShown);
  EXPECT_TRUE(rig.form.Window()->isVisible());
  EXPECT_EQ(rig.form.Window()->geometry().left, 308);
  EXPECT_TRUE(Has(rig.engine.Calls(), "SendProxyCommand(\"ScrollOnMouseOut\", 1)"));

  // Releasing the button and flagging a drop makes the next pass hand the drop to the engine. That
  // pass also hides the image and turns arranger scrolling back off.
  UniMatrix::dropFlag = 1;
  rig.arrows.held.clear();
  rig.Pass();
  // 400 - 16 - 10 - 12, 300 - 152 - 32 - 12
  EXPECT_TRUE(Has(rig.engine.Calls(), "DoDrag(362, 104)"));
  EXPECT_FALSE(rig.form.isDrag);
  EXPECT_FALSE(rig.form.Window()->isVisible());
  EXPECT_FALSE(UniMatrix::dragImageShown);
  EXPECT_TRUE(Has(rig.engine.Calls(), "SendProxyCommand(\"ScrollOnMouseOut\", 0)"));
}

TEST(DragForm, AWaveDraggedInBecomesASampleAndAClipOfItsRecord) {
  ProgramDragRig rig;
  rig.form.xSample = rig.form.ySample = 12;
  rig.arrows.cursorX = 400;
  rig.arrows.cursorY = 300;
  const std::string dropped = rig.dir.Folder() + "LOOP.WAV";
  // One bar at 44100 Hz stereo, half the length of the library wave.
  testsupport::WriteFile(dropped, testsupport::WaveBytes(std::vector<int16_t>(2 * 75600, 3), 2));
  platform::win::DataObject data;
  data.files = {dropped};
  int32_t effect = 0;
  // TakeData takes the file, and the unload imports it through the shell neighbours into the
  // program catalogue.
  rig.form.TakeData(data, effect);
  rig.form.Load();
  rig.form.Unload();
  // The new record lies after the library's record, goes into group 12 and keeps the dropped path
  // as its wave.
  const int32_t inserted = rig.catalogue.RecordIndex("LOOP.WAV");
  ASSERT_GT(inserted, rig.record);
  EXPECT_EQ(rig.samples.sampleRecords[size_t(inserted)].group, 12);
  EXPECT_EQ(rig.catalogue.WavePath(inserted), dropped);
  // One bar: four beats.
  EXPECT_TRUE(Has(rig.engine.Calls(), "ArrangerCreateNewClipAt(362, 104, 4, \"LOOP.WAV\", \"" +
                                          dropped + "\", 1, 12, 0, 0, 0, 0, -1)"));
}

TEST(DragForm, TheProgramsCatalogueAnswersByNameAndRecord) {
  ProgramDragRig rig;
  // Name lookup ignores case: KICK LOOP finds the record inserted as Kick Loop.
  const int32_t kick = rig.catalogue.RecordIndex("KICK LOOP");
  ASSERT_EQ(kick, rig.record);
  EXPECT_EQ(rig.catalogue.RecordIndex("nothing"), 0);
  EXPECT_EQ(rig.catalogue.ObjectIndex("Kick Loop"), 0);
  EXPECT_EQ(rig.catalogue.WavePath(kick), rig.wave);
  EXPECT_EQ(rig.catalogue.WavePath(-1), "");
  EXPECT_EQ(rig.catalogue.WavePath(kick + 1), "");
  const auto clip = rig.catalogue.ClipOf(kick);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->displayName, "Kick Loop");
  EXPECT_EQ(clip->wavePath, rig.wave);
  // Two bars give 8 beats, four per bar.
  EXPECT_DOUBLE_EQ(clip->lengthBeats, 8.0);
  EXPECT_EQ(clip->group, 1);
  // The empty record, a removed entry and one past the end make no clip.
  EXPECT_FALSE(rig.catalogue.ClipOf(0));
  EXPECT_FALSE(rig.catalogue.ClipOf(kick + 1));
  rig.samples.DeleteSampleEntry("Kick Loop", false);
  EXPECT_FALSE(rig.catalogue.ClipOf(kick));
  // Too little sample data: no record.
  const std::string tiny = rig.dir.Folder() + "tiny.wav";
  testsupport::WriteFile(tiny, testsupport::WaveBytes(std::vector<int16_t>(100, 1)));
  EXPECT_EQ(rig.catalogue.InsertSample(tiny, false, "", 12), 0);
}

}  // namespace
}  // namespace korvan::test::program
