/*
 * Implements the mixer routines over platform::MixerCard, opening the mixer on every call. Volume
 * routines pick an element and side (a Line) and rescale between 0..65535 and that element's own
 * range. Source selection reads the card's sources into a SourceList, applies presets and matches,
 * and writes the whole list back.
 */
#include "tools/MixerLines.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Mixer.h"

namespace zvtool {
namespace {

using platform::MixerCard;
using platform::MixerSide;

struct Line {
  std::string element;
  MixerSide side = MixerSide::Playback;
};

bool StartsWith(const std::string& text, const char* prefix, size_t count) {
  // The comparison ignores case and covers only the first count characters, so a count shorter
  // than the prefix matches a shorter prefix. A name shorter than count never matches.
  return text.size() >= count && strncasecmp(text.c_str(), prefix, count) == 0;
}

// The wave-out line: "PCM", else "Master".
Line OutputLine(const MixerCard& card) {
  for (const char* name : {"PCM", "Master"})
    if (card.HasVolume(name, MixerSide::Playback)) return {name, MixerSide::Playback};
  return {};
}

// The source among the capture elements whose name begins with `prefix`
// (over `count` characters), else the last capture element.
Line CaptureLine(const MixerCard& card, const char* prefix, size_t count) {
  // A null prefix matches nothing, so the last capture element is returned.
  Line last;
  for (const std::string& name : card.Elements()) {
    if (!card.HasVolume(name, MixerSide::Capture)) continue;
    if (prefix != nullptr && StartsWith(name, prefix, count)) return {name, MixerSide::Capture};
    last = {name, MixerSide::Capture};
  }
  return last;
}

// A line's volume as 0 to 65535 (read) or set from it (write).
void LineVolume(MixerCard& card, const Line& line, bool write, int32_t* left, int32_t* right) {
  long min = 0, max = 0, first = 0, last = 0;
  // When no line was found or its range is unreadable, the values are left untouched.
  if (line.element.empty() || !card.VolumeRange(line.element, line.side, min, max)) return;
  const long span = max - min;
  if (write) {
    const long l = std::clamp<long>(*left, 0, 65535), r = std::clamp<long>(*right, 0, 65535);
    // The mapping uses span * value / 65536, so 65535 on a 0..100 range sets 99.
    card.SetVolume(line.element, line.side, min + span * l / 65536, min + span * r / 65536);
    return;
  }
  if (!card.GetVolume(line.element, line.side, first, last)) return;
  // A zero span would divide by zero. Reading 50 on a 0..100 range gives 50 * 65535 / 100 = 32767.
  const long divisor = span > 0 ? span : 65535;
  *left = static_cast<int32_t>(std::min<long>(65535, (first - min) * 65535 / divisor));
  *right = static_cast<int32_t>(std::min<long>(65535, (last - min) * 65535 / divisor));
}

// The recording source list: the card's list element of capture sources
// (single choice), else its capture switches (multiple choice).
struct SourceList {
  bool single = false;
  std::string listElement;
  std::vector<std::string> names;
  std::vector<bool> values;
};

bool ReadSources(const MixerCard& card, SourceList& list) {
  std::vector<std::string> items;
  unsigned item = 0;
  for (const std::string& name : card.Elements()) {
    if (StartsWith(name, "Capture Source", 14) || StartsWith(name, "Input Source", 12)) {
      // The first list element whose items and current choice are both readable wins. A current
      // index past the items leaves every value false.
      if (card.ListItems(name, items) && card.GetListItem(name, item)) {
        list.single = true;
        list.listElement = name;
        list.names = items;
        list.values.assign(items.size(), false);
        if (item < items.size()) list.values[item] = true;
        return true;
      }
    }
  }
  // Without such a list, every element with a readable capture switch becomes an entry.
  for (const std::string& name : card.Elements()) {
    bool on = false;
    if (card.GetCaptureSwitch(name, on)) {
      list.names.push_back(name);
      list.values.push_back(on);
    }
  }
  return !list.names.empty();
}

void WriteSources(MixerCard& card, const SourceList& list) {
  if (list.single) {
    // The first selected entry is used. With none selected, the card is left as it was.
    const auto chosen = std::find(list.values.begin(), list.values.end(), true);
    if (chosen != list.values.end())
      card.SetListItem(list.listElement, static_cast<unsigned>(chosen - list.values.begin()));
    return;
  }
  for (size_t i = 0; i < list.names.size(); ++i)
    card.SetCaptureSwitch(list.names[i], list.values[i]);
}

// The fifth source is selected and the seventh cleared before the names are
// matched, where the list has them.
void PresetSources(SourceList& list) {
  if (list.values.size() > 4) list.values[4] = true;
  if (list.values.size() > 6) list.values[6] = false;
}

}  // namespace

int32_t MixerVolume(int32_t* left, int32_t* right, int32_t flags) {
  if (left == nullptr || right == nullptr) return 0;
  const bool write = (flags & 1) != 0;
  auto card = platform::OpenMixer();
  const auto run = [&](const Line& line) {
    // Each line restarts from 32767 when reading, so the result comes from the last line run, or
    // stays 32767 if that line is missing.
    if (!write) *left = *right = 32767;
    if (card) LineVolume(*card, line, write, left, right);
  };
  run(card ? OutputLine(*card) : Line{});
  if ((flags & 4) != 0) {
    run(card ? CaptureLine(*card, nullptr, 0) : Line{});
    run(Line{});  // no digital line here
    run(card && card->HasVolume("CD", MixerSide::Playback) ? Line{"CD", MixerSide::Playback}
                                                           : Line{});
  }
  return 0;
}

int32_t MixerInput(int32_t level, int32_t flags) {
  auto card = platform::OpenMixer();
  if (!card) return 0;
  const bool cd = (flags & 2) != 0;
  const Line line = cd ? CaptureLine(*card, "CD", 2) : CaptureLine(*card, "Mic", 3);
  long min = 0, max = 0, first = 0, last = 0;
  if (line.element.empty() || !card->VolumeRange(line.element, line.side, min, max)) return 0;
  const long span = max - min;
  if ((flags & 1) != 0) {
    // This divides by 65535, unlike LineVolume, so 65535 sets max exactly.
    const long value = min + span * std::clamp<long>(level, 0, 65535) / 65535;
    card->SetVolume(line.element, line.side, value, value);
    return 0;
  }
  if (!card->GetVolume(line.element, line.side, first, last)) return 0;
  // With a zero span the raw average above min is clamped to 0..65535.
  const long average = (first + last) / 2 - min;
  return static_cast<int32_t>(
      std::clamp<long>(span > 0 ? average * 65535 / span : average, 0, 65535));
}

int32_t SelectInput(int32_t source) {
  auto card = platform::OpenMixer();
  SourceList list;
  if (!card || !ReadSources(*card, list)) return 0;
  PresetSources(list);
  for (size_t i = 0; i < list.names.size(); ++i) {
    const std::string& name = list.names[i];
    // Three characters match any name beginning with "Mic", and two any beginning with "CD".
    if (name == "Microphone" || StartsWith(name, "Micro", 3)) {
      if (source == 0) {
        list.values[i] = true;
        continue;
      }
    } else if (StartsWith(name, "CD Audio", 2) && source == 1) {
      list.values[i] = true;
      continue;
    }
    // In a single-choice list every entry that was not chosen is cleared, the preset fifth
    // included. Unmatched switches keep their values.
    if (list.single) list.values[i] = false;
  }
  WriteSources(*card, list);
  return 0;
}

int32_t SelectInput2(const char* name) {
  if (name == nullptr) return 0;
  auto card = platform::OpenMixer();
  SourceList list;
  if (!card || !ReadSources(*card, list)) return 0;
  PresetSources(list);
  const size_t length = std::strlen(name);
  bool matched = false;
  for (size_t i = 0; i < list.names.size(); ++i) {
    // Every entry is overwritten by the match result, and an empty name matches every source.
    list.values[i] = StartsWith(list.names[i], name, length);
    matched = matched || list.values[i];
  }
  WriteSources(*card, list);
  return matched ? 1 : 0;
}

}  // namespace zvtool
