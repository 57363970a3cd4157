// Shared by the save, open, undo and proxy tests: a document with a fake
// display module and a fake engine module of its own, a small song built
// through the document interface, and a description of a document object by
// object that does not depend on addresses.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/DocInfo.h"
#include "testkit/FakeModule.h"
#include "tests/ChunkSupport.h"
#include "zvac/tests/ZvTestSupport.h"

namespace quillet {

namespace test {

using testkit::FakeModule;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;
using zvac::RecordedReport;
using zvac::ZvHooksTest;

inline constexpr ZVGUID kEngineId{0x464b0002, 0x1, 0x2, 0x3};
inline constexpr ZVGUID kInfoId{0x11111111, 0x22222222, 0x33333333, 0x44444444};
// Listed first by the sample type: the document's RealizeParam of a property
// object writes 0 to a facet's first parameter.
inline constexpr ZVGUID kLoadedParam{0x464b0410, 0x1, 0x0, 0x0};

inline testkit::ModuleConfig SongConfig(const std::string& name, ZVGUID id) {
  testkit::ModuleConfig c = testkit::StandardConfig(name, id);
  auto& sample = c.propertyTypes[0].params;
  sample.insert(sample.begin(), {kLoadedParam, PT_INTEGER, "Loaded", UNIPARAM::FromInt(1)});
  return c;
}

// A document with its own modules: display "D" and engine "E" (the master
// clock). The modules outlive the document, which is emptied first.
struct TestDoc {
  explicit TestDoc(bool displayKeepsTopHandles = true) {
    auto d = SongConfig("D", testkit::FakeModuleId);
    d.keepsTopHandles = displayKeepsTopHandles;
    d.log = log;
    auto e = SongConfig("E", kEngineId);
    e.keepsTopHandles = displayKeepsTopHandles;
    e.log = log;
    display = std::make_unique<FakeModule>(std::move(d));
    engine = std::make_unique<FakeModule>(std::move(e));
    doc = std::make_unique<CDoc>();
    doc->AddDisplayModule(display.get());
    doc->AddEngineModule(engine.get());
    doc->SetMasterClock(engine.get());
  }
  ~TestDoc() {
    doc->EmptyAll();
    doc.reset();
  }
  TestDoc(const TestDoc&) = delete;
  TestDoc& operator=(const TestDoc&) = delete;

  CDoc& operator*() { return *doc; }
  CDoc* operator->() { return doc.get(); }

