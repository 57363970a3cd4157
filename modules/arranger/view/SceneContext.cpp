/*
 * Reads the shared look of an arranger scene from the arranger constants. Each clip part template
 * reads its own quad from a named subsection. The context then reads the colour flags, text
 * colour, glow time and roll-over values from the root section, and any absent key keeps its
 * default. Quick-tip texts are looked up later through the stored constants link.
 */
#include "arranger/view/SceneContext.h"

namespace plivor {

// By default the texture coordinates span the whole texture, 0 to 1 on both axes.
CClipPartTemplate::CClipPartTemplate() { m_quad.SetTexCoords(CGLRect(0, 0, 1, 1)); }

void CClipPartTemplate::CopyQuadTo(CGLPicture& other) { m_quad.CopyTo(other.m_quad); }

bool CClipPartTemplate::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  // With a null section or no key, the repeat stays 1 x 1; the quad is configured either way.
  if (section && section->HasKey("TexPatternPerUnit")) m_texRepeat = section->GetVector2();
  return ConfigureQuad(m_quad, section, textures);
}

CSceneContext::CSceneContext() = default;

bool CSceneContext::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  m_textures = textures;
  // A missing subsection leaves its template as it was.
  m_partLeft.Configure(section->FindSection("Mix_Track_Clip_PartLeft"), textures);
  m_partRight.Configure(section->FindSection("Mix_Track_Clip_PartRght"), textures);
  m_partMid.Configure(section->FindSection("Mix_Track_Clip_PartMid"), textures);
  m_markFrame.Configure(section->FindSection("Mix_Track_Clip_MarkFrame"), textures);
  // Only the exact text "true" is true; a missing key reads false.
  m_leftTakesColour = section->GetBool("Mix_Track_Clip_LeftReactOnColour");
  m_rightTakesColour = section->GetBool("Mix_Track_Clip_RghtReactOnColour");
  m_midTakesColour = section->GetBool("Mix_Track_Clip_MidReactOnColour");
  m_textTakesColour = section->GetBool("Mix_Track_Clip_TextReactOnColour");
  if (section->HasKey("Mix_Track_Clip_TextColour")) m_clipTextColour = section->GetVector4();
  if (section->HasKey("Mix_Track_Clip_GlowingTimeSecs")) m_glowTime = section->GetFloat();
  if (section->HasKey("Mix_Track_Clip_RollOverFactorMid"))
    m_rollOverFactorMid = section->GetFloat();
  if (section->HasKey("Mix_Track_Clip_RollOverGlowAlpha"))
    m_rollOverGlowAlpha = section->GetFloat();
  if (section->HasKey("Mix_Track_Clip_Upper_ClipTexts")) m_clipTextsUpper = section->GetBool();
  return true;
}

void CSceneContext::GetQuickTipText(std::string& out, const char* key) const {
  out.clear();
  // If the view has not set the constants link, or the key is null, out stays empty.
  if (!m_constants || !key) return;
  CTextConfig* tips = m_constants->FindSection("QuickTipps");
  if (tips) out = tips->GetString(key);
}

}  // namespace plivor
