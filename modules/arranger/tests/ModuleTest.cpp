// The module library through the document core's module factory, and the
// module object's parameters and display registry.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "arranger/ArrangerModule.h"
#include "interfaces/ZvGuids.h"
#include "modules/ModuleFactory.h"

namespace plivor {
namespace {

using quillet::IArrangeObj;
using quillet::IModule;
using quillet::UNIPARAM;
using quillet::ZVGUID;

// The identifier the factory is asked to build, which the made module must also answer from
// GetGUID.
constexpr ZVGUID kModuleId{0x9e2c2791, 0x22634fcd, 0x8f1bd7cf, 0x3d5e0d15};

// A module of the library Plivor.so, made and destroyed by the factory.
class FactoryModule : public ::testing::Test {
 protected:
  // The factory is a single shared instance, so the library is loaded into it before any module is
  // made; a failed ASSERT here stops the test body from running on a null module.
  void SetUp() override {
    quillet::CModuleFactory& factory = quillet::CModuleFactory::GetTheInstance();
    factory.Load(PLIVOR_MODULE_PATH);
    m_module = factory.CreateModule(kModuleId);
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so the module may be null here.
    if (m_module) quillet::CModuleFactory::GetTheInstance().DestroyModule(m_module);
  }

  // Every index's value, read over a sentinel.
  std::array<UNIPARAM, 44> ReadAll() {
    // Slot i holds index i - 1, so the reads cover indices -1 to 42; each slot is primed with
    // -7.25 first, so an index the module does not answer keeps that sentinel.
    std::array<UNIPARAM, 44> values;
    for (int i = 0; i < 44; ++i) {
      values[i] = UNIPARAM::FromDouble(-7.25);
      m_module->GetParamByIndex(i - 1, values[i]);
    }
    return values;
  }

  IModule* m_module = nullptr;
};

TEST_F(FactoryModule, AnswersItsIdentifierAndItsTypesInOrder) {
  ZVGUID id;
  m_module->GetGUID(id);
  EXPECT_EQ(id, kModuleId);

  const std::vector<ZVGUID> types = {
      quillet::GUID_AudioTrack,   quillet::GUID_BassTrack,  quillet::GUID_ChordTrack,
      quillet::GUID_HyperTrack,   quillet::GUID_DrumTrack,  quillet::GUID_AnimBackTrack,
      quillet::GUID_AnimObjTrack, quillet::GUID_AudioClip,  quillet::GUID_BassClip,
      quillet::GUID_ChordClip,    quillet::GUID_HyperClip,  quillet::GUID_DrumClip,
      quillet::GUID_SkywallClip,  quillet::GUID_SkyboxClip, quillet::GUID_FluidsClip,
      quillet::GUID_3DSClip,      quillet::GUID_StarsClip};
  // The count and the order both matter: type i must be the i-th entry of the list above.
  ASSERT_EQ(m_module->GetArrangeObjCnt(), 17);
  for (int i = 0; i < 17; ++i) {
    ZVGUID type;
    m_module->GetArrangeObjGUID(i, type);
    EXPECT_EQ(type, types[static_cast<size_t>(i)]) << "type " << i;
    // Every type makes a facet that answers it.
    IArrangeObj* facet = m_module->CreateArrangeObj(type);
    ASSERT_NE(facet, nullptr) << "type " << i;
    ZVGUID answered;
    facet->GetGUID(answered);
    EXPECT_EQ(answered, type);
    m_module->DestroyArrangeObj(facet);
  }
  // GUID_ClipText is not among the 17 types, so it serves as a marker: indices 17 and -1, just
  // outside the range, must leave it in place.
  ZVGUID untouched = quillet::GUID_ClipText;
  m_module->GetArrangeObjGUID(17, untouched);
  m_module->GetArrangeObjGUID(-1, untouched);
  EXPECT_EQ(untouched, quillet::GUID_ClipText);

  // An unknown type gives no facet, and destroying a null facet must be harmless.
  EXPECT_EQ(m_module->CreateArrangeObj(quillet::GUID_ClipText), nullptr);
  m_module->DestroyArrangeObj(nullptr);
  EXPECT_EQ(m_module->GetParamCnt(), 0);
  EXPECT_EQ(m_module->GetPropertyCnt(), 0);
  EXPECT_EQ(m_module->CreatePropertyObj(quillet::GUID_AudioClip, "x.wav"), nullptr);
  EXPECT_NE(m_module->GetPlayer(), nullptr);
  EXPECT_NE(m_module->GetView(), nullptr);
}

TEST_F(FactoryModule, ParametersReadBackAsTheirTypes) {
  // Primed as a double, so reading the archive flag as an integer shows that the module actually
  // wrote it.
  UNIPARAM v = UNIPARAM::FromDouble(-7.25);
  m_module->GetParam(quillet::GUID_ArrangerIsArchive, v);
  EXPECT_EQ(v.iValue, 0);
  // Only the low 16 bits decide.
  m_module->SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(0x10000));
  m_module->GetParam(quillet::GUID_ArrangerIsArchive, v);
  EXPECT_EQ(v.iValue, 0);
  m_module->SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(1));
  m_module->GetParam(quillet::GUID_ArrangerIsArchive, v);
  EXPECT_EQ(v.iValue, 1);
  m_module->SetParam(quillet::GUID_ArrangerIsArchive, UNIPARAM::FromInt(0));

