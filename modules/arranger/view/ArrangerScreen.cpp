/*
 * Builds and draws the arranger's screen. OnCreate creates the member layers under this node and
 * fixes the scene and overlay node lists, and Build then loads the textures, fonts, colours and
 * config that those layers use; Resize re-anchors the two full-window layers. Render copies the
 * static backdrop (picture, grid, edge fade and, while the camera and scene stand still, the
 * tracks) from a cache keyed on their drawn state, passing along the pixels the opaque track backs
 * cover, and then draws the remaining scene nodes in list order. While the boxes are visible,
 * RenderOverBoxes caches the picture and grid around the live boxes instead.
 */
#include "arranger/view/ArrangerScreen.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cfloat>

#include "arranger/ArrangerResources.h"
#include "arranger/ArrangerRoot.h"
#include "arranger/items/BackgroundSelector.h"
#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/SceneContext.h"
#include "arranger/view/ScrollFollower.h"
#include "gltoolkit/resources/BitmapFont.h"
#include "gltoolkit/resources/TextureManager.h"

namespace plivor {

namespace {

// 0xRRGGBB, each byte over 255.
Float4 ColourFromRgb(uint32_t rgb, float alpha) {
  // Example: 0xFF8000 gives 1.0, 128 / 255 (about 0.502), 0 and the given alpha.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

CGLRect SectionRect(CTextConfig* section) {
  CGLRect r;
  ReadConfigRect(r.x0, r.y0, r.x1, r.y1, section);
  return r;
}

}  // namespace

CArrangerScreen::CArrangerScreen(CArrangerRoot* root, CTrackArea& area, CScrollFollower* follower,
                                 CBackgroundSelector* background, CArrangerResources* constants,
                                 CTextureManager* const* texturePointer, CTextureManager* textures)
    : m_trackArea(area),
      m_mixerPanel(&m_numberColumn),
      m_timeBar(root, &area),
      m_numberColumn(&area),
      m_follower(follower),
      m_background(background),
      m_constants(constants),
      m_texturePointer(texturePointer),
      m_textures(textures) {}

CArrangerScreen::~CArrangerScreen() {
  // The elements are members: they leave the tree before they go.
  for (CGLNode* child : std::vector<CGLNode*>(m_children)) RemoveChild(child, true);
  // The area outlives the screen, so its pointer to this screen's member m_crosses is cleared
  // here.
  m_trackArea.SetCrosses(nullptr);
}

std::string CArrangerScreen::Resource(const std::string& name) const {
  return m_constants->ResourcePath(name);
}

bool CArrangerScreen::OnCreate() {
  CTextConfig* constants = m_constants;
  CSceneContext* context = m_context;
  const float length = m_constants->m_lengthTicks;
  // These four get the context even when it is null; with a null context the context fields, fonts
  // and textures below are all skipped.
  CArrangeItem* const contextual[] = {&m_edgeFade, &m_crosses, &m_trackArea, &m_playLineLayer};
  for (CArrangeItem* item : contextual) item->SetContext(context);
  if (context) {
    context->m_numberColumn = &m_numberColumn;
    context->m_mixerPanel = &m_mixerPanel;
    context->m_playLineLayer = &m_playLineLayer;
  }

  m_pictureLayer.Create(0, 0, 0, 0, this, -1, false);
  // Without this section the boxes stay hidden, so Render always takes the path without boxes.
  if (constants->HasSection("Screen_BackgroundBoxes")) {
    m_boxes.Create(0, 0, 0, 0, this, -1, false);
    m_boxes.SelectStyle(0, constants->GetSection("Screen_BackgroundBoxes"), m_textures);
    m_background->SetBoxes(&m_boxes);
  } else {
    m_boxes.m_visible = false;
  }
  m_gridLayer.Create(0, 0, 0, 0, this, -1, false);
  m_scrollX.Create(35, 4, 72, 5.5f, this, -1, false);
  m_scrollY.Create(75, 5, 76.5f, 27, this, -1, false);
  m_scrollX.AddStaticPixelAnchor(true, true, 0, 0, 0, 0);
  m_scrollY.AddStaticPixelAnchor(true, true, 0, 0, 0, 0);
  if (constants->HasSection("Mixer")) {
    const CGLRect back = SectionRect(constants->GetSection("Mixer")->GetSection("Back"));
    m_mixerPanel.SetContext(context);
    m_mixerPanel.Create(back.x0, 0, 0, 0, this, -1, false);
    m_mixerPanel.AddStaticAnchor(true, false);
    m_mixerPanel.Configure(constants->GetSection("Mixer"), m_textures);
  }
  // The mixer panel starts hidden whether or not its section exists.
  m_mixerPanel.m_visible = false;
  if (constants->HasSection("TimeBar")) {
    CTextConfig* section = constants->GetSection("TimeBar");
    const CGLRect r = SectionRect(section);
    m_timeBar.Create(r.x0, r.y0, r.x1, r.y1, this, -1, false);
    if (context) m_timeBar.SetFont(&context->m_timeBarFace, &context->m_timeBarFont);
    m_timeBar.Configure(section, m_textures);
    m_timeBar.m_maximum = length;
  } else {
    m_timeBar.m_visible = false;
  }
  if (constants->HasSection("TrackDescr")) {
    CTextConfig* section = constants->GetSection("TrackDescr");
    if (context) m_numberColumn.SetFont(&context->m_trackFace, &context->m_trackFont);
    m_numberColumn.SetContext(context);
    m_numberColumn.Create(0, 0, 0, 0, this, -1, false);
    m_numberColumn.Configure(section, m_textures);
    m_numberColumn.m_visible = section->GetBool("ShowTrackNumbers");
  } else {
    m_numberColumn.m_visible = false;
  }
  m_scrollX.m_visible = true;
  // The edge fade and crosses span x from 0 to a sixteenth short of the configured length.
  m_edgeFade.Create(0, 0, length - 0.0625f, 0, this, -1, false);
  // The track area may already hold the document's tracks: it keeps them
  // and its rect, and only joins the screen.
  m_trackArea.m_parent = this;
  InsertChild(&m_trackArea, -1);
  m_crosses.SetArea(&m_trackArea);
  m_crosses.Create(0, 0, length - 0.0625f, 0, this, -1, false);
  m_trackArea.SetCrosses(&m_crosses);
  // The play line layer's rect reaches the float limits on both axes.
  m_playLineLayer.Create(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, this, -1, false);
  // The overlay is only created when the line on top is configured, but its texture is still
  // loaded and set and it is hidden either way.
  if (m_constants->m_playLineAnotherLineOnTop)
    m_playLineOverlay.Create(-1, -1, -1, -1, this, -1, false);
  const std::string lineBmp = constants->GetString("Screen_PlayLine_AnotherLineBmp");
  const int32_t lineTexture = m_textures->Load(Resource(lineBmp), nullptr);
  m_textures->SetPlainMode();
  m_textures->SetColourKeyMode(0, 0, 1.0f);
  m_textures->SetPlainMode();
  m_playLineOverlay.SetTexture(lineTexture);
  m_playLineOverlay.m_visible = false;
  m_playLineLayer.m_visible = false;
  if (constants->HasSection("Screen_FramesPerSecFont") && context)
    CBitmapFont::Configure(&context->m_fpsFace, &context->m_fpsFont,
                           constants->GetSection("Screen_FramesPerSecFont"), m_textures);
  m_fpsLabel.Create(25, 1.25f, 26, 1.5f, this, -1, false);
  if (context) m_fpsLabel.SetText("hallo", &context->m_fpsFace);
  if (CGLStaticAnchor* anchor = m_fpsLabel.GetAnchor()) {
    anchor->m_xStatic = anchor->m_yStatic = true;
  }
  m_fpsLabel.MoveAnchor(0, 0);
  m_fpsLabel.m_visible = false;

  // This order is the drawing order: backdrop layers, then tracks, crosses and play line, then the
  // fps label; both Render paths walk it when drawing what is not cached.
  m_sceneLayer.m_nodes = {&m_pictureLayer,    &m_boxes,         &m_gridLayer,
                          &m_edgeFade,        &m_trackArea,     &m_crosses,
                          &m_playLineOverlay, &m_playLineLayer, &m_fpsLabel};
  m_overlayLayer.m_nodes = {&m_numberColumn, &m_timeBar, &m_mixerPanel, &m_scrollX, &m_scrollY};
  return true;
}

bool CArrangerScreen::Build() {
  CSceneContext* context = m_context;
  CTextConfig* constants = m_constants;
  if (context) context->Configure(constants, m_textures);
  m_trackArea.ReadTrackOrders(constants);
  CClipItem::Palette() = m_constants->m_clipColours;
  if (context)
    CBitmapFont::Configure(&context->m_clipFace, &context->m_clipFont,
                           constants->GetSection("Mix_Track_Clip_TextFont"), m_textures);
  m_textures->SetColourKeyMode(0, 0, 1.0f);
  // Nine cross textures, loaded in colour-key mode; the mode set before each Load governs that
  // load.
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t texture = m_textures->Load(Resource(m_constants->m_crossesTextures[i]), nullptr);
    if (context) context->m_crossTextures[i] = texture;
  }
  m_textures->SetPlainMode();

