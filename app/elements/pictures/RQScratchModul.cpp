/*
 * Implements an element that hosts a zv_Scratch surface and forwards its controls to it.
 * CreateElement takes the app folder, a FORECOLOR and a SamplePath from the specials, or a stored
 * value for a persistent element. It then builds and adopts the surface and loads the sample.
 * Almost every other method forwards to the surface from Surface() and returns 0, or does nothing,
 * when there is none. Live scratching is measured against the reading taken at LiveScratchStart.
 */
#include "elements/pictures/RQScratchModul.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "foundation/elementbridge/ElementFunctions.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "foundation/persistence/RQPersistanceMaster2.h"
#include "foundation/skinrecords/RQTransferRecords.h"

namespace korvan {

// The slot list tells HostedElement which pictures to create. m_lent is handed to the surface made
// in CreateElement.
RQScratchModul::RQScratchModul(ScratchCalls* lent)
    : HostedElement({PictureSlot::Passive, PictureSlot::Invisible, PictureSlot::ResizePattern_P,
                     PictureSlot::ResizePattern_A, PictureSlot::ResizePattern_PR,
                     PictureSlot::ResizePattern_AR},
                    false),
      m_lent(lent) {}

RQScratchModul::~RQScratchModul() = default;

void RQScratchModul::CreateElement(const RQTransferbutton& transferButton,
                                   KeyedList<RQTransferBitmap*>* bitmapcoll,
                                   RQPersistanceMaster2* PersistanceMaster, RQSourceMaster*,
                                   RQInterface* interfaceobject) {
  // Without an interface object the folder is empty, and a SamplePath value is used as given.
  m_appFolder = interfaceobject != nullptr ? interfaceobject->appPath : std::string();
  // Cleared so that a repeated CreateElement does not keep values from the last one.
  m_samplePath.clear();
  m_foreColour.clear();
  // The copy, the tables and the pictures; the element's own tool box.
  CreateFrame(transferButton, bitmapcoll, nullptr, PersistanceMaster, &m_toolBox, interfaceobject,
              0);
  // Specials with empty values are skipped. Each FORECOLOR replaces the previous one, so the last
  // wins; only the first SamplePath counts.
  for (int32_t i = 1; i <= SpecialCount(); ++i) {
    const auto [name, value] = Special(i);
    if (value.empty()) continue;
    if (EqualsText(name, "FORECOLOR")) {
      m_foreColour = m_toolBox.RGBHexen(value);
    } else if (EqualsText(name, "SamplePath") && m_samplePath.empty()) {
      // The folder and the value are joined by plain concatenation, with no separator added.
      m_samplePath = m_appFolder + value;
    }
  }
  // A persistent element shows its stored sample, or none.
  if (!BPersistenz.empty()) {
    // The stored value replaces any SamplePath even when it is empty, and then no sample is
    // loaded.
    m_samplePath = PersistanceMaster != nullptr
                       ? PersistanceMaster->GetPersistantValue(
                             BName, RQPersistanceMaster2::CPersistenz(BPersistenz))
                       : std::string();
  }
  // The surface is made after the fore colour is known, because its CreateElement receives it.
  auto surface = std::make_unique<zv_Scratch>(m_lent);
  surface->CreateElement(this, PersistanceMaster, interfaceobject, &m_toolBox, m_foreColour);
  AdoptForm(std::move(surface));
  if (!m_samplePath.empty()) LoadSample(m_samplePath);
}

void RQScratchModul::InitScratch(const std::string& WaveFile, const std::string& SaveFile,
                                 const std::string& Flowfile, const std::string& TempFile,
                                 int32_t fadenpos, int32_t flowfaktor) {
  // All files and settings are set first; the restart runs last, after them.
  SetWaveFile(WaveFile);
  SetSaveFile(SaveFile);
  SetFlowFile(Flowfile);
  SetTempFile(TempFile);
  SetFadenPosition(fadenpos);
  SetFlowFaktor(flowfaktor);
  CloseScratchRestart();
}

void RQScratchModul::PaintFadenFlow() {
  if (zv_Scratch* s = Surface()) s->PaintFadenFlow();
}

void RQScratchModul::CloseScratchRestart() {
  if (zv_Scratch* s = Surface()) s->CloseScratchRestart();
}

bool RQScratchModul::LiveScratchStart(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (zv_Scratch* s = Surface()) {
    // The reading taken here is the baseline that DoLiveScratchControl subtracts; the thread
    // position at start is kept as well.
    m_liveStartReading = s->StartLiveScratch(left, right, top, bottom);
    m_fadenAtLiveStart = s->GetScratchFadenPos();
  }
  // Returns true even when there is no surface.
  return true;
}

bool RQScratchModul::LiveScratchStop() {
  if (zv_Scratch* s = Surface()) s->StopLiveScratch();
  // Always returns false.
  return false;
}

int32_t RQScratchModul::DoLiveScratchControl() {
  zv_Scratch* s = Surface();
  if (s == nullptr) return 0;
  // Computed in 64 bits: a reading far from the start cannot overflow.
  const int64_t moved = int64_t(s->Do_LiveScratchControl()) - m_liveStartReading;
  // Clamped to the 32-bit range: a start reading of -2000000000 and a current reading of
  // 2000000000 differ by 4000000000, which returns 2147483647.
  return int32_t(std::clamp<int64_t>(moved, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

int32_t RQScratchModul::SetTempFile(const std::string& tempPath) {
  zv_Scratch* s = Surface();
  // Returns the surface's own result, or 0 when there is no surface.
  return s != nullptr ? s->SetTmpFile(tempPath) : 0;
}

int32_t RQScratchModul::SetFadenPosition(int32_t fadenpos) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->SetScratchFadenPos(fadenpos) : 0;
}

int32_t RQScratchModul::GetFadenPosition() {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->GetScratchFadenPos() : 0;
}

int32_t RQScratchModul::SetSaveFile(const std::string& saveFilePath) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->SetSaveFile(saveFilePath) : 0;
}

int32_t RQScratchModul::LoadSample(const std::string& waveFilePath) {
  // An empty path keeps the current wave file but still restarts; the result is always 0.
  if (!waveFilePath.empty()) SetWaveFile(waveFilePath);
  CloseScratchRestart();
  return 0;
}

int32_t RQScratchModul::SetWaveFile(const std::string& wavFilePath) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->SetWavFile(wavFilePath) : 0;
}

int32_t RQScratchModul::SetFlowFaktor(int32_t flowfaktor) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->SetFlowFaktor(flowfaktor) : 0;
}

int32_t RQScratchModul::SetFlowFile(const std::string& flowFilePath) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->SetFloFile(flowFilePath) : 0;
}

int32_t RQScratchModul::SaveScratchFile(const std::string& Path) {
  if (zv_Scratch* s = Surface()) s->SaveScratch(Path);
  // Returns 0 whether or not the save ran.
  return 0;
}

int32_t RQScratchModul::SetScratchVolume(int32_t volume) {
  // Returns 0 whether or not a surface took the volume.
  if (zv_Scratch* s = Surface()) s->SetVolume(volume);
  return 0;
}

int32_t RQScratchModul::Scratch_StartRecord(const std::string& strFlowFile) {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->Scratch_scratchStartRecord(strFlowFile) : 0;
}

int32_t RQScratchModul::Scratch_StopRecord() {
  zv_Scratch* s = Surface();
  return s != nullptr ? s->Scratch_scratchStopRecord() : 0;
}

// Painting only places the hosted form.
void RQScratchModul::Paint() { PlaceForm(true); }

void RQScratchModul::UnloadAll() {
  // Ende runs before the base unload, while Surface() still returns the adopted form.
  if (zv_Scratch* s = Surface()) s->Ende();
  HostedElement::UnloadAll();
}

}  // namespace korvan
