// How the tracks of one type are labelled and backed: a label text with an
// optional running number, its colour and picture, and the back picture
// behind the track's row; with solo and mute variants that stand in while a
// track of the type is soloed or muted. The track number column owns them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gltoolkit/nodes/GLPicture.h"
#include "interfaces/ZVGUID.h"

namespace plivor {

// The names the constants give the track types, in the order they are read:
// "Audio", "Hyper", "Drum", "Bass", "AnimatorBack", "AnimatorObj".
struct TrackTypeKey {
  const char* name;
  const quillet::ZVGUID* type;
};
const std::array<TrackTypeKey, 6>& ConstantsTrackTypeKeys();

class CTrackDescription : public IGLConfigurable {
 public:
  CTrackDescription();

  // "ShowNumber", "ShowDigits", "Text", "TextColour" (absent keys keep their
  // values), the back picture from "TrackBack", the label picture from the
  // section itself, then "Mute" and "Solo" variants, each a copy of this
  // description configured from its sub-section. True.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  // Everything but the digits.
  void CopyInto(CTrackDescription& target);
  // The text, followed with show number by (track - firstOfType + 1) padded
  // with zeros to the digits.
  std::string MakeLabel(int32_t track, int32_t firstOfType) const;

  const CTrackDescription* GetSolo() const { return m_solo.get(); }
  const CTrackDescription* GetMute() const { return m_mute.get(); }

  bool m_showNumber = false;
  std::string m_text;
  Float4 m_textColour{1, 1, 1, 1};
  CGLPicture m_label;
  int32_t m_digits = 2;
  // Its vertical edges are fractions of the track height.
  CGLPicture m_back;

 private:
  std::unique_ptr<CTrackDescription> m_solo;
  std::unique_ptr<CTrackDescription> m_mute;
};

class CTrackDescriptions {
 public:
  // The type's description (a new default one when missing), configured from
  // the section.
  CTrackDescription& Add(const quillet::ZVGUID& type, CTextConfig* section,
                         CTextureManager* textures);
  // The sections "Audio", "Hyper", "Drum", "Bass", "AnimatorBack" and
  // "AnimatorObj" of the column's section.
  void AddAll(CTextConfig* section, CTextureManager* textures);
  const CTrackDescription* Find(const quillet::ZVGUID& type) const;
  // The solo variant for a soloed track, else the mute variant for a muted
  // one, else the description; null when the one needed is missing.
  const CTrackDescription* FindFor(const quillet::ZVGUID& type, bool soloed, bool actualMute) const;

 private:
  std::map<quillet::ZVGUID, std::unique_ptr<CTrackDescription>> m_map;
};

}  // namespace plivor
