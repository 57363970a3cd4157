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
#include <functional>
#include <string_view>
#include <vector>

#include "docfile/DocChunkStream.h"
#include "docfile/DocMemoryStream.h"

namespace quillet {

class CDoc;
class CArrangeContainer;
class CPropertyContainer;
class CChildPos;

class CDocWriter {
 public:
  // Takes the document's bytes piece by piece, in order.
  using Output = std::function<void(std::string_view bytes)>;

  explicit CDocWriter(CDoc& doc);
  // Writes the document from the stream's position on.
  void Write(zvac::ZvStream& stream);
  // Hands the document's bytes to out in order, in pieces of about 64 KB
  // (a piece ends with a top-level chunk, so its size fields are final).
  void Write(const Output& out);

 private:
  // One parameter of the object being written and the facet that lists it
  // first.
  struct Param {
    ZVGUID id;
    IParamObj* facet;
    int index;
  };

  // The document's objects of one kind in address order, each with a
  // number (0: none), found by binary search: two compact lists, where a
  // hash table would touch fresh memory for every entry.
  class AddressNumbers {
   public:
    // The objects; every number 0.
    void Assign(std::vector<const void*> objects);
    std::size_t Size() const { return m_objects.size(); }
    const void* At(std::size_t index) const { return m_objects[index]; }
    // Position of obj in address order; false when it is not listed.
    bool IndexOf(const void* obj, std::size_t& index) const;
    void SetNumber(std::size_t index, std::uint32_t number) { m_numbers[index] = number; }
    std::uint32_t NumberOf(const void* obj) const;

   private:
    std::vector<const void*> m_objects;
    std::vector<std::uint32_t> m_numbers;
  };

  void Number();
  // 0: not written.
  std::uint32_t HandleOf(const CArrangeContainer* obj) const;
  std::uint32_t HandleOf(const CPropertyContainer* prop) const;
  // Writes the parameters of an arrange or property object.
  template <class Container>
  void WriteParams(const Container& obj);
  void WriteParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value);
  void SetParamParent(CDocRecord* parent);
  // Called after each top-level chunk with everything nested in it: hands
  // the block to the output once it has grown to a piece (or at the end).
  void EndTopChunk(bool last = false);

  CDoc& m_doc;
  std::vector<CChildPos*> m_topOrder;               // top-level placements by index
  std::vector<CArrangeContainer*> m_arrangeObjs;    // in writing order
  std::vector<CPropertyContainer*> m_propertyObjs;  // in writing order
  AddressNumbers m_arrangeHandles;
  AddressNumbers m_propertyHandles;
  std::vector<Param> m_params;  // kept from one object to the next

  // The chunks are written into the block; the size fields of the chunks
  // they nest in are updated there, before the block goes to the output.
  CDocMemoryStream m_block;
  const Output* m_out = nullptr;

  CDocIntParamRecord m_intParam;
  CDocDoubleParamRecord m_doubleParam;
  CDocTextParamRecord m_textParam;
};

}  // namespace quillet