  m_glowList.SetName("Vaxel's Glow");
  m_glowList.SetTextureManager(m_textures);
  // The texture manager is attached only while the sine glow texture is made.
  const int32_t glow = m_glowList.MakeSineTexture(32, 32, 1.0f, 1.0f, 1, 1, 1);
  if (context) context->m_glowTexture = glow;
  m_glowList.SetTextureManager(nullptr);

  // Alpha-map mode with luminance weights: the fade texture's alpha comes from its brightness, and
  // its colour comes from the configured RGB.
  m_textures->SetAlphaMapMode(0.3f, 0.59f, 0.11f);
  m_edgeFade.m_frame.m_texture = m_textures->Load(Resource(m_constants->m_fadeOutTex), nullptr);
  m_textures->SetPlainMode();
  const Float4 fade = ColourFromRgb(m_constants->m_fadeOutToRgb, 1.0f);
  for (int i = 0; i < 3; ++i) m_edgeFade.m_colour[i] = fade[i];

  // The wave loads in plain mode and the back in alpha-map mode, which stays on until the
  // SetPlainMode below.
  const int32_t wave = m_textures->Load(Resource(m_constants->m_playLineTextureWave), nullptr);
  m_textures->SetAlphaMapMode(0.3f, 0.59f, 0.11f);
  const int32_t back =
      m_textures->Load(Resource(m_constants->m_playLineTextureBackAlphaBmp), nullptr);
  if (context) {
    context->m_playLineWaveTexture = wave;
    context->m_playLineBackTexture = back;
  }
  // The settings all play glows share; without the alpha key they keep
  // their own 0.5.
  CTrackPlayGlow::Settings& glows = CTrackPlayGlow::Shared();
  const Float4 backColour = ColourFromRgb(m_constants->m_playLineBackColourRgb, 1.0f);
  for (int i = 0; i < 3; ++i) glows.backColour[i] = backColour[i];
  glows.backWidth = m_constants->m_playLineBackWidth;
  glows.waveWidth = m_constants->m_playLineWaveWidth;
  glows.added = m_constants->m_playLineBlendedAdded;
  // The back alpha is only overwritten when the key is present.
  if (constants->HasKey("Screen_PlayLine_BackColourAlpha"))
    glows.backAlpha = constants->GetFloat("Screen_PlayLine_BackColourAlpha");

