/*
 * Renders a skin database as plain text. The tier's fields come out as name=value lines, followed
 * by the application record. Each scene, picture and element from slot 1 follows under a numbered
 * header, and then the scene, picture and element name indexes. Records are walked by the layout
 * visitors with a Dumper, so fields appear in cache order and under the layout's labels rather
 * than member names.
 */
#include "skindb/SkinRecordDump.h"

#include <sstream>
#include <type_traits>

#include "skindb/RQDataBaseMaster.h"
#include "skindb/SkinRecordLayout.h"

namespace korvan {
namespace {

// One overload per field type the layout visitors pass. Lists join entries with '|' inside
// brackets and rows print as name:value, so an empty list prints as name=[].
class Dumper {
 public:
  explicit Dumper(std::ostringstream& out) : m_out(out) {}

  void operator()(const char* name, std::int32_t v) { m_out << name << '=' << v << '\n'; }
  void operator()(const char* name, const std::string& v) { m_out << name << '=' << v << '\n'; }
  void operator()(const char* name, const skindb::NameList& list) {
    m_out << name << "=[";
    for (std::size_t i = 0; i < list.size(); ++i) m_out << (i ? "|" : "") << list[i];
    m_out << "]\n";
  }
  void operator()(const char* name, const skindb::NameValueRows& rows) {
    m_out << name << "=[";
    for (std::size_t i = 0; i < rows.size(); ++i)
      m_out << (i ? "|" : "") << rows[i].name << ':' << rows[i].value;
    m_out << "]\n";
  }

 private:
  std::ostringstream& m_out;
};

// Slot 0 of each table is skipped, so headers count from 1 like the record numbers. The visit
// functions are templates, so each call site wraps one in a generic lambda.
template <class Record, class Visit>
void DumpTable(std::ostringstream& out, const char* kind, const std::vector<Record>& table,
               Visit visit) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    out << '[' << kind << ' ' << i << "]\n";
    visit(table[i], Dumper(out));
  }
}

// Prints all entries on one line as key=number; an entry without a key prints an empty key.
void DumpIndex(std::ostringstream& out, const char* kind, const KeyedList<std::int32_t>& index) {
  out << "[" << kind << " index]";
  for (const auto& entry : index) out << ' ' << entry.key.value_or("") << '=' << entry.item;
  out << '\n';
}

}  // namespace

std::string DumpSkinRecords(const RQDataBaseMaster& db) {
  std::ostringstream out;
  const TierRecord& t = db.Tier();
  out << "[tier]\nXmlFile=" << t.XmlFile << "\nRawFile=" << t.RawFile << "\nPicPath=" << t.PicPath
      << "\nDatabaseName=" << t.DatabaseName << "\nBaseName=" << t.BaseName
      << "\nScaleFactor=" << t.ScaleFactor << "\nTierWidth=" << t.TierWidth
      << "\nGrafikstring=" << t.Grafikstring << "\nScaleMode=" << t.ScaleMode << '\n';
  out << "[application]\n";
  skindb::VisitApplicationRecord(db.Application(), Dumper(out));
  DumpTable(out, "scene", db.Scenes(), [](auto& r, auto&& v) { skindb::VisitSceneRecord(r, v); });
  DumpTable(out, "picture", db.Pictures(),
            [](auto& r, auto&& v) { skindb::VisitPictureRecord(r, v); });
  DumpTable(out, "element", db.Elements(),
            [](auto& r, auto&& v) { skindb::VisitElementRecord(r, v); });
  DumpIndex(out, "scene", db.SceneIndex());
  DumpIndex(out, "picture", db.PictureIndex());
  DumpIndex(out, "element", db.ElementIndex());
  return out.str();
}

}  // namespace korvan
