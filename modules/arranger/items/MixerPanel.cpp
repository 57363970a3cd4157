/*
 * Solo and mute bookkeeping for the arranger's sound tracks, and the panel that hosts their
 * strips. CSoloMuteSets holds pointers to the tracks in three sets: Add and Remove only change
 * membership, while SetSolo, SetMute and Clear change the sets and then call Update. Update works
 * out every track's actual mute again and pushes it to the buttons, the track, the document and
 * the number column. CMixerPanel passes strip button changes into the sets, sizes itself to the
 * track count and fades in and out on a timer through m_hidden and m_speed.
 */
#include "arranger/items/MixerPanel.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "arranger/ArrangerResources.h"
#include "arranger/ArrangerRoot.h"
#include "arranger/items/TrackItems.h"
#include "arranger/items/TrackNumberColumn.h"
#include "arranger/view/SceneContext.h"
#include "gltoolkit/nodes/GLText.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

// ---------------------------------------------------------------- sets

void CSoloMuteSets::Add(CTrackItem* track) {
  // Null tracks never enter the sets.
  if (!track) return;
  m_all.insert(track);
  // Any nonzero button state counts as on; no Update runs here, so the other tracks stay as they
  // were until the next change.
  if (CGLButton* mute = track->GetMuteButton(); mute && mute->GetState() != 0)
    m_muted.insert(track);
  if (CGLButton* solo = track->GetSoloButton(); solo && solo->GetState() != 0)
    m_soloed.insert(track);
}

void CSoloMuteSets::Remove(CTrackItem* track) {
  m_all.erase(track);
  m_muted.erase(track);
  m_soloed.erase(track);
}

void CSoloMuteSets::SetSolo(bool on, CTrackItem* track) {
  if (!track) return;
  if (on)
    m_soloed.insert(track);
  else
    m_soloed.erase(track);
  Update();
}

void CSoloMuteSets::SetMute(bool on, CTrackItem* track) {
  if (!track) return;
  if (!on) {
    m_muted.erase(track);
    Update();
    return;
  }
  m_muted.insert(track);
  if (m_soloed.count(track)) {
    // The button's notice comes back here as SetSolo(false); a track
    // without a button leaves the set directly.
    CGLButton* solo = track->GetSoloButton();
    if (solo) solo->SetState(0, true);
    m_soloed.erase(track);
  }
  Update();
}

void CSoloMuteSets::Clear() {
  m_soloed.clear();
  m_muted.clear();
  Update();
}

bool CSoloMuteSets::IsSilencedBySolo(CTrackItem* track) const {
  // With nothing soloed no track is silenced; with A soloed, every track but A is.
  return !m_soloed.empty() && !m_soloed.count(track);
}

void CSoloMuteSets::Update() {
  // A copy: a track's update may reach back into the sets.
  const std::vector<CTrackItem*> tracks(m_all.begin(), m_all.end());
  for (CTrackItem* track : tracks) {
    CGLButton* mute = track->GetMuteButton();
    // A silenced track's mute button cannot be clicked, because the solo decides its mute.
    if (mute) mute->SetClickable(!IsSilencedBySolo(track));
    // Example: A soloed, B muted, C neither gives A 0, B 1 and C 1; once A's solo is off, B gets 1
    // and C 0.
    int32_t actual = 0;
    if (m_soloed.count(track))
      actual = 0;
    else if (!m_soloed.empty())
      actual = 1;
    else
      actual = m_muted.count(track) ? 1 : 0;
    if (mute) mute->SetState(actual, false);
    track->SetActualMute(actual != 0);
    if (m_root)
      m_root->SetObjParam(track->GetDocObject(), quillet::GUID_TrackActualMute,
                          quillet::UNIPARAM::FromInt(actual));
    track->UpdateBack();
  }
  // Runs after every track is done, so the labels see the final states.
  if (m_column) m_column->Refresh();
}

// ---------------------------------------------------------------- panel

CMixerPanel::CMixerPanel(CTrackNumberColumn* column) : m_column(column) {
  // Starts hidden: m_hidden is 1 and nothing is drawn until a fade begins.
  m_visible = false;
  m_quad.m_colour = {0.0f, 0.0f, 64.0f / 255.0f, 1.0f};
  m_sets.SetNumberColumn(column);
}

CMixerPanel::~CMixerPanel() {
  // Copied because Remove erases from the set being walked.
  const std::vector<CTrackItem*> tracks(m_sets.GetAll().begin(), m_sets.GetAll().end());
  for (CTrackItem* track : tracks) {
    track->OnMixerPanelGone();
    m_sets.Remove(track);
  }
}

bool CMixerPanel::OnCreate() {
  // The pictures are created before the base's OnCreate, so they become the first children that
  // Render draws again.
  BuildPictures();
  return CGLPicture::OnCreate();
}

