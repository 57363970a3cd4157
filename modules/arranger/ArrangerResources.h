// The arranger constants file: how the arranger looks and the few numbers
// that tie its world to the screen. The whole file stays available as the
// root section; the flat constants of the root section are held as typed
// fields with their defaults, and the world sizes are derived from the pixel
// sizes (one bar is 4.0 world units, one beat 1.0).
//
// File and picture names are taken relative to the toolkit's base path (the
// module folder); a name that would leave it (absolute, or with a ".." part)
// is reported and the field keeps its value.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

class CArrangerResources : public CTextConfig {
 public:
  // What the value of a root key is.
  enum class KeyKind {
    Float,
    Hex,  // 0xRRGGBB colours and other hexadecimal numbers
    Bool,
    Vector4,  // four floats "r,g,b,a"
    Text,
    Picture,       // a picture file in the resource folder
    Font,          // a font file in the resource folder
    ResourcePath,  // the resource folder itself
  };
  // A root key of the file: its field (none for the keys that other parts of
  // the arranger read from the root section themselves), its kind, and
  // whether a missing key keeps the default (typed keys) or was read with a
  // plain getter. Missing plain keys keep their default here too.
  struct CrossTexture {
    int32_t index;  // 0 for Mix_Crosses_Texture_01
  };
  struct BackgroundC {
    int32_t index;  // 0 for Screen_BackGround_c1
  };
  using Field = std::variant<std::monostate, float CArrangerResources::*,
                             uint32_t CArrangerResources::*, bool CArrangerResources::*,
                             std::string CArrangerResources::*, CrossTexture, BackgroundC>;
  struct RootKey {
    const char* name;
    KeyKind kind;
    Field field;
    bool typed;
  };
  // Every root key in the order the file is read, then the root keys other
  // parts read.
  static const std::vector<RootKey>& RootKeys();
  // The subsection of the clip palette.
  static constexpr const char* kPaletteSection = "Mix_Track_Clip_Colours";

  CArrangerResources();

  // Every default; with derive, Derive.
  void SetDefaults(bool derive);
  // The world sizes from the pixel sizes. A bar length of 0 pixels or less
  // is reported and changes nothing.
  void Derive();
  // CTextConfig::Load of the file (base path in front); false and nothing
  // changed when it cannot be opened. Otherwise every root key present is
  // read into its field, the palette entries are appended, the background
  // picture path gets the resource folder in front, and with derive Derive
  // runs.
  bool Load(const std::string& fileName, bool derive);

  // The resource folder followed by a picture or font name.
  std::string ResourcePath(const std::string& name) const;

  // ---- the flat constants (defaults in ArrangerResources.cpp)
  std::string m_ressourcesFolder;
  float m_spaceLeftPixel, m_spaceTopPixel, m_lengthTicks;
  float m_crossesSize;
  uint32_t m_crossesColourRgb;
  float m_crossesColourAlpha;
  std::string m_markerPicture;
  uint32_t m_markerColour;
  float m_markerAlpha;
  bool m_markerShowLines;
  uint32_t m_markerLinesColour;
  float m_markerLinesAlpha;
  std::string m_crossesTextures[9];
  float m_trackHeightPixel, m_barLengthPixel;
  bool m_trackShowNumber;
  std::string m_trackFont;
  float m_clipBorderWidth, m_clipBigger4Grab, m_clipTextDistanceLeft, m_clipTextDistanceTop;
  float m_clipMinDistance, m_clipGlowBorderX, m_clipGlowBorderY, m_clipMinLength;
  float m_clipHeightPixel, m_clipFontHeightPixel;
  bool m_clipAlwaysRenderGlow;
  std::vector<uint32_t> m_clipColours;  // the palette, 0xRRGGBB
  std::string m_playLineTextureWave;
  float m_playLineColourAlpha;
  bool m_playLineBlendedAdded;
  float m_playLineWaveWidth, m_playLinePos, m_playLinePosAsPartOfScreen;
  bool m_playLineAnotherLineOnTop;
  uint32_t m_playLineAnotherLineColourRgb;
  float m_playLineAnotherLineAlpha, m_playLineAnotherLineWidth;
  std::string m_playLineTextureBackAlphaBmp;
  uint32_t m_playLineBackColourRgb;
  float m_playLineBackWidth;
  bool m_playLineBackJustOnTracks, m_playLineWaveExactlyInClips;
  float m_fadeOutSize;
  uint32_t m_fadeOutToRgb;
  float m_scrollBorder, m_quickTippDelaySecs;
  std::string m_fadeOutTex;
  std::string m_backgroundBackPic;  // with the resource folder in front once loaded
  float m_backgroundRepeatsX, m_backgroundRepeatsY;
  float m_backgroundC[6];
  float m_backgroundAnimSpeed;
  float m_cameraFriction, m_cameraAcceleration;

  // ---- derived
  float m_barLengthWorld = 4.0f;
  float m_scale = 0;  // world units per pixel
  float m_trackHeight = 0, m_clipHeight = 0, m_clipFontHeight = 0;
  float m_spaceLeft = 0, m_spaceTop = 0;

 private:
  void ReadKey(const RootKey& key);
};

}  // namespace plivor