  const Float4 line = ColourFromRgb(m_constants->m_playLineAnotherLineColourRgb,
                                    m_constants->m_playLineAnotherLineAlpha);
  m_playLineOverlay.SetColour(line[0], line[1], line[2], line[3]);
  m_playLineOverlay.SetWidth(m_constants->m_playLineAnotherLineWidth);
  m_textures->SetPlainMode();

  m_built = true;
  ConfigureScrollBars();
  // Without its section the grid would cover the scene in plain white.
  m_gridLayer.m_visible =
      m_gridLayer.Configure(constants->FindSection("Screen_StaticGrid"), m_textures);
  if (constants->HasSection("Screen_StaticGlow")) {
    CTextConfig* glowSection = constants->GetSection("Screen_StaticGlow");
    m_pictureLayer.Configure(glowSection, m_textures);
    // The background selector writes into the picture layer's texture slot, and the selected
    // picture name is stored back into the constants.
    m_background->SetTarget(&m_pictureLayer.m_quad.m_texture);
    m_constants->m_backgroundBackPic = glowSection->GetString("Tex_rgb");
  } else {
    m_pictureLayer.m_visible = false;
  }
  return true;
}

void CArrangerScreen::ConfigureScrollBars() {
  m_scrollX.Configure(m_constants->FindSection("Screen_ScrollX"), m_textures);
  m_scrollY.Configure(m_constants->FindSection("Screen_ScrollY"), m_textures);
}

// The size is kept for the caches, which take it on every Show.
void CArrangerScreen::Resize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  // Only the newest anchor places a layer: the older ones go.
  m_pictureLayer.DeleteChildren();
  m_pictureLayer.AddStaticPixelAnchor(true, true, 0, 0, width, height);
  m_gridLayer.DeleteChildren();
  m_gridLayer.AddStaticPixelAnchor(true, true, 0, 0, width, height);
}

