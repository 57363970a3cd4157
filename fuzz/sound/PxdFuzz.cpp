// Decodes arbitrary bytes as pxd blocks: first from memory with a limit and an
// output buffer of the input's choosing, then from a file through a sample
// source whose block sizes the input also chooses (and may set past the end
// of the file). No read may leave a block, no write the output.
//
// Input: u8 flags (bit 0: stereo), i16 limit, u16 output capacity in values,
// u16 size to decode / 4, i8 slack added to the declared block sizes, u16
// size of the left block, the left block, the right block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/FuzzSupport.h"
#include "sound/PxdDecoder.h"
#include "sound/PxdSampleSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::InputReader in(data, size);
  const bool stereo = (in.Field(1) & 1) != 0;
  const int32_t limit = static_cast<int16_t>(in.Field(2));
  const size_t capacity = in.Field(2);
  const auto sizeToDecode = static_cast<int32_t>(in.Field(2) * 4);
  const int32_t slack = static_cast<int8_t>(in.Field(1));
  const std::vector<uint8_t> left = in.Bytes(in.Field(2));
  const std::vector<uint8_t> right = in.Rest();

  vandrel::PxdDictionary dictionary;
  std::vector<int16_t> out(capacity);
  vandrel::PxdReport report;
  vandrel::PxdDecode(dictionary, left.data(), left.size(), stereo ? right.data() : nullptr,
                     stereo ? right.size() : 0, limit, out.data(), out.size(), &report);

  // The same blocks one after the other in a file.
  std::vector<uint8_t> file(left);
  file.insert(file.end(), right.begin(), right.end());
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "sample.pxd", file.data(), file.size());
  vandrel::PxdSampleSource source;
  source.OnFileName(path.c_str());
  const auto leftSize = static_cast<int32_t>(left.size());
  const auto rightSize = static_cast<int32_t>(right.size());
  source.SetBlocks(0, leftSize + slack, leftSize, stereo ? rightSize + slack : 0);
  source.SetSizeToDecode(sizeToDecode);
  const int16_t* values = source.GetData();
  volatile int64_t sink =
      fuzzkit::SumValues(values, int64_t{source.GetLength()} * source.GetChannels());
  (void)sink;
  return 0;
}
