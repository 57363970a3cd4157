// What the sample catalogue module asks of the program's other parts: the
// skin (sample window element, application specials, the tempo scroller,
// focus), the sample pool, the drag image, the engine bridge's archive and
// sound operations, the preview player and the tools library's unpack and
// resample routines. The shell implements it; every member does nothing and
// answers a neutral value until then.
#pragma once

#include <cstdint>
#include <string>

namespace korvan {

class ICatalogueNeighbours {
 public:
  virtual ~ICatalogueNeighbours() = default;

  // ---- skin
  virtual std::string ApplicationSpecial(const std::string& key) { return {}; }
  // The sample pool's sample window element.
  virtual int32_t SampleWindowWidth() { return 0; }
  virtual std::string SampleWindowSpecial(const std::string& key) { return {}; }
  virtual int32_t CalcKoordinate(int32_t value, int32_t xResolution) { return value; }
  // "YR_SetFocus" with the sample pool scene's index.
  virtual void FocusSamplePool() {}
  // The arrangement tempo scroller, beats per minute.
  virtual int32_t TempoScrollerValue() { return 140; }

  // ---- sample pool and drag image
  virtual int32_t ShownGroup() { return 0; }
  // ChangePool with the name of the scene shown now.
  virtual void ChangePool(bool simply) {}
  // Hides the archive and explorer windows when they are shown.
  virtual void HideArchiveAndExplorer() {}
  virtual void SetDragSampleMode(int32_t mode) {}

  // ---- engine bridge
  virtual void ClearArchive() {}
  virtual void CreateArchiveTrack() {}
  virtual void CreateArchiveClip(int32_t slot, int32_t kind, int32_t length, float offset) {}
  virtual void ReplaceText(const std::string& oldText, const std::string& newText) {}
  virtual void DeleteSound(const std::string& name) {}

  // ---- wait pointer and trace
  virtual void ShowBusy(bool busy) {}
  virtual bool TraceOn() { return false; }
  virtual void Trace(const std::string& line) {}
};

// The preview player form.
class IPreviewPlayer {
 public:
  virtual ~IPreviewPlayer() = default;
  virtual void Load() {}
  virtual bool IsPlaying() { return false; }
  virtual void PlayerStart(const std::string& path) {}
  virtual void PlayerStop() {}
};

// The tools library's routines for block-file samples.
class ISampleTools {
 public:
  virtual ~ISampleTools() = default;
  virtual int32_t ADecompress(const std::string& blockFile, int32_t offset1, int32_t size1,
                              int32_t offset2, int32_t size2, int32_t byteCount,
                              const std::string& target) {
    return -1;
  }
  virtual int32_t APitchWaveFile(const std::string& source, const std::string& target,
                                 float factor) {
    return 1;
  }
};

// The routines of the tools library beside the program's libraries, bound by
// name at their first call; a missing library or routine fails that call.
ISampleTools& ZvToolSampleTools();

}  // namespace korvan
