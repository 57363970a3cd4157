// The arranger's screen: every element of the scene as a member, laid out
// from the sections of the arranger constants. Behind everything the
// background picture, the background boxes and the grid; in the middle the
// edge fade, the track area with its crosses and the play-line layers; on
// top the track numbers, the time bar, the mixer panel and the scroll bars.
// Elements whose section is missing stay hidden.
//
// The screen draws its scene layer; the view draws the overlay layer after
// the root, so the overlay lies above everything the root draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "arranger/items/ArrangeItem.h"
#include "arranger/items/BackgroundLayers.h"
#include "arranger/items/MixerPanel.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/BackdropCache.h"
#include "arranger/view/Decorations.h"
#include "arranger/view/TimeBar.h"
#include "gltoolkit/nodes/GLSlider.h"
#include "gltoolkit/nodes/GLText.h"
#include "gltoolkit/resources/GLTextureList.h"

namespace plivor {

class CArrangerResources;
class CArrangerRoot;
class CBackgroundSelector;
class CScrollFollower;
class CTextureManager;
class CTrackArea;

// A scroll bar with a quick tip: the "QuickTipp" text of its section.
class CTipScrollBar : public CGLScrollBar {
 public:
  // Always gathered: its pixel anchor places it on the visible area at each
  // gathering, so its last world rect must not keep it out of sight.
  bool Intersects(const CGLRect&) override { return true; }
  bool GetQuickTip(CGLEffectStyle& style) override {
    style.text = m_tip;
    return true;
  }
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override {
    m_tip = section ? section->GetString("QuickTipp") : std::string();
    return CGLScrollBar::ConfigureOwn(section, textures);
  }
  const std::string& GetTip() const { return m_tip; }

 private:
  std::string m_tip;
};

// Renders the listed nodes whose visible flag is set, in list order. Never
// placed in the tree: the nodes are the screen's children.
class CScreenLayer : public CGLNode {
 public:
  void Render() override {
    for (CGLNode* node : m_nodes)
      if (node->m_visible) node->Render();
  }
  std::vector<CGLNode*> m_nodes;
};

class CArrangerScreen : public CArrangeItem {
 public:
  CArrangerScreen(CArrangerRoot* root, CTrackArea& area, CScrollFollower* follower,
                  CBackgroundSelector* background, CArrangerResources* constants,
                  CTextureManager* const* texturePointer, CTextureManager* textures);
  ~CArrangerScreen() override;

  // The layout (run when the screen is placed under the root). True.
  bool OnCreate() override;
  // Always gathered: the screen lies at the world's origin with an empty
  // rect, yet holds what covers every view (layers, scroll bars, labels).
  bool Intersects(const CGLRect&) override { return true; }
  // What all elements share, loaded once. True.
  bool Build();
  bool IsBuilt() const { return m_built; }
  // The two full-window layers to the window's size in pixels.
  void Resize(int32_t width, int32_t height);
  void ConfigureScrollBars();
  // The track area and the crosses shown or hidden.
  void ToggleTracks();
  // The scene layer only; the overlay layer is the view's to draw. The
  // window-fixed layers in front of it come from the backdrop cache while
  // the boxes are hidden; so do the tracks with their clips while the
  // frame belongs to the same still run as the cached one and the camera
  // shows the same place. With the boxes shown, the picture below them and
  // the grid above them come from caches of their own.
  void Render() override;
  // For the next frame: whether nothing the tracks show changed since the
  // last one, and the view's count of frames that were not (the run).
  void SetStill(bool still, uint64_t run) {
    m_still = still;
    m_stillRun = run;
  }
  // The cache's buffers freed (their context current).
  void ReleaseBackdrop() {
    m_backdrop.Release();
    m_stillCache.Release();
    m_gridCache.Release();
  }
  const CBackdropCache& GetStillCache() const { return m_stillCache; }
  const CBackdropCache& GetBackdrop() const { return m_backdrop; }
  const CBackdropCache& GetGridCache() const { return m_gridCache; }
  bool IsBackground() override { return true; }

  CScreenLayer& GetOverlayLayer() { return m_overlayLayer; }
  CScreenLayer& GetSceneLayer() { return m_sceneLayer; }
  CTimeBar& GetTimeBar() { return m_timeBar; }
  CPlayLineOverlay& GetPlayLineOverlay() { return m_playLineOverlay; }
  CBlendLayer& GetPlayLineLayer() { return m_playLineLayer; }
  CCrossesColumn& GetCrosses() { return m_crosses; }
  CMixerPanel& GetMixerPanel() { return m_mixerPanel; }
  CBoxesBackground& GetBoxes() { return m_boxes; }
  const CBoxesBackground& GetBoxes() const { return m_boxes; }
  CTrackArea& GetTrackArea() { return m_trackArea; }
  CTrackNumberColumn& GetNumberColumn() { return m_numberColumn; }
  CTipScrollBar& GetScrollX() { return m_scrollX; }
  CTipScrollBar& GetScrollY() { return m_scrollY; }
  CBackgroundLayer& GetGridLayer() { return m_gridLayer; }
  CBackgroundLayer& GetPictureLayer() { return m_pictureLayer; }
  CEdgeFade& GetEdgeFade() { return m_edgeFade; }
  CGLTextLabel& GetFpsLabel() { return m_fpsLabel; }

 private:
  std::string Resource(const std::string& name) const;
  // What the layers of the backdrop cache (the background picture, the
  // grid and the edge fade) look like in the window.
  CBackdropKey BackdropKey(const std::vector<CGLNode*>& layers);
  // The frame with the boxes shown: the picture copied from the backdrop
  // cache, the boxes over it, the grid blended from its own cache, then the
  // rest. False, with nothing drawn, when the caches cannot serve.
  bool RenderOverBoxes();
  // The window pixels the opaque backs of the tracks paint over when they
  // are drawn next: the layers below need not be drawn there.
  std::vector<CPixelRect> CoveredByTracks() const;
  // The state the backdrop's last layer leaves behind, for those that follow.
  static void RestoreLayerState();

  CTrackArea& m_trackArea;  // the view's: it holds the document's tracks
  CGLTextureList m_glowList;
  CPlayLineOverlay m_playLineOverlay;
  CBlendLayer m_playLineLayer;
  CMixerPanel m_mixerPanel;
  CEdgeFade m_edgeFade;
  CCrossesColumn m_crosses;
  CTimeBar m_timeBar;
  CTrackNumberColumn m_numberColumn;
  CTipScrollBar m_scrollX, m_scrollY;
  CBoxesBackground m_boxes;
  CBackgroundLayer m_gridLayer;
  CBackgroundLayer m_pictureLayer;
  CScreenLayer m_sceneLayer, m_overlayLayer;
  CGLTextLabel m_fpsLabel;

  CScrollFollower* m_follower;
  CBackgroundSelector* m_background;
  CArrangerResources* m_constants;
  CTextureManager* const* m_texturePointer;
  CTextureManager* m_textures;
  CBackdropCache m_backdrop;
  // The backdrop with the tracks in front, while the frames are still.
  CBackdropCache m_stillCache;
  // The grid alone, to blend over the moving boxes.
  CBackdropCache m_gridCache{CBackdropCache::Kind::Blended};
  bool m_still = false;
  uint64_t m_stillRun = 0;
  std::array<float, 32> m_lastMatrices{};  // the camera's at the last frame

  int32_t m_width = 0, m_height = 0;
  bool m_built = false;
};

}  // namespace plivor
