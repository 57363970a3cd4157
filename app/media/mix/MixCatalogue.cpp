// The program's sample catalogue as the mix file sees it.
#include "foundation/forms/Forms.h"
#include "media/allSamples.h"
#include "media/mix/zv_Mix.h"

#include <algorithm>

namespace korvan {

namespace {

// Answers the mix code's catalogue questions from the program's sample collection; record 0 is
// never answered.
class ProgramMixCatalogue final : public IMixCatalogue {
 public:
  std::optional<MixSample> FindSample(const std::string& displayName) override {
    const AllSamples& samples = TheSamples();
    const int32_t position = samples.sampleNames.Find(displayName);
    // A position of 0 or below, or one beyond the records, means the name is not held.
    if (position <= 0 || position >= static_cast<int32_t>(samples.sampleRecords.size()))
      return std::nullopt;
    const CatalogueRecord& record = samples.sampleRecords[static_cast<size_t>(position)];
    return MixSample{record.displayName, record.wavePath};
  }

  std::optional<MixSample> InsertSample(const std::string& path) override {
    // The inserted sample is looked up again by its path, so the returned name is the one its
    // record carries.
    if (TheSamples().InsertSample(path, true, "", 0) == 0) return std::nullopt;
    const CatalogueRecord* record = Holding(path);
    if (record == nullptr) return std::nullopt;
    return MixSample{record->displayName, record->wavePath};
  }

  bool HoldsPath(const std::string& path) override { return Holding(path) != nullptr; }

 private:
  // The newest live entry that holds the wave path.
  static const CatalogueRecord* Holding(const std::string& path) {
    const AllSamples& samples = TheSamples();
    // The scan starts at the live count, capped by the record array, and goes down to 1, so the
    // newest match wins; records with index 0 or an empty path are passed over.
    const auto last = std::min<size_t>(static_cast<size_t>(std::max(samples.recordCount, 0)),
                                       samples.sampleRecords.size() - 1);
    for (size_t i = last; i >= 1; --i) {
      const CatalogueRecord& record = samples.sampleRecords[i];
      if (record.index != 0 && !record.wavePath.empty() && EqualsText(record.wavePath, path))
        return &record;
    }
    return nullptr;
  }
};

}  // namespace

IMixCatalogue& ProgramCatalogueForMix() {
  // Made on first use and shared.
  static ProgramMixCatalogue catalogue;
  return catalogue;
}

}  // namespace korvan
