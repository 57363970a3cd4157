/*
 * Builds the entry list for one enumerator category. ListFilters maps a category number either to
 * FFmpeg's encoders or filters of one media type or to the platform's sound device names. Each
 * entry pairs a name with a class id that begins with its kind: "encoder:" or "filter:" plus the
 * library's name, or "input:" or "output:" plus the device's position. Entries come in the
 * libraries' iteration order.
 */
#include "enumerator/FilterList.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
}

#include "audio/SoundInput.h"

namespace zvenumerator {
namespace {

// Walks every registered codec and keeps those that encode the given media type.
std::vector<FilterEntry> Encoders(AVMediaType type) {
  std::vector<FilterEntry> out;
  void* at = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&at)) {
    if (av_codec_is_encoder(codec) && codec->type == type)
      out.push_back({codec->name, std::string("encoder:") + codec->name});
  }
  return out;
}

// Filters with exactly `inputs` inputs of the type and at least one output,
// all of that type; filters whose pads change while they run are left out.
std::vector<FilterEntry> Filters(AVMediaType type, unsigned inputs) {
  std::vector<FilterEntry> out;
  void* at = nullptr;
  while (const AVFilter* filter = av_filter_iterate(&at)) {
    if ((filter->flags & (AVFILTER_FLAG_DYNAMIC_INPUTS | AVFILTER_FLAG_DYNAMIC_OUTPUTS)) != 0)
      continue;
    // The second argument picks input pads with 0 and output pads with 1.
    const unsigned in = avfilter_filter_pad_count(filter, 0);
    const unsigned outs = avfilter_filter_pad_count(filter, 1);
    if (in != inputs || outs == 0) continue;
    bool same = true;
    // The flag stays true only if every pad has the type, so a filter with a video input and an
    // audio output is dropped.
    for (unsigned i = 0; i < in; ++i)
      same = same && avfilter_pad_get_type(filter->inputs, i) == type;
    for (unsigned i = 0; i < outs; ++i)
      same = same && avfilter_pad_get_type(filter->outputs, i) == type;
    if (same) out.push_back({filter->name, std::string("filter:") + filter->name});
  }
  return out;
}

std::vector<FilterEntry> Devices(bool input) {
  std::vector<FilterEntry> out;
  int index = 0;
  for (const std::string& name : platform::SoundDeviceNames(input))
    out.push_back({name, std::string(input ? "input:" : "output:") + std::to_string(index++)});
  return out;
}

}  // namespace

// Any number without a case, negatives included, gets an empty list.
std::vector<FilterEntry> ListFilters(int32_t category) {
  switch (category) {
    case 1:
      return Encoders(AVMEDIA_TYPE_VIDEO);
    case 2:
      return Filters(AVMEDIA_TYPE_VIDEO, 1);
    case 3:
      return Filters(AVMEDIA_TYPE_VIDEO, 2);
    case 4:
      return Devices(true);
    case 5:
      return Encoders(AVMEDIA_TYPE_AUDIO);
    case 6:
      return Devices(false);
    case 7:
      return Filters(AVMEDIA_TYPE_AUDIO, 1);
    default:
      return {};  // 0 and 8: no video capture here
  }
}

}  // namespace zvenumerator
