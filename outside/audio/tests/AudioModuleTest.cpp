// The engine module's model side: facets, their parameters and children, the
// equaliser block, and a song built on them saved and opened again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "testkit/FakeModule.h"
#include "testkit/StandInArranger.h"
#include "testsupport/TempDir.h"

using namespace quillet;
using audioengine::AudioModule;

namespace {

// Hands a facet back through the module's DestroyArrangeObj, in the form of a deleter object that
// holds the module it calls.
struct FacetDeleter {
  AudioModule* module;
  void operator()(IArrangeObj* f) const { module->DestroyArrangeObj(f); }
};

// The module reports as many arrange types as the twelve listed: four tracks, four clips, three
// strokes and the sample wave. Each facet made from one of them must report that same type and
// have a description.
TEST(AudioModule, MakesFacetsOfItsTypesOnly) {
  AudioModule engine;
  const ZVGUID made[] = {GUID_AudioTrack,  GUID_HyperTrack, GUID_BassTrack,  GUID_DrumTrack,
                         GUID_AudioClip,   GUID_HyperClip,  GUID_BassClip,   GUID_DrumClip,
                         GUID_HyperStroke, GUID_BassStroke, GUID_DrumStroke, GUID_SampleWave};
  // Ties the list to the module's count, so a type the module adds or drops fails here until the
  // list matches.
  ASSERT_EQ(engine.GetArrangeObjCnt(), static_cast<int>(std::size(made)));
  for (const ZVGUID& type : made) {
    IArrangeObj* facet = engine.CreateArrangeObj(type);
    ASSERT_NE(facet, nullptr);
    ZVGUID reported;
    facet->GetGUID(reported);
    EXPECT_EQ(reported, type);
    EXPECT_NE(engine.GetGUIDDescription(type), nullptr);
    engine.DestroyArrangeObj(facet);
  }
  // Types the module does not make answer null rather than a facet.
  EXPECT_EQ(engine.CreateArrangeObj(GUID_AnimObjTrack), nullptr);
  EXPECT_EQ(engine.CreatePropertyObj(GUID_Texture, "x.bmp"), nullptr);
  EXPECT_NE(engine.CreatePropertyObj(GUID_PxdSampleAlias, "a.pxd"), nullptr);
  // The property count is checked apart from the arrange list, which holds none of these property
  // types.
  EXPECT_EQ(engine.GetPropertyCnt(), 2);
}

// An unset stroke value leaves the caller's UNIPARAM untouched, so the preset -1 comes back and
// reads as no accent.
TEST(AudioFacets, StrokeValuesAreAnsweredOnlyOnceSet) {
  AudioModule engine;
  IArrangeObj* stroke = engine.CreateArrangeObj(GUID_HyperStroke);
  EXPECT_EQ(stroke->GetParamCnt(), 0);
  UNIPARAM accent = UNIPARAM::FromDouble(-1.0);
  stroke->GetParam(GUID_HyperStrokeAccent, accent);
  EXPECT_EQ(accent.dValue, -1.0);  // the reader's preset stays: no accent

  // Setting one value adds one entry to the stroke's list, taking GetParamCnt from 0 to 1.
  stroke->SetParam(GUID_HyperStrokeAccent, UNIPARAM::FromDouble(1.5));
  EXPECT_EQ(stroke->GetParamCnt(), 1);
  stroke->GetParam(GUID_HyperStrokeAccent, accent);
  EXPECT_EQ(accent.dValue, 1.5);

  // A clone has the values (and so the list) of its source, and no children.
  IArrangeObj* pad = engine.CreateArrangeObj(GUID_SampleWave);
  // The pad is inserted as a child so that the clone's child count is tested against a source that
  // has one.
  stroke->InsertArrangeObj(pad, 0.0, 1.0, 0.0);
  IArrangeObj* copy = stroke->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParamCnt(), 1);
  EXPECT_EQ(copy->GetChildPosCnt(), 0);
  // Slide was never set on the source, so the copy also leaves the -2 preset in place.
  UNIPARAM slide = UNIPARAM::FromDouble(-2.0);
  copy->GetParam(GUID_HyperStrokeSlide, slide);
  EXPECT_EQ(slide.dValue, -2.0);
}

