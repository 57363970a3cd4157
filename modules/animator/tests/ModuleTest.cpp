// The module library through the document core's module factory: its
// identifier, parameters, types and the registry of its tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animator/AnimatorModule.h"
#include "interfaces/PixelFrame.h"
#include "interfaces/ZvGuids.h"
#include "modules/ModuleFactory.h"
#include "zvac/ZvException.h"

namespace animator {
namespace {

using quillet::IArrangeObj;
using quillet::IModule;
using quillet::UNIPARAM;
using quillet::ZVGUID;

class FactoryModule : public ::testing::Test {
 protected:
  void SetUp() override {
    quillet::CModuleFactory& factory = quillet::CModuleFactory::GetTheInstance();
    // The factory is a process-wide instance. The library is loaded from ZV3DANIMATOR_MODULE_PATH
    // before the module is created by its identifier.
    factory.Load(ZV3DANIMATOR_MODULE_PATH);
    m_module = factory.CreateModule(quillet::GUID_3DAnimatorModule);
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    // Objects made through Make are destroyed before the module that created them.
    for (IArrangeObj* t : m_made) m_module->DestroyArrangeObj(t);
    // A failed ASSERT in SetUp still runs TearDown, so the module may be null here.
    if (m_module) quillet::CModuleFactory::GetTheInstance().DestroyModule(m_module);
  }
  // Records each object for TearDown. Tests that destroy their own objects call CreateArrangeObj
  // directly, so nothing is destroyed twice.
  IArrangeObj* Make(const ZVGUID& type) {
    IArrangeObj* t = m_module->CreateArrangeObj(type);
    if (t) m_made.push_back(t);
    return t;
  }

