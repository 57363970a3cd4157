// Text tables: interface texts looked up by text key ("K_SAVE_MIX", "M_OK",
// ...), read from a text table file (Windows-1252, CR LF). A line whose second
// character is "_" is a key line; the text lines after it, joined with CR LF,
// are its text. RQTextMaster is the skin engine's table, YR_TextMaster the one
// the start-up uses when no skin could be built; they differ only in how a read
// error is reported.
#pragma once

#include "foundation/forms/KeyedList.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korvan {

class RQInterface;

class TextTableBase {
 public:
  TextTableBase();
  virtual ~TextTableBase() = default;

  int32_t SetToolObject(RQToolBox2* toolobject);
  // Releases the key index, the asked keys and the references and empties the
  // table; afterwards GetText gives every key back and records nothing.
  virtual int32_t UnloadAll();
  // Number of distinct keys; 0 after UnloadAll.
  int32_t GetTextCount() const;
  // Writes the asked text keys, one a line. The number written; 0 when the file
  // could not be written.
  int32_t WriteKonstListe(const std::string& path);
  // Writes the table in file form. The number of rows; 0 when the file could
  // not be written.
  int32_t WriteTexte(const std::string& path);
  // Adds the file's keys to the table. -1 when the file does not exist, else
  // the number of distinct keys (0 after UnloadAll).
  int32_t ReadTexte(const std::string& path);
  // Changes an existing key's text (letter case ignored) or appends a row. The
  // row number; 0 after UnloadAll.
  int32_t SetText(const std::string& textkonstante, const std::string& textValue);
  // The key's text, or the key itself as asked when the table has none.
  std::string GetText(const std::string& textkonstante);

  // The keys asked so far. Every ask is kept in order until kAskedKeysInOrder
  // asks are recorded; after that only keys not asked before are added, so a
  // key asked on every main-loop pass does not grow the list without bound.
  const std::vector<std::string>& AskedKeys() const { return m_askedKeys; }
  static constexpr size_t kAskedKeysInOrder = 4096;

 protected:
  // Reports "Error in <file name>" when a read step failed.
  virtual void ReportReadError(const std::string& message) = 0;

 private:
  void StorePair(const std::string& key, const std::string& text, const std::string& fileName);
  void RecordAsked(const std::string& key);

  std::unique_ptr<KeyedList<int32_t>> KeyIndex;                // key -> row number
  std::vector<std::pair<std::string, std::string>> TextTable;  // rows 1..n: (text, key)
  RQToolBox2* ToolObject = nullptr;
  std::vector<std::string> m_askedKeys;
  std::unordered_set<std::string> m_askedOnce;
  bool m_unloaded = false;
};

class RQTextMaster final : public TextTableBase {
 public:
  // The bridge whose SPY switch turns the read-error debug line on.
  int32_t SetInterface(RQInterface* interfaceobject) {
    InterfaceObject = interfaceobject;
    return 0;
  }
  int32_t UnloadAll() override {
    InterfaceObject = nullptr;
    return TextTableBase::UnloadAll();
  }

 protected:
  void ReportReadError(const std::string& message) override;

 private:
  RQInterface* InterfaceObject = nullptr;
};

class YR_TextMaster final : public TextTableBase {
 protected:
  // Through the utility box's trace output, while the debug switch is on.
  void ReportReadError(const std::string& message) override;
};

}  // namespace korvan
