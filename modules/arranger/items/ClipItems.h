// The display objects of the clips. A clip lies on the lane of its track,
// which places, sorts, cuts and draws it; the clip keeps its colour, text,
// selection and the natural length of the material behind it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "arranger/items/ArrangeItem.h"
#include "gltoolkit/nodes/GLBlock.h"
#include "gltoolkit/nodes/GLPicture.h"
#include "gltoolkit/nodes/GLText.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

class CArrangerResources;

class CClipItem : public CArrangeItem {
 public:
  // ---- node operations
  // The middle of the left edge must land on a lane.
  Float2 GetDragAnchor() override { return {0.0f, (m_rect.y1 - m_rect.y0) / 2}; }
  // The colour set before creation reaches the clip; an empty text shows
  // "...".
  bool OnCreate() override;
  bool IsBackground() override { return false; }
  bool IsSelectable() override { return true; }
  void Select() override { m_selected = true; }
  void Deselect() override { m_selected = false; }
  bool IsSelected() override { return m_selected; }
  // The lane draws its clips.
  void Render() override {}
  bool GetQuickTip(CGLEffectStyle& style) override;
  // The track that holds the clip's lane.
  CGLNode* GetParent() override { return m_parent ? m_parent->m_parent : nullptr; }
  bool GetBodyRect(CGLRect& body) override;
  void OnResize(int32_t edgeFlags) override { Layout(); }
  // The middle part brightens and the glow lights while the mouse rests on
  // the clip; after it leaves both fade back within the glowing time.
  void OnMouseEnter(float x, float y) override;
  void OnMouseLeave() override;
  bool OnTimer() override;
  // Previews the clip through the document controller, then tells the view.
  void OnDoubleClick(float x, float y) override;
  bool OnRightMouseDown(float x, float y) override;
  void OnRightMouseUp(float x, float y) override;
  // The document controller's context click for the clip.
  bool OnContextMenu(Float2 point) override;
  // A copy that reaches the root without being drawn by it.
  CGLNode* NewNode() override { return Clone(); }
  CClipItem* Clone();
  void OnMoved(float dx, float dy) override;
  // The ghost over a lane that takes it: the full look.
  void DrawDropAllowed() override { Draw(); }
  // Elsewhere: the three parts dim and added, nothing else.
  void DrawDropRefused() override { DrawRefused(); }
  void Draw() override;
  void DrawRefused();
  // Parts, mark frame, glow and text over the body.
  void Layout();
  void LayoutText();

  // ---- the clip's own operations
  virtual double GetRightOffset() { return 0.0; }
  virtual void SetLeftOffset(float offset) {}
  virtual void SetRightOffset(float offset) {}
  virtual float GetFullLength() { return m_fullLength; }
  // Only while the full length is unset (negative).
  virtual void SetFullLength(float length) {
    if (m_fullLength < 0) m_fullLength = length;
  }
  virtual bool HasHandles() { return false; }
  virtual void* GetTrackDocObject();
  virtual double GetPlayedLength() { return m_rect.x1 - m_rect.x0; }
  // The key of the clip's quick tip in the constants' "QuickTipps"; none
  // gives the plain text "Clip".
  virtual const char* GetQuickTipKey() { return nullptr; }

  // The right edge becomes the natural end (left edge + full length - both
  // offsets), but not beyond limit.
  void SetEndClamped(float limit);
  // Ignored outside the palette.
  void SetColourIndex(int32_t index);
  // The library's one palette (0xRRGGBB), filled when an arranger screen is
  // built from its constants.
  static std::vector<uint32_t>& Palette();
  void SetColour(float r, float g, float b);
  // Null keeps the text; upper case when the context asks for it.
  void SetText(const char* text);
  int32_t GetColourIndex() const { return m_colourIndex; }
  const float* GetColour() const { return m_colour; }
  const std::string& GetText() const { return m_text; }
  void ApplyColour(float r, float g, float b);

  // The look, in world units; the lane draws them batched.
  CGLQuad m_left, m_mid, m_right, m_mark, m_glow;
  CGLTextLine m_textLine;
  Float2 m_pattern{0, 0};  // middle texture repeats per world unit
  bool m_glowing = false;

  // ---- the facet's parameters: "ClipColourRgb", "ClipText"
  const CItemParamTable& GetParamTable() override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

 protected:
  // The context's constants, or the defaults outside a view.
  const CArrangerResources& Constants() const;
  // Also when set before.
  void ReplaceFullLength(float length) { m_fullLength = length; }

 private:
  float m_colour[3] = {0, 0, 0};
  int32_t m_colourIndex = -1;  // outside the palette until the document sets one
  bool m_selected = false;
  float m_fullLength = -1.0f;  // unset
  uint32_t m_fadeStart = 0;    // when the mouse left, in milliseconds
  std::string m_text;
};

// Drawing steps shared by a clip drawn alone and a lane drawing its clips
// part by part.
namespace clipdraw {
// The texture bound with linear-mipmap-linear minification and the wrap mode
// on both axes.
void BindTexture(int32_t texture, int wrap);
// One quad in its colour with its own texture coordinates.
void Quad(const CGLQuad& quad);
// The glow: fixed texture coordinates over the whole texture.
void Glow(const CGLQuad& quad);
// The glyphs of the line in its colour (the font texture bound).
void Text(const CGLTextLine& line);
}  // namespace clipdraw

