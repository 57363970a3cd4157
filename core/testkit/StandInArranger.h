// The arranger display module's stand-in, until the real module exists: the
// recording fake module answering as GUID_ArrangerDisplayModule. It draws the
// song's track and clip types (its track facets list the mixer-strip values
// the real module lists), keeps the top-level tracks at their indices, lists
// no parameters of its own and makes no property objects, and answers drop
// requests from a script. Built as the module library Plivor.so
// (StandInArrangerLibrary.cpp).
#pragma once

#include "testkit/FakeModule.h"

namespace quillet::testkit {

// A setting of the stand-in (a text): its drop script, one line per point,
// "x y index position". A drop request (GUID_ArrangerDropRequest) at the
// point (x, y) finds the track at that top-level index of the module, the
// position in beats and the clips of that track lying over the position; any
// other point finds no track. Setting it again replaces the script.
inline constexpr ZVGUID StandInDropScriptParam{0x464b0ffc, 0x1, 0x0, 0x0};

// A setting of the stand-in (a text): a script it plays at once, one command
// a line, as the arranger would call the document controller and the
// facade's callbacks it was given. Clips are named by the top-level index of
// their track and their index on it in position order ("T C"); the kind is
// GUID_Selection, or GUID_NotSelected in an archive view. Commands:
//   select T C | clear | delete | context T C | context-none | preview T C
//   move T C toT position      (toT -1: the clip is removed)
//   copy T C toT position      (one drag: the move and copy lines before it in
//   commit                      the same script go in one MoveAndCopyObjects)
//   resize T C position length offset
//   drag T C width height grabX grabY | drag-none | drop x y
//   show-number flag | number value | tip x y text | hide-tip | explorer text
//   seek position | loop start end | mute T value
//   left-click [T C] | right-click | scroll x y xChanged yChanged
//   numbers bar track barChanged trackChanged
// Every line is logged as "script(<line>)"; a line the stand-in cannot play
// is logged as "script-error(<line>)". The values of a few settings are
// logged too, as "value(<identifier>)=<number>": GUID_ScrollX, GUID_ScrollY,
// GUID_ViewShownTrack, GUID_ViewShownBar, GUID_SelectAll, GUID_SoftScrollMode,
// GUID_BackgroundAnimation, GUID_MouseCursorWait, GUID_MarkFollowingObjects.
// A setting of the stand-in (an integer n): the next n child placements in
// its facets throw a std::runtime_error.
inline constexpr ZVGUID StandInFailPlacementsParam{0x464b0ffa, 0x1, 0x0, 0x0};

inline constexpr ZVGUID StandInScriptParam{0x464b0ffb, 0x1, 0x0, 0x0};

// A setting of the stand-in (an integer): 0 switches its call log off, any
// other value on again (benchmarks time the song, not the log).
inline constexpr ZVGUID StandInLogParam{0x464b0ff9, 0x1, 0x0, 0x0};

ModuleConfig ArrangerStandInConfig();

}  // namespace quillet::testkit