  std::shared_ptr<testkit::CallLog> log = std::make_shared<testkit::CallLog>();
  std::unique_ptr<FakeModule> display, engine;
  std::unique_ptr<CDoc> doc;
};

// The objects of the small song.
struct Song {
  void *sample, *drums, *bass, *clipA, *clipB, *clipC;
};

// Two tracks with three clips, a sample in a clip's slot, object, text and
// arranger parameters, info, tempo and loop. Objects are made in an order
// unlike the tree's, so nothing depends on where they lie in memory.
inline Song BuildSmallSong(ILoaderTarget& d) {
  using namespace testkit;
  Song s{};
  d.SetInfo("Song", "Artist", "caf\xc3\xa9", kInfoId, "notes");
  d.SetTempo(120.5);
  d.SetLoop(4.0, 12.0);
  d.UseLoop(1);
  d.SetArrangerParam(FakeTempoParam, UNIPARAM::FromDouble(133.25));
  s.clipC = d.CreateArrangeObj(FakeClipType);
  s.bass = d.CreateArrangeObj(FakeTrackType);
  s.sample = d.CreatePropertyObj(FakeSampleType, "kick.wav");
  d.SetObjParam(s.sample, FakeVolumeParam, UNIPARAM::FromInt(80));
  d.RealizeParam(s.sample);
  s.clipA = d.CreateArrangeObj(FakeClipType);
  s.clipB = d.CreateArrangeObj(FakeClipType);
  s.drums = d.CreateArrangeObj(FakeTrackType);
  d.SetObjParam(s.drums, FakeVolumeParam, UNIPARAM::FromInt(90));
  d.SetObjParam(s.drums, FakeNameParam, UNIPARAM::FromText("Drums"));
  d.SetObjParam(s.bass, FakeNameParam, UNIPARAM::FromText("Bass"));
  d.SetObjParam(s.clipA, FakeVolumeParam, UNIPARAM::FromInt(70));
  d.SetPropertyObj(s.clipA, FakeWaveSlot, s.sample);
  d.InsertArrangeObj(s.drums, 0);
  d.InsertArrangeObj(s.bass, 1);
  d.InsertArrangeObj(s.clipB, s.drums, 8.0, 2.0, 1.0);
  d.InsertArrangeObj(s.clipA, s.drums, 0.0, 4.0, 0.0);
  d.InsertArrangeObj(s.clipC, s.bass, 4.0, 4.0, 0.5);
  return s;
}

inline std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline std::string Id(const ZVGUID& g) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%08x-%x-%x-%x", g.w[0], g.w[1], g.w[2], g.w[3]);
  return buf;
}

inline std::string Params(ILoaderTarget& d, void* obj) {
  std::string out;
  for (int i = 0; i < d.GetObjParamCnt(obj); ++i) {
    ZVGUID id{};
    d.GetObjParamGUID(obj, i, id);
    PARAMTYPE t = d.GetObjParamType(obj, id);
    UNIPARAM v{};
    d.GetObjParam(obj, id, v);
    out += " " + Id(id) + "=" +
           (t == PT_INTEGER  ? std::to_string(v.iValue)
            : t == PT_DOUBLE ? Num(v.dValue)
            : t == PT_TEXT   ? "'" + std::string(v.text ? v.text : "") + "'"
                             : std::string("@"));
  }
  return out;
}

inline void DescribeObject(ILoaderTarget& d, void* obj, const std::string& indent,
                           std::vector<std::string>& out) {
  ZVGUID type{};
  d.GetObjGUID(obj, type);
  out.push_back(indent + "object " + Id(type) + Params(d, obj));
  for (int i = 0; i < d.GetPropertyCnt(obj); ++i) {
    ZVGUID slot{}, propType{};
    d.GetPropertyGUID(obj, i, slot);
    void* prop = d.GetPropertyObj(obj, slot);
    d.GetObjGUID(prop, propType);
    const char* path = d.GetPropertyFilePath(prop);
    out.push_back(indent + "  slot " + Id(slot) + " -> " + Id(propType) + " '" +
                  (path ? path : "") + "'" + Params(d, prop) + " refs " +
                  std::to_string(d.GetNumPropertyObjRefs(prop)));
  }
  for (int i = 0; i < d.GetChildPosCnt(obj); ++i) {
    void* loc = d.GetChildPos(obj, i);
    out.push_back(indent + "  at " + Num(d.GetPosition(obj, loc)) + " length " +
                  Num(d.GetLength(obj, loc)) + " offset " + Num(d.GetOffset(obj, loc)));
    DescribeObject(d, d.GetArrangeObjAt(obj, loc), indent + "    ", out);
  }
}

// Everything a save keeps, one line per fact, objects as the tree holds them
// (the top level by index).
inline std::vector<std::string> Describe(CDoc& d) {
  std::vector<std::string> out;
  out.push_back(std::string("info ") + d.GetInfoText(1) + "|" + d.GetInfoText(2) + "|" +
                d.GetInfoText(3) + "|" + Id(d.GetInfoGUID()) + "|" + d.GetInfoText(4));
  double start, end;
  d.GetLoop(start, end);
  out.push_back("tempo " + Num(d.GetTempo()) + " loop " + Num(start) + " " + Num(end) + " " +
                std::to_string(d.IsLooping()));
  ZVGUID clock{};
  if (auto* m = static_cast<IModule*>(d.GetMasterClock())) m->GetGUID(clock);
  out.push_back("clock " + Id(clock));
  for (int i = 0; i < d.GetArrangerParamCnt(); ++i) {
    ZVGUID id{};
    d.GetArrangerParamGUID(i, id);
    UNIPARAM v{};
    d.GetArrangerParam(id, v);
    out.push_back(
        "arranger " + Id(id) + " " +
        (d.GetArrangerParamType(id) == PT_DOUBLE ? Num(v.dValue) : std::to_string(v.iValue)));
  }
  std::vector<std::pair<int, void*>> tops;
  for (int i = 0; i < d.GetChildPosCnt(&d); ++i) {
    void* loc = d.GetChildPos(&d, i);
    tops.emplace_back(d.GetPosition(loc), loc);
  }
  std::stable_sort(tops.begin(), tops.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [index, loc] : tops) {
    out.push_back("top " + std::to_string(index));
    DescribeObject(d, d.GetArrangeObjAt(loc), "  ", out);
  }
  return out;
}

// The bytes the small song saves to, with where its parts begin.
struct GoldenBytes {
  std::string bytes;
  std::size_t property, drums, firstPlacement, clipASlot, topOrder, loop;
};

inline GoldenBytes SmallSongBytes() {
  using namespace testkit;
  GoldenBytes g;
  Bytes b;
  b.header(0x2000, 45).text("Song").text("Artist").text("caf\xe9").guid(kInfoId).text("notes");
  b.header(0x6000, 6);
  b.header(0x6100, 22).guid(kEngineId);
  b.header(0x8000, 6 + 30).header(0x0020, 30).guid(FakeTempoParam).f64(133.25);
  // The sample (handle 1): the loaded flag, zeroed by realizing, then its volume.
  g.property = b.str().size();
  b.header(0xE000, 35 + 26 + 26).u32(1).guid(FakeSampleType).text("kick.wav");
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(80);
  b.header(0x0010, 26).guid(kLoadedParam).u32(0);
  // Arrange objects depth first from the top level: Drums 2, clip A 3,
  // clip B 4, Bass 5, clip C 6.
  g.drums = b.str().size();
  b.header(0xC000, 26 + 26 + 28 + 34 + 34).u32(2).guid(FakeTrackType);
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(90);
  b.header(0x0030, 28).guid(FakeNameParam).text("Drums");
  g.firstPlacement = b.str().size();
  b.header(0xC100, 34).u32(3).f64(0.0).f64(4.0).f64(0.0);
  b.header(0xC100, 34).u32(4).f64(8.0).f64(2.0).f64(1.0);
  b.header(0xC000, 26 + 26 + 26).u32(3).guid(FakeClipType);
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(70);
  g.clipASlot = b.str().size();
  b.header(0xC200, 26).guid(FakeWaveSlot).u32(1);
  b.header(0xC000, 26 + 26).u32(4).guid(FakeClipType);
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(100);
  b.header(0xC000, 26 + 26 + 27 + 34).u32(5).guid(FakeTrackType);
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(100);
  b.header(0x0030, 27).guid(FakeNameParam).text("Bass");
  b.header(0xC100, 34).u32(6).f64(4.0).f64(4.0).f64(0.5);
  b.header(0xC000, 26 + 26).u32(6).guid(FakeClipType);
  b.header(0x0010, 26).guid(FakeVolumeParam).u32(100);
  g.topOrder = b.str().size();
  b.header(0xA000, 18).u32(2).u32(2).u32(5);
  b.header(0xA100, 14).f64(120.5);
  g.loop = b.str().size();
  b.header(0xA200, 23).f64(4.0).f64(12.0).u8(1);
  g.bytes = b.str();
  return g;
}

inline std::string DataFile(const std::string& name) {
  return std::string(CORE_TEST_DATA) + "/" + name;
}

}  // namespace test

}  // namespace quillet
