// The sound card's mixer as simple elements (ALSA's simple mixer model): each
// element has a name and may have a playback volume, a capture volume, a
// capture switch or a list of items of which one is chosen (such as the
// capture source).
//
// OpenMixer opens card 0 for one use; callers open it per call and let go.
// Tests install a fake card whose state outlives each open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class MixerSide { Playback, Capture };

class MixerCard {
 public:
  virtual ~MixerCard() = default;

  // Element names in the card's order.
  virtual std::vector<std::string> Elements() const = 0;
  virtual bool HasVolume(const std::string& element, MixerSide side) const = 0;
  // The volume's range; false without that volume.
  virtual bool VolumeRange(const std::string& element, MixerSide side, long& min,
                           long& max) const = 0;
  // The first and the last channel's volume (equal for a mono element).
  virtual bool GetVolume(const std::string& element, MixerSide side, long& first,
                         long& last) const = 0;
  virtual bool SetVolume(const std::string& element, MixerSide side, long first, long last) = 0;
  virtual bool HasCaptureSwitch(const std::string& element) const = 0;
  virtual bool GetCaptureSwitch(const std::string& element, bool& on) const = 0;
  virtual bool SetCaptureSwitch(const std::string& element, bool on) = 0;
  // Elements whose value is one item of a list; false for others.
  virtual bool ListItems(const std::string& element, std::vector<std::string>& items) const = 0;
  virtual bool GetListItem(const std::string& element, unsigned& item) const = 0;
  virtual bool SetListItem(const std::string& element, unsigned item) = 0;
};

// A card kept in memory: what tests and machines without a card use.
struct FakeMixerElement {
  std::string name;
  bool playback = false;  // has a playback volume
  bool capture = false;   // has a capture volume
  long min = 0, max = 100;
  long playFirst = 0, playLast = 0, captureFirst = 0, captureLast = 0;
  bool hasSwitch = false, switchOn = false;
  std::vector<std::string> items;  // a list element when not empty
  unsigned item = 0;
};
struct FakeMixerState {
  std::vector<FakeMixerElement> elements;
};
// A card over the state; set volumes are clamped into the element's range.
std::unique_ptr<MixerCard> OpenFakeMixer(std::shared_ptr<FakeMixerState> state);

// Card 0 through ALSA; nullptr when there is none.
std::unique_ptr<MixerCard> OpenAlsaMixer();

// The installed opener when there is one, else card 0.
std::unique_ptr<MixerCard> OpenMixer();

using MixerOpener = std::function<std::unique_ptr<MixerCard>()>;
// Replaces how OpenMixer opens the card (an opener answering nullptr stands
// for a machine without a card). Empty restores card 0. Answers the previous.
MixerOpener SetMixerOpener(MixerOpener opener);

}  // namespace platform
