#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/ParamReceiver.h"
#include "sound/SampleData.h"
#include "sound/SoundParamTable.h"

namespace vandrel {

// The process-wide table of open pxd files: one descriptor per path (paths
// compared byte for byte), opened read-only and only for regular files.
class PxdFileTable {
 public:
  // The descriptor of the path, opening and recording it when it is not in
  // the table yet; -1 when it cannot be opened (nothing is recorded then).
  static int OpenPxdFile(const std::string& path);
  // The descriptor of the path when it is in the table, else -1. Never opens.
  static int FindPxdFile(const std::string& path);
  // Closes every descriptor and empties the table.
  static void CloseAll();
  static int Count();
};

// One sample stored as blocks in a pxd file: where its blocks lie, held as
// parameters, and the samples themselves, decoded on first use on the
// caller's thread and kept until the description changes.
class PxdSampleSource : public ParamReceiver, public SampleData {
 public:
  static constexpr int32_t kRate = 44100;
  // Decoded data is capped at this many bytes (about 100 minutes of stereo).
  static constexpr int64_t kMaxDecodedBytes = int64_t{1} << 30;

  PxdSampleSource();
  ~PxdSampleSource() override = default;
  PxdSampleSource(const PxdSampleSource&) = delete;
  PxdSampleSource& operator=(const PxdSampleSource&) = delete;

  // ParamReceiver: "The name of the pxd file" and "Load pxd when this param
  // is set"; no parameter of the source is an address or an integer.
  void TextChanged(const char* text) override { OnFileName(text); }
  void AddressChanged(void*) override {}
  void DoubleChanged(double value) override { OnLoadRequest(value); }
  void IntegerChanged(int32_t) override {}

  void OnFileName(const char* text);
  void OnLoadRequest(double value);

  // Decodes size bytes' worth (the decoder's limit) when nothing is decoded.
  void Load(int32_t size);

  const int16_t* GetData() override;
  int32_t GetLength() override;
  double GetRate() override { return kRate; }
  int32_t GetChannels() override { return m_channels; }

  // Direct description by an owner, as the parameters would give it.
  void SetBlocks(int32_t leftOffset, int32_t leftSize, int32_t rightOffset, int32_t rightSize);
  void SetSizeToDecode(int32_t size) { m_sizeToDecode = size; }
  int32_t GetSizeToDecode() const { return m_sizeToDecode; }
  const std::string& GetPath() const { return m_path; }

  // Whether decoded data exists, without decoding.
  bool HasData() const { return m_hasData; }
  // Counts every new set of decoded data (or its loss).
  uint64_t Generation() const { return m_generation; }
  // Drops the decoded samples; their buffer is kept for the next decode.
  void FreeData();
  // Values the buffer has room for (decoded or not).
  size_t BufferRoom() const { return m_data.capacity(); }

  bool IsChanged() const { return m_changed; }
  void SetChanged(bool changed) { m_changed = changed; }

  SoundParamTable& Params() { return m_params; }

 private:
  int32_t m_sizeToDecode = 0;
  // The decoded samples; the buffer outlives them and is reused by the next
  // decode that fits (a long sample is not faulted into fresh memory per use).
  std::vector<int16_t> m_data;
  bool m_hasData = false;
  int32_t m_channels = 1;
  int32_t m_length = 0;
  int32_t m_leftSize = 0;
  int32_t m_rightSize = 0;
  int32_t m_leftOffset = 0;
  int32_t m_rightOffset = 0;
  std::string m_path;
  bool m_changed = false;
  uint64_t m_generation = 0;
  SoundParamTable m_params;
};

}  // namespace vandrel
