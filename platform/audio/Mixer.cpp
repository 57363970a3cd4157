/*
 * Gives the mixer its openers: an in-memory fake card over shared state, and OpenMixer, which uses
 * the opener installed through SetMixerOpener and otherwise falls back to the card OpenAlsaMixer
 * finds through the device library. The fake card keeps no state of its own. Every read and write
 * goes to the FakeMixerState it shares, so values set through one open are seen by the next open
 * over the same state.
 */
#include "audio/Mixer.h"

#include <algorithm>

#include "audio/Openers.h"

namespace platform {
namespace {

// Each call looks its element up by name; an unknown name answers false and leaves the out values
// untouched.
class FakeMixer final : public MixerCard {
 public:
  explicit FakeMixer(std::shared_ptr<FakeMixerState> state) : m_state(std::move(state)) {}

  std::vector<std::string> Elements() const override {
    std::vector<std::string> names;
    for (const FakeMixerElement& e : m_state->elements) names.push_back(e.name);
    return names;
  }
  bool HasVolume(const std::string& name, MixerSide side) const override {
    const FakeMixerElement* e = Find(name);
    return e != nullptr && (side == MixerSide::Playback ? e->playback : e->capture);
  }
  bool VolumeRange(const std::string& name, MixerSide side, long& min, long& max) const override {
    if (!HasVolume(name, side)) return false;
    min = Find(name)->min;
    max = Find(name)->max;
    return true;
  }
  bool GetVolume(const std::string& name, MixerSide side, long& first, long& last) const override {
    if (!HasVolume(name, side)) return false;
    const FakeMixerElement& e = *Find(name);
    first = side == MixerSide::Playback ? e.playFirst : e.captureFirst;
    last = side == MixerSide::Playback ? e.playLast : e.captureLast;
    return true;
  }
  // Both channels are clamped before they are stored and the call still answers true, e.g. with
  // min 0 and max 100 a request of 150 and -5 stores 100 and 0.
  bool SetVolume(const std::string& name, MixerSide side, long first, long last) override {
    if (!HasVolume(name, side)) return false;
    FakeMixerElement& e = *Find(name);
    first = std::clamp(first, e.min, e.max);
    last = std::clamp(last, e.min, e.max);
    (side == MixerSide::Playback ? e.playFirst : e.captureFirst) = first;
    (side == MixerSide::Playback ? e.playLast : e.captureLast) = last;
    return true;
  }
  bool HasCaptureSwitch(const std::string& name) const override {
    const FakeMixerElement* e = Find(name);
    return e != nullptr && e->hasSwitch;
  }
  bool GetCaptureSwitch(const std::string& name, bool& on) const override {
    if (!HasCaptureSwitch(name)) return false;
    on = Find(name)->switchOn;
    return true;
  }
  bool SetCaptureSwitch(const std::string& name, bool on) override {
    if (!HasCaptureSwitch(name)) return false;
    Find(name)->switchOn = on;
    return true;
  }
  bool ListItems(const std::string& name, std::vector<std::string>& items) const override {
    const FakeMixerElement* e = Find(name);
    if (e == nullptr || e->items.empty()) return false;
    items = e->items;
    return true;
  }
  bool GetListItem(const std::string& name, unsigned& item) const override {
    const FakeMixerElement* e = Find(name);
    if (e == nullptr || e->items.empty()) return false;
    item = e->item;
    return true;
  }
  // Rejects an index at or past the list's end, e.g. item 3 of three items; an element without
  // items rejects every index.
  bool SetListItem(const std::string& name, unsigned item) override {
    FakeMixerElement* e = Find(name);
    if (e == nullptr || item >= e->items.size()) return false;
    e->item = item;
    return true;
  }

 private:
  // Const yet hands out a writable element, because the elements live in the shared state rather
  // than in this object; the setters reuse it this way.
  FakeMixerElement* Find(const std::string& name) const {
    for (FakeMixerElement& e : m_state->elements)
      if (e.name == name) return &e;
    return nullptr;
  }

  std::shared_ptr<FakeMixerState> m_state;
};

// Created on its first use, so SetMixerOpener and OpenMixer find it ready.
InstalledOpener<MixerOpener>& Installed() {
  static InstalledOpener<MixerOpener> opener;
  return opener;
}

}  // namespace

std::unique_ptr<MixerCard> OpenFakeMixer(std::shared_ptr<FakeMixerState> state) {
  if (!state) return nullptr;
  return std::make_unique<FakeMixer>(std::move(state));
}

MixerOpener SetMixerOpener(MixerOpener opener) { return Installed().Set(std::move(opener)); }

// The opener is copied out under the lock and called after the lock is released; an empty opener
// means card 0.
std::unique_ptr<MixerCard> OpenMixer() {
  const MixerOpener opener = Installed().Get();
  return opener ? opener() : OpenAlsaMixer();
}

}  // namespace platform