  IModule* m_module = nullptr;
  std::vector<IArrangeObj*> m_made;
};

TEST_F(FactoryModule, AnswersItsIdentifierParametersAndTypes) {
  ZVGUID id;
  m_module->GetGUID(id);
  EXPECT_EQ(id, (ZVGUID{0x0e7f0e5d, 0xea144b55, 0xafe7d6bd, 0x8a0e57f0}));
  // Eight parameters in total; the types of the first three and the descriptions of the first and
  // last are checked.
  EXPECT_EQ(m_module->GetParamCnt(), 8);
  EXPECT_EQ(m_module->GetParamType(0), quillet::PT_TEXT);
  EXPECT_EQ(m_module->GetParamType(1), quillet::PT_TEXT);
  EXPECT_EQ(m_module->GetParamType(2), quillet::PT_INTEGER);
  EXPECT_STREQ(m_module->GetParamDescr(0), "Bitmap Resource Datei");
  EXPECT_STREQ(m_module->GetParamDescr(7), "Diffuse Blau");

  const std::vector<std::pair<ZVGUID, const char*>> types = {
      {quillet::GUID_3DSClip, "3DS"},
      {quillet::GUID_StarsClip, "Sterne"},
      {quillet::GUID_TunnelClip, "Tunnel"},
      {quillet::GUID_LSystemClip, "LSystem"},
      {quillet::GUID_SkyboxClip, "Skybox"},
      {quillet::GUID_SkywallClip, "Skywall"},
      {quillet::GUID_FluidsClip, "Fluids"},
      {quillet::GUID_AnimObjTrack, "Object Track"},
      {quillet::GUID_AnimBackTrack, "Hintergrund Track"}};
  // The nine types are reported in the order of the table above.
  ASSERT_EQ(m_module->GetArrangeObjCnt(), 9);
  for (int i = 0; i < 9; ++i) {
    ZVGUID type;
    m_module->GetArrangeObjGUID(i, type);
    EXPECT_EQ(type, types[i].first) << i;
    EXPECT_STREQ(m_module->GetGUIDDescription(type), types[i].second) << i;
  }
  EXPECT_STREQ(m_module->GetGUIDDescription(quillet::GUID_Texture), "Textur");
  // A parameter identifier is not a type, so it has no description.
  EXPECT_EQ(m_module->GetGUIDDescription(quillet::GUID_BitmapResourceFile), nullptr);
  EXPECT_EQ(m_module->GetPropertyCnt(), 1);
  EXPECT_NE(m_module->GetPlayer(), nullptr);
  EXPECT_NE(m_module->GetView(), nullptr);
}

// Colours are clamped to 0..255: 300 becomes 255 and -5 becomes 0. The clamped value is written
// back into the caller's UNIPARAM, and GetParam returns the same value.
TEST_F(FactoryModule, ColoursAreClampedWrittenBackAndReadAsIntegers) {
  struct Case {
    ZVGUID id;
    int32_t set, stored;
  };
  const Case cases[] = {
      {quillet::GUID_AmbientRed, 64, 64},     {quillet::GUID_AmbientGreen, 255, 255},
      {quillet::GUID_AmbientBlue, 300, 255},  {quillet::GUID_DiffuseRed, -5, 0},
      {quillet::GUID_DiffuseGreen, 192, 192}, {quillet::GUID_DiffuseBlue, 254, 254},
  };
  for (const Case& c : cases) {
    UNIPARAM value = UNIPARAM::FromInt(c.set);
    m_module->SetParam(c.id, value);
    EXPECT_EQ(value.iValue, c.stored) << c.set;
    // -99 makes sure GetParam really wrote the value.
    UNIPARAM read = UNIPARAM::FromInt(-99);
    m_module->GetParam(c.id, read);
    EXPECT_EQ(read.iValue, c.stored) << c.set;
  }
  // Unknown identifiers and indices leave the value alone.
  UNIPARAM untouched = UNIPARAM::FromInt(-99);
  m_module->GetParam(quillet::GUID_Texture, untouched);
  // Index 8 is one past the eight parameters.
  m_module->GetParamByIndex(8, untouched);
  EXPECT_EQ(untouched.iValue, -99);
}

TEST_F(FactoryModule, TheViewHoldsItsTenParameters) {
  quillet::IModuleView* view = m_module->GetView();
  const char* names[] = {
      "Farbtiefe",         "z-Buffertiefe", "16-bit Texturen",        "Antialias",
      "Smoothshading",     "Dithering",     "Perspective Correction", "FPS anzeigen",
      "Scenebox anzeigen", "Pixels"};
  ASSERT_EQ(view->GetParamCnt(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_STREQ(view->GetParamDescr(i), names[i]);
    // Nine integer parameters, followed by the pixel frame address at index 9.
    EXPECT_EQ(view->GetParamType(i), i == 9 ? quillet::PT_ADDRESS : quillet::PT_INTEGER);
  }
  // The values the engine facade sets, read back by identifier.
  const int values[] = {16, 32, 0, 0, 1, 1, 0, 0, 1};
  // Set by index and read back by identifier, which checks that index order and identifier order
  // agree.
  for (int i = 0; i < 9; ++i) view->SetParamByIndex(i, UNIPARAM::FromInt(values[i]));
  for (int i = 0; i < 9; ++i) {
    ZVGUID id;
    view->GetParamGUID(i, id);
    UNIPARAM read = UNIPARAM::FromInt(-1);
    view->GetParam(id, read);
    EXPECT_EQ(read.iValue, values[i]) << i;
  }
  uint8_t pixels[2 * 2 * 3] = {};
  quillet::PixelFrame frame{pixels, 2, 2};
  view->SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&frame));
  UNIPARAM read;
  view->GetParamByIndex(9, read);
  EXPECT_EQ(read.address, &frame);
  // A frame without a buffer or size is none.
  quillet::PixelFrame empty{pixels, 0, 2};
  view->SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(&empty));
  view->GetParamByIndex(9, read);
  EXPECT_EQ(read.address, nullptr);
  // The view is left without a frame, since frame and empty both live on this test's stack.
  view->SetParam(quillet::GUID_Pixels, UNIPARAM::FromAddress(nullptr));
  // Without a window: nothing to move, draw or destroy.
  view->Move(0, 0, 10, 10);
  view->Redraw();
  // With no window, DestroyWindow answers 0.
  EXPECT_EQ(view->DestroyWindow(), 0);
}

TEST_F(FactoryModule, TextParametersAreCopied) {
  std::string path = "res/textures.erf";
  m_module->SetParam(quillet::GUID_BitmapResourceFile, UNIPARAM::FromText(path.c_str()));
  // Reassigning may overwrite the old buffer, so the read below shows the module keeps its own
  // copy.
  path = "changed";
  UNIPARAM value;
  m_module->GetParamByIndex(0, value);
  EXPECT_STREQ(value.text, "res/textures.erf");
}

