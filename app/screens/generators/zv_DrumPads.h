// The groove generator's pads module: sixteen pads, each with a catalogue
// sound and its playing settings (volume, pitch, panorama, effects,
// reverse). The engine's groove generator sounds the pads; the module keeps
// the same settings in drumPadTable, shows the edit pad's controls on the
// "DRUMPADS" scene, lights the pads' name labels on the "DRUMMATRIX" scene,
// takes dropped samples, stores the pads with every mix (scope "Gruppe3")
// and exports the groove as a new sample.
//
// Every step runs on its own: a missing element, no pad table yet or an
// engine that is not running skips that step only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/seams/AppModules.h"

namespace korvan {

// One pad of the table; record n is pad n.
struct DrumPad {
  int32_t padNumber = 0;
  double panorama = 0.0;  // 0..1000, 500 the centre
  double volume = 0.0;    // 0..1000
  int32_t pitch = 0;      // semitones
  int32_t useFX = 0;      // 1: through the groove effects
  int32_t reverse = 0;    // 1: the sound plays backwards
  std::string sampleName;
  int32_t sampleNumber = 0;  // kept with the mix, nothing else reads it
  int32_t padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;
  int32_t labelLeft = 0, labelTop = 0, labelRight = 0, labelBottom = 0;
};

// Records 0..drumPadCount once the pads scene was set up; empty before.
extern std::vector<DrumPad> drumPadTable;

class zv_DrumPads : public DrumPadsModule {
 public:
  // The edit pad's sliders: volume and panorama 0 to 1000, pitch in
  // semitones either way.
  static constexpr double kSliderTop = 1000.0;
  static constexpr int32_t kPitchRange = 12;

  void FirstInit() override;
  void SecondInit() override;
  int32_t TakeCommand(const std::string& commandName, const std::string& commandValue,
                      const std::string& elementname, int32_t elementindex,
                      const std::string& scrollValue) override;
  void OrganizeContextMenu(const std::string& key) override;
  void CheckDrums() override;

  // The pad table with its defaults (nothing goes to the engine).
  void InitDrums();
  // The table into the mix's scope. After a load the table takes the pads
  // the song holds in the engine, which the load leaves as read; only a pad
  // the engine cannot tell about takes the mix's stored values and sends them, a
  // volume, pitch or panorama beyond its slider's range held to the nearer end.
  void GetDrumPads() override;
  void SetDrumPads() override;
  // The table into the engine (a new song keeps the pads shown); a
  // placeholder pad stays one.
  void SendDrumPads() override;
  // Sounds the pad and lights its name label; puts the label out again.
  void MakeDrumActive(int32_t pad) override;
  void MakeDrumPassive(int32_t pad) override;
  // A catalogue sample dropped at the screen point.
  void TakeDropEvent(int32_t xDrop, int32_t yDrop, const std::string& sampleName,
                     int32_t sampleIndex) override;
  // The name labels' rectangles, taken once the matrix scene is loaded.
  void InitLabels() override;
  // Lights the label under the screen point during a drag; the pad under
  // it, 0 for none.
  int32_t LabelUnder(int32_t x, int32_t y);
  void OnLabel(int32_t x, int32_t y) override { LabelUnder(x, y); }
  void FreeWilly() override;
  void KillWilly() override;
  // The groove export's name answer (code 3).
  void DLT001_SampleName_Answer(int32_t answer, const std::string& newFile) override;

  int32_t sceneHwnd = 0;

  // Every element name FirstInit resolves, in its order.
  static const std::vector<std::string>& ElementNames();
  // A number of a stored pad value: C-locale decimal text; nothing for any
  // other text, a value that is not finite or beyond 32 bits.
  static std::optional<double> StoredNumber(std::string_view text);
  // A sound name from a mix may not name a path: nothing with ":\", no
  // absolute path and no "..".
  static bool SafeSoundName(const std::string& name);
  // The catalogue name of the sound path the engine holds for a pad: a
  // sample file's name without its extension, a sample block sound's name
  // (without the three digits the engine adds when another pad has the same
  // sound, when `known` knows the name without them), and the empty name for
  // the placeholder of a pad that plays nothing.
  static std::string SongPadName(const std::string& path,
                                 const std::function<bool(const std::string&)>& known);
  // The table's pitch (semitones) of the engine's pitch factor.
  static int32_t PitchOfFactor(double factor);

 private:
  void InitPads();
  int32_t PadAtPoint(int32_t x, int32_t y);
  int32_t LabelAtPoint(int32_t x, int32_t y);
  void AskSampleName();
  void SelectEditPad(int32_t pad);
  void CheckDrumKey(const char* key, int32_t pad);
  DrumPad* Pad(int32_t pad);
  void ShowLabel(int32_t pad, const std::string& colour);
  void ShowPitchText();
  // Pad n from the song's pad in the engine; false when the engine has none.
  bool TakeSongPad(int32_t n);
  // Pad n's stored values into the table and the engine.
  void TakeStoredPad(int32_t n);

  std::vector<int32_t> m_padButtons;   // DP_PAD01..16
  std::vector<int32_t> m_editButtons;  // DP_ED01..16
  std::vector<int32_t> m_editMarks;    // DP_ED_PAD01..16
  int32_t PAD01_FX_I = 0;
  int32_t PAD01_REVERSE_I = 0;
  int32_t GG_MATRIX_I = 0;
  int32_t PAD01_VOLUME_SCROLL_I = 0;
  int32_t PAD01_PITCH_SCROLL_I = 0;
  int32_t PAN_I = 0;
  int32_t BACKGROUND_I = 0;
  int32_t PAD01_SAMPLENAME_TEXT_I = 0;
  int32_t PAD01_PITCH_TEXT_I = 0;
  int32_t SCENEGROUP_I = 0;
  int32_t EDITGROUP_I = 0;
  int32_t ED_PAD_GROUP_I = 0;

  int32_t m_lastPitch = 0;
  bool m_switchingEditPad = false;
  std::string m_exportPath;
  std::string m_exportFolder;
  bool m_labelHighlighted = false;
  int32_t m_highlightedLabel = 0;
  int32_t m_highlightedPad = 0;
};

}  // namespace korvan
