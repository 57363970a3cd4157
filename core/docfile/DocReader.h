// Reading a document chunk stream back into a document.
//
// CDocReader walks the chunks and hands each to its record; CDocLoader turns
// what the records read into calls of a document interface (the document
// itself, or the undo proxy for mini mixes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "docfile/DocChunkStream.h"
#include "interfaces/Interfaces.h"

namespace quillet {

class CDocReader {
 public:
  CDocReader();
  CDocReader(const CDocReader&) = delete;
  CDocReader& operator=(const CDocReader&) = delete;
  ~CDocReader();

  // Reads chunks from the stream's position up to the loop chunk or the end
  // of the stream and then asks the loader to finish. 1 when the whole
  // stream was applied, 0 on failure: what was applied before stays.
  //
  // A damaged stream (a size below 6, a chunk reaching past its parent, a
  // payload that does not fit its chunk, a handle that names nothing) is
  // reported through the zvac reporter; a stream that simply ends inside a
  // chunk fails without a report. Exceptions from the loader's finishing
  // step reach the caller. The stream is left right behind the last chunk
  // consumed.
  int Read(zvac::ZvStream& stream, IDocLoader& loader);

 private:
  // True when the chunks were read to the end; false for a truncated stream;
  // throws for a damaged one.
  bool ReadChunks(CDocChunkInput& input, IDocLoader& loader);

  std::map<std::uint16_t, std::unique_ptr<CDocRecord>> m_records;
};

// Applies what a reader reads to a document interface, for one read.
class CDocLoader : public IDocLoader {
 public:
  // With restoreArrangerParams, parameters of the arranger section are
  // applied to the document too (opening a whole document); otherwise they
  // are dropped (mini mixes add objects to a song and leave its settings).
  explicit CDocLoader(ILoaderTarget& target, bool restoreArrangerParams = false);

  // A parameter is applied only when the object (or arranger) lists it with
  // the kind of the chunk, or when it is a number for an identifier the
  // object does not list. Parameters of the player section are dropped:
  // no writer fills that section, and the document cannot tell their kinds.
  void OnParam(const ZVGUID& id, PARAMTYPE type, const UNIPARAM& value) override;

  void OnInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
              const char* text4) override;
  void OnMarker() override {}
  void OnPlayerSection() override { m_section = kPlayerSection; }
  void OnMasterClock(const ZVGUID& module) override;
  void OnArrangerSection() override { m_section = kArrangerSection; }
  void OnTopLevel(std::uint32_t handle) override;
  void OnTempo(double tempo) override;
  void OnLoop(double start, double end, int on) override;
  void OnPair(double, std::uint32_t) override {}
  void OnArrangeObj(std::uint32_t handle, const ZVGUID& type) override;
  void OnPropertySlot(const ZVGUID& slot, std::uint32_t handle) override;
  void OnPlacement(std::uint32_t child, double position, double length, double offset) override;
  void OnPropertyObj(std::uint32_t handle, const ZVGUID& type, const char* path) override;
  // Realizes the player and arranger parameters and the last object, then
  // makes every placement read (all objects exist by now, in whatever order
  // they were written). 0 at the first placement whose child is unknown.
  int OnEnd() override;

  // The object made by the last arrange-object chunk, or null.
  void* GetLastArrangeObj() const { return m_lastArrangeObj; }

 private:
  // Whether the current object takes a value of that kind for id.
  bool TakesAs(const ZVGUID& id, PARAMTYPE type);
  enum Section {
    kNoSection,
    kArrangeObjSection,
    kPropertyObjSection,
    kPlayerSection,
    kArrangerSection
  };
  struct Entry {
    void* object = nullptr;
    bool arrange = false;  // an arrange object, else a property object
    bool known = false;
  };
  struct Placement {
    void* parent;
    std::uint32_t child;
    double position, length, offset;
  };

  // The object a handle names; a damaged file (unknown handle, or one that
  // names the other kind of object) throws CZvSystemException.
  void* Resolve(std::uint32_t handle, bool arrange) const;
  // Handles are numbered from 1 by the writer: those near the ones seen so
  // far are kept by number in a vector, any other in a hash table.
  void Enter(std::uint32_t handle, void* object, bool arrange);
  const Entry* Find(std::uint32_t handle) const;
  void RealizeCurrent();

  ILoaderTarget& m_target;
  bool m_restoreArrangerParams;
  std::vector<Entry> m_dense;
  std::size_t m_entered = 0;
  std::unordered_map<std::uint32_t, Entry> m_handles;
  std::vector<Placement> m_placements;  // in reading order
  Section m_section = kNoSection;
  void* m_current = nullptr;
  bool m_currentIsArrange = false;
  bool m_currentUnrealized = false;
  bool m_arrangerParamsSet = false;
  int m_topLevelCount = 0;
  void* m_lastArrangeObj = nullptr;
};

}  // namespace quillet
