#include "arranger/items/TrackItems.h"

#include <GL/gl.h>

#include "arranger/ArrangerResources.h"
#include "arranger/ArrangerRoot.h"
#include "arranger/items/TrackArea.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/Decorations.h"
#include "arranger/view/SceneChanges.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/GLState.h"
#include "gltoolkit/nodes/GLText.h"

namespace plivor {

CTrackPlayGlow::Settings& CTrackPlayGlow::Shared() {
  static Settings settings;
  return settings;
}

bool CTrackPlayGlow::OnCreate() {
  if (auto* root = dynamic_cast<CArrangerRoot*>(GetRoot())) SetContext(&root->GetContext());
  return true;
}

void CTrackPlayGlow::Render() {
  auto* layer = dynamic_cast<CBlendLayer*>(m_parent);
  if (!m_context || !layer) return;
  const Settings& shared = Shared();
  const float p = layer->m_playPosition;
  m_backRect = {p - shared.backWidth / 2, m_rect.y0, p + shared.backWidth / 2, m_rect.y1};
  GLSetEnable(GL_BLEND, true);
  GLSetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_context->m_playLineBackTexture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glColor4f(shared.backColour[0], shared.backColour[1], shared.backColour[2], shared.backAlpha);
  const CGLRect& q = m_backRect;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex3f(q.x0, q.y0, 0);
  glTexCoord2f(0, 0);
  glVertex3f(q.x0, q.y1, 0);
  glTexCoord2f(1, 0);
  glVertex3f(q.x1, q.y1, 0);
  glTexCoord2f(1, 1);
  glVertex3f(q.x1, q.y0, 0);
  glEnd();
  GLRestoreBlendFunc();
  GLRestoreEnable(GL_BLEND);
}

CTrackItem::CTrackItem() { m_back.SetTexCoords(CGLRect(0, 0, 1, 1)); }

CTrackItem::~CTrackItem() { RemoveGlow(); }

void CTrackItem::RemoveGlow() {
  if (m_glow.m_parent) CGLNode::RemoveFromParent(&m_glow, true);
  m_glow.m_owner = nullptr;
}

bool CTrackItem::OnCreate() {
  if (!m_context || !m_context->IsDocumentArranger() || !m_context->m_playLineLayer) return true;
  RemoveGlow();
  m_glow.Create(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, m_context->m_playLineLayer, -1, false);
  m_glow.m_owner = this;
  return true;
}

void CTrackItem::Detach() {
  RemoveGlow();
  CArrangeItem::Detach();
}

void CTrackItem::OnMoved(float dx, float dy) {
  UpdateBack();
  // A glow left behind would light the row the track left.
  if (m_glow.m_parent) m_glow.SetRect(m_rect, 15);
}

void CTrackItem::UpdateBack() {
  m_back.m_rect = m_rect;
  m_back.m_depth = 0.0f;
  if (!m_context || !m_context->m_numberColumn) return;
  quillet::ZVGUID type;
  GetGUID(type);
  const CTrackDescription* description =
      m_context->m_numberColumn->GetDescriptions().FindFor(type, IsSoloed(), IsActualMute());
  if (!description) return;
  const float height = m_rect.y1 - m_rect.y0;
  const CGLRect& picture = description->m_back.m_quad.m_rect;
  m_back.m_rect.y0 = m_rect.y0 + height * picture.y0;
  m_back.m_rect.y1 = m_rect.y0 + height * picture.y1;
  m_back.m_colour = {1, 1, 1, 0.5f};
  description->m_back.m_quad.CopyTo(m_back);
}

void CTrackItem::StartFlash(const CItemAnimation& record) {
  m_flash = record;
  m_flash.startTick = zvac::TimeGetTime();
  m_flashActive = true;
}

void CTrackItem::Draw() {
  if (m_flashActive) {
    glLoadIdentity();
    const float progress = m_flash.Progress(zvac::TimeGetTime());
    if (progress >= 1.0f) {
      m_flashActive = false;
    } else if (auto* area = dynamic_cast<CTrackArea*>(m_parent)) {
      CItemAnimation::ApplyEffect(m_flash.value, m_flash.effect, m_flash.amplitude, progress,
                                  area->GetVisibleRect(), m_rect);
    }
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m_back.Draw();
}

bool CTrackItem::GetQuickTip(CGLEffectStyle& style) {
  style.text.clear();
  if (m_context) m_context->GetQuickTipText(style.text, GetQuickTipKey());
  return true;
}

// ---------------------------------------------------------------- lane track

CLaneTrack::~CLaneTrack() {
  // The lane is a member: out of the child list before the node part goes.
  RemoveChild(&m_lane, true);
}

bool CLaneTrack::OnCreate() {
  if (!CTrackItem::OnCreate()) return false;
  m_lane.SetContext(m_context);
  return m_lane.Create(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, this, -1, false);
}

// ---------------------------------------------------------------- mixer track

CMixerTrackItem::~CMixerTrackItem() { LeavePanel(); }

void CMixerTrackItem::OnContextSet() {
  if (!m_context || !m_context->IsDocumentArranger()) return;
  CTextConfig* constants = m_context->GetConstants();
  const float scale = m_context->m_resources ? m_context->m_resources->m_scale : 1.0f;
  std::string tip;
  m_context->GetQuickTipText(tip, GetQuickTipKey());
  const std::pair<CStripButton*, CGLRect*> buttons[] = {{&m_soloButton, &m_soloRect},
                                                        {&m_muteButton, &m_muteRect}};
  const char* names[] = {"SoloButton", "MuteButton"};
  CTextConfig* mixer =
      constants && constants->HasSection("Mixer") ? constants->GetSection("Mixer") : nullptr;
  for (size_t i = 0; i < 2; ++i) {
    auto [button, rect] = buttons[i];
    if (mixer && mixer->HasSection(names[i])) {
      CTextConfig* section = mixer->GetSection(names[i]);
      button->Configure(section, m_context->m_textures);
      ReadConfigRect(rect->x0, rect->y0, rect->x1, rect->y1, section);
      *rect = CGLRect(rect->x0 * scale, rect->y0 * scale, rect->x1 * scale, rect->y1 * scale);
    }
    button->m_trackTip = tip;
    button->SetReceiver(m_context->m_mixerPanel);
  }
}

bool CMixerTrackItem::OnCreate() {
  if (!CLaneTrack::OnCreate()) return false;
  if (!m_context || !m_context->IsDocumentArranger() || !m_context->m_mixerPanel) return true;
  CMixerPanel* panel = m_context->m_mixerPanel;
  LeavePanel();
  const CGLRect& p = panel->m_rect;
  for (auto [button, rect] : {std::pair{&m_soloButton, &m_soloRect}, {&m_muteButton, &m_muteRect}})
    button->Create(p.x0 + rect->x0, p.y0 + rect->y0, p.x0 + rect->x1, p.y0 + rect->y1, panel, -1,
                   false);
  m_panel = panel;
  panel->AddTrack(this);
  LayoutButtons();
  return true;
}

void CMixerTrackItem::LeavePanel() {
  for (CStripButton* button : {&m_soloButton, &m_muteButton})
    if (button->m_parent) CGLNode::RemoveFromParent(button, true);
  if (m_panel) m_panel->RemoveTrack(this);
  m_panel = nullptr;
}

void CMixerTrackItem::OnMixerPanelGone() {
  m_panel = nullptr;
  m_soloButton.SetReceiver(nullptr);
  m_muteButton.SetReceiver(nullptr);
}

void CMixerTrackItem::Detach() {
  LeavePanel();
  CLaneTrack::Detach();
}

void CMixerTrackItem::LayoutButtons() {
  if (!m_panel) return;
  const CGLRect& p = m_panel->m_rect;
  for (auto [button, rect] : {std::pair{&m_soloButton, &m_soloRect}, {&m_muteButton, &m_muteRect}})
    if (button->m_parent) button->MoveTo(p.x0 + m_rect.x0 + rect->x0, p.y0 + m_rect.y0 + rect->y0);
}

void CMixerTrackItem::OnMoved(float dx, float dy) {
  LayoutButtons();
  CLaneTrack::OnMoved(dx, dy);
}

const CItemParamTable& CMixerTrackItem::GetParamTable() {
  static const CItemParamTable table = [] {
    using namespace quillet;
    CItemParamTable t;
    t.Add(PT_ADDRESS, "TrackVU", GUID_TrackVU);
    t.Add(PT_DOUBLE, "TrackVolume", GUID_TrackVolume);
    t.Add(PT_DOUBLE, "TrackPanorama", GUID_TrackPanorama);
    t.Add(PT_DOUBLE, "TrackEcho", GUID_TrackEcho);
    t.Add(PT_DOUBLE, "TrackChorus", GUID_TrackChorus);
    t.Add(PT_DOUBLE, "TrackReverb", GUID_TrackReverb);
    t.Add(PT_INTEGER, "TrackSoloButtonState", GUID_TrackSoloButtonState);
    t.Add(PT_INTEGER, "TrackMuteButtonState", GUID_TrackMuteButtonState);
    t.Add(PT_INTEGER, "TrackActualMute", GUID_TrackActualMute);
    return t;
  }();
  return table;
}

void CMixerTrackItem::GetParamByIndex(int index, quillet::UNIPARAM& value) {
  switch (index) {
    case kVolume:
    case kPanorama:
    case kEcho:
    case kChorus:
    case kReverb:
      value.dValue = m_values[index];
      break;
    case kSoloState:
      value.iValue = m_panel ? m_panel->GetSets().IsSoloed(this) : m_soloButton.GetState() != 0;
      break;
    case kMuteState:
      value.iValue = m_panel ? m_panel->GetSets().IsMuted(this) : m_muteButton.GetState() != 0;
      break;
    case kActualMute:
      value.iValue = m_actualMute ? 1 : 0;
      break;
    default:  // the level source is not read; unknown entries neither
      break;
  }
}

void CMixerTrackItem::SetParamByIndex(int index, const quillet::UNIPARAM& value) {
  NoteSceneChange();
  switch (index) {
    case kVU:
      m_levelSource = static_cast<std::atomic<float>*>(value.address);
      break;
    case kVolume:
    case kPanorama:
    case kEcho:
    case kChorus:
    case kReverb:
      m_values[index] = value.dValue;
      break;
    case kSoloState:
      m_soloButton.SetState(value.iValue != 0 ? 1 : 0, true);
      break;
    case kMuteState:
      m_muteButton.SetState(value.iValue != 0 ? 1 : 0, true);
      break;
    case kActualMute:
      m_actualMute = value.iValue != 0;
      break;
    default:
      break;
  }
}

void CMixerTrackItem::OnStripValueChanged(Param param, double value) {
  if (param < kVolume || param > kReverb) return;
  m_values[param] = value;
  if (m_context && m_context->m_root)
    m_context->m_root->SetObjParam(GetDocObject(), *GetParamTable().At(param)->id, value);
}

double CMixerTrackItem::GetStripValue(Param param) const {
  return param >= 0 && param < kParamCount ? m_values[param] : 0.0;
}

}  // namespace plivor