// Objects of one kind share their parameter list and keep their own values:
// each text parameter its own copy, a clone copies of its source's.
TEST(AudioFacets, EveryObjectKeepsItsOwnValues) {
  AudioModule engine;
  IPropertyObj* a = engine.CreatePropertyObj(GUID_PxdSample, "a.pxd");
  IPropertyObj* b = engine.CreatePropertyObj(GUID_PxdSample, "b.pxd");
  const struct {
    ZVGUID id;
    const char* text;
  } texts[] = {{GUID_PxdFileName, "file"},
               {GUID_PxdPathConstant, "constant"},
               {GUID_PxdPathVariable, "variable"}};
  for (const auto& t : texts) a->SetParam(t.id, UNIPARAM::FromText(t.text));
  a->SetParam(GUID_PxdLeftSize, UNIPARAM::FromInt(7));
  for (const auto& t : texts) {
    // Texts are preset to null. The set object answers its own texts, while the untouched one
    // answers an empty string rather than keeping the preset.
    UNIPARAM mine = UNIPARAM::FromText(nullptr), theirs = UNIPARAM::FromText(nullptr);
    a->GetParam(t.id, mine);
    b->GetParam(t.id, theirs);
    EXPECT_STREQ(mine.text, t.text);
    EXPECT_STREQ(theirs.text, "");
  }
  // Unlike the stroke's unset accent, an unset integer here overwrites the preset: -1 comes back
  // as 0.
  UNIPARAM size = UNIPARAM::FromInt(-1);
  b->GetParam(GUID_PxdLeftSize, size);
  EXPECT_EQ(size.iValue, 0);
  // Listing by index: identifiers, types and descriptions in list order.
  ASSERT_EQ(a->GetParamCnt(), 15);
  ZVGUID id{};
  a->GetParamGUID(7, id);
  EXPECT_EQ(id, GUID_PxdFileName);
  EXPECT_EQ(a->GetParamType(7), PT_TEXT);
  EXPECT_STREQ(a->GetParamDescr(7), "The name of the pxd file");
  UNIPARAM byIndex = UNIPARAM::FromText(nullptr);
  a->GetParamByIndex(9, byIndex);
  EXPECT_STREQ(byIndex.text, "constant");

  // The clone takes the text as it stands when cloned. The later "second" reaches only the source,
  // so each object owns its own copy.
  IArrangeObj* clip = engine.CreateArrangeObj(GUID_AudioClip);
  clip->SetParam(GUID_ClipText, UNIPARAM::FromText("first"));
  IArrangeObj* copy = clip->Clone();
  clip->SetParam(GUID_ClipText, UNIPARAM::FromText("second"));
  UNIPARAM copied = UNIPARAM::FromText(nullptr);
  copy->GetParam(GUID_ClipText, copied);
  EXPECT_STREQ(copied.text, "first");
  engine.DestroyArrangeObj(copy);
  engine.DestroyArrangeObj(clip);
  engine.DestroyPropertyObj(a);
  engine.DestroyPropertyObj(b);
}

