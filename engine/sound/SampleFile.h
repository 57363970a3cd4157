#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces.h"
#include "sound/PxdSampleSource.h"
#include "sound/SampleData.h"
#include "sound/WaveFile.h"

// A sample from a WAV file or from blocks of a pxd file, chosen by the file
// name; a property-object facet that can also play reversed. Its parameters
// are those of its pxd source.
class SampleFile : public IPropertyObj, public SampleData {
public:
  ~SampleFile() override;
  SampleFile(const SampleFile&) = delete;
  SampleFile& operator=(const SampleFile&) = delete;

  // IParamObj
  void GetGUID(ZVGUID& id) override = 0;  // the derived class's type
  int GetParamCnt() override { return Params().Count(); }
  void GetParamGUID(int index, ZVGUID& id) override { Params().GetGUID(index, id); }
  void GetParam(const ZVGUID& id, UNIPARAM& value) override { Params().GetValueByGUID(id, value); }
  void GetParamByIndex(int index, UNIPARAM& value) override { Params().GetValue(index, value); }
  PARAMTYPE GetParamType(int index) override { return Params().GetType(index); }
  const char* GetParamDescr(int index) override { return Params().GetDescription(index); }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override {
    Params().SetValueByGUID(id, value);
  }
  void SetParamByIndex(int index, const UNIPARAM& value) override {
    Params().SetValue(index, value);
  }

  // IPropertyObj
  void GetModuleGUID(ZVGUID& id) override;
  // The interface answers an int, too narrow for the facet's address: any
  // non-zero answer stands for it.
  int AddRef() override { return 1; }
  int Release() override { return 42; }
  // Last three characters, any case: "ini" is ignored, "wav" opens a WAV
  // file, anything else makes the sample pxd-backed (its pxd source gets
  // its file through its parameters).
  void SetFilePath(const char* path) override;
  const char* GetFilePath() override { return path_.c_str(); }

  // SampleData: the reversed frames while reverse is on, else the pxd or
  // WAV frames.
  const int16_t* GetData() override;
  int32_t GetLength() override;
  double GetRate() override;
  int32_t GetChannels() override;

  void SetReverse(bool on);
  bool IsReversed() const { return reverse_; }
  bool IsPxd() const { return isPxd_; }
  // The changed flag of the current source.
  bool IsChanged() const;
  void ClearChanged();

  SoundParamTable& Params() { return pxd_.Params(); }
  PxdSampleSource& Pxd() { return pxd_; }
  WaveFile& Wave() { return wave_; }

  // Sample files backed by pxd blocks now alive; when the last one goes the
  // pxd files are closed.
  static int PxdBackedCount();

protected:
  SampleFile() = default;
  // Whether the current source holds frames, without decoding.
  bool HasSourceData() const;

private:
  struct Reversed {
    std::vector<int16_t> frames;
    int32_t count = 0;     // frames in the copy
    int32_t channels = 1;  // of the copy
    int32_t skip = 0;      // leading frames that are silent
    uint64_t source = 0;   // generation of the frames it was made from
  };

  const int16_t* SourceData();
  int32_t SourceLength();
  int32_t SourceChannels();
  uint64_t SourceGeneration() const;
  // The reversed copy of the current frames, made again when they changed.
  const Reversed* CurrentReversed();
  void SetPxdBacked(bool on);

  WaveFile wave_;
  PxdSampleSource pxd_;
  Reversed reversed_;
  bool hasReversed_ = false;
  bool isPxd_ = false;
  bool reverse_ = false;
  std::string path_;
  uint64_t waveGeneration_ = 0;
};

// The sample with pad volume, panorama, pitch and effect switch; it plays
// panned through a stereo copy once a panorama was set.
class SamplePlayer : public SampleFile {
public:
  SamplePlayer();

  void GetGUID(ZVGUID& id) override;

  const int16_t* GetData() override;
  int32_t GetLength() override;
  int32_t GetChannels() override;

  // Rebuilds the panned stereo copy with the current "Pad volume".
  void ApplyPanorama(double pan);
  bool IsPanning() const { return panning_; }

private:
  class PanReceiver : public ParamReceiver {
  public:
    explicit PanReceiver(SamplePlayer& owner) : owner_(owner) {}
    void TextChanged(const char*) override {}
    void AddressChanged(void*) override {}
    void DoubleChanged(double value) override { owner_.ApplyPanorama(value); }
    void IntegerChanged(int32_t) override {}

  private:
    SamplePlayer& owner_;
  };

  void FreePanned();
  // Brings the panned copy up to date with the frames it is made from.
  void UpdatePanned();

  PanReceiver panReceiver_{*this};
  std::vector<int16_t> panned_;
  bool hasPanned_ = false;
  bool panning_ = false;
};
