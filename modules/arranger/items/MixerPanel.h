// The mixer panel: the backdrop behind the sound tracks' strips, as high as
// all of them together, which the user shows and hides. It receives every
// strip's solo and mute button and keeps the sets from which each track's
// actual mute follows.
#pragma once

#include <cstdint>
#include <set>

#include "gltoolkit/nodes/GLButton.h"
#include "gltoolkit/nodes/GLPicture.h"

namespace plivor {

class CArrangerRoot;
class CSceneContext;
class CTrackItem;
class CTrackNumberColumn;

// All tracks with a strip, the muted and the soloed ones (ordered by
// identity, not owned). Every solo or mute change works out each track's
// actual mute again: 0 when soloed, else 1 while any track is soloed, else
// its mute.
class CSoloMuteSets {
 public:
  void SetRoot(CArrangerRoot* root) { m_root = root; }
  void SetNumberColumn(CTrackNumberColumn* column) { m_column = column; }
  // Into all, and by its buttons' states into muted and soloed; no update.
  void Add(CTrackItem* track);
  // Out of all three; no update.
  void Remove(CTrackItem* track);
  void SetSolo(bool on, CTrackItem* track);
  // Muting a soloed track switches its solo off.
  void SetMute(bool on, CTrackItem* track);
  // Nothing soloed or muted any more.
  void Clear();
  bool IsSilencedBySolo(CTrackItem* track) const;
  bool IsSoloed(CTrackItem* track) const { return m_soloed.count(track) != 0; }
  bool IsMuted(CTrackItem* track) const { return m_muted.count(track) != 0; }
  size_t GetCount() const { return m_all.size(); }
  const std::set<CTrackItem*>& GetAll() const { return m_all; }
  // Each track's mute button (clickable unless silenced by a solo, lit by
  // the actual mute), the document's "TrackActualMute", the track's back;
  // then the number column's labels.
  void Update();

 private:
  CArrangerRoot* m_root = nullptr;
  std::set<CTrackItem*> m_soloed, m_muted, m_all;
  CTrackNumberColumn* m_column = nullptr;
};

class CMixerPanel : public CGLPicture, public IGLButtonReceiver {
 public:
  explicit CMixerPanel(CTrackNumberColumn* column);
  // Its tracks hear that it goes.
  ~CMixerPanel() override;
  // The pictures "PicTop" and "PicBottom" of the constants' "Mixer"
  // section as its first children, then the picture.
  bool OnCreate() override;
  // Hides (d >= 1), shows (d < 0) or turns the last direction (d = 0).
  void OnTimerStarted(int32_t direction) override { StartFade(direction); }
  bool OnTimer() override;
  // Itself, its children, then its first two children again unblended.
  void Render() override;
  bool GetQuickTip(CGLEffectStyle& style) override;
  // The picture from the sub-section "Back".
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;
  // A strip button's new state: kind 1 mute, kind 2 solo.
  void OnButtonChanged(CGLButton* button, int32_t identifier) override;

  void SetContext(CSceneContext* context) { m_context = context; }
  void AddTrack(CTrackItem* track);
  void RemoveTrack(CTrackItem* track);
  void SetSolo(bool on, CTrackItem* track) { m_sets.SetSolo(on, track); }
  void SetMute(bool on, CTrackItem* track) { m_sets.SetMute(on, track); }
  // Every strip back to its initial state, then nothing soloed or muted.
  void Reset() override;
  void SetRoot(CArrangerRoot* root) { m_sets.SetRoot(root); }
  CTrackNumberColumn* GetNumberColumn() const { return m_column; }
  CSoloMuteSets& GetSets() { return m_sets; }
  // As high as its tracks, the back repeated once per track.
  void Relayout();
  void StartFade(int32_t direction);

  float GetWidth() const { return m_rect.x1 - m_rect.x0; }
  float GetHiddenAmount() const { return m_hidden; }
  float GetSpeed() const { return m_speed; }

 private:
  void BuildPictures();

  float m_hidden = 1.0f;
  float m_speed = 1.5f;
  float m_step = 1.5f;
  CSoloMuteSets m_sets;
  CSceneContext* m_context = nullptr;
  CTrackNumberColumn* m_column;
};

// A strip's two-state button: its event names the track and the kind (1
// mute, 2 solo). A reset goes back to the initial state silently.
class CStripButton : public CGLToggleButton {
 public:
  static constexpr int16_t kMute = 1, kSolo = 2;
  CStripButton(CTrackItem* track, int16_t kind) : m_track(track), m_kind(kind) {}
  void Reset() override { SetState(m_initialState, false); }
  void OnBeforeNotify() override { m_eventState = GetState(); }
  bool GetQuickTip(CGLEffectStyle& style) override;
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  CTrackItem* GetTrack() const { return m_track; }
  int16_t GetKind() const { return m_kind; }
  std::string m_trackTip, m_ownTip;

 private:
  CTrackItem* m_track;
  int16_t m_kind;
  int32_t m_eventState = 0;
};

// One value control of a track's mixer strip (the volume field and the
// panorama, echo, chorus and reverb spins): its quick tip is the track's
// tip followed by its own.
class CStripControl : public CGLMultiPicControl {
 public:
  bool GetQuickTip(CGLEffectStyle& style) override;
  bool ConfigureOwn(CTextConfig* section, CTextureManager* textures) override;

  std::string m_trackTip, m_ownTip;
};

}  // namespace plivor