// clip[0] and clip[2] both start at beat 8. The expected order first, late, later shows that equal
// positions keep insertion order.
TEST(AudioFacets, ChildrenInPositionOrderAndLengthBeforeTheHiddenClip) {
  AudioModule engine;
  IArrangeObj* track = engine.CreateArrangeObj(GUID_DrumTrack);
  IArrangeObj* other = engine.CreateArrangeObj(GUID_DrumTrack);
  IArrangeObj* clip[4];
  for (auto*& c : clip) c = engine.CreateArrangeObj(GUID_DrumClip);
  void* late = track->InsertArrangeObj(clip[0], 8.0, 4.0, 0.0);
  void* first = track->InsertArrangeObj(clip[1], 0.0, 4.0, 0.0);
  void* later = track->InsertArrangeObj(clip[2], 8.0, 2.0, 1.0);
  // This placement at 4010 is left out of the total length below, although it ends at 4014.
  track->InsertArrangeObj(clip[3], 4010.0, 4.0, 0.0);  // the groove pads' hidden clip
  EXPECT_EQ(track->GetChildPos(0), first);
  EXPECT_EQ(track->GetChildPos(1), late);
  EXPECT_EQ(track->GetChildPos(2), later);
  // Total length is the latest end among the other children: max(0+4, 8+4, 8+2) = 12.
  EXPECT_EQ(track->GetTotalLength(), 12.0);
  engine.InsertTopObj(track, -1);
  // After the track becomes a top object, the module's length follows it.
  EXPECT_EQ(engine.GetLength(), 12.0);

  // A move in place keeps the handle; a move to another track keeps the
  // placement's length and offset.
  track->MoveArrangeObj(first, 20.0, 4.0, 0.0);
  // Moved to 20, the same handle now sorts after both clips at 8. The length becomes 20+4 = 24.
  EXPECT_EQ(track->GetChildPos(2), first);
  EXPECT_EQ(track->GetTotalLength(), 24.0);
  // The returned handle belongs to the other track. There the placement keeps its length of 2 and
  // offset of 1 at the new position 2.
  void* moved = track->MoveArrangeObjToOther(later, other, 2.0);
  EXPECT_EQ(other->GetPosition(moved), 2.0);
  EXPECT_EQ(other->GetLength(moved), 2.0);
  EXPECT_EQ(other->GetOffset(moved), 1.0);
  // Four children less the moved one leaves 3. The hidden clip counts here even though it does not
  // count toward the length.
  EXPECT_EQ(track->GetChildPosCnt(), 3);
}

// Children leave from the front, the back and among equal positions, and a
// child at a position that is not a number leaves too; a handle of another
// track or none at all finds nothing and removes nothing.
TEST(AudioFacets, RemovedChildrenLeaveWhereverTheyStand) {
  AudioModule engine;
  IArrangeObj* track = engine.CreateArrangeObj(GUID_DrumTrack);
  IArrangeObj* other = engine.CreateArrangeObj(GUID_DrumTrack);
  // Index 0 is the front, 1 to 3 share position 4, 4 is the back at 8, and 5 sits at NaN.
  const double positions[] = {0.0, 4.0, 4.0, 4.0, 8.0, std::nan("")};
  std::vector<void*> handles;
  for (double at : positions)
    handles.push_back(track->InsertArrangeObj(engine.CreateArrangeObj(GUID_DrumClip), at, 2, 0));
  void* foreign = other->InsertArrangeObj(engine.CreateArrangeObj(GUID_DrumClip), 4.0, 2, 0);
  int stranger = 0;
  // Neither a handle of the other track nor the address of a local int is one of this track's
  // handles. Both answer -1 and remove nothing.
  for (void* handle : {foreign, static_cast<void*>(&stranger)}) {
    EXPECT_EQ(track->GetPosition(handle), -1.0);
    track->RemoveArrangeObj(handle);
  }
  EXPECT_EQ(track->GetChildPosCnt(), 6);
  // Removing through the wrong track left the foreign placement where it was.
  EXPECT_EQ(other->GetPosition(foreign), 4.0);

  // The middle one of three at 4, then the NaN, the front and the back.
  for (size_t index : {2u, 5u, 0u, 4u}) {
    // Removes indices 2, 5, 0 and 4 in turn. Each removed handle must afterwards answer -1.
    track->RemoveArrangeObj(handles[index]);
    EXPECT_EQ(track->GetPosition(handles[index]), -1.0) << index;
  }
  // Only the two outer clips at 4 remain, still in insertion order.
  ASSERT_EQ(track->GetChildPosCnt(), 2);
  EXPECT_EQ(track->GetChildPos(0), handles[1]);
  EXPECT_EQ(track->GetChildPos(1), handles[3]);
}