  // A shown track is read as a 32-bit integer: the word after it stays.
  m_module->SetParam(quillet::GUID_ViewShownTrack, UNIPARAM::FromDouble(3.0));
  // The sentinel's two 32-bit words are kept so that the word after the integer can be compared
  // once the read is done.
  UNIPARAM track = UNIPARAM::FromDouble(-7.25);
  uint32_t words[2];
  std::memcpy(words, &track, sizeof words);
  m_module->GetParam(quillet::GUID_ViewShownTrack, track);
  uint32_t after[2];
  std::memcpy(after, &track, sizeof after);
  // The 3.0 that was set is not what comes back: with no tracks the module answers -1.
  EXPECT_EQ(static_cast<int32_t>(after[0]), -1);  // no track to show yet
  EXPECT_EQ(after[1], words[1]);

  // The scroll fractions are doubles; setting one moves the camera.
  m_module->SetParam(quillet::GUID_ScrollX, UNIPARAM::FromDouble(0.5));
  // Primed with an integer, so a double read of 0.5 can only come from the module.
  UNIPARAM x = UNIPARAM::FromInt(77);
  m_module->GetParam(quillet::GUID_ScrollX, x);
  EXPECT_DOUBLE_EQ(x.dValue, 0.5);

  // These identifiers are not read by GetParam, so each read keeps the -7.25 sentinel.
  for (const ZVGUID& id : {quillet::GUID_LogFileName, quillet::GUID_ShowScene,
                           quillet::GUID_CDocCommandInterpreterAdresse, quillet::GUID_ClipText}) {
    UNIPARAM untouched = UNIPARAM::FromDouble(-7.25);
    m_module->GetParam(id, untouched);
    EXPECT_EQ(untouched.dValue, -7.25);
  }
}

TEST_F(FactoryModule, UnknownIdentifiersAndIndicesChangeNothing) {
  const auto before = ReadAll();
  m_module->SetParam(quillet::GUID_ClipText, UNIPARAM::FromInt(1));
  // Index -1 and index 42 are among the indices ReadAll reads; 2000 is far beyond them. None of
  // these writes may change any reading.
  for (int index : {3, 42, -1, 2000}) m_module->SetParamByIndex(index, UNIPARAM::FromInt(1));
  const auto after = ReadAll();
  // The comparison is byte for byte over all 44 values, so a change in any part of any value
  // shows.
  EXPECT_EQ(std::memcmp(before.data(), after.data(), sizeof before), 0);
}

