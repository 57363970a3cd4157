// What every display object of one arranger scene shares: the fonts, the
// look of the clips, the arranger constants with their quick-tip texts, the
// root scene object, the receiver of the mixer strips' values, the texture
// manager, and the flag that tells the document arranger from the archive
// view. The root scene object owns it; display objects keep a pointer.
#pragma once

#include <cstdint>
#include <string>

#include "gltoolkit/GLMath.h"
#include "gltoolkit/nodes/GLNode.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLValue.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/TextConfig.h"

namespace plivor {

class CArrangerResources;
class CBlendLayer;
class CArrangerRoot;
class CMixerPanel;
class CTrackNumberColumn;
class CTextureManager;

// One part of every clip (left cap, middle, right cap, mark frame): a quad
// the clips copy into their own parts. Never placed in a scene.
class CClipPartTemplate : public CGLNode {
 public:
  CClipPartTemplate();
  // Copies the quad's texture coordinates, texture and colour into the
  // picture's quad.
  virtual void CopyQuadTo(CGLPicture& other);
  // "TexPatternPerUnit" (two floats) when present, then the quad settings as
  // a picture reads them (not the node's own settings).
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  CGLQuad m_quad;
  Float2 m_texRepeat{1, 1};  // texture repeats per world unit
};

class CSceneContext : public IGLConfigurable {
 public:
  CSceneContext();
  CSceneContext(const CSceneContext&) = delete;
  CSceneContext& operator=(const CSceneContext&) = delete;
  virtual ~CSceneContext() = default;

  // The clip templates and settings from the root section of the arranger
  // constants; the texture manager is kept for everything that loads
  // textures later. True.
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  CTextConfig* GetConstants() const { return m_constants; }
  // The text of the key in the constants' "QuickTipps" subsection; empty
  // when the subsection or the key is missing.
  void GetQuickTipText(std::string& out, const char* key) const;
  bool IsDocumentArranger() const { return m_documentArranger; }
  void SetDocumentArranger(bool on) { m_documentArranger = on; }

  int32_t m_glowTexture = 0;
  int32_t m_crossTextures[9] = {};
  CBitmapFont m_timeBarFont;
  CGLFontFace m_timeBarFace;
  CBitmapFont m_trackFont;
  CGLFontFace m_trackFace;
  CBitmapFont m_fpsFont;
  CGLFontFace m_fpsFace;
  CBitmapFont m_clipFont;
  CGLFontFace m_clipFace;
  int32_t m_playLineWaveTexture = 0;
  int32_t m_playLineBackTexture = 0;
  bool m_clipTextsUpper = true;
  CClipPartTemplate m_partLeft;
  CClipPartTemplate m_partMid;
  CClipPartTemplate m_partRight;
  CClipPartTemplate m_markFrame;
  bool m_leftTakesColour = false;
  bool m_rightTakesColour = false;
  bool m_midTakesColour = true;
  bool m_textTakesColour = false;
  float m_glowTime = 0.15f;  // seconds
  float m_rollOverFactorMid = 1.5f;
  float m_rollOverGlowAlpha = 1.5f;
  Float4 m_clipTextColour{1, 1, 1, 0.75f};
  // Links, not owned: set by the view when it is built.
  CArrangerRoot* m_root = nullptr;
  IGLValueReceiver* m_mixerReceiver = nullptr;
  CTextConfig* m_constants = nullptr;
  // The same constants with their typed fields (null outside a view).
  const CArrangerResources* m_resources = nullptr;
  CTextureManager* m_textures = nullptr;
  // The layer the tracks' play glows go into (the document arranger's).
  CBlendLayer* m_playLineLayer = nullptr;
  // The track labels and descriptions beside the tracks.
  CTrackNumberColumn* m_numberColumn = nullptr;
  // The receiver of the strips' solo and mute buttons.
  CMixerPanel* m_mixerPanel = nullptr;

 private:
  bool m_documentArranger = true;
};

}  // namespace plivor