// A track cleared from its front while it is read, entered into and moved
// in: after every step the children by index are the ones left, in position
// order, and the removed handles find nothing.
TEST(AudioFacets, ChildrenTakenFromTheFrontLeaveTheRestInOrder) {
  AudioModule engine;
  IArrangeObj* track = engine.CreateArrangeObj(GUID_AudioTrack);
  std::vector<void*> handles;
  for (int i = 0; i < 10; ++i)
    handles.push_back(track->InsertArrangeObj(engine.CreateArrangeObj(GUID_AudioClip), i, 1, 0));
  // Besides reading positions by index, the lambda checks that asking one past the count answers
  // null.
  const auto positions = [track] {
    std::vector<double> at;
    for (int i = 0; i < track->GetChildPosCnt(); ++i)
      at.push_back(track->GetPosition(track->GetChildPos(i)));
    EXPECT_EQ(track->GetChildPos(track->GetChildPosCnt()), nullptr);
    return at;
  };
  // Takes three children from the front, leaving seven.
  for (int i = 0; i < 3; ++i) track->RemoveArrangeObj(handles[i]);
  EXPECT_EQ(track->GetChildPosCnt(), 7);
  EXPECT_EQ(track->GetPosition(handles[0]), -1.0);
  // A child at 0.5 lands ahead of the seven left, which start at 3.
  void* early = track->InsertArrangeObj(engine.CreateArrangeObj(GUID_AudioClip), 0.5, 1, 0);
  EXPECT_EQ(positions(), (std::vector<double>{0.5, 3, 4, 5, 6, 7, 8, 9}));
  // After handles 3 to 5 go, handle 6 moves to 20 and early is removed. This leaves 7, 8, 9 and
  // 20.
  for (int i = 3; i < 6; ++i) track->RemoveArrangeObj(handles[i]);
  track->MoveArrangeObj(handles[6], 20.0, 1, 0);
  track->RemoveArrangeObj(early);
  EXPECT_EQ(positions(), (std::vector<double>{7, 8, 9, 20}));
  // The length follows the moved child: 20 + 1 = 21.
  EXPECT_EQ(track->GetTotalLength(), 21.0);
  // Removal in mixed order empties the track. Index 0 then answers null and the length falls to 0.
  for (void* handle : {handles[7], handles[8], handles[9], handles[6]})
    track->RemoveArrangeObj(handle);
  EXPECT_EQ(track->GetChildPosCnt(), 0);
  EXPECT_EQ(track->GetChildPos(0), nullptr);
  EXPECT_EQ(track->GetTotalLength(), 0.0);
}

TEST(AudioFacets, WaveSlotTakesSamplesOnly) {
  AudioModule engine;
  IPropertyObj* pxd = engine.CreatePropertyObj(GUID_PxdSample, "a.pxd");
  IPropertyObj* wave = engine.CreatePropertyObj(GUID_SampleWave, "b.wav");
  struct Case {
    ZVGUID holder;
    ZVGUID slot;
    IPropertyObj* sample;
    int accepts;
  };
  // An audio clip's wave slot takes a pxd sample. Hyper clips and sample waves take a wave. The VU
  // identifier is not a slot, and tracks and hyper strokes have no slot at all.
  const Case cases[] = {
      {GUID_AudioClip, GUID_WaveClipSlot, pxd, 1},   {GUID_HyperClip, GUID_WaveClipSlot, wave, 1},
      {GUID_SampleWave, GUID_WaveClipSlot, wave, 1}, {GUID_AudioClip, GUID_TrackVU, pxd, 0},
      {GUID_AudioTrack, GUID_WaveClipSlot, pxd, 0},  {GUID_HyperStroke, GUID_WaveClipSlot, pxd, 0},
  };
  for (const Case& c : cases) {
    IArrangeObj* holder = engine.CreateArrangeObj(c.holder);
    EXPECT_EQ(holder->AcceptsPropertyObj(c.slot, c.sample), c.accepts);
    // Slot count is 0 for the two holders without a slot and 1 for the others.
    EXPECT_EQ(holder->GetPropertySlotCnt(),
              c.holder == GUID_AudioTrack || c.holder == GUID_HyperStroke ? 0 : 1);
  }
}

