// Takes arbitrary bytes as a WAV file into the wave editor: from a stream,
// mapped and read in through the sample registry, then reads every sample,
// builds the peak table and density histograms, queries peaks and draws.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/FuzzSupport.h"
#include "waveeditor/display/WaveDisplay.h"
#include "waveeditor/document/MemoryStream.h"
#include "waveeditor/document/PeakBuilder.h"
#include "waveeditor/document/SampleRegistry.h"
#include "waveeditor/document/WaveDocument.h"

namespace {

// Sums every sample, then sums what Copy, Double and Add return; the buffers hold two values per
// frame plus two spare, and the calls start at offsets 0, 1 and frames / 2.
int64_t ReadEverything(const waveeditor::CPoolWave& wave) {
  const int32_t frames = wave.GetFrames();
  int64_t sum = fuzzkit::SumValues(wave.GetSamples(), int64_t{frames} * wave.GetChannels());
  std::vector<int16_t> out(2 * static_cast<size_t>(frames) + 2);
  std::vector<int32_t> mix(2 * static_cast<size_t>(frames) + 2);
  sum += wave.Copy(out.data(), 0, frames, 0.5f);
  sum += wave.Double(out.data(), 1, frames, 3.0f);
  sum += wave.Add(mix.data(), frames / 2, frames, -1.0f);
  return sum;
}

// The block count adds to the sum only when BuildHistograms(37) succeeds. The document gets two
// pieces that both refer to the same item, their fields taken from its frame count: with 300
// frames they are {0, 300, 0} and {300, 150, 100}.
int64_t UseItem(waveeditor::CSampleItem& item) {
  int64_t sum = item.BuildHistograms(37) ? item.GetBlockCount() : 0;
  waveeditor::CWaveDocument doc;
  const int32_t frames = item.GetFrames();
  doc.Append({0, frames, 0, waveeditor::CSampleRef(&item)});
  doc.Append({frames, frames / 2, frames / 3, waveeditor::CSampleRef(&item)});
  waveeditor::CPeakBuilder peaks(doc);
  int16_t p[4];
  peaks.PeakOfRange(0, doc.Length(), p);
  sum += p[0] + p[1] + p[2] + p[3];
  // A 64 by 20 picture at three bytes a pixel with a stride of 192, so 3840 bytes; the painter and
  // the display are both prepared with this area before any Draw.
  std::vector<uint8_t> pixels(64 * 3 * 20);
  waveeditor::CSolidColourPainter painter;
  const waveeditor::PaintArea area{pixels.data(), 64, 20, 64 * 3};
  painter.Prepare(area);
  waveeditor::CWaveDisplay display(doc, peaks, painter);
  display.Prepare(area);
  // Each draw starts at a quarter of the frames and covers the whole document length, then 40,
  // then 3.
  for (int32_t n : {doc.Length(), 40, 3}) display.Draw(frames / 4, n);
  return sum + pixels[100];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The memory stream takes its byte count as int32_t, so larger inputs are skipped before the
  // cast.
  if (size > INT32_MAX) return 0;
  int64_t sum = 0;
  {
    waveeditor::CMemoryStream stream;
    stream.SetName("fuzz.wav");
    stream.Write(data, static_cast<int32_t>(size));
    // Rewinds after the write so that TakeFromStream reads from the first byte.
    stream.Seek(0);
    waveeditor::CPoolWave wave;
    if (wave.TakeFromStream(stream)) sum += ReadEverything(wave);
  }
  const std::string path =
      fuzzkit::WriteScratchFile(fuzzkit::ScratchDir() / "editor.wav", data, size);
  // Once memory-mapped and once not, each pass with a fresh registry reading the same file.
  for (bool mapped : {true, false}) {
    waveeditor::CSampleRegistry registry;
    registry.SetMemoryMapped(mapped);
    // The item is used only when ItemAt returns non-null for the file's index.
    if (waveeditor::CSampleItem* item = registry.ItemAt(registry.IndexForFileName(path))) {
      sum += ReadEverything(*item->GetWave());
      sum += UseItem(*item);
    }
  }
  volatile int64_t sink = sum;
  (void)sink;
  return 0;
}
