/*
 * Keeps interface texts as rows of (text, key) in TextTable, with KeyIndex mapping each key to its
 * 1-based row. ReadTexte collects a key line and the text lines after it and passes each finished
 * pair to StorePair. GetText looks keys up through KeyIndex and records every ask for
 * WriteKonstListe, and WriteTexte writes the rows back in file form. After UnloadAll, KeyIndex is
 * null, so m_unloaded must be checked first by every method that would reach it. The two
 * subclasses differ only in ReportReadError.
 */
#include "foundation/persistence/RQTextMaster.h"

#include "foundation/debug/CF.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/elementbridge/UniMatrix.h"
#include "foundation/forms/Cp1252.h"
#include "foundation/forms/FileSystem.h"
#include "foundation/forms/Forms.h"
#include "foundation/toolbox/YR_ToolBox.h"

namespace korvan {

namespace {
bool IsKeyLine(const std::string& line) { return SecondCharIs(line, '_'); }
}  // namespace

TextTableBase::TextTableBase() : KeyIndex(std::make_unique<KeyedList<int32_t>>()) {}

int32_t TextTableBase::SetToolObject(RQToolBox2* toolobject) {
  ToolObject = toolobject;
  return 0;
}

int32_t TextTableBase::UnloadAll() {
  // Leaves KeyIndex null. GetText, SetText and ReadTexte all test m_unloaded before using it, and
  // GetTextCount tests the pointer itself.
  KeyIndex.reset();
  m_askedKeys.clear();
  m_askedOnce.clear();
  ToolObject = nullptr;
  TextTable.clear();
  m_unloaded = true;
  return 0;
}

int32_t TextTableBase::GetTextCount() const { return KeyIndex != nullptr ? KeyIndex->Count() : 0; }

void TextTableBase::RecordAsked(const std::string& key) {
  const bool firstTime = m_askedOnce.insert(key).second;
  // Below the limit, repeated asks are appended as well. Once 4096 keys are held, a key asked
  // before is no longer added, while a new key still is.
  if (m_askedKeys.size() < kAskedKeysInOrder || firstTime) {
    m_askedKeys.push_back(key);
  }
}

std::string TextTableBase::GetText(const std::string& textkonstante) {
  if (m_unloaded) {
    return textkonstante;
  }
  RecordAsked(textkonstante);
  const int32_t* row = KeyIndex->Find(textkonstante);
  // The bounds check keeps a stored row number that falls outside TextTable from indexing past it.
  if (row == nullptr || *row < 1 || static_cast<size_t>(*row) > TextTable.size()) {
    return textkonstante;
  }
  return TextTable[static_cast<size_t>(*row - 1)].first;
}

int32_t TextTableBase::SetText(const std::string& textkonstante, const std::string& textValue) {
  if (m_unloaded) {
    return 0;
  }
  // The lookup ignores letter case, so "k_ok" changes the row first filed as "K_OK". That row
  // keeps its first spelling of the key.
  if (const int32_t* row = KeyIndex->Find(textkonstante)) {
    TextTable[static_cast<size_t>(*row - 1)].first = textValue;
    return *row;
  }
  TextTable.emplace_back(textValue, textkonstante);
  // The row number is the table size after the push, so the value stored in KeyIndex is always the
  // new row's 1-based position.
  const auto row = static_cast<int32_t>(TextTable.size());
  KeyIndex->Add(row, textkonstante);
  return row;
}

void TextTableBase::StorePair(const std::string& key, const std::string& text,
                              const std::string& fileName) {
  // The row is appended before the key is added. A duplicate therefore still counts toward
  // TextTable.size() and is written by WriteTexte, but GetTextCount counts only distinct keys.
  TextTable.emplace_back(text, key);
  if (!KeyIndex->Add(static_cast<int32_t>(TextTable.size()), key)) {
    // A key already loaded: the row stays but cannot be looked up.
    ReportReadError("Error in " + fileName);
  }
}

int32_t TextTableBase::ReadTexte(const std::string& path) {
  // Falls back to the shared tool box when none was set.
  const RQToolBox2& tool = ToolObject != nullptr ? *ToolObject : SharedToolBox2();
  if (!tool.CheckFile(path)) {
    return -1;
  }
  // The existence check comes first, so after UnloadAll a missing file still gives -1 while an
  // existing file gives 0.
  if (m_unloaded) {
    return 0;
  }
  const std::string fileName = tool.FindFile(path);
  const auto bytes = ReadFileBytes(path);
  if (!bytes) {
    ReportReadError("Error in " + fileName);
    // A file that cannot be read adds nothing, and the count of keys already loaded is returned.
    return GetTextCount();
  }
  std::string pendingKey;
  std::string pendingText;
  for (const auto& line : SplitLines(Cp1252ToUtf8(*bytes))) {
    if (IsKeyLine(line)) {
      // A key line that has no text lines after it is dropped: the next key line simply replaces
      // pendingKey.
      if (!pendingKey.empty() && !pendingText.empty()) {
        StorePair(pendingKey, pendingText, fileName);
        pendingText.clear();
      }
      pendingKey = line;
    } else if (pendingText.empty()) {
      pendingText = line;  // empty lines before the first text line are dropped
    } else {
      // Every later line is joined with CR LF, even an empty one, so the lines "a", "" and "b"
      // become "a\r\n\r\nb".
      pendingText += "\r\n";
      pendingText += line;
    }
  }
  if (!pendingKey.empty() && !pendingText.empty()) {
    StorePair(pendingKey, pendingText, fileName);
  }
  return GetTextCount();
}

int32_t TextTableBase::WriteTexte(const std::string& path) {
  std::string text;
  for (const auto& [value, key] : TextTable) {
    // A text that spans several lines already holds its CR LF breaks, so it reads back as several
    // text lines under the same key.
    text += key;
    text += "\r\n";
    text += value;
    text += "\r\n";
  }
  if (!WriteFileAtomic(path, Utf8ToCp1252(text))) {
    return 0;
  }
  return static_cast<int32_t>(TextTable.size());
}

int32_t TextTableBase::WriteKonstListe(const std::string& path) {
  std::string text;
  int32_t count = 0;
  for (const auto& key : m_askedKeys) {
    // Only asked keys whose second character is "_" are written. Repeats recorded before the limit
    // are written again and counted again.
    if (IsKeyLine(key)) {
      text += key;
      text += "\r\n";
      ++count;
    }
  }
  return WriteFileAtomic(path, Utf8ToCp1252(text)) ? count : 0;
}

void RQTextMaster::ReportReadError(const std::string& message) {
  if (InterfaceObject != nullptr && InterfaceObject->SPY) {
    CF::WriteDebugLine(message);
  }
}

void YR_TextMaster::ReportReadError(const std::string& message) {
  if (UniMatrix::debugOn) {
    ToolBox().MakeMSG(message, true, true, true, false);
  }
}

}  // namespace korvan