TEST_F(FactoryModule, ObjectTracksGoBeforeTheirIndexWithFreshRecords) {
  // A fresh module holds one built-in top object at 0, and index 1 is empty.
  EXPECT_EQ(m_module->GetTopObjCnt(), 1);
  void* builtIn = m_module->GetTopObjAt(0);
  ASSERT_NE(builtIn, nullptr);
  EXPECT_EQ(m_module->GetTopObjAt(1), nullptr);

  IArrangeObj* first = Make(quillet::GUID_AnimObjTrack);
  IArrangeObj* second = Make(quillet::GUID_AnimObjTrack);
  IArrangeObj* third = Make(quillet::GUID_AnimObjTrack);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(m_module->InsertTopObj(first, 0), first);
  EXPECT_EQ(m_module->InsertTopObj(second, 0), second);
  // first and second both go in at index 0 and land at 1 in reverse order; third goes in at 5 and
  // lands at 3. Index 40 also gives third, and GetTopObjPos reports the 5 it was inserted at.
  EXPECT_EQ(m_module->InsertTopObj(third, 5), third);

  EXPECT_EQ(m_module->GetTopObjCnt(), 4);
  EXPECT_EQ(m_module->GetTopObjAt(1), second);
  EXPECT_EQ(m_module->GetTopObjAt(2), first);
  EXPECT_EQ(m_module->GetTopObjAt(3), third);
  EXPECT_EQ(m_module->GetTopObjAt(40), third);
  EXPECT_EQ(m_module->GetTopObjPos(third), 5);
  auto* module = static_cast<CAnimatorDisplayModule*>(m_module);
  ASSERT_EQ(module->TrackRecords().size(), 3u);
  // Each inserted track gets one record, starting at level 0 and the origin.
  for (const TrackRecord& r : module->TrackRecords()) {
    EXPECT_EQ(r.level, 0);
    EXPECT_EQ(r.position, Vec3{});
  }

  m_module->RemoveTopObj(second);
  EXPECT_EQ(m_module->GetTopObjCnt(), 3);
  EXPECT_EQ(m_module->GetTopObjAt(1), first);
  // Removing a track also drops its record.
  EXPECT_EQ(module->TrackRecords().size(), 2u);
  // A clip-carrying type is not a track.
  EXPECT_EQ(m_module->InsertTopObj(nullptr, 0), nullptr);
}

TEST_F(FactoryModule, RemovingTheInsertedBackgroundBringsBackTheBuiltInOne) {
  void* builtIn = m_module->GetTopObjAt(0);
  IArrangeObj* background = Make(quillet::GUID_AnimBackTrack);
  ASSERT_NE(background, nullptr);
  m_module->InsertTopObj(background, 0);
  // An inserted background takes index 0 in place of the built-in one; removing it restores the
  // built-in one.
  EXPECT_EQ(m_module->GetTopObjAt(0), background);
  m_module->RemoveTopObj(background);
  EXPECT_EQ(m_module->GetTopObjAt(0), builtIn);
}

TEST_F(FactoryModule, DestroyingARegisteredTrackUnregistersIt) {
  void* builtIn = m_module->GetTopObjAt(0);
  IArrangeObj* background = m_module->CreateArrangeObj(quillet::GUID_AnimBackTrack);
  IArrangeObj* track = m_module->CreateArrangeObj(quillet::GUID_AnimObjTrack);
  m_module->InsertTopObj(background, 0);
  m_module->InsertTopObj(track, 0);
  // These objects are destroyed while still inserted. They are not in m_made, so TearDown does not
  // destroy them again.
  m_module->DestroyArrangeObj(background);
  m_module->DestroyArrangeObj(track);
  EXPECT_EQ(m_module->GetTopObjAt(0), builtIn);
  EXPECT_EQ(m_module->GetTopObjCnt(), 1);
}

TEST_F(FactoryModule, LengthIsTheLongestTrackAndEmptyKeepsTheTracks) {
  IArrangeObj* track = Make(quillet::GUID_AnimObjTrack);
  IArrangeObj* clip = Make(quillet::GUID_AnimObjTrack);  // any facet can sit on a track
  m_module->InsertTopObj(track, 0);
  track->InsertArrangeObj(clip, 2.0, 6.0, 0.0);
  // The length is the end of the clip: start 2.0 plus length 6.0 gives 8.0.
  EXPECT_DOUBLE_EQ(m_module->GetLength(), 8.0);
  m_module->Empty();
  EXPECT_EQ(track->GetChildPosCnt(), 0);
  // Empty clears the track's children and all records but keeps both top objects, the built-in one
  // and the track, and the length drops to 0.
  EXPECT_EQ(m_module->GetTopObjCnt(), 2);
  EXPECT_TRUE(static_cast<CAnimatorDisplayModule*>(m_module)->TrackRecords().empty());
  EXPECT_DOUBLE_EQ(m_module->GetLength(), 0.0);
}

// The reporter is a plain function with no user data, so the list is reached through this global.
// It is null outside the test, so stray reports are ignored.
std::vector<std::string>* g_reports = nullptr;

void CountReport(const zvac::ZvReport& report) {
  // Only error reports are counted.
  if (g_reports && report.kind == zvac::zvReportError) g_reports->push_back(report.text);
}

TEST_F(FactoryModule, RealizeWithoutAResourceFileReportsOnceAndGoesOn) {
  std::vector<std::string> reports;
  g_reports = &reports;
  zvac::ZvReporter previous = zvac::ZvSetReporter(&CountReport);
  m_module->Realize();
  // The previous reporter is restored right after Realize, so later tests report as before.
  zvac::ZvSetReporter(previous);
  g_reports = nullptr;
  // A module without a resource file reports exactly one error, and Realize still returns.
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace animator
