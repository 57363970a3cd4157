// The display objects of the seven track types. Each answers its type
// identifier and makes more of its kind; the rows, lanes and mixer strips of
// the tracks come with the track area.
#pragma once

#include "arranger/ArrangeItem.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

using CAudioTrackItem = CTypedItem<quillet::GUID_AudioTrack>;
using CBassTrackItem = CTypedItem<quillet::GUID_BassTrack>;
using CChordTrackItem = CTypedItem<quillet::GUID_ChordTrack>;
using CHyperTrackItem = CTypedItem<quillet::GUID_HyperTrack>;
using CDrumTrackItem = CTypedItem<quillet::GUID_DrumTrack>;
using CAnimBackTrackItem = CTypedItem<quillet::GUID_AnimBackTrack>;
using CAnimObjTrackItem = CTypedItem<quillet::GUID_AnimObjTrack>;

}  // namespace plivor
