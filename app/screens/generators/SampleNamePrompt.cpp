/*
 * Runs a name question for a new sample in steps that share m_path and m_folder: Ask proposes a
 * free path and shows the edit box, Answer turns the typed name into the final path, WriteBeside
 * writes and renames to it, and Catalogue files it. Each step works from the m_path the one before
 * left, so they must run in that order. Failures inside the skin, box or tool box are reported by
 * ResumeNext under the prompt's module name and passed over.
 */
#include "screens/generators/SampleNamePrompt.h"

#include <filesystem>
#include <system_error>

#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Forms.h"
#include "foundation/forms/ResumeNext.h"
#include "foundation/toolbox/RQToolBox2.h"
#include "foundation/toolbox/YR_ToolBox.h"
#include "shell/seams/ShellSkin.h"
#include "shell/startup/Shell.h"
#include "shell/startup/ShellState.h"
#include "shell/startup/Steps.h"

namespace korvan {

namespace {

using shellstep::Need;

// A WAV file's header alone; a writer that wrote no more made no sound.
constexpr std::uintmax_t kWaveHeader = 44;

// A null or empty key gives empty text, so the default empty third key of Buttons shows no third
// button text.
std::string SkinText(const char* key) {
  if (key == nullptr || *key == '\0') return {};
  return Need(Shell().skin, "skin engine").GetKonstante(key);
}

}  // namespace

NameQuestionText NameQuestion(const std::string& path, const std::string& exists1,
                              const std::string& exists2) {
  const RQToolBox2& tool = SharedToolBox2();
  // An empty path is never checked, so the exists lines are left out for it.
  const bool exists = !path.empty() && tool.CheckFile(path);
  return {exists ? exists1 + "\r\n" + exists2 : std::string(), tool.FindFile(path)};
}

void SampleNamePrompt::Tell(const char* key, const std::string& line) const {
  ResumeNext(m_module, [&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    // Unlike Ask, which gives the box the screen's answer code, this message gets -1.
    message.answerTo = -1;
    message.ShowMessage(UniMatrix::messageTitle, SkinText(key) + "\r\n" + line,
                        UniMatrix::messageOK, "", "", "", false);
  });
}

bool SampleNamePrompt::Ask(const Buttons& buttons) {
  std::string line2;
  // Cleared first so that a failing search leaves it empty and the refusal below applies.
  m_path.clear();
  ResumeNext(m_module, [&] { m_path = ToolBox().SearchSavePath("", m_word, line2); });
  if (m_path.empty()) {
    // Every numbered name is taken: nothing to propose, nothing is written.
    Tell("M_SAMPLE_NOT_SAVED", std::string(m_word) + "_001 ... " + m_word + "_999");
    return false;
  }
  const RQToolBox2& tool = SharedToolBox2();
  const std::string file = tool.FindFile(m_path);
  m_folder = tool.NormalizePath(tool.FindPath(m_path));
  ResumeNext(m_module, [&] {
    MessageModule& message = Need(UniMatrix::modules.message, "message box");
    message.answerTo = m_answerCode;
    const NameQuestionText said = NameQuestion(m_path, SkinText("M_CHANGE_SAMPLE_NAME_1"),
                                               SkinText("M_CHANGE_SAMPLE_NAME_2"));
    message.ShowEdit(SkinText("M_SAMPLE_NAME"), said.text, file, SkinText(buttons.first), said.line,
                     SkinText("M_QUIT"), SkinText(buttons.third), buttons.flag);
  });
  return true;
}

std::string SampleNamePrompt::Answer(const std::string& newFile) {
  if (m_path.empty()) return {};
  std::string path = m_path;
  // A typed name equal to the proposal keeps the proposal; otherwise, e.g., folder "C:/Samples/"
  // and "kick" give "C:/Samples/kick" before CheckFile4Ext.
  if (!newFile.empty() && !EqualsText(newFile, SharedToolBox2().FindFile(m_path))) {
    const bool plain =
        newFile.find_first_of("/\\") == std::string::npos && newFile != "." && newFile != "..";
    if (plain) path = m_folder + newFile;
  }
  std::string checked;
  ResumeNext(m_module, [&] { checked = ToolBox().CheckFile4Ext(path); });
  // m_path changes only when the tool box gave a path, so an empty answer leaves the proposal in
  // place.
  if (!checked.empty()) m_path = checked;
  return checked;
}

bool SampleNamePrompt::WriteBeside(const std::function<bool(const std::string&)>& write) {
  namespace fs = std::filesystem;
  if (m_path.size() < 4) return false;
  // The last four characters are taken as ".wav": "x/hyper_001.wav" is written as
  // "x/hyper_001.part.wav".
  const std::string part = m_path.substr(0, m_path.size() - 4) + ".part.wav";
  std::error_code ignored;
  // A leftover from an earlier attempt is removed so its size cannot pass for this write's.
  fs::remove(part, ignored);
  bool written = false;
  ResumeNext(m_module, [&] { written = write(part); });
  std::error_code error;
  const std::uintmax_t size = fs::file_size(part, error);
  if (written && !error && size > kWaveHeader) fs::rename(part, m_path, error);
  // Also catches a failed rename, which sets error after the size check.
  if (!written || error || size <= kWaveHeader) {
    fs::remove(part, ignored);
    Tell("M_SAMPLE_NOT_SAVED", m_path);
    return false;
  }
  return true;
}

int32_t SampleNamePrompt::Catalogue(const char* traceName) {
  int32_t record = 0;
  ResumeNext(m_module, [&] {
    record = Need(UniMatrix::catalogue, "sample catalogue").InsertSample(m_path, true, "", 0);
  });
  // The trace is written even when the record is 0.
  UniMatrix::Trace(std::string(traceName) + ".InsertSample " + std::to_string(record) + " " +
                   SharedToolBox2().FindFile(m_path));
  return record;
}

}  // namespace korvan