TEST_F(FactoryModule, TopLevelObjectsKeepTheSongsOrder) {
  EXPECT_EQ(m_module->GetLength(), 0.0);
  IArrangeObj* a = m_module->CreateArrangeObj(quillet::GUID_AudioTrack);
  IArrangeObj* b = m_module->CreateArrangeObj(quillet::GUID_DrumTrack);
  void* ha = m_module->InsertTopObj(a, -1);
  void* hb = m_module->InsertTopObj(b, -1);
  ASSERT_EQ(m_module->GetTopObjCnt(), 2);
  // A move changes the song's order, which the positions tell; the rows stay.
  m_module->MoveTopObj(hb, 0);
  EXPECT_EQ(m_module->GetTopObjPos(ha), 1);
  EXPECT_EQ(m_module->GetTopObjPos(hb), 0);
  // A null handle answers the count (2 here), one past the last position.
  EXPECT_EQ(m_module->GetTopObjPos(nullptr), 2);
  // GetTopObjAt counts rows, which keep their order of insertion, so index 1 is still hb even
  // though hb is now first in the song.
  EXPECT_EQ(m_module->GetTopObjAt(1), hb);
  m_module->RemoveTopObj(ha);
  EXPECT_EQ(m_module->GetTopObjCnt(), 1);
  m_module->DestroyArrangeObj(a);
  // b is still in the list when it is destroyed; destroying it also takes it out, so the count
  // drops to 0.
  m_module->DestroyArrangeObj(b);  // still placed: it leaves the list first
  EXPECT_EQ(m_module->GetTopObjCnt(), 0);
}

// ---- in process

TEST(ArrangerModule, DisplayObjectsAreNodesOfTheScene) {
  // Made in process, without the factory, so the view and its root can be reached directly.
  CArrangerDisplayModule module;
  CArrangerView& view = module.GetWindow().GetView();
  IArrangeObj* one = module.CreateArrangeObj(quillet::GUID_AudioClip);
  IArrangeObj* two = module.CreateArrangeObj(quillet::GUID_AudioClip);
  ASSERT_NE(one, two);
  for (IArrangeObj* facet : {one, two}) {
    CArrangeItem* item = CArrangeItem::FromFacet(facet);
    EXPECT_EQ(item->m_parent, &view.GetRoot());
    EXPECT_EQ(item->GetContext(), &view.GetContext());
    // The clip's two parameters come first, so index 3 is the audio clip's second; index -1
    // answers an empty string rather than null.
    EXPECT_EQ(item->GetParamCnt(), 4);  // the clip's two and the audio clip's two
    EXPECT_STREQ(item->GetParamDescr(3), "ClipStartSize");
    EXPECT_STREQ(item->GetParamDescr(-1), "");
    // A clip takes no arranged children, including the other clip (and two itself), so the insert
    // gives no handle.
    EXPECT_EQ(item->InsertArrangeObj(two, 0, 1, 0), nullptr);
  }
  module.DestroyArrangeObj(one);
  module.DestroyArrangeObj(two);
}

TEST(ArrangerModule, ChordClipsLandOnChordLanes) {
  CArrangerDisplayModule module;
  IArrangeObj* track = module.CreateArrangeObj(quillet::GUID_ChordTrack);
  ASSERT_NE(module.InsertTopObj(track, -1), nullptr);
  IArrangeObj* clip = module.CreateArrangeObj(quillet::GUID_ChordClip);
  ASSERT_NE(clip, nullptr);
  void* handle = track->InsertArrangeObj(clip, 2.0, 4.0, 0.0);
  ASSERT_NE(handle, nullptr);
  CArrangeItem* item = CArrangeItem::FromFacet(clip);
  // The clip hangs under a lane of the track, not under the track itself.
  auto* lane = dynamic_cast<CArrangeItem*>(item->m_parent);
  ASSERT_NE(lane, nullptr);
  EXPECT_EQ(lane->GetTypeFlags(), 2048);  // the chord lane
  // The lane accepts the clip because its type flags share a bit with the clip's accept mask.
  EXPECT_NE(lane->GetTypeFlags() & item->GetAcceptMask(), 0);
  EXPECT_EQ(track->GetChildPosCnt(), 1);
  // Taken down in the reverse order of building: out of the track, destroyed, then the track out
  // of the module and destroyed.
  track->RemoveArrangeObj(handle);
  module.DestroyArrangeObj(clip);
  module.RemoveTopObj(track);
  module.DestroyArrangeObj(track);
}

