// The name question of the screens that save a new sample: the first free
// "<word>_NNN.wav" of the save folder is proposed in the message box's text
// input under the screen's answer code; the answer gives the path to write,
// the sample is written beside it and renamed over, and joins the catalogue.
// A failure on the way is told (M_SAMPLE_NOT_SAVED) and nothing is filed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace korvan {

// What a name question says about a proposed path: the main text that a
// sample of this name exists (the two lines `exists1` and `exists2`) only
// when a file is there, and the proposed file's name as the second line.
struct NameQuestionText {
  std::string text;
  std::string line;
};
NameQuestionText NameQuestion(const std::string& path, const std::string& exists1,
                              const std::string& exists2);

class SampleNamePrompt {
 public:
  // module: the name failures are reported under; word: "hyper", "moph" ...
  SampleNamePrompt(const char* module, const char* word, int32_t answerCode)
      : m_module(module), m_word(word), m_answerCode(answerCode) {}

  // The buttons of the question: the first button's text key, the third's
  // (none when empty), and the message box's flag.
  struct Buttons {
    const char* first = "M_OK";
    const char* third = "";
    bool flag = true;
  };
  // Proposes the first free name and asks; false (told, nothing proposed)
  // when every numbered name is taken.
  bool Ask(const Buttons& buttons);
  // The path for the edited name: a typed plain name goes into the proposal's
  // folder, one with a folder part (or "." or "..") leaves the proposal; the
  // tool box then cleans it, ensures ".wav" and asks before an existing file
  // is replaced. Empty when nothing is to be written.
  std::string Answer(const std::string& newFile);
  // Runs write(besidePath) and renames the result over the path; false (told)
  // when the writer failed or wrote no more than a wave header.
  bool WriteBeside(const std::function<bool(const std::string&)>& write);
  // The written sample into the catalogue; its record, 0 when refused.
  int32_t Catalogue(const char* traceName);
  // A message with the text of `key` and a second line.
  void Tell(const char* key, const std::string& line) const;

  const std::string& Path() const { return m_path; }
  const std::string& Folder() const { return m_folder; }

 private:
  const char* m_module;
  const char* m_word;
  int32_t m_answerCode;
  std::string m_path;
  std::string m_folder;
};

}  // namespace korvan
