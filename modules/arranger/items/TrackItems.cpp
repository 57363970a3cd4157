/*
 * Arranger track rows: a play-line glow, a base track item that sizes its back picture from its
 * type's description, lane tracks that host a lane child, and mixer tracks whose strip controls
 * and buttons live on the mixer panel. The glow and the strip nodes are members placed under
 * foreign parents, so OnMoved keeps them in step with the row, and Detach and the destructors take
 * them out again. Mixer values come in from the document through SetParamByIndex and go out
 * through OnStripValueChanged to the root's SetObjParam.
 */
#include "arranger/items/TrackItems.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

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

// One settings object is shared by every glow.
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
  // Without a context or a CBlendLayer parent, nothing is drawn.
  if (!m_context || !layer) return;
  const Settings& shared = Shared();
  const float p = layer->m_playPosition;
  // The back is centred on the layer's play position and spans the glow's own rows. For example,
  // with play position 100 and backWidth 8, it covers x from 96 to 104.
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
  // The texture is flipped vertically: t is 1 at y0 and 0 at y1.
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

// Removing the glow first means the play-line layer no longer lists this member once the item
// goes.
CTrackItem::~CTrackItem() { RemoveGlow(); }

void CTrackItem::RemoveGlow() {
  if (m_glow.m_parent) CGLNode::RemoveFromParent(&m_glow, true);
  m_glow.m_owner = nullptr;
}

bool CTrackItem::OnCreate() {
  // A glow is made only in a document arranger that has a play-line layer. RemoveGlow first keeps
  // a repeated OnCreate from adding a second one.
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
  // Recomputes the back from the new row rect.
  UpdateBack();
  // A glow left behind would light the row the track left.
  if (m_glow.m_parent) m_glow.SetRect(m_rect, 15);
}

// Without a number column or a matching description, the back covers the whole row. Otherwise its
// vertical edges are fractions of the row height. For example, a row from 100 to 140 with a
// picture from 0.25 to 0.75 gives a back from 110 to 130.
void CTrackItem::UpdateBack() {
  m_back.m_rect = m_rect;
  m_back.m_depth = 0.0f;
  if (!m_context || !m_context->m_numberColumn) return;
  quillet::ZVGUID type;
  GetGUID(type);
  // The solo or mute state picks the variant, so the back changes while the track is soloed or
  // muted.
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
  // The start tick is taken now, so progress counts from the call rather than from the record.
  m_flash.startTick = zvac::TimeGetTime();
  m_flashActive = true;
}

void CTrackItem::Draw() {
  if (m_flashActive) {
    glLoadIdentity();
    // Once progress reaches 1, the flash ends and the back draws plainly. The effect is applied
    // only under a track area, whose visible rect it works around.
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
  // The text is cleared first, so without a context the tip is empty, yet the call still returns
  // true.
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
  // The lane takes the track's context and is created over the same rect, as this track's child.
  m_lane.SetContext(m_context);
  return m_lane.Create(m_rect.x0, m_rect.y0, m_rect.x1, m_rect.y1, this, -1, false);
}

// ---------------------------------------------------------------- mixer track

CMixerTrackItem::~CMixerTrackItem() { LeavePanel(); }

namespace {
// The strip's controls in parameter order, volume to reverb.
constexpr const char* kControlNames[] = {"VolumeField", "PanSpin", "EchoSpin", "ChorusSpin",
                                         "ReverbSpin"};

// The rect of a section in world units, scaled from its pixels.
CGLRect ScaledRect(CTextConfig* section, float scale) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // A missing section gives an empty rect. For example, pixels (10, 4, 30, 20) at scale 0.5 become
  // (5, 2, 15, 10).
  if (section) ReadConfigRect(x0, y0, x1, y1, section);
  return CGLRect(x0 * scale, y0 * scale, x1 * scale, y1 * scale);
}
}  // namespace

void CMixerTrackItem::OnContextSet() {
  // Strip setup happens only in a document arranger. Without resources, the scale is 1.
  if (!m_context || !m_context->IsDocumentArranger()) return;
  CTextConfig* constants = m_context->GetConstants();
  const float scale = m_context->m_resources ? m_context->m_resources->m_scale : 1.0f;
  std::string tip;
  m_context->GetQuickTipText(tip, GetQuickTipKey());
  CTextConfig* mixer =
      constants && constants->HasSection("Mixer") ? constants->GetSection("Mixer") : nullptr;
  // Control i drives parameter kVolume + i. A missing "Mixer" section or control section keeps the
  // control's earlier configuration and rect.
  for (int i = 0; i < kStripControls; ++i) {
    CStripControl& control = m_controls[i];
    // Configuring resets the control to the constants' initial value: the
    // control is not connected meanwhile, so that reset changes no track.
    control.m_value.Connect(nullptr, kVolume + i);
    if (mixer && mixer->HasSection(kControlNames[i])) {
      CTextConfig* section = mixer->GetSection(kControlNames[i]);
      control.Configure(section, m_context->m_textures);
      m_controlRects[i] = ScaledRect(section->FindSection("MultiPic"), scale);
    }
    control.m_trackTip = tip;
    // A value the document wrote or the user set before shows; else the
    // constants' initial one.
    if (m_written[i]) control.m_value.SetValue(static_cast<float>(m_values[kVolume + i]), false);
    control.m_value.Connect(this, kVolume + i);
  }
  const std::pair<CStripButton*, CGLRect*> buttons[] = {{&m_soloButton, &m_soloRect},
                                                        {&m_muteButton, &m_muteRect}};
  const char* names[] = {"SoloButton", "MuteButton"};
  // A button's rect is its own section's rect, whereas a control's rect comes from the control's
  // "MultiPic" sub-section.
  for (size_t i = 0; i < 2; ++i) {
    auto [button, rect] = buttons[i];
    if (mixer && mixer->HasSection(names[i])) {
      CTextConfig* section = mixer->GetSection(names[i]);
      button->Configure(section, m_context->m_textures);
      *rect = ScaledRect(section, scale);
    }
    button->m_trackTip = tip;
    button->SetReceiver(m_context->m_mixerPanel);
  }
}

