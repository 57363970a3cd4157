#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/Interfaces.h"
#include "sound/PxdSampleSource.h"
#include "sound/SampleData.h"
#include "sound/WaveFile.h"

namespace vandrel {

// A sample from a WAV file or from blocks of a pxd file, chosen by the file
// name; a property-object facet that can also play reversed. Its parameters
// are those of its pxd source.
class SampleFile : public quillet::IPropertyObj, public SampleData {
 public:
  ~SampleFile() override;
  SampleFile(const SampleFile&) = delete;
  SampleFile& operator=(const SampleFile&) = delete;

  // IParamObj
  void GetGUID(quillet::ZVGUID& id) override = 0;  // the derived class's type
  int GetParamCnt() override { return Params().Count(); }
  void GetParamGUID(int index, quillet::ZVGUID& id) override { Params().GetGUID(index, id); }
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override {
    Params().GetValueByGUID(id, value);
  }
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override {
    Params().GetValue(index, value);
  }
  quillet::PARAMTYPE GetParamType(int index) override { return Params().GetType(index); }
  const char* GetParamDescr(int index) override { return Params().GetDescription(index); }
  void Realize() override {}
  void SetOwner(void*) override {}
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override {
    Params().SetValueByGUID(id, value);
  }
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override {
    Params().SetValue(index, value);
  }

  // IPropertyObj
  void GetModuleGUID(quillet::ZVGUID& id) override;
  // The interface answers an int, too narrow for the facet's address: any
  // non-zero answer stands for it.
  int AddRef() override { return 1; }
  int Release() override { return 42; }
  // Last three characters, any case: "ini" is ignored, "wav" opens a WAV
  // file, anything else makes the sample pxd-backed (its pxd source gets
  // its file through its parameters).
  void SetFilePath(const char* path) override;
  const char* GetFilePath() override { return m_path.c_str(); }

  // SampleData: the reversed frames while reverse is on, else the pxd or
  // WAV frames.
  const int16_t* GetData() override;
  int32_t GetLength() override;
  double GetRate() override;
  int32_t GetChannels() override;

  void SetReverse(bool on);
  bool IsReversed() const { return m_reverse; }
  bool IsPxd() const { return m_isPxd; }
  // The changed flag of the current source.
  bool IsChanged() const;
  void ClearChanged();

  SoundParamTable& Params() { return m_pxd.Params(); }
  PxdSampleSource& Pxd() { return m_pxd; }
  WaveFile& Wave() { return m_wave; }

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

  WaveFile m_wave;
  PxdSampleSource m_pxd;
  Reversed m_reversed;
  bool m_hasReversed = false;
  bool m_isPxd = false;
  bool m_reverse = false;
  std::string m_path;
  uint64_t m_waveGeneration = 0;
};

// The sample with pad volume, panorama, pitch and effect switch; it plays
// panned through a stereo copy once a panorama was set.
class SamplePlayer : public SampleFile {
 public:
  SamplePlayer();

  void GetGUID(quillet::ZVGUID& id) override;

  const int16_t* GetData() override;
  int32_t GetLength() override;
  int32_t GetChannels() override;

  // Rebuilds the panned stereo copy with the current "Pad volume".
  void ApplyPanorama(double pan);
  bool IsPanning() const { return m_panning; }

 private:
  class PanReceiver : public ParamReceiver {
   public:
    explicit PanReceiver(SamplePlayer& owner) : m_owner(owner) {}
    void TextChanged(const char*) override {}
    void AddressChanged(void*) override {}
    void DoubleChanged(double value) override { m_owner.ApplyPanorama(value); }
    void IntegerChanged(int32_t) override {}

   private:
    SamplePlayer& m_owner;
  };

  void FreePanned();
  // Brings the panned copy up to date with the frames it is made from.
  void UpdatePanned();

  PanReceiver m_panReceiver{*this};
  std::vector<int16_t> m_panned;
  bool m_hasPanned = false;
  bool m_panning = false;
};

}  // namespace vandrel