void CArrangerScreen::ToggleTracks() {
  m_trackArea.ToggleVisible();
  m_crosses.ToggleVisible();
}

// Any change in these values changes the key, so the cache draws again. The layer count keeps keys
// apart: 1 from the boxes path, 3 or 4 from Render. The picture and grid state are added whatever
// the list holds.
CBackdropKey CArrangerScreen::BackdropKey(const std::vector<CGLNode*>& layers) {
  CBackdropKey key;
  Float4 clear{0, 0, 0, 0};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
  key.Add(clear).Add(layers.size());
  // The layers follow the visible area: only its size (the camera's
  // distance) changes where they fall in the window.
  for (const CBackgroundLayer* layer : {&m_pictureLayer, &m_gridLayer}) {
    const CGLQuad& q = layer->m_quad;
    key.Add(layer->m_visible).Add(layer->m_hasTexture).Add(q.m_texture).Add(q.m_colour);
    key.Add(q.m_u0).Add(q.m_v0).Add(q.m_u1).Add(q.m_v1).Add(q.m_depth);
    key.Add(q.m_rect.Width()).Add(q.m_rect.Height());
  }
  const CGLFrameShape& fade = m_edgeFade.m_frame;
  key.Add(m_edgeFade.m_visible).Add(fade.m_texture).Add(m_edgeFade.m_colour);
  key.Add(m_edgeFade.m_fadeSize).Add(fade.m_rect.Width()).Add(fade.m_rect.Height());
  // A picture file shown in place of another may come in the same texture.
  key.AddText(m_background ? m_background->GetLoadedName() : std::string());
  return key;
}