TEST(AudioModule, EqualiserBlockIsFlatAndOutlivesEmpty) {
  AudioModule engine;
  float* block = nullptr;
  engine.SetParam(GUID_MasterEqAddress, UNIPARAM::FromAddress(&block));
  ASSERT_NE(block, nullptr);
  // Word 1 starts at 44100 and word 192 at 1.0.
  EXPECT_EQ(block[1], 44100.0f);
  EXPECT_EQ(block[192], 1.0f);
  int32_t on = -1;
  // Word 196 holds an int32 inside a float block. It is copied out with memcpy rather than read
  // through a float, and starts at 0.
  std::memcpy(&on, &block[196], sizeof on);
  EXPECT_EQ(on, 0);
  // Ten bands of 19 words fill words 2 to 191 (2 + 19 × 10 = 192). In each band only words 2 and
  // 11 start at 1, and all others start at 0.
  for (int k = 0; k < 10; ++k) {
    const float* band = block + 2 + 19 * k;
    for (int i = 0; i < 19; ++i) {
      const bool b0 = i == 2 || i == 11;  // left and right b0
      EXPECT_EQ(band[i], b0 ? 1.0f : 0.0f) << "band " << k << " word " << i;
    }
  }

  // Writes the int flag and band 3's word 18. Band 3 starts at word 2 + 57 = 59, so this is word
  // 77.
  on = 1;
  std::memcpy(&block[196], &on, sizeof on);
  block[2 + 19 * 3 + 18] = 6.0f;
  // Empty must keep the block: the same address comes back afterwards with the values written
  // before.
  engine.Empty();
  float* again = nullptr;
  engine.SetParam(GUID_MasterEqAddress, UNIPARAM::FromAddress(&again));
  EXPECT_EQ(again, block);
  EXPECT_EQ(again[2 + 19 * 3 + 18], 6.0f);
}

// ---- a song saved and opened again -------------------------------------------

// Text of every parameter an object lists, in identifier order.
std::string ParamsOf(CDoc& doc, void* obj) {
  std::ostringstream out;
  // Seventeen digits print every double exactly, so the texts match only when the values do.
  out.precision(17);
  const int count = doc.GetObjParamCnt(obj);
  for (int i = 0; i < count; ++i) {
    ZVGUID id;
    doc.GetObjParamGUID(obj, i, id);
    UNIPARAM v;
    doc.GetObjParam(obj, id, v);
    // Only the identifier's first word is printed, in hexadecimal.
    out << std::hex << id.w[0] << std::dec << "=";
    switch (doc.GetObjParamType(obj, id)) {
      case PT_INTEGER:
        out << v.iValue;
        break;
      case PT_DOUBLE:
        out << v.dValue;
        break;
      case PT_TEXT:
        out << '"' << v.text << '"';
        break;
      // Address parameters print a fixed word, so no pointer value enters the text.
      default:
        out << "address";
        break;
    }
    out << ' ';
  }
  return out.str();
}

