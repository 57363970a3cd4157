/*
 * Holds the arranger's layout, colour and picture constants. SetDefaults fills every field, and
 * Load then overrides them from a text config file through RootKeys, a table that maps each key
 * name to a kind and a target. That target is a member pointer, a slot in the cross-texture or
 * background arrays, or nothing. Load reads the file through the CTextConfig base, visits every
 * key, appends the palette section's colours, prefixes the background picture with the resource
 * folder and can then call Derive. Derive turns pixel sizes into world sizes. A text value that
 * fails the name check is reported and its field keeps its earlier value.
 */
#include "arranger/ArrangerResources.h"

#include <string>

#include "zvac/ZvException.h"

namespace plivor {

namespace {

using R = CArrangerResources;
using K = R::KeyKind;

// Builds one message from the key and the refused value and sends it as a check report. The caller
// then drops the value.
void ReportName(const char* key, const std::string& value) {
  const std::string text =
      std::string("a name in the arranger constants leaves the module folder: ") + key + " " +
      value;
  zvac::ZvSendReport(zvac::zvReportCheck, "Plivor", text.c_str());
}

// Whether a name read for a key of this kind may be used.
bool NameAllowed(K kind, const std::string& value) {
  // A resource folder may be empty or must lie inside the base. Picture and font names must always
  // lie inside the base. Other kinds are not text, so they pass.
  switch (kind) {
    case K::ResourcePath:
      return value.empty() || IsNameInsideBase(value);
    case K::Picture:
    case K::Font:
      return IsNameInsideBase(value);
    default:
      return true;
  }
}

}  // namespace

const std::vector<R::RootKey>& CArrangerResources::RootKeys() {
  // The table is built once, on the first call, and read in this order by Load. Entries holding
  // std::monostate are listed, but ReadKey does nothing for them.
  static const std::vector<RootKey> keys = {
      {"RessourcesFolder", K::ResourcePath, &R::m_ressourcesFolder, false},
      {"Mix_SpaceLeftPixel", K::Float, &R::m_spaceLeftPixel, false},
      {"Mix_SpaceTopPixel", K::Float, &R::m_spaceTopPixel, false},
      {"Mix_LengthTicks", K::Float, &R::m_lengthTicks, false},
      {"Mix_Crosses_Size", K::Float, &R::m_crossesSize, false},
      {"Mix_Crosses_ColourRgb", K::Hex, &R::m_crossesColourRgb, false},
      {"Mix_Crosses_ColourAlpha", K::Float, &R::m_crossesColourAlpha, false},
      {"Screen_Marker_Picture", K::Picture, &R::m_markerPicture, true},
      {"Screen_Marker_Colour", K::Hex, &R::m_markerColour, true},
      {"Screen_Marker_Alpha", K::Float, &R::m_markerAlpha, true},
      {"Screen_Marker_ShowLines", K::Bool, &R::m_markerShowLines, true},
      {"Screen_Marker_LinesColour", K::Hex, &R::m_markerLinesColour, true},
      {"Screen_Marker_LinesAlpha", K::Float, &R::m_markerLinesAlpha, true},
      {"Mix_Crosses_Texture_01", K::Picture, CrossTexture{0}, false},
      {"Mix_Crosses_Texture_02", K::Picture, CrossTexture{1}, false},
      {"Mix_Crosses_Texture_03", K::Picture, CrossTexture{2}, false},
      {"Mix_Crosses_Texture_04", K::Picture, CrossTexture{3}, false},
      {"Mix_Crosses_Texture_05", K::Picture, CrossTexture{4}, false},
      {"Mix_Crosses_Texture_06", K::Picture, CrossTexture{5}, false},
      {"Mix_Crosses_Texture_07", K::Picture, CrossTexture{6}, false},
      {"Mix_Crosses_Texture_08", K::Picture, CrossTexture{7}, false},
      {"Mix_Crosses_Texture_09", K::Picture, CrossTexture{8}, false},
      {"Mix_Track_HeightPixel", K::Float, &R::m_trackHeightPixel, false},
      {"Mix_Track_BarLengthPixel", K::Float, &R::m_barLengthPixel, false},
      {"Mix_Track_ShowNumber", K::Bool, &R::m_trackShowNumber, false},
      {"Mix_Track_Font", K::Font, &R::m_trackFont, false},
      {"Mix_Track_Clip_BorderWidth", K::Float, &R::m_clipBorderWidth, false},
      {"Mix_Track_Clip_Bigger4Grab", K::Float, &R::m_clipBigger4Grab, false},
      {"Mix_Track_Clip_TextDistanceLeft", K::Float, &R::m_clipTextDistanceLeft, false},
      {"Mix_Track_Clip_TextDistanceTop", K::Float, &R::m_clipTextDistanceTop, false},
      {"Mix_Track_Clip_MinDistance", K::Float, &R::m_clipMinDistance, false},
      {"Mix_Track_Clip_GlowBorderX", K::Float, &R::m_clipGlowBorderX, false},
      {"Mix_Track_Clip_GlowBorderY", K::Float, &R::m_clipGlowBorderY, false},
      {"Mix_Track_Clip_MinLength", K::Float, &R::m_clipMinLength, false},
      {"Mix_Track_Clip_HeightPixel", K::Float, &R::m_clipHeightPixel, false},
      {"Mix_Track_Clip_FontHeightPixel", K::Float, &R::m_clipFontHeightPixel, false},
      {"Mix_Track_Clip_AlwaysRenderGlow", K::Bool, &R::m_clipAlwaysRenderGlow, true},
      {"Screen_PlayLine_Texture_Wave", K::Picture, &R::m_playLineTextureWave, false},
      {"Screen_PlayLine_ColourAlpha", K::Float, &R::m_playLineColourAlpha, false},
      {"Screen_PlayLine_BlendedAdded", K::Bool, &R::m_playLineBlendedAdded, false},
      {"Screen_PlayLine_WaveWidth", K::Float, &R::m_playLineWaveWidth, false},
      {"Screen_PlayLine_Pos", K::Float, &R::m_playLinePos, false},
      {"Screen_PlayLine_PosAsPartOfScreen", K::Float, &R::m_playLinePosAsPartOfScreen, false},
      {"Screen_PlayLine_AnotherLineOnTop", K::Bool, &R::m_playLineAnotherLineOnTop, false},
      {"Screen_PlayLine_AnotherLineColourRgb", K::Hex, &R::m_playLineAnotherLineColourRgb, false},
      {"Screen_PlayLine_AnotherLineAlpha", K::Float, &R::m_playLineAnotherLineAlpha, false},
      {"Screen_PlayLine_AnotherLineWidth", K::Float, &R::m_playLineAnotherLineWidth, false},
      {"Screen_PlayLine_Texture_BackAlphaBmp", K::Picture, &R::m_playLineTextureBackAlphaBmp,
       false},
      {"Screen_PlayLine_BackColourRgb", K::Hex, &R::m_playLineBackColourRgb, false},
      {"Screen_PlayLine_BackWidth", K::Float, &R::m_playLineBackWidth, false},
      {"Screen_PlayLine_BackJustOnTracks", K::Bool, &R::m_playLineBackJustOnTracks, false},
      {"Screen_PlayLine_WaveExactlyInClips", K::Bool, &R::m_playLineWaveExactlyInClips, false},
      {"Screen_FadeOutSize", K::Float, &R::m_fadeOutSize, false},
      {"Screen_FadeOutToRgb", K::Hex, &R::m_fadeOutToRgb, false},
      {"Screen_ScrollBorder", K::Float, &R::m_scrollBorder, false},
      {"Screen_QuickTippDelaySecs", K::Float, &R::m_quickTippDelaySecs, false},
      {"Screen_FadeOutTex", K::Picture, &R::m_fadeOutTex, false},
      {"Screen_BackGround_Texture_BackPic", K::Picture, &R::m_backgroundBackPic, false},
      {"Screen_BackGround_BackPicRepeatsX", K::Float, &R::m_backgroundRepeatsX, false},
      {"Screen_BackGround_BackPicRepeatsY", K::Float, &R::m_backgroundRepeatsY, false},
      {"Screen_BackGround_c1", K::Float, BackgroundC{0}, false},
      {"Screen_BackGround_c2", K::Float, BackgroundC{1}, false},
      {"Screen_BackGround_c3", K::Float, BackgroundC{2}, false},
      {"Screen_BackGround_c4", K::Float, BackgroundC{3}, false},
      {"Screen_BackGround_c5", K::Float, BackgroundC{4}, false},
      {"Screen_BackGround_c6", K::Float, BackgroundC{5}, false},
      {"Screen_BackGround_BackAnimSpeed", K::Float, &R::m_backgroundAnimSpeed, false},
      {"Camera_Friction", K::Float, &R::m_cameraFriction, false},
      {"Camera_Acceleration", K::Float, &R::m_cameraAcceleration, false},
      // Read from the root section by the screen and the scene context.
      {"Screen_PlayLine_AnotherLineBmp", K::Picture, std::monostate{}, false},
      {"Screen_PlayLine_BackColourAlpha", K::Float, std::monostate{}, false},
      {"Mix_Track_Clip_LeftReactOnColour", K::Bool, std::monostate{}, false},
      {"Mix_Track_Clip_RghtReactOnColour", K::Bool, std::monostate{}, false},
      {"Mix_Track_Clip_MidReactOnColour", K::Bool, std::monostate{}, false},
      {"Mix_Track_Clip_TextReactOnColour", K::Bool, std::monostate{}, false},
      {"Mix_Track_Clip_TextColour", K::Vector4, std::monostate{}, false},
      {"Mix_Track_Clip_GlowingTimeSecs", K::Float, std::monostate{}, false},
      {"Mix_Track_Clip_RollOverFactorMid", K::Float, std::monostate{}, false},
      {"Mix_Track_Clip_RollOverGlowAlpha", K::Float, std::monostate{}, false},
      {"Mix_Track_Clip_Upper_ClipTexts", K::Bool, std::monostate{}, false},
  };
  return keys;
}

CArrangerResources::CArrangerResources() { SetDefaults(true); }

void CArrangerResources::SetDefaults(bool derive) {
  m_ressourcesFolder = "ArrangerRessources\\";
  m_spaceLeftPixel = 5;
  m_spaceTopPixel = 5;
  m_lengthTicks = 4000;
  m_crossesSize = 0.5f;
  m_crossesColourRgb = 0x0000CD;
  m_crossesColourAlpha = 0.75f;
  m_markerPicture = "marker.bmp";
  m_markerColour = 0xFFFFFF;
  m_markerAlpha = 0.2f;
  m_markerShowLines = true;
  m_markerLinesColour = 0xFFFFFF;
  m_markerLinesAlpha = 1.0f;
  // For i from 0 to 8 this yields "kreuz_01.bmp" up to "kreuz_09.bmp".
  for (int32_t i = 0; i < 9; ++i) m_crossesTextures[i] = "kreuz_0" + std::to_string(i + 1) + ".bmp";
  m_trackHeightPixel = 37;
  m_barLengthPixel = 60;
  m_trackShowNumber = false;
  m_trackFont = "stndard_10.fnt";
  m_clipBorderWidth = 0.5f;
  m_clipBigger4Grab = 1.5f;
  m_clipTextDistanceLeft = 0.5f;
  m_clipTextDistanceTop = 0;
  m_clipMinDistance = 0.75f;
  m_clipGlowBorderX = 0.5f;
  m_clipGlowBorderY = 2.5f;
  m_clipMinLength = 0.75f;
  m_clipHeightPixel = 21;
  m_clipFontHeightPixel = 15.75f;
  m_clipAlwaysRenderGlow = false;
  // Load appends to the palette without clearing it, so only this call empties it.
  m_clipColours.clear();
  m_playLineTextureWave = "wav3.bmp";
  m_playLineColourAlpha = 0;
  m_playLineBlendedAdded = false;
  m_playLineWaveWidth = 12;
  m_playLinePos = 20;
  m_playLinePosAsPartOfScreen = 0.5f;
  m_playLineAnotherLineOnTop = true;
  m_playLineAnotherLineColourRgb = 0xFFFFFF;
  m_playLineAnotherLineAlpha = 0.5f;
  m_playLineAnotherLineWidth = 0.5f;
  m_playLineTextureBackAlphaBmp = "PlayLine_BackAlpha.bmp";
  m_playLineBackColourRgb = 0xFFFFFF;
  m_playLineBackWidth = 16;
  m_playLineBackJustOnTracks = false;
  m_playLineWaveExactlyInClips = true;
  m_fadeOutSize = 0.1f;
  m_fadeOutToRgb = 0xFF0000;
  m_scrollBorder = 0.1f;
  m_quickTippDelaySecs = 1.0f;
  m_fadeOutTex = "randverlauf.bmp";
  m_backgroundBackPic = "SwimmingPool.bmp";
  m_backgroundRepeatsX = 2.0f;
  m_backgroundRepeatsY = 2.0f;
  // These six defaults fill m_backgroundC[0] to [5], matching Screen_BackGround_c1 to c6.
  const float c[6] = {0.15f, 1.0f, 0.15f, 3.0f, 1.0f, 1.1f};
  for (int32_t i = 0; i < 6; ++i) m_backgroundC[i] = c[i];
  m_backgroundAnimSpeed = 0.25f;
  m_cameraFriction = 0.75f;
  m_cameraAcceleration = 0.2f;
  // No key sets this value. Derive scales every pixel size against this fixed world bar length.
  m_barLengthWorld = 4.0f;
  if (derive) Derive();
}

void CArrangerResources::Derive() {
  // The negated test also catches zero, negative values and NaN. Any of them keeps the earlier
  // world sizes and avoids a division by zero.
  if (!(m_barLengthPixel > 0)) {
    zvac::ZvSendReport(
        zvac::zvReportCheck, "Plivor",
        "Mix_Track_BarLengthPixel must be above 0; the world sizes stay as they are");
    return;
  }
  // With the defaults: scale = 4/60 ≈ 0.0667. That gives a track height of 37 × 0.0667 ≈ 2.47, a
  // clip height of 21 → 1.4, a font height of 15.75 → 1.05 and spaces of 5 → 0.333.
  m_scale = m_barLengthWorld / m_barLengthPixel;
  m_trackHeight = m_scale * m_trackHeightPixel;
  m_clipHeight = m_scale * m_clipHeightPixel;
  m_clipFontHeight = m_scale * m_clipFontHeightPixel;
  m_spaceLeft = m_scale * m_spaceLeftPixel;
  m_spaceTop = m_scale * m_spaceTopPixel;
}

void CArrangerResources::ReadKey(const RootKey& key) {
  // One value holder is reused by whichever Reader overload the visit picks.
  CConfigValue v;
  struct Reader {
    CArrangerResources& self;
    const RootKey& key;
    CConfigValue& v;
    void operator()(std::monostate) const {}
    void operator()(float R::*f) const {
      // The member is written only when GetTyped succeeds, so a missing or wrongly typed key keeps
      // the current value.
      if (self.GetTyped(key.name, v, ConfigType::Float)) self.*f = v.number;
    }
    void operator()(uint32_t R::*f) const {
      if (self.GetTyped(key.name, v, ConfigType::Hex)) self.*f = v.hex;
    }
    void operator()(bool R::*f) const {
      if (self.GetTyped(key.name, v, ConfigType::Bool)) self.*f = v.flag;
    }
    void operator()(std::string R::*f) const {
      // Text values go through the name check in Text() before they are stored.
      if (Text()) self.*f = v.text;
    }
    void operator()(CrossTexture c) const {
      // The index comes from the table (0 to 8), so it stays inside the nine cross textures.
      if (Text()) self.m_crossesTextures[c.index] = v.text;
    }
    void operator()(BackgroundC c) const {
      if (self.GetTyped(key.name, v, ConfigType::Float)) self.m_backgroundC[c.index] = v.number;
    }
    bool Text() const {
      if (!self.GetTyped(key.name, v, ConfigType::String)) return false;
      if (NameAllowed(key.kind, v.text)) return true;
      ReportName(key.name, v.text);
      return false;
    }
  };
  // std::visit calls the Reader overload that matches the variant alternative stored in the key's
  // field.
  std::visit(Reader{*this, key, v}, key.field);
}

bool CArrangerResources::Load(const std::string& fileName, bool derive) {
  // If the file fails to load, the function returns false and leaves every value and the palette
  // as they were.
  if (!CTextConfig::Load(fileName)) return false;
  for (const RootKey& key : RootKeys()) ReadKey(key);
  if (CTextConfig* palette = FindSection(kPaletteSection)) {
    // Each palette key's hex value is appended in the section's key order, after any colours
    // already held.
    for (const char* k = palette->FirstKey(); k; k = palette->NextKey()) {
      m_clipColours.push_back(palette->GetHex(k));
    }
  }
  // This runs after the keys are read, so it uses a resource folder taken from the file. With the
  // defaults it gives "ArrangerRessources\SwimmingPool.bmp". Other picture names stay bare.
  m_backgroundBackPic = ResourcePath(m_backgroundBackPic);
  if (derive) Derive();
  return true;
}

std::string CArrangerResources::ResourcePath(const std::string& name) const {
  // This is plain concatenation with no separator added, so the folder must already end in one, as
  // the default does.
  return m_ressourcesFolder + name;
}

}  // namespace plivor