void CArrangerScreen::Render() {
  if (m_boxes.m_visible) {
    // If the boxes' picture cache fails, the whole scene is drawn directly.
    if (!RenderOverBoxes()) m_sceneLayer.Render();
    return;
  }
  std::vector<CGLNode*> layers = {&m_pictureLayer, &m_gridLayer, &m_edgeFade};
  CBackdropKey key = BackdropKey(layers);
  // The tracks follow the camera: kept for as long as it shows the same
  // place and the still run lasts (a frame in which anything else changed
  // starts a new run). While the camera moves they are drawn each frame
  // over the copied backdrop, as a cache built each frame would cost more.
  std::array<float, 32> matrices{};
  glGetFloatv(GL_MODELVIEW_MATRIX, matrices.data());
  glGetFloatv(GL_PROJECTION_MATRIX, matrices.data() + 16);
  // The view counts as standing when the modelview and projection matrices match the previous
  // Render's; the box path does not update them.
  const bool standing = matrices == m_lastMatrices;
  m_lastMatrices = matrices;
  // The tracks join the cached layers only while the scene is still, the view stands and the area
  // is visible. The still-run number and the matrices in the key make a new run or another view
  // miss the cache.
  const bool tracks = m_still && standing && m_trackArea.m_visible;
  if (tracks) {
    layers.push_back(&m_trackArea);
    key.Add(m_stillRun).Add(matrices);
  }
  const auto drawLayers = [&layers] {
    for (CGLNode* layer : layers)
      if (layer->m_visible) layer->Render();
  };
  // Separate caches keep the plain backdrop cached while the still cache holds frames with tracks.
  CBackdropCache& cache = tracks ? m_stillCache : m_backdrop;
  // The cached tracks paint their own backs.
  const std::vector<CPixelRect> covered = tracks ? std::vector<CPixelRect>() : CoveredByTracks();
  if (!cache.Show(key, m_width, m_height, drawLayers, covered)) {
    m_sceneLayer.Render();
    return;
  }
  // The texture and blend state the later nodes draw with is set again after the cache is shown.
  RestoreLayerState();
  // Only nodes not already in the cached layers are drawn; for example, without cached tracks that
  // means the track area, the crosses, the play line nodes and the fps label.
  for (CGLNode* node : m_sceneLayer.m_nodes)
    if (node->m_visible && std::find(layers.begin(), layers.end(), node) == layers.end())
      node->Render();
}

std::vector<CPixelRect> CArrangerScreen::CoveredByTracks() const {
  std::vector<CPixelRect> covered;
  if (m_trackArea.m_visible) m_trackArea.GetOpaqueBackPixels(covered);
  return covered;
}

void CArrangerScreen::RestoreLayerState() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
}

bool CArrangerScreen::RenderOverBoxes() {
  // The boxes move every frame; the picture below them and the grid above
  // them do not, and drawing either costs more than copying or blending a
  // buffer of the window's size.
  // One layer: a key apart from those of the frames without the boxes.
  const CBackdropKey key = BackdropKey({&m_pictureLayer});
  // The boxes path draws the picture live and otherwise comes back from the cache.
  const auto drawPicture = [this] {
    if (m_pictureLayer.m_visible) m_pictureLayer.Render();
  };
  const std::vector<CPixelRect> covered = CoveredByTracks();
  if (!m_backdrop.Show(key, m_width, m_height, drawPicture, covered)) return false;
  RestoreLayerState();
  m_boxes.Render();
  CBackgroundLayer& grid = m_gridLayer;
  if (grid.m_visible) {
    bool shown = false;
    if (grid.m_hasTexture) {
      // The textured grid is drawn into its cache with blending off, and the flag is left true
      // afterwards; an untextured grid is always drawn directly.
      grid.m_blended = false;
      // The grid cache reuses the picture key, which already holds the grid's state, so a grid
      // change also redraws it.
      shown = m_gridCache.Show(
          key, m_width, m_height, [&grid] { grid.Render(); }, covered);
      grid.m_blended = true;
    }
    if (shown) {
      // What drawing the grid leaves: its texture and colour.
      const CGLQuad& q = grid.m_quad;
      // Binding the texture and colour here leaves the same state the later nodes would find after
      // grid.Render.
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(q.m_texture));
      glColor4f(q.m_colour[0], q.m_colour[1], q.m_colour[2], q.m_colour[3]);
    } else {
      grid.Render();
    }
  }
  RestoreLayerState();
  // Everything but the picture, boxes and grid is drawn live in scene order, edge fade included.
  for (CGLNode* node : m_sceneLayer.m_nodes)
    if (node->m_visible && node != &m_pictureLayer && node != &m_boxes && node != &m_gridLayer)
      node->Render();
  return true;
}

}  // namespace plivor