bool CMixerTrackItem::OnCreate() {
  if (!CLaneTrack::OnCreate()) return false;
  // The strip nodes become children of the panel at the panel's origin plus their stored offsets.
  // LeavePanel first keeps a repeated OnCreate from doubling them, and LayoutStrip then shifts
  // them by the row's origin.
  if (!m_context || !m_context->IsDocumentArranger() || !m_context->m_mixerPanel) return true;
  CMixerPanel* panel = m_context->m_mixerPanel;
  LeavePanel();
  const CGLRect& p = panel->m_rect;
  const auto place = [&](CGLNode& node, const CGLRect& rect) {
    node.Create(p.x0 + rect.x0, p.y0 + rect.y0, p.x0 + rect.x1, p.y0 + rect.y1, panel, -1, false);
  };
  for (int i = 0; i < kStripControls; ++i) place(m_controls[i], m_controlRects[i]);
  place(m_soloButton, m_soloRect);
  place(m_muteButton, m_muteRect);
  m_panel = panel;
  panel->AddTrack(this);
  LayoutStrip();
  return true;
}

void CMixerTrackItem::LeavePanel() {
  // Only nodes that still have a parent are removed. The panel is told about the departure, then
  // forgotten.
  for (CStripControl& control : m_controls)
    if (control.m_parent) CGLNode::RemoveFromParent(&control, true);
  for (CStripButton* button : {&m_soloButton, &m_muteButton})
    if (button->m_parent) CGLNode::RemoveFromParent(button, true);
  if (m_panel) m_panel->RemoveTrack(this);
  m_panel = nullptr;
}

void CMixerTrackItem::OnMixerPanelGone() {
  // The panel is already going, so the item does not call RemoveTrack on it. It only forgets the
  // panel and points the buttons at no receiver.
  m_panel = nullptr;
  m_soloButton.SetReceiver(nullptr);
  m_muteButton.SetReceiver(nullptr);
}

void CMixerTrackItem::Detach() {
  LeavePanel();
  CLaneTrack::Detach();
}

void CMixerTrackItem::LayoutStrip() {
  if (!m_panel) return;
  const CGLRect& p = m_panel->m_rect;
  const auto move = [&](CGLNode& node, const CGLRect& rect) {
    // A node's position is the panel origin plus the row origin plus its own offset. For example,
    // panel x0 10, row x0 0 and offset 5 give 15. Nodes without a parent are skipped.
    if (node.m_parent) node.MoveTo(p.x0 + m_rect.x0 + rect.x0, p.y0 + m_rect.y0 + rect.y0);
  };
  for (int i = 0; i < kStripControls; ++i) move(m_controls[i], m_controlRects[i]);
  move(m_soloButton, m_soloRect);
  move(m_muteButton, m_muteRect);
}

void CMixerTrackItem::OnMoved(float dx, float dy) {
  // The strip moves first, then the base class refreshes the back and the glow.
  LayoutStrip();
  CLaneTrack::OnMoved(dx, dy);
}

const CItemParamTable& CMixerTrackItem::GetParamTable() {
  // The table is built once. OnStripValueChanged looks up a parameter's id by Param through At.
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
      // While the track is attached to a panel, the panel's sets decide solo and mute; otherwise
      // the button state does.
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
  // A scene change is noted for every index, including unhandled ones.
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
      // m_values is indexed by parameter, and m_written by the offset from kVolume.
      m_written[index - kVolume] = true;
      // The control follows without telling anyone.
      m_controls[index - kVolume].m_value.SetValue(static_cast<float>(value.dValue), false);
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
  CStripControl* control = GetStripControl(param);
  // Non-finite values and parameters without a strip control are ignored.
  if (!control || !std::isfinite(value)) return;
  const CGLValue& range = control->m_value;
  // The clamp accepts a reversed range. For example, with min 1 and max 0, a value of 1.3 becomes
  // 1.
  value = std::clamp(value, static_cast<double>(std::min(range.GetMin(), range.GetMax())),
                     static_cast<double>(std::max(range.GetMin(), range.GetMax())));
  m_values[param] = value;
  m_written[param - kVolume] = true;
  // The clamped value is sent to the document only when a root exists. It is stored locally either
  // way.
  if (m_context && m_context->m_root)
    m_context->m_root->SetObjParam(GetDocObject(), *GetParamTable().At(param)->id, value);
}

void CMixerTrackItem::OnValueChanged(CGLValue* sender, int32_t identifier, float value) {
  // The identifier is the parameter index that OnContextSet passed to Connect.
  OnStripValueChanged(static_cast<Param>(identifier), value);
}

CStripControl* CMixerTrackItem::GetStripControl(Param param) {
  return param >= kVolume && param <= kReverb ? &m_controls[param - kVolume] : nullptr;
}

double CMixerTrackItem::GetStripValue(Param param) const {
  // An index out of range reads as 0.
  return param >= 0 && param < kParamCount ? m_values[param] : 0.0;
}

}  // namespace plivor
