#pragma once
// Writing a whole document as a document chunk stream.
//
// Order: the info, the (empty) player section, the master clock, the
// arranger section with the arranger parameters, the property objects with
// their parameters, the arrange objects with their parameters, placements
// and property slots, the top-level order, the tempo and the loop.
//
// Handles are numbers counted per save (property objects first, then arrange
// objects), so a file does not depend on where objects lie in memory. The
// objects are written in an order of their own that does not either: arrange
// objects as the object tree lists them (top level by index, children by
// position, depth first), then the ones placed nowhere; property objects in
// the order the written slots first name them, then the others by path.
// Objects without any facet are not written, nor are placements or slots
// that would name them.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "docfile/DocChunkStream.h"

namespace quillet {

class CDoc;
class CArrangeContainer;
class CPropertyContainer;
class CChildPos;

class CDocWriter {
 public:
  explicit CDocWriter(CDoc& doc);
  // Writes the document from the stream's position on; the stream must be
  // open for reading and writing (size fields are updated in place).
  void Write(zvac::ZvStream& stream);

 private:
  void Number();
  std::uint32_t HandleOf(const void* obj) const;  // 0: not written
  void WriteParams(zvac::ZvStream& stream, void* obj);
  void WriteParam(zvac::ZvStream& stream, const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value);
  void SetParamParent(CDocRecord* parent);

  CDoc& m_doc;
  std::vector<CChildPos*> m_topOrder;               // top-level placements by index
  std::vector<CArrangeContainer*> m_arrangeObjs;    // in writing order
  std::vector<CPropertyContainer*> m_propertyObjs;  // in writing order
  std::unordered_map<const void*, std::uint32_t> m_handles;

  CDocIntParamRecord m_intParam;
  CDocDoubleParamRecord m_doubleParam;
  CDocTextParamRecord m_textParam;
};

}  // namespace quillet
