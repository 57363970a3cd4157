// A song to build tracks and clips in: a document with the engine module
// and the stand-in arranger registered, and the holder the tracks work
// through. The document can be told to run a hook whenever it places a child
// (to act while a track or clip is in the middle of an edit).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arrangement/DocumentHolder.h"
#include "arrangement/Track.h"
#include "audio/AudioModule.h"
#include "document/Doc.h"
#include "interfaces/ZvGuids.h"
#include "testkit/FakeModule.h"
#include "testkit/StandInArranger.h"
#include "zvac/ZvException.h"

namespace vandrel::test {

using namespace quillet;
using vandrel::CClip;
using vandrel::CTrack;

class HookedDoc : public CDoc {
 public:
  // Runs after every child placement with the new location.
  std::function<void(void* location)> onPlaced;

  void* InsertArrangeObj(void* child, void* parent, double position, double length,
                         double offset) override {
    void* location = CDoc::InsertArrangeObj(child, parent, position, length, offset);
    if (onPlaced) onPlaced(location);
    return location;
  }
  using CDoc::InsertArrangeObj;
};

struct TrackTypes {
  ZVGUID track, clip, stroke;
};
inline constexpr TrackTypes kAudio{GUID_AudioTrack, GUID_AudioClip, ZVGUID{}};
inline constexpr TrackTypes kHyper{GUID_HyperTrack, GUID_HyperClip, GUID_HyperStroke};

class SongTest : public testing::Test {
 protected:
  SongTest() {
    doc.AddDisplayModule(&arranger);
    doc.AddEngineModule(&engine);
    CTrack::SetDocumentHolder(&holder);
  }
  ~SongTest() override {
    doc.onPlaced = nullptr;
    tracks.clear();
    doc.EmptyAll();
    CTrack::SetDocumentHolder(nullptr);
  }

  // A track of those types, bound to a new track object at the top level.
  CTrack& MakeTrack(const TrackTypes& types) {
    void* object = doc.CreateArrangeObj(types.track);
    void* location = doc.InsertArrangeObj(object, -1);
    tracks.push_back(std::make_unique<CTrack>(types.track, types.clip, types.stroke));
    tracks.back()->Bind(location);
    return *tracks.back();
  }
  // An audio clip on the track at position; a wave sound when path is given.
  CClip& AudioClip(CTrack& track, double position, const std::string& name = "",
                   const std::string& path = "") {
    CClip* clip = track.CreateClipAt(position, 4.0, 0.0, name, path, true, -1, 0, 0, 0, 0, -1);
    EXPECT_NE(clip, nullptr);
    return *clip;
  }
  std::string Text(void* obj, const ZVGUID& id) {
    UNIPARAM v = UNIPARAM::FromText(nullptr);
    doc.GetObjParam(obj, id, v);
    return v.text ? v.text : "";
  }

  audioengine::AudioModule engine;
  testkit::FakeModule arranger{testkit::ArrangerStandInConfig()};
  HookedDoc doc;
  vandrel::DocumentHolder holder{&doc};
  std::vector<std::unique_ptr<CTrack>> tracks;
};

}  // namespace vandrel::test