void CMixerPanel::BuildPictures() {
  CTextConfig* constants = m_context ? m_context->GetConstants() : nullptr;
  // Without a context, constants or a "Mixer" section, no pictures are built.
  if (!constants || !constants->HasSection("Mixer")) return;
  CTextConfig* mixer = constants->GetSection("Mixer");
  CTextureManager* textures = m_context->m_textures;
  for (const char* name : {"PicTop", "PicBottom"}) {
    if (!mixer->HasSection(name)) continue;
    CTextConfig* section = mixer->GetSection(name);
    CGLRect r;
    ReadConfigRect(r.x0, r.y0, r.x1, r.y1, section);
    auto* picture = new CGLPicture;
    // A picture that fails to be created is deleted and skipped; the other one may still be built.
    if (!picture->Create(r.x0, r.y0, r.x1, r.y1, this, -1, true)) {
      delete picture;
      continue;
    }
    picture->Configure(section, textures);
  }
}

bool CMixerPanel::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (!section) return false;
  return CGLPicture::ConfigureOwn(section->GetSection("Back"), textures);
}

void CMixerPanel::Render() {
  Draw();
  RenderChildren();
  // Blending is still off when Render returns.
  glDisable(GL_BLEND);
  for (size_t i = 0; i < std::min<size_t>(2, m_children.size()); ++i) m_children[i]->Render();
}

bool CMixerPanel::GetQuickTip(CGLEffectStyle& style) {
  // Cleared first, so without a context the tip is empty; true is returned either way.
  style.text.clear();
  if (m_context) m_context->GetQuickTipText(style.text, "Mixer");
  return true;
}

void CMixerPanel::OnButtonChanged(CGLButton* button, int32_t identifier) {
  auto* strip = dynamic_cast<CStripButton*>(button);
  // Buttons that are not strip buttons are ignored.
  if (!strip) return;
  const bool on = strip->GetState() != 0;
  if (strip->GetKind() == CStripButton::kMute)
    SetMute(on, strip->GetTrack());
  else if (strip->GetKind() == CStripButton::kSolo)
    SetSolo(on, strip->GetTrack());
}

void CMixerPanel::AddTrack(CTrackItem* track) {
  m_sets.Add(track);
  Relayout();
}

void CMixerPanel::RemoveTrack(CTrackItem* track) {
  m_sets.Remove(track);
  Relayout();
}

void CMixerPanel::Reset() {
  // Children are reset first, so Clear's Update then sets each mute button from the emptied sets.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->ResetTree();
  m_sets.Clear();
}

void CMixerPanel::Relayout() {
  // Without a context or resources, a default-constructed CArrangerResources supplies the height.
  const float height = m_context && m_context->m_resources ? m_context->m_resources->m_trackHeight
                                                           : CArrangerResources().m_trackHeight;
  const float n = static_cast<float>(m_sets.GetCount());
  CGLRect r = m_rect;
  // Example: height 40 and 5 tracks give a bottom 200 past the top; no tracks give zero height.
  r.y1 = r.y0 + height * n;
  SetRect(r, 15);
  // The back's texture repeats n times, once per track.
  m_quad.m_v1 = n;
}

void CMixerPanel::StartFade(int32_t direction) {
  // A positive speed raises m_hidden and hides the panel, a negative one shows it; direction 0
  // reverses the current speed.
  if (direction >= 1)
    m_speed = m_step;
  else if (direction < 0)
    m_speed = -m_step;
  else
    m_speed = -m_speed;
  // Drawn during any fade, so a hiding panel stays visible until the fade ends.
  m_visible = true;
  if (m_parent) m_parent->Refresh(false, 0);
}

bool CMixerPanel::OnTimer() {
  // Example: speed 1.5 and 0.016 s frames add 0.024 per frame, about 0.67 s from shown to hidden.
  m_hidden = std::clamp(m_hidden + GetFrameTime() * m_speed, 0.0f, 1.0f);
  // Finished once m_hidden has reached the end it moves towards; returning true keeps the timer
  // running.
  const bool finished = (m_speed <= 0 && m_hidden <= 0) || (m_speed >= 0 && m_hidden >= 1);
  if (!finished) return true;
  // Fully shown (0) stays drawn; fully hidden (1) is no longer drawn.
  m_visible = m_hidden == 0.0f;
  if (m_parent) m_parent->Refresh(false, 0);
  return false;
}

// ---------------------------------------------------------------- strip button

bool CStripButton::GetQuickTip(CGLEffectStyle& style) {
  // The track's tip, then the control's own, with no separator.
  style.text = m_trackTip + m_ownTip;
  return true;
}

bool CStripButton::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  // Read from the key "QuickTipp"; a null section keeps the previous tip.
  if (section) m_ownTip = section->GetString("QuickTipp");
  return CGLToggleButton::ConfigureOwn(section, textures);
}

bool CStripControl::GetQuickTip(CGLEffectStyle& style) {
  style.text = m_trackTip + m_ownTip;
  return true;
}

bool CStripControl::ConfigureOwn(CTextConfig* section, CTextureManager* textures) {
  if (section) m_ownTip = section->GetString("QuickTipp");
  return CGLMultiPicControl::ConfigureOwn(section, textures);
}

}  // namespace plivor
