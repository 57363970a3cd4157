// The scratch element (keyword "SCRATCHWINDOW"): the waveform of one sample
// on its scratch surface (zv_Scratch) with the Faden the user drags. The
// element reads its colour and sample from its specials (or, when it is
// persistent, the sample from its stored value), makes the surface over its
// rectangle and forwards the scratch operations to it; every paint lays the
// surface into the scene window and shows it.
#pragma once

#include <cstdint>
#include <string>

#include "elements/HostedElement.h"
#include "elements/pictures/ScratchSurface.h"
#include "foundation/elementbridge/ElementFamilies.h"
#include "foundation/forms/KeyedList.h"
#include "foundation/toolbox/RQToolBox2.h"

namespace korvan {

class RQInterface;
class RQPersistanceMaster2;
class RQSourceMaster;
class RQTransferBitmap;
class RQTransferbutton;

class RQScratchModul final : public HostedElement, public ScratchFamily {
 public:
  // The surface calls the bound libraries unless a set of calls is lent here.
  explicit RQScratchModul(ScratchCalls* lent = nullptr);
  ~RQScratchModul() override;

  void CreateElement(const RQTransferbutton& transferButton,
                     KeyedList<RQTransferBitmap*>* bitmapcoll,
                     RQPersistanceMaster2* PersistanceMaster, RQSourceMaster* sourcemaster,
                     RQInterface* interfaceobject);

  // ---- the scratch operations
  void InitScratch(const std::string& WaveFile, const std::string& SaveFile,
                   const std::string& Flowfile, const std::string& TempFile, int32_t fadenpos,
                   int32_t flowfaktor) override;
  void PaintFadenFlow() override;
  void CloseScratchRestart();
  bool LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) override;
  bool LiveScratchStop() override;
  // One live step: the reading minus the live start reading.
  int32_t DoLiveScratchControl() override;
  int32_t SetTempFile(const std::string& tempPath) override;
  int32_t SetFadenPosition(int32_t fadenpos) override;
  int32_t SetSaveFile(const std::string& saveFilePath) override;
  int32_t LoadSample(const std::string& waveFilePath) override;
  int32_t SetWaveFile(const std::string& wavFilePath) override;
  int32_t SetFlowFaktor(int32_t flowfaktor) override;
  int32_t SetFlowFile(const std::string& flowFilePath) override;
  int32_t SaveScratchFile(const std::string& Path) override;
  int32_t SetScratchVolume(int32_t volume) override;
  int32_t Scratch_StartRecord(const std::string& strFlowFile) override;
  int32_t Scratch_StopRecord() override;
  int32_t GetFadenPosition() override;

  // ---- the element protocol
  void LoadGraphics(RQSourceMaster* sourcemaster) override { LoadPictures(sourcemaster); }
  // Lays the surface into the scene window at the rectangle and shows it.
  void Paint() override;
  bool MausDownCheck(int32_t mausx, int32_t mausy, int32_t, int32_t, bool = false) override {
    return HitTest(mausx, mausy);
  }
  bool MausUpCheck(int32_t mausx, int32_t mausy, bool = false) override {
    return HitTest(mausx, mausy);
  }
  bool MausMoveCheck(int32_t mausx, int32_t mausy, int32_t = 0, int32_t = 0) override {
    return HitTest(mausx, mausy);
  }
  void UnloadAll() override;

  zv_Scratch* Surface() const { return static_cast<zv_Scratch*>(Form()); }
  const std::string& Samplepath() const { return m_samplePath; }
  void SetSamplepath(const std::string& path) { m_samplePath = path; }
  const std::string& ForeColour() const { return m_foreColour; }
  const std::string& AppFolder() const { return m_appFolder; }
  int32_t LiveStartReading() const { return m_liveStartReading; }

 private:
  ScratchCalls* m_lent = nullptr;
  RQToolBox2 m_toolBox;
  std::string m_samplePath;
  std::string m_foreColour;
  std::string m_appFolder;
  int32_t m_liveStartReading = 0;
  int32_t m_fadenAtLiveStart = 0;
};

}  // namespace korvan