// The whole song as text: arranger parameters, then each top-level object in
// index order with its parameters, children and wave slot, depth first.
std::string Describe(CDoc& doc) {
  std::ostringstream out;
  out.precision(17);
  // Only integer and double arranger parameters are written. All other types are skipped.
  for (int i = 0; i < doc.GetArrangerParamCnt(); ++i) {
    ZVGUID id;
    doc.GetArrangerParamGUID(i, id);
    UNIPARAM v;
    doc.GetArrangerParam(id, v);
    const PARAMTYPE t = doc.GetArrangerParamType(id);
    if (t == PT_INTEGER) out << std::hex << id.w[0] << std::dec << "=" << v.iValue << ' ';
    if (t == PT_DOUBLE) out << std::hex << id.w[0] << std::dec << "=" << v.dValue << ' ';
  }
  out << "\n";
  // The walk goes depth first. Each object line carries its parameters and, when set, the wave
  // slot's path and parameters. Each placement line gives position, length and offset before the
  // child, which is indented two steps deeper.
  std::function<void(void*, int)> walk = [&](void* obj, int depth) {
    ZVGUID type;
    doc.GetObjGUID(obj, type);
    out << std::string(depth * 2, ' ') << std::hex << type.w[0] << std::dec << ": "
        << ParamsOf(doc, obj);
    if (void* sample = doc.GetPropertyObj(obj, GUID_WaveClipSlot))
      out << "wave " << doc.GetPropertyFilePath(sample) << " {" << ParamsOf(doc, sample) << "}";
    out << "\n";
    for (int c = 0; c < doc.GetChildPosCnt(obj); ++c) {
      void* at = doc.GetChildPos(obj, c);
      out << std::string(depth * 2 + 2, ' ') << "@" << doc.GetPosition(obj, at) << "+"
          << doc.GetLength(obj, at) << "~" << doc.GetOffset(obj, at) << "\n";
      walk(doc.GetArrangeObjAt(obj, at), depth + 2);
    }
  };
  // Top objects are keyed by their position taken as an int. The map orders them by that key, not
  // by the order GetChildPos lists them.
  std::map<int, void*> top;
  for (int i = 0; i < doc.GetChildPosCnt(&doc); ++i) {
    void* at = doc.GetChildPos(&doc, i);
    top[doc.GetPosition(at)] = doc.GetArrangeObjAt(at);
  }
  for (const auto& [index, obj] : top) walk(obj, 0);
  return out.str();
}

void SetDouble(CDoc& doc, void* obj, const ZVGUID& id, double v) {
  doc.SetObjParam(obj, id, UNIPARAM::FromDouble(v));
}
void SetInt(CDoc& doc, void* obj, const ZVGUID& id, int32_t v) {
  doc.SetObjParam(obj, id, UNIPARAM::FromInt(v));
}