TEST(ArrangerModule, ParametersReachTheirReceivers) {
  CArrangerDisplayModule module;
  CArrangerView& view = module.GetWindow().GetView();
  CArrangerRoot& root = view.GetRoot();
  // The map holds 40 entries while index 41 is valid, so the indices have gaps.
  EXPECT_EQ(module.GetParamMap().size(), 40u);
  EXPECT_EQ(module.IndexOfParam(quillet::GUID_BackgroundBmp), 15);
  EXPECT_EQ(module.IndexOfParam(quillet::GUID_ScrollDepOnCurrentMouse), 41);

  module.SetParam(quillet::GUID_ClipRawDataFileName, UNIPARAM::FromText("Runtime\\Clip.raw"));
  EXPECT_EQ(root.GetClipFileName(), "Runtime\\Clip.raw");
  // A null text changes nothing.
  for (const ZVGUID& id : {quillet::GUID_ClipRawDataFileName, quillet::GUID_ArrangerConstantsFile,
                           quillet::GUID_BackgroundBmp, quillet::GUID_ShowScene}) {
    module.SetParam(id, UNIPARAM::FromText(nullptr));
  }
  EXPECT_EQ(root.GetClipFileName(), "Runtime\\Clip.raw");

  // Clearing first leaves only the calls made by the six setters below, each forwarding to one
  // view call in the same order.
  view.ClearCalls();
  module.SetParam(quillet::GUID_ShowScene, UNIPARAM::FromText("Mixer"));
  module.SetParam(quillet::GUID_TrackArrangement, UNIPARAM::FromInt(1));
  module.SetParam(quillet::GUID_MarkFollowingObjects, UNIPARAM::FromInt(1));
  module.SetParam(quillet::GUID_BackgroundAnimStyle, UNIPARAM::FromInt(2));
  module.SetParam(quillet::GUID_ViewShownBar, UNIPARAM::FromDouble(12.0));
  module.SetParam(quillet::GUID_BackgroundBmp, UNIPARAM::FromText("back.bmp"));
  EXPECT_EQ(view.GetCalls(),
            (std::vector<std::string>{"SelectScene Mixer", "SetTrackArrangement 1",
                                      "MarkFollowingObjects 1", "SelectBoxesStyle 2", "ShowBar 12",
                                      "SetBackgroundPicture back.bmp"}));

  module.SetParam(quillet::GUID_AutoScrollY, UNIPARAM::FromInt(0));
  UNIPARAM v = UNIPARAM::FromInt(9);
  module.GetParam(quillet::GUID_AutoScrollY, v);
  EXPECT_EQ(v.iValue, 0);
  // Only the y auto-scroll was switched off; x still reads 1, so the two are stored apart.
  module.GetParam(quillet::GUID_AutoScrollX, v);
  EXPECT_EQ(v.iValue, 1);

  // The wait cursor keeps the cursor it replaces.
  module.GetWindow().SetCursorNumber(6);
  module.SetParam(quillet::GUID_MouseCursorWait, UNIPARAM::FromInt(1));
  // The wait cursor is number 3; switching it off brings back 6, the cursor it replaced.
  EXPECT_EQ(module.GetWindow().GetCursorNumber(), 3);
  module.SetParam(quillet::GUID_MouseCursorWait, UNIPARAM::FromInt(0));
  EXPECT_EQ(module.GetWindow().GetCursorNumber(), 6);
}

TEST(ArrangerModule, ModuleFolderOfALibraryPath) {
  // The folder runs up to the last separator and ends in '/': the backslash before "Plivor.dll"
  // becomes '/', and a bare file name gives "/".
  EXPECT_EQ(ModuleFolderOf("/opt/korvan/Modules/Plivor.so"), "/opt/korvan/Modules/");
  EXPECT_EQ(ModuleFolderOf("C:\\Korvan\\Plivor.dll"), "C:\\Korvan/");
  EXPECT_EQ(ModuleFolderOf("Plivor.so"), "/");
}

}  // namespace
}  // namespace plivor
