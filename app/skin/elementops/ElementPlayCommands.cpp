// The universal commands that drive one element by its index: step-matrix
// and bar-strip playback, turntables, equalizer values, the sample of a wave
// graph, the jump step of a scroller, the sample pool's context menus, the
// mouse lock of a button and the memory canvases of picture-holding
// elements. The playback commands register the element with the tick.
#include <string>

#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQSourceMaster.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "skin/RQAppMaster2.h"
#include "skin/elementops/ElementCall.h"
#include "skin/elementops/UniversalCommands.h"

namespace korvan {

namespace {

// Adds the index under its decimal text unless the key is there.
void Register(IndexCollection& collection, int32_t index) {
  const std::string key = std::to_string(index);
  if (!collection.Contains(key)) collection.Add(index, key);
}

}  // namespace

// ---- public methods

int32_t RQAppMaster2::SetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y,
                                           int32_t status) {
  return DrumMatrix_SetMatrixElement(elementindex, x, y, status);
}

int32_t RQAppMaster2::GetDrumMatrixElement(int32_t elementindex, int32_t x, int32_t y) {
  return DrumMatrix_GetMatrixElement(elementindex, x, y);
}

int16_t RQAppMaster2::TurnTable_IsPlaying(int32_t elementindex) {
  const bool playing = CallElement<TurntableFamily>(ElementAt(elementindex), false,
                                                    [](TurntableFamily& t) { return t.Playing; });
  return playing ? int16_t{-1} : int16_t{0};
}

// ---- commands

void UniversalCommands::FadeButtonOut(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  // No element class has the member: the values are converted and the call
  // has nowhere to go.
  if (!v.Int(0)) return;
  v.Text(1);
}

void UniversalCommands::CallContextmenu(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0), number = v.Int(1);
  if (!index || !number) return;
  CallElement<SamplePoolFamily>(e.ElementAt(*index),
                                [&](SamplePoolFamily& p) { p.CallContextmenu(*number); });
}

void UniversalCommands::StartTurntable(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0);
  if (!index) return;
  if (const auto speed = v.Int(1, 0)) {
    CallElement<TurntableFamily>(e.ElementAt(*index),
                                 [&](TurntableFamily& t) { t.StartPlaying(*speed); });
  }
  Register(e.m_playControlColl, *index);
}

void UniversalCommands::SetTurntableSpeed(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0), speed = v.Int(1);
  if (!index || !speed) return;
  CallElement<TurntableFamily>(e.ElementAt(*index),
                               [&](TurntableFamily& t) { t.SetSpeed(*speed); });
}

void UniversalCommands::StopTurntable(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  // The entry stays until the next tick finds the platter standing.
  if (const auto index = v.Int(0)) {
    CallElement<TurntableFamily>(e.ElementAt(*index), [](TurntableFamily& t) { t.StopPlaying(); });
  }
}

void UniversalCommands::SetJumpStep(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0);
  const auto step = v.Real(1);
  if (!index || !step) return;
  CallElement<ScrollerFamily>(e.ElementAt(*index), [&](ScrollerFamily& s) { s.JumpStep = *step; });
}

void UniversalCommands::LoadSample(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0);
  const auto path = v.Text(1);
  if (!index || !path) return;
  // The element gets the engine's picture cache; whatever it leaves in the
  // argument, the engine keeps the one it owns.
  RQSourceMaster* cache = e.m_sourceMaster.get();
  CallElement<WaveGraphFamily>(e.ElementAt(*index),
                               [&](WaveGraphFamily& w) { w.LoadSample(*path, cache); });
}

void UniversalCommands::SetEQValues(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto text = v.Text(0);
  if (!text) return;
  // The ten values, then the element name after the last "$%$".
  const int32_t p = RQToolBox2().FindLast(*text, "$%$");
  const std::string name = Mid(*text, p + 3);
  const std::string values = p > 0 ? Left(*text, p - 1) : *text;
  const int32_t* index = e.m_nameIndexColl.Find(name);
  if (index == nullptr) return;
  CallElement<EqualizerFamily>(e.ElementAt(*index),
                               [&](EqualizerFamily& q) { q.SetEQValues(values); });
}

std::optional<int32_t> UniversalCommands::StartPlayer(RQAppMaster2& e, const UniversalValues& v) {
  const auto index = v.Int(0);
  if (!index) return std::nullopt;
  int32_t used = 0;
  if (const auto start = v.Int(1, 0)) {
    used = CallElement<PlayStartFamily>(e.ElementAt(*index), 0,
                                        [&](PlayStartFamily& m) { return m.StartMeAt(*start); });
  }
  Register(e.m_matrixPlayColl, *index);
  return used;
}

void UniversalCommands::StartDrumMatrix(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  StartPlayer(e, v);
}

void UniversalCommands::StartDrumTaktleiste(RQAppMaster2& e, const UniversalValues& v,
                                            std::any& result) {
  if (const std::optional<int32_t> used = StartPlayer(e, v)) result = *used;
}

void UniversalCommands::StopDrumMatrix(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0);
  if (!index) return;
  e.m_matrixPlayColl.Remove(std::to_string(*index));
  CallElement<RQElement>(e.ElementAt(*index), [](RQElement& m) { m.StopMe(); });
}

void UniversalCommands::StopDrumTaktleiste(RQAppMaster2& e, const UniversalValues& v, std::any&) {
  const auto index = v.Int(0);
  if (!index) return;
  CallElement<RQElement>(e.ElementAt(*index), [](RQElement& m) { m.StopMe(); });
  e.m_matrixPlayColl.Remove(std::to_string(*index));
}

void UniversalCommands::ResetDrumMatrix(RQAppMaster2& e, const UniversalValues& v,
                                        std::any& result) {
  StopDrumMatrix(e, v, result);
  if (const auto index = v.Int(0)) {
    CallElement<RQElement>(e.ElementAt(*index), [](RQElement& m) { m.ResetMe(); });
  }
}

void UniversalCommands::MemoryCanvas(RQAppMaster2& e, const UniversalValues& v, std::any& result,
                                     int32_t (MemoryCanvasFamily::*member)(const std::string&)) {
  const auto index = v.Int(0);
  if (!index) return;
  const auto name = v.Text(1);
  result = !name ? 0 : CallElement<MemoryCanvasFamily>(e.ElementAt(*index), 0, [&](auto& m) {
    return (m.*member)(*name);
  });
}

void UniversalCommands::GetMemDC(RQAppMaster2& e, const UniversalValues& v, std::any& result) {
  MemoryCanvas(e, v, result, &MemoryCanvasFamily::GetMemDC);
}

void UniversalCommands::GetMemDCheight(RQAppMaster2& e, const UniversalValues& v,
                                       std::any& result) {
  MemoryCanvas(e, v, result, &MemoryCanvasFamily::GetMemDCHeight);
}

void UniversalCommands::LockButton(RQAppMaster2& e, const UniversalValues& v, bool locked) {
  if (const auto index = v.Int(0)) {
    CallElement<RQElement>(e.ElementAt(*index), [&](RQElement& b) { b.buttonlocked = locked; });
  }
}

}  // namespace korvan
