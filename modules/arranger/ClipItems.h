// The display objects of the ten clip types. Each answers its type
// identifier and makes more of its kind; their drawing and editing come with
// the clip display objects.
#pragma once

#include "arranger/ArrangeItem.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

using CAudioClipItem = CTypedItem<quillet::GUID_AudioClip>;
using CBassClipItem = CTypedItem<quillet::GUID_BassClip>;
using CChordClipItem = CTypedItem<quillet::GUID_ChordClip>;
using CHyperClipItem = CTypedItem<quillet::GUID_HyperClip>;
using CDrumClipItem = CTypedItem<quillet::GUID_DrumClip>;
using CSkywallClipItem = CTypedItem<quillet::GUID_SkywallClip>;
using CSkyboxClipItem = CTypedItem<quillet::GUID_SkyboxClip>;
using CFluidsClipItem = CTypedItem<quillet::GUID_FluidsClip>;
using C3DSClipItem = CTypedItem<quillet::GUID_3DSClip>;
using CStarsClipItem = CTypedItem<quillet::GUID_StarsClip>;

}  // namespace plivor