TEST(AudioDocument, SavesAndReopensEveryListedParameter) {
  testsupport::TempDir dir("audio-doc");
  testkit::FakeModule display(testkit::ArrangerStandInConfig());
  CDoc doc;
  AudioModule engine;
  doc.AddDisplayModule(&display);
  doc.AddEngineModule(&engine);
  // Registers the engine module with the document as its master clock.
  doc.SetMasterClock(&engine);

  doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(0.5));
  doc.SetArrangerParam(GUID_MasterEchoType, UNIPARAM::FromInt(3));

  void* audio = doc.CreateArrangeObj(GUID_AudioTrack);
  doc.InsertArrangeObj(audio, -1);
  SetInt(doc, audio, GUID_TopLevelIndex, 0);
  SetDouble(doc, audio, GUID_TrackVolume, 0.25);
  SetDouble(doc, audio, GUID_TrackPanorama, -1.0);
  SetInt(doc, audio, GUID_TrackActualMute, 1);
  void* clip = doc.CreateArrangeObj(GUID_AudioClip);
  doc.InsertArrangeObj(clip, audio, 4.0, 8.0, 0.5);
  SetDouble(doc, clip, GUID_ClipVolume, 0.7);
  // The clip text carries UTF-8 bytes beyond ASCII, so the round trip is tested on more than plain
  // ASCII.
  doc.SetObjParam(clip, GUID_ClipText, UNIPARAM::FromText("Kick \xc3\xa9"));
  SetInt(doc, clip, GUID_ClipColourRgb, 0x00ff8000);
  void* pxd = doc.CreatePropertyObj(GUID_PxdSample, "Loops/loop 1");
  SetInt(doc, pxd, GUID_PxdLeftOffset, 100);
  SetInt(doc, pxd, GUID_PxdRightSize, 2000);
  SetDouble(doc, pxd, GUID_PxdBarLength, 705600.0);
  doc.SetObjParam(pxd, GUID_PxdPathConstant, UNIPARAM::FromText("Sounds.pxd"));
  SetInt(doc, pxd, GUID_PxdPathType, 1);
  SetDouble(doc, pxd, GUID_PadVolume, 0.8);
  doc.SetPropertyObj(clip, GUID_WaveClipSlot, pxd);

  void* hyper = doc.CreateArrangeObj(GUID_HyperTrack);
  doc.InsertArrangeObj(hyper, -1);
  SetInt(doc, hyper, GUID_TopLevelIndex, 1);
  SetDouble(doc, hyper, GUID_MatrixRowCount, 25.0);
  SetDouble(doc, hyper, GUID_MatrixStepCount, 16.0);
  void* hclip = doc.CreateArrangeObj(GUID_HyperClip);
  doc.InsertArrangeObj(hclip, hyper, 0.0, 4.0, 0.0);
  void* stroke = doc.CreateArrangeObj(GUID_HyperStroke);
  doc.InsertArrangeObj(stroke, hclip, 0.25, 0.5, 0.0);
  SetDouble(doc, stroke, GUID_HyperStrokePitch, 2.0);
  SetDouble(doc, stroke, GUID_HyperStrokeAccent, 1.5);  // no slide

  void* drums = doc.CreateArrangeObj(GUID_DrumTrack);
  doc.InsertArrangeObj(drums, -1);
  SetInt(doc, drums, GUID_TopLevelIndex, 2);
  void* dclip = doc.CreateArrangeObj(GUID_DrumClip);
  // Placed at 4010, the position the earlier test calls the groove pads' hidden clip.
  doc.InsertArrangeObj(dclip, drums, 4010.0, 4.0, 0.0);
  void* hit = doc.CreateArrangeObj(GUID_DrumStroke);
  doc.InsertArrangeObj(hit, dclip, 1.0, 0.25, 0.0);
  void* pad = doc.CreateArrangeObj(GUID_SampleWave);
  doc.InsertArrangeObj(pad, hit, 0.0, 0.25, 0.0);
  SetDouble(doc, pad, GUID_DrumPadIndex, 2.0);
  SetInt(doc, pad, GUID_PadReverse, 1);
  void* wave = doc.CreatePropertyObj(GUID_SampleWave, "SomeNameCini");
  SetDouble(doc, wave, GUID_PadPitch, 0.5);
  SetInt(doc, wave, GUID_PadUseFX, 1);
  doc.SetPropertyObj(pad, GUID_WaveClipSlot, wave);

  const std::string before = Describe(doc);
  // Guards against a walk that never reached the samples, which would make the final comparison
  // prove little.
  ASSERT_NE(before.find("wave Loops/loop 1"), std::string::npos);  // the walk saw the samples
  const std::string path = dir / "song.doc";
  doc.SaveDocument(path.c_str(), 1);
  doc.EmptyAll();
  // Setting master volume back to 1.0 means a reopen that failed to restore 0.5 would show up as a
  // difference in the text.
  doc.SetArrangerParam(GUID_MasterVolume, UNIPARAM::FromDouble(1.0));
  // The emptied document holds no top objects, so everything Describe finds next must come from
  // the file.
  ASSERT_EQ(doc.GetChildPosCnt(&doc), 0);
  ASSERT_EQ(doc.OpenDocument(path.c_str()), 1);
  // Equal text covers every listed parameter, placement and wave slot written before saving.
  EXPECT_EQ(Describe(doc), before);
  doc.EmptyAll();
}

}  // namespace
