/*
 * Builds the label and back descriptions for each track type from text config sections and picks
 * the one a track uses. AddAll walks the six constant type keys in order, and Add creates or
 * reconfigures one description per type. ConfigureOwn derives the Mute and Solo variants as copies
 * of the base description as configured so far. FindFor then prefers the solo variant, then the
 * mute variant, then the base.
 */
#include "arranger/items/TrackDescriptions.h"

#include "gltoolkit/resources/TextConfig.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

// A function-local static, so the table is built once, on the first call.
const std::array<TrackTypeKey, 6>& ConstantsTrackTypeKeys() {
  static const std::array<TrackTypeKey, 6> keys = {{{"Audio", &quillet::GUID_AudioTrack},
                                                    {"Hyper", &quillet::GUID_HyperTrack},
                                                    {"Drum", &quillet::GUID_DrumTrack},
                                                    {"Bass", &quillet::GUID_BassTrack},
                                                    {"AnimatorBack", &quillet::GUID_AnimBackTrack},
                                                    {"AnimatorObj", &quillet::GUID_AnimObjTrack}}};
  return keys;
}

// The back picture's texture coordinates span the whole texture.
CTrackDescription::CTrackDescription() { m_back.m_quad.SetTexCoords(CGLRect(0, 0, 1, 1)); }

bool CTrackDescription::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (!section) return true;
  // Each key is read only when present, so reconfiguring layers new values over the earlier ones.
  if (section->HasKey("ShowNumber")) m_showNumber = section->GetBool();
  if (section->HasKey("ShowDigits")) m_digits = section->GetInt();
  if (section->HasKey("Text")) m_text = section->GetString();
  if (section->HasKey("TextColour")) m_textColour = section->GetColour();
  if (CTextConfig* back = section->FindSection("TrackBack")) m_back.Configure(back, textures);
  m_label.Configure(section, textures);
  // Each variant starts as a copy of this description after its label and back are configured,
  // then its sub-section overrides that copy. CopyInto skips the digits, so a variant keeps the
  // default of 2 unless its own section sets "ShowDigits". A missing sub-section leaves any
  // existing variant untouched.
  auto variant = [&](const char* name, std::unique_ptr<CTrackDescription>& slot) {
    CTextConfig* sub = section->FindSection(name);
    if (!sub) return;
    slot = std::make_unique<CTrackDescription>();
    CopyInto(*slot);
    slot->Configure(sub, textures);
  };
  variant("Mute", m_mute);
  variant("Solo", m_solo);
  return true;
}

void CTrackDescription::CopyInto(CTrackDescription& target) {
  target.m_showNumber = m_showNumber;
  target.m_text = m_text;
  target.m_textColour = m_textColour;
  m_label.CopySettingsTo(&target.m_label);
  // The picture rects and their quad rects are copied alongside the settings.
  target.m_label.m_rect = m_label.m_rect;
  target.m_label.m_quad.m_rect = m_label.m_quad.m_rect;
  m_back.CopySettingsTo(&target.m_back);
  target.m_back.m_rect = m_back.m_rect;
  target.m_back.m_quad.m_rect = m_back.m_quad.m_rect;
}

std::string CTrackDescription::MakeLabel(int32_t track, int32_t firstOfType) const {
  if (!m_showNumber) return m_text;
  // The subtraction is done in 64 bits, so extreme int32 inputs cannot overflow. For example,
  // track 4 with firstOfType 2 gives "3", and 2 digits make it "03". Track 0 with firstOfType 2
  // gives -1, which becomes "-01", with the sign kept ahead of the padding.
  const std::string number = std::to_string(static_cast<int64_t>(track) - firstOfType + 1);
  const bool negative = !number.empty() && number[0] == '-';
  const std::string digits = negative ? number.substr(1) : number;
  // Zero or negative digits mean no padding.
  const size_t width = m_digits > 0 ? static_cast<size_t>(m_digits) : 0;
  const std::string padding(digits.size() < width ? width - digits.size() : 0, '0');
  return m_text + (negative ? "-" : "") + padding + digits;
}

CTrackDescription& CTrackDescriptions::Add(const quillet::ZVGUID& type, CTextConfig* section,
                                           CTextureManager* textures) {
  // operator[] inserts an empty slot for a new type. An existing description is reconfigured
  // rather than replaced, so its earlier values survive for any absent keys.
  std::unique_ptr<CTrackDescription>& slot = m_map[type];
  if (!slot) slot = std::make_unique<CTrackDescription>();
  slot->Configure(section, textures);
  return *slot;
}

void CTrackDescriptions::AddAll(CTextConfig* section, CTextureManager* textures) {
  if (!section) return;
  // Types without a sub-section get no description.
  for (const TrackTypeKey& t : ConstantsTrackTypeKeys())
    if (CTextConfig* sub = section->FindSection(t.name)) Add(*t.type, sub, textures);
}

const CTrackDescription* CTrackDescriptions::Find(const quillet::ZVGUID& type) const {
  const auto it = m_map.find(type);
  return it == m_map.end() ? nullptr : it->second.get();
}

const CTrackDescription* CTrackDescriptions::FindFor(const quillet::ZVGUID& type, bool soloed,
                                                     bool actualMute) const {
  const CTrackDescription* description = Find(type);
  if (!description) return nullptr;
  // The solo variant wins over mute. A missing variant yields null, not the base description.
  if (soloed) return description->GetSolo();
  if (actualMute) return description->GetMute();
  return description;
}

}  // namespace plivor
