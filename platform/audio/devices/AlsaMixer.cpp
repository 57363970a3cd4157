// Card 0's mixer through ALSA's simple mixer interface.
#include <alsa/asoundlib.h>

#include "audio/Mixer.h"
#include "audio/devices/Devices.h"
#include "audio/devices/PortAudioLibrary.h"

namespace platform {
namespace {

// Every query looks its element up by name with Find. Names that are missing, or lack the
// asked-for control, answer false.
class AlsaMixer final : public MixerCard {
 public:
  // The handle is closed even when Open failed partway through, after snd_mixer_open had
  // succeeded.
  ~AlsaMixer() override {
    if (m_mixer != nullptr) snd_mixer_close(m_mixer);
  }

  bool Open() {
    if (snd_mixer_open(&m_mixer, 0) < 0) {
      m_mixer = nullptr;
      return false;
    }
    // Attaches card 0, registers the simple-element layer and loads the elements. Each step runs
    // only when the one before it succeeded.
    return snd_mixer_attach(m_mixer, "hw:0") >= 0 &&
           snd_mixer_selem_register(m_mixer, nullptr, nullptr) >= 0 && snd_mixer_load(m_mixer) >= 0;
  }

  std::vector<std::string> Elements() const override {
    std::vector<std::string> names;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(m_mixer); e != nullptr;
         e = snd_mixer_elem_next(e)) {
      // Inactive elements are left out of the list.
      if (snd_mixer_selem_is_active(e)) names.emplace_back(snd_mixer_selem_get_name(e));
    }
    return names;
  }
  bool HasVolume(const std::string& name, MixerSide side) const override {
    snd_mixer_elem_t* e = Find(name);
    return e != nullptr && (side == MixerSide::Playback ? snd_mixer_selem_has_playback_volume(e)
                                                        : snd_mixer_selem_has_capture_volume(e));
  }
  bool VolumeRange(const std::string& name, MixerSide side, long& min, long& max) const override {
    if (!HasVolume(name, side)) return false;
    snd_mixer_elem_t* e = Find(name);
    return (side == MixerSide::Playback
                ? snd_mixer_selem_get_playback_volume_range(e, &min, &max)
                : snd_mixer_selem_get_capture_volume_range(e, &min, &max)) >= 0;
  }
  bool GetVolume(const std::string& name, MixerSide side, long& first, long& last) const override {
    if (!HasVolume(name, side)) return false;
    snd_mixer_elem_t* e = Find(name);
    const bool play = side == MixerSide::Playback;
    const bool mono =
        play ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
    // A mono element is read on its mono channel as the last value. A stereo element gives front
    // left as first and front right as last.
    const auto lastChannel = mono ? SND_MIXER_SCHN_MONO : SND_MIXER_SCHN_FRONT_RIGHT;
    auto get = play ? snd_mixer_selem_get_playback_volume : snd_mixer_selem_get_capture_volume;
    return get(e, SND_MIXER_SCHN_FRONT_LEFT, &first) >= 0 && get(e, lastChannel, &last) >= 0;
  }
  bool SetVolume(const std::string& name, MixerSide side, long first, long last) override {
    if (!HasVolume(name, side)) return false;
    snd_mixer_elem_t* e = Find(name);
    const bool play = side == MixerSide::Playback;
    const bool mono =
        play ? snd_mixer_selem_is_playback_mono(e) : snd_mixer_selem_is_capture_mono(e);
    auto set = play ? snd_mixer_selem_set_playback_volume : snd_mixer_selem_set_capture_volume;
    if (set(e, SND_MIXER_SCHN_FRONT_LEFT, first) < 0) return false;
    // A mono element has one value, so only first is set and last is ignored.
    return mono || set(e, SND_MIXER_SCHN_FRONT_RIGHT, last) >= 0;
  }
  bool HasCaptureSwitch(const std::string& name) const override {
    snd_mixer_elem_t* e = Find(name);
    return e != nullptr && snd_mixer_selem_has_capture_switch(e);
  }
  bool GetCaptureSwitch(const std::string& name, bool& on) const override {
    if (!HasCaptureSwitch(name)) return false;
    int value = 0;
    // The switch is read from front left only; SetCaptureSwitch below sets every channel.
    if (snd_mixer_selem_get_capture_switch(Find(name), SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
      return false;
    on = value != 0;
    return true;
  }
  bool SetCaptureSwitch(const std::string& name, bool on) override {
    if (!HasCaptureSwitch(name)) return false;
    return snd_mixer_selem_set_capture_switch_all(Find(name), on ? 1 : 0) >= 0;
  }
  bool ListItems(const std::string& name, std::vector<std::string>& items) const override {
    snd_mixer_elem_t* e = Find(name);
    if (e == nullptr || !snd_mixer_selem_is_enumerated(e)) return false;
    const int count = snd_mixer_selem_get_enum_items(e);
    if (count <= 0) return false;
    items.clear();
    for (int i = 0; i < count; ++i) {
      char text[128] = {};
      // The library is given one byte less than the buffer, so the zeroed buffer always keeps a
      // terminator.
      if (snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof text - 1, text) <
          0)
        return false;
      items.emplace_back(text);
    }
    return true;
  }
  bool GetListItem(const std::string& name, unsigned& item) const override {
    snd_mixer_elem_t* e = Find(name);
    if (e == nullptr || !snd_mixer_selem_is_enumerated(e)) return false;
    return snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &item) >= 0;
  }
  bool SetListItem(const std::string& name, unsigned item) override {
    snd_mixer_elem_t* e = Find(name);
    if (e == nullptr || !snd_mixer_selem_is_enumerated(e)) return false;
    // Every channel the element has, capture or playback, is set to the item. The first failure
    // stops the loop and answers false.
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
      const auto channel = static_cast<snd_mixer_selem_channel_id_t>(c);
      if (snd_mixer_selem_has_capture_channel(e, channel) ||
          snd_mixer_selem_has_playback_channel(e, channel)) {
        if (snd_mixer_selem_set_enum_item(e, channel, item) < 0) return false;
      }
    }
    return true;
  }

 private:
  snd_mixer_elem_t* Find(const std::string& name) const {
    snd_mixer_selem_id_t* id = nullptr;
    // The id lives on this function's stack and is freed when it returns; only index 0 of a name
    // is looked up.
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name.c_str());
    return snd_mixer_find_selem(m_mixer, id);
  }

  snd_mixer_t* m_mixer = nullptr;
};

}  // namespace

std::unique_ptr<MixerCard> OpenAlsaCard() {
  {
    // A missing card is an answer (no mixer), not a message on stderr.
    std::lock_guard<std::mutex> lock(PortAudioLibraryMutex());
    // The probing hooks are set under the library mutex, as the PortAudio streams set them.
    QuietDeviceProbing();
  }
  auto card = std::make_unique<AlsaMixer>();
  if (!card->Open()) return nullptr;
  return card;
}

}  // namespace platform
