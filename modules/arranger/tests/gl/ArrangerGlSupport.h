// Helpers of the arranger's GL tests: the module's window opened in a host,
// and tracks inserted into a module, each with a row of named clips in the
// palette's colours.
#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "arranger/ArrangerModule.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackItems.h"
#include "gl/GlWindow.h"
#include "interfaces/ZvGuids.h"
#include "window/Window.h"
#include "window/events/Input.h"

namespace plivor::test {

// The module's window at 640 x 320 in the host, shown and exposed.
inline void OpenWindow(platform::win::Window& host, CArrangerDisplayModule& module) {
  host.setGeometry(0, 0, 700, 400);
  host.show();
  quillet::IModuleView* moduleView = module.GetView();
  module.SetParam(quillet::GUID_ArrangerConstantsFile,
                  quillet::UNIPARAM::FromText("ArrangerConstants\\ArrangerConstants_i.txt"));
  moduleView->CreateWindow(0, 0, 100, 100, 0, 0, 0);
  CArrangerWindow& window = module.GetWindow();
  ASSERT_TRUE(window.HasContext());
  moduleView->SetParent(host.handle(), 1);
  moduleView->Move(10, 40, 640, 320);
  moduleView->Show(1);
  for (int pass = 0; pass < 200 && !window.GetGlWindow().isExposed(); ++pass) {
    platform::win::pumpMessages();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  ASSERT_TRUE(window.GetGlWindow().isExposed());
}

struct FilledTracks {
  std::vector<CLaneTrack*> tracks;
  std::vector<CClipItem*> clips;  // track after track, left to right
};

// A track of each kind (track type, clip type) after the last, each with
// `count` clips "Clip 0", "Clip 1" … in palette colours 0, 1 …, clip c at
// step * c and `longLength` long when c is a multiple of `longEvery`, else
// `shortLength`. False when the module refused one.
inline bool FillTracks(CArrangerDisplayModule& module,
                       const std::vector<std::pair<quillet::ZVGUID, quillet::ZVGUID>>& kinds,
                       int count, double step, int longEvery, double longLength, double shortLength,
                       FilledTracks& filled) {
  for (const auto& [trackType, clipType] : kinds) {
    quillet::IArrangeObj* track = module.CreateArrangeObj(trackType);
    if (!module.InsertTopObj(track, -1)) return false;
    filled.tracks.push_back(dynamic_cast<CLaneTrack*>(CArrangeItem::FromFacet(track)));
    if (!filled.tracks.back()) return false;
    for (int c = 0; c < count; ++c) {
      quillet::IArrangeObj* clip = module.CreateArrangeObj(clipType);
      clip->SetParam(quillet::GUID_ClipColourRgb, quillet::UNIPARAM::FromInt(c % 12));
      const std::string text = "Clip " + std::to_string(c);
      clip->SetParam(quillet::GUID_ClipText, quillet::UNIPARAM::FromText(text.c_str()));
      const double length = c % longEvery == 0 ? longLength : shortLength;
      if (!track->InsertArrangeObj(clip, step * c, length, 0.0)) return false;
      filled.clips.push_back(dynamic_cast<CClipItem*>(CArrangeItem::FromFacet(clip)));
      if (!filled.clips.back()) return false;
    }
  }
  return true;
}

}  // namespace plivor::test