// A clip class with its type identifier, kind flag, accept mask and quick-tip
// key, made on the base that gives its behaviour.
template <class Base, const quillet::ZVGUID& Type, int32_t Kind, int32_t Accept, const char* TipKey>
class CClipOfType : public Base {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = Type; }
  int32_t GetTypeFlags() override { return Kind; }
  int32_t GetAcceptMask() override { return Accept; }
  const char* GetQuickTipKey() override { return TipKey; }
  CArrangeItem* CreateNew() override { return new CClipOfType; }
};

namespace cliptips {
inline constexpr char kChord[] = "ChordClip";
inline constexpr char kBass[] = "BassClip";
inline constexpr char kHyper[] = "HyperClip";
inline constexpr char kDrum[] = "DrumClip";
}  // namespace cliptips

// Chord clips are made like the other generator clips, so that they show.
using CChordClipItem = CClipOfType<CClipItem, quillet::GUID_ChordClip, 8, 2048, cliptips::kChord>;
using CBassClipItem = CClipOfType<CClipItem, quillet::GUID_BassClip, 64, 16384, cliptips::kBass>;
using CHyperClipItem = CClipOfType<CClipItem, quillet::GUID_HyperClip, 16, 4096, cliptips::kHyper>;
using CDrumClipItem = CClipOfType<CClipItem, quillet::GUID_DrumClip, 32, 8192, cliptips::kDrum>;

// A clip whose edges can be dragged: two edge handles, members placed as
// its first two children (not owned), only in the document arranger. The
// lane's neighbours and the minimum length limit the edges, which snap to
// a sixteenth of a bar.
class CResizableClipItem : public CClipItem {
 public:
  CResizableClipItem();
  ~CResizableClipItem() override;
  bool OnCreate() override;
  Float4 GetEdgeSnapSteps() override { return {0.25f, -1.0f, 0.25f, -1.0f}; }
  Float4 GetLowestEdges() override;
  Float4 GetHighestEdges() override;
  void OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) override {
    OnResizedByHandle(edgeFlags, pressRect);
  }
  bool HasHandles() override;
  // Layout, and the handles follow the edges.
  void OnResize(int32_t edgeFlags) override;
  // The new extent to the document controller, then the lane sorts and
  // clamps on the next frame.
  void OnResizedByHandle(int32_t edgeFlags, const CGLRect& pressRect);

  CGLBlock m_leftHandle, m_rightHandle;

 protected:
  // The lane's GetPrevEnd and GetNextStart for this clip; 0 and infinity
  // without a lane.
  float PrevEnd();
  float NextStart();
};

// An audio clip: a window of the material between a start offset and an
// end offset into its full length.
class CAudioClipItem : public CResizableClipItem {
 public:
  void GetGUID(quillet::ZVGUID& id) override { id = quillet::GUID_AudioClip; }
  int32_t GetTypeFlags() override { return 1; }
  int32_t GetAcceptMask() override { return 256; }
  const char* GetQuickTipKey() override { return "AudioClip"; }
  CArrangeItem* CreateNew() override { return new CAudioClipItem; }

  double GetOffset() override { return m_startOffset; }
  double GetRightOffset() override { return m_endOffset; }
  void SetLeftOffset(float offset) override { m_startOffset = offset; }
  void SetRightOffset(float offset) override { m_endOffset = offset; }
  double GetPlayedLength() override {
    return static_cast<double>(GetFullLength()) - m_startOffset - m_endOffset;
  }
  double GetTotalLength() override { return GetPlayedLength(); }
  // The left edge stays after the material's start, the right edge before
  // its end.
  Float4 GetLowestEdges() override;
  Float4 GetHighestEdges() override;
  // The dragged edge changes the start or the end offset.
  void OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) override;

  // ---- "ClipColourRgb", "ClipText", "ClipOffsetRght", "ClipStartSize"
  const CItemParamTable& GetParamTable() override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;

 private:
  float m_startOffset = 0.0f;
  float m_endOffset = 0.0f;
};

// The 3D clips grow their full length with their width, so that the lane
// never cuts a widened clip back.
class C3DClipItem : public CResizableClipItem {
 public:
  void OnResize(int32_t edgeFlags) override;
  void OnEdgeDragEnd(int32_t edgeFlags, const CGLRect& pressRect) override;
};

namespace cliptips {
inline constexpr char kSkywall[] = "Skywall";
inline constexpr char kSkybox[] = "Skybox";
inline constexpr char kFluids[] = "AniFluids";
inline constexpr char k3DS[] = "3DSClip";
inline constexpr char kStars[] = "StarsClip";
}  // namespace cliptips

using CSkywallClipItem =
    CClipOfType<C3DClipItem, quillet::GUID_SkywallClip, 4, 1024, cliptips::kSkywall>;
using CSkyboxClipItem =
    CClipOfType<C3DClipItem, quillet::GUID_SkyboxClip, 4, 1024, cliptips::kSkybox>;
using CFluidsClipItem =
    CClipOfType<C3DClipItem, quillet::GUID_FluidsClip, 4, 1024, cliptips::kFluids>;
using C3DSClipItem = CClipOfType<C3DClipItem, quillet::GUID_3DSClip, 2, 512, cliptips::k3DS>;
using CStarsClipItem = CClipOfType<C3DClipItem, quillet::GUID_StarsClip, 2, 512, cliptips::kStars>;

}  // namespace plivor
