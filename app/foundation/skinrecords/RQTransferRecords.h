#pragma once
// The records through which the skin database hands the skin to the skin
// engine and the elements: the application, one per scene, one per picture
// and one per element. Plain data holders: public fields (declared in
// SkinFields.h) and a few operations on their private tables.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/skinrecords/SkinFields.h"

namespace korvan {

// Rows 1 to n of (name, value) texts; row 0 exists and stays empty. Rows keep
// the order in which they were added, their letter case and duplicate names.
class NameValueTable {
 public:
  void Add(std::string name, std::string value);
  std::int32_t Count() const { return static_cast<std::int32_t>(m_rows.size()); }
  // Index 0 gives two empty texts, 1 to n the row; any other index leaves
  // both unchanged.
  void Get(std::int32_t index, std::string& name, std::string& value) const;
  // The value of the first row whose name matches without regard to letter
  // case; empty when none does.
  std::string ValueOf(std::string_view name) const;
  void Clear() { m_rows.clear(); }
  const skindb::NameValueRows& Rows() const { return m_rows; }

 private:
  skindb::NameValueRows m_rows;
};

class RQTransferApplication : public skindb::ApplicationFields {
 public:
  void AddSpecial(const std::string& name, const std::string& value);
  std::int32_t GetSpecialNumber() const;
  std::string GetSpecialValue(const std::string& name) const;
  void GetSpecial(std::int32_t specialIndex, std::string& name, std::string& value) const;
  // Empties the special table; the fields keep their values.
  void UnloadAll();

 private:
  NameValueTable m_specials;
};

class RQTransferScene : public skindb::SceneFields {
 public:
  std::int32_t GetFirstElementNumber() const;
  // Entry 1 to n of the list; empty for any other index.
  std::string GetFirstElement(std::int32_t elementindex) const;
  std::string GetSecondElement(std::int32_t elementindex) const;
  std::string GetLastElement(std::int32_t elementindex) const;
  std::int32_t GetSecondElementNumber() const;
  std::int32_t GetLastElementNumber() const;
  void AddFirstElement(const std::string& name);
  void AddSecondElement(const std::string& name);
  void AddLastElement(const std::string& name);
  // Empties the three lists and the special table; the fields keep their values.
  void UnloadAll();
  void AddSpecial(const std::string& name, const std::string& value);
  std::int32_t GetSpecialNumber() const;
  std::string GetSpecialValue(const std::string& name) const;
  void GetSpecial(std::int32_t specialIndex, std::string& name, std::string& value) const;

 private:
  skindb::NameList m_first;
  skindb::NameList m_second;
  skindb::NameList m_last;
  NameValueTable m_specials;
};

class RQTransferbutton : public skindb::ElementFields {
 public:
  std::int32_t GetShortcutNumber() const;
  void GetShortcut(std::int32_t index, std::string& name, std::string& value) const;
  void AddShortCut(const std::string& name, const std::string& value);
  void AddSpecial(const std::string& name, const std::string& value);
  std::int32_t GetSpecialNumber() const;
  void GetSpecial(std::int32_t index, std::string& name, std::string& value) const;
  // Empties both tables; the fields keep their values.
  void UnloadAll();

 private:
  NameValueTable m_shortcuts;
  NameValueTable m_specials;
};

// `loaded`, `memdc`, `data` and `pitch` (and `memTop`) let a record carry an
// already loaded picture; `memdc` and `data` are handle numbers of the
// drawing layer, never addresses. The skin database always delivers 0.
class RQTransferBitmap : public skindb::PictureFields {
 public:
  std::int32_t memTop = 0;
  void UnloadAll() {}
};

}  // namespace korvan
