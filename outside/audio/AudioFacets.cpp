/*
 * Describes the engine's arrange-object kinds and sample parameters as static tables and
 * implements the two facet classes on them. Each ArrangeFacet keeps a reference into the
 * ArrangeKinds table, so that table is built once and never changed while facets live. An
 * ArrangeFacet owns its child placements in an address table and also lists them by position. A
 * taken child leaves a null gap in that list, and CloseGaps squeezes the gaps out before the list
 * is read by index or entered into. A parameter change either goes to live cells or calls
 * AudioModule::Changed, and a SampleFacet loads its buffer only when the values that shape it
 * change.
 */
#include "audio/AudioFacets.h"

#include <algorithm>
#include <functional>

#include "audio/AudioModule.h"
#include "interfaces/ZvGuids.h"

namespace audioengine {

using namespace quillet;

namespace {

// Short constructors for the UNIPARAM defaults in the tables below.
UNIPARAM Int(int32_t v) { return UNIPARAM::FromInt(v); }
UNIPARAM Dbl(double v) { return UNIPARAM::FromDouble(v); }
UNIPARAM Text(const char* v) { return UNIPARAM::FromText(v); }

// Every track has the same eight parameters; matrix tracks (hyper, bass and drum) add the two
// matrix counts after them, while the audio track passes false and keeps eight.
std::vector<ParamSpec> TrackParams(bool matrix) {
  std::vector<ParamSpec> p = {
      {GUID_TopLevelIndex, PT_INTEGER, "TopLevelIndex", Int(-1), Listing::OnceSet},
      {GUID_TrackVolume, PT_DOUBLE, "TrackVolume", Dbl(1.0)},
      {GUID_TrackPanorama, PT_DOUBLE, "TrackPanorama", Dbl(0.0)},
      {GUID_TrackEcho, PT_DOUBLE, "TrackEcho", Dbl(0.0)},
      {GUID_TrackChorus, PT_DOUBLE, "TrackChorus", Dbl(0.0)},
      {GUID_TrackReverb, PT_DOUBLE, "TrackReverb", Dbl(0.0)},
      {GUID_TrackActualMute, PT_INTEGER, "TrackActualMute", Int(0)},
      // The level cell the engine writes into; an address, so never saved.
      {GUID_TrackVU, PT_ADDRESS, "TrackVU", UNIPARAM::FromAddress(nullptr)},
  };
  if (matrix) {
    p.push_back({GUID_MatrixRowCount, PT_DOUBLE, "MatrixRowCount", Dbl(0.0), Listing::OnceSet});
    p.push_back({GUID_MatrixStepCount, PT_DOUBLE, "MatrixStepCount", Dbl(0.0), Listing::OnceSet});
  }
  return p;
}

std::vector<ParamSpec> ClipParams() {
  return {
      {GUID_ClipVolume, PT_DOUBLE, "ClipVolume", Dbl(1.0)},
      {GUID_ClipText, PT_TEXT, "ClipText", Text("")},
      {GUID_ClipColourRgb, PT_INTEGER, "ClipColourRgb", Int(0)},
  };
}

// A stroke answers only what was set: readers preset a value and take any
// answer as "set".
std::vector<ParamSpec> StrokeParams() {
  return {
      {GUID_HyperStrokePitch, PT_DOUBLE, "Hyper Stroke Pitch", Dbl(1.0), Listing::OnceSet},
      {GUID_HyperStrokeAccent, PT_DOUBLE, "Hyper Stroke Accent", Dbl(1.0), Listing::OnceSet},
      {GUID_HyperStrokeSlide, PT_DOUBLE, "Hyper Stroke Slide", Dbl(0.0), Listing::OnceSet},
  };
}

std::vector<ParamSpec> PadParams() {
  return {
      {GUID_DrumPadIndex, PT_DOUBLE, "Pad index", Dbl(0.0), Listing::OnceSet},
      {GUID_PadReverse, PT_INTEGER, "Pad reverse", Int(0)},
  };
}

// Value-initialised; ArrangeObjDropable compares a kind's childType with it before comparing
// types, so a kind marked this way accepts no child.
constexpr ZVGUID kNoChild{};

}  // namespace

const std::vector<ArrangeKind>& ArrangeKinds() {
  // Built once on first call. Each kind names its children's type: tracks hold their clips, hyper
  // and bass clips hold strokes, a drum clip holds drum strokes and a drum stroke holds drum pads.
  // Every clip kind and the drum pad carry the wave slot, and GUID_SampleWave names both the drum
  // pad kind here and a sample type in SampleTypes.
  static const std::vector<ArrangeKind> kinds = {
      {GUID_AudioTrack, "Audio Track", TrackParams(false), GUID_AudioClip, false},
      {GUID_HyperTrack, "Hyper Track", TrackParams(true), GUID_HyperClip, false},
      {GUID_BassTrack, "Bass Track", TrackParams(true), GUID_BassClip, false},
      {GUID_DrumTrack, "Drum Track", TrackParams(true), GUID_DrumClip, false},
      {GUID_AudioClip, "Audio Clip", ClipParams(), kNoChild, true},
      {GUID_HyperClip, "Hyper Clip", ClipParams(), GUID_HyperStroke, true},
      {GUID_BassClip, "Bass Clip", ClipParams(), GUID_BassStroke, true},
      {GUID_DrumClip, "Drum Clip", ClipParams(), GUID_DrumStroke, true},
      {GUID_HyperStroke, "Hyper Stroke", StrokeParams(), kNoChild, false},
      {GUID_BassStroke, "Bass Stroke", StrokeParams(), kNoChild, false},
      {GUID_DrumStroke, "Drum Stroke", StrokeParams(), GUID_SampleWave, false},
      {GUID_SampleWave, "Drum Pad", PadParams(), kNoChild, true},
  };
  return kinds;
}

// AudioModule::GetPropertyGUID lists the sample types in this order.
const std::vector<ZVGUID>& SampleTypes() {
  static const std::vector<ZVGUID> types = {GUID_PxdSample, GUID_SampleWave};
  return types;
}

// The pxd description first: the document's RealizeParam writes 0 to index 0,
// the entry nothing reads.
const std::vector<ParamSpec>& SampleParams() {
  static const std::vector<ParamSpec> params = {
      {GUID_PxdCrap, PT_INTEGER, "Crap", Int(0)},
      {GUID_PxdLeftOffset, PT_INTEGER, "Left Offset in file", Int(0)},
      {GUID_PxdRightOffset, PT_INTEGER, "Right Offset in file", Int(0)},
      {GUID_PxdLeftSize, PT_INTEGER, "Size of left channel", Int(0)},
      {GUID_PxdRightSize, PT_INTEGER, "Size of right channel", Int(0)},
      {GUID_PxdBarLength, PT_DOUBLE, "Bar length of final data", Dbl(0.0)},
      {GUID_PxdLoad, PT_DOUBLE, "Load pxd when this param is set", Dbl(0.0)},
      {GUID_PxdFileName, PT_TEXT, "The name of the pxd file", Text("")},
      {GUID_PxdPathType, PT_INTEGER, "Id used for the type of path", Int(-1)},
      {GUID_PxdPathConstant, PT_TEXT, "Constant part of path", Text("")},
      {GUID_PxdPathVariable, PT_TEXT, "Non Constant part of path", Text("")},
      {GUID_PadVolume, PT_DOUBLE, "Pad volume", Dbl(1.0)},
      {GUID_PadPanorama, PT_DOUBLE, "Pad panorama", Dbl(0.0)},
      {GUID_PadPitch, PT_DOUBLE, "Pad pitch", Dbl(1.0)},
      {GUID_PadUseFX, PT_INTEGER, "Use FX on pad", Int(0)},
  };
  return params;
}

// A linear walk of the small table; the pointer returned stays valid for the program's life, since
// the table is a function static.
const ArrangeKind* FindArrangeKind(const ZVGUID& type) {
  for (const ArrangeKind& k : ArrangeKinds())
    if (k.type == type) return &k;
  return nullptr;
}

bool IsSampleType(const ZVGUID& type) {
  const auto& types = SampleTypes();
  return std::find(types.begin(), types.end(), type) != types.end();
}

// ---- ArrangeFacet ----------------------------------------------------------

ArrangeFacet::ArrangeFacet(AudioModule& module, const ArrangeKind& kind)
    : ParamHolder(kind.type, kind.params), m_module(module), m_kind(kind) {}

void ArrangeFacet::GetModuleGUID(ZVGUID& id) { id = GUID_AudioEngineModule; }

// The clone is a new facet made through the module, with this one's parameters only; children,
// wave, level and cells are not copied.
IArrangeObj* ArrangeFacet::Clone() {
  ArrangeFacet* copy = m_module.NewArrangeFacet(m_kind);
  copy->m_params = m_params;
  return copy;
}

ArrangeFacet::Placement* ArrangeFacet::Find(void* handle) const {
  return m_children ? m_children->placed.Find(handle) : nullptr;
}

// Compacts in place, keeping order and rewriting each record's at to its new index; with no gaps
// it returns at once, so callers may call it freely. Example: A, gap, B becomes A, B with B.at =
// 1.
void ArrangeFacet::CloseGaps() {
  if (!m_children || m_children->gaps == 0) return;
  std::vector<Placement*>& list = m_children->byPosition;
  std::size_t kept = 0;
  for (Placement* p : list) {
    if (!p) continue;
    p->at = kept;
    list[kept++] = p;
  }
  list.resize(kept);
  m_children->gaps = 0;
}

void* ArrangeFacet::Place(std::unique_ptr<Placement> p) {
  if (!m_children) m_children = std::make_unique<Children>();
  // The gaps must be gone first: the binary search below dereferences every entry it probes, and a
  // null there would break it.
  CloseGaps();
  std::vector<Placement*>& list = m_children->byPosition;
  const double at = p->position;
  // upper_bound finds the first child strictly after the new position, so a child placed at an
  // already used position goes after the ones already there.
  auto where = std::upper_bound(list.begin(), list.end(), at,
                                [](double pos, const Placement* c) { return pos < c->position; });
  Placement* placed = p.get();
  // When the table's Insert fails, the list is not entered into and the caller gets null.
  if (!m_children->placed.Insert(std::move(p))) return nullptr;
  where = list.insert(where, placed);
  // Only the entries from the insertion point on have moved one slot, so only their at is
  // rewritten.
  for (auto it = where; it != list.end(); ++it)
    (*it)->at = static_cast<std::size_t>(it - list.begin());
  return placed;
}

// Relies on at always being the record's index in byPosition: only CloseGaps and Place move
// entries, and both rewrite it.
std::unique_ptr<ArrangeFacet::Placement> ArrangeFacet::Take(void* handle) {
  if (!m_children) return nullptr;
  std::unique_ptr<Placement> taken = m_children->placed.Take(handle);
  if (!taken) return nullptr;
  std::vector<Placement*>& list = m_children->byPosition;
  std::size_t& gaps = m_children->gaps;
  list[taken->at] = nullptr;
  ++gaps;
  // Gaps at the end go at once; the list is closed up in one pass once they
  // are half of it, so its room stays bounded.
  while (!list.empty() && !list.back()) {
    // Example: with A, B, C, D, taking B leaves one gap; taking D pops D's slot and leaves A, gap,
    // C; taking C then pops C's slot and B's gap, leaving only A.
    list.pop_back();
    --gaps;
  }
  // Example: ten entries with five gaps stay as they are (10 > 10 fails); a sixth gap closes them
  // all.
  if (gaps * 2 > list.size()) CloseGaps();
  return taken;
}

// The index counts children only, never gaps, because the gaps are closed first; an index out of
// range gives null. The value returned is the placement's address, the same handle the other
// methods take.
void* ArrangeFacet::GetChildPos(int index) {
  CloseGaps();
  if (index < 0 || index >= GetChildPosCnt()) return nullptr;
  return m_children->byPosition[static_cast<size_t>(index)];
}

double ArrangeFacet::GetLength(void* handle) {
  const Placement* p = Find(handle);
  return p ? p->length : 0.0;
}

// An unknown handle reads a position of -1.0, while its length and offset read 0.0.
double ArrangeFacet::GetPosition(void* handle) {
  const Placement* p = Find(handle);
  return p ? p->position : -1.0;
}

double ArrangeFacet::GetOffset(void* handle) {
  const Placement* p = Find(handle);
  return p ? p->offset : 0.0;
}

// Gaps and children at or past kHiddenFrom are skipped. Example: a clip at 0.0 of length 8.0 and
// the pads' clip at 4000.0 give 8.0.
double ArrangeFacet::GetTotalLength() {
  double end = 0.0;
  if (!m_children) return end;
  for (const Placement* p : m_children->byPosition)
    if (p && p->position < kHiddenFrom) end = std::max(end, p->position + p->length);
  return end;
}

void ArrangeFacet::GetPropertySlotGUID(int index, ZVGUID& slot) {
  // Only slot 0 of a kind with a wave slot is named; otherwise slot keeps what the caller passed
  // in.
  if (m_kind.waveSlot && index == 0) slot = GUID_WaveClipSlot;
}

void* ArrangeFacet::InsertArrangeObj(IArrangeObj* child, double position, double length,
                                     double offset) {
  // Position, length and offset are kept as given; nothing checks for overlap or range.
  void* handle = Place(std::make_unique<Placement>(Placement{child, position, length, offset}));
  m_module.Changed();
  return handle;
}

void ArrangeFacet::MoveArrangeObj(void* handle, double position, double length, double offset) {
  Placement* p = Find(handle);
  if (!p) return;
  p->length = length;
  p->offset = offset;
  // Only a change of position moves the entry, so a resize keeps its place among equal positions;
  // a moved child goes after any children already at its new position.
  if (p->position != position) {
    auto moved = Take(handle);
    moved->position = position;
    Place(std::move(moved));  // the record, and so the handle, stays the same
  }
  m_module.Changed();
}

// The child is entered in the new parent first; then this placement is taken and, since the
// returned pointer is dropped, freed. The child object itself is untouched, and the handle
// returned belongs to the new parent.
void* ArrangeFacet::MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) {
  Placement* p = Find(handle);
  if (!p || !newParent) return nullptr;
  void* moved = newParent->InsertArrangeObj(p->child, position, p->length, p->offset);
  Take(handle);
  m_module.Changed();
  return moved;
}

// 1 only for the kind's own child type.
int ArrangeFacet::ArrangeObjDropable(const ZVGUID& type) {
  return m_kind.childType != kNoChild && type == m_kind.childType ? 1 : 0;
}

int ArrangeFacet::AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  // Accepts only a non-null sample-type object, and only in the wave slot of a kind that has one.
  if (!m_kind.waveSlot || slot != GUID_WaveClipSlot || !obj) return 0;
  ZVGUID type;
  obj->GetGUID(type);
  return IsSampleType(type) ? 1 : 0;
}

void ArrangeFacet::RemoveArrangeObj(void* handle) {
  Take(handle);
  m_module.Changed();
}

void ArrangeFacet::SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) {
  // The object is stored but AddRef is not called; another slot stores nothing but still marks the
  // song changed.
  if (m_kind.waveSlot && slot == GUID_WaveClipSlot) m_wave = obj;
  m_module.Changed();
}

void ArrangeFacet::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  m_params.Set(id, value);
  MixOrStructureChanged(id);
}

void ArrangeFacet::SetParamByIndex(int index, const UNIPARAM& value) {
  m_params.SetAt(index, value);
  ZVGUID id{};
  // IdAt fails for an index with no parameter; the module is then told the song changed.
  if (m_params.IdAt(index, id))
    MixOrStructureChanged(id);
  else
    m_module.Changed();
}

void ArrangeFacet::MixOrStructureChanged(const ZVGUID& id) {
  // A track's mixer value reaches the sound thread through its cells; the
  // snapshot stays. The compiled values are kept for a later compile.
  if (m_cells && IsTrackMixParam(id)) {
    m_cells->Store(TrackMixOf(m_params));
    return;
  }
  m_module.Changed();
}

// The first call takes the parameters set so far; until then, MixOrStructureChanged treats a mixer
// change as a change of the song.
const std::shared_ptr<TrackCells>& ArrangeFacet::Cells() {
  if (!m_cells) {
    m_cells = std::make_shared<TrackCells>();
    m_cells->Store(TrackMixOf(m_params));
  }
  return m_cells;
}

const std::shared_ptr<LevelCell>& ArrangeFacet::Level() {
  if (!m_level) m_level = std::make_shared<LevelCell>(0.0f);
  return m_level;
}

// ---- SampleFacet -----------------------------------------------------------

SampleFacet::SampleFacet(AudioModule& module, const ZVGUID& type, const char* path)
    : ParamHolder(type, SampleParams()), m_module(module), m_path(path ? path : "") {}

// Any change marks the song changed, including one that alters the buffer key; the buffer itself
// is reloaded only on the next Buffer call.
void SampleFacet::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  m_params.Set(id, value);
  m_module.Changed();
}

void SampleFacet::SetParamByIndex(int index, const UNIPARAM& value) {
  m_params.SetAt(index, value);
  m_module.Changed();
}

void SampleFacet::SetFilePath(const char* path) {
  m_path = path ? path : "";
  m_module.Changed();
}

std::shared_ptr<const SampleBuffer> SampleFacet::Buffer() {
  // Preset to the same defaults that SampleParams lists.
  UNIPARAM load = Dbl(0.0), file = Text(""), bar = Dbl(0.0);
  UNIPARAM lo = Int(0), ls = Int(0), ro = Int(0), rs = Int(0);
  m_params.Get(GUID_PxdLoad, load);
  m_params.Get(GUID_PxdFileName, file);
  m_params.Get(GUID_PxdBarLength, bar);
  m_params.Get(GUID_PxdLeftOffset, lo);
  m_params.Get(GUID_PxdLeftSize, ls);
  m_params.Get(GUID_PxdRightOffset, ro);
  m_params.Get(GUID_PxdRightSize, rs);
  // Any nonzero load value selects pxd decoding, and the facet's path then plays no part.
  const bool pxd = load.dValue != 0.0;
  const std::string pxdFile = file.text ? file.text : "";
  // The key holds every input the loader uses, so changing any of them, or switching source, gives
  // a new key; the same pxd file with another bar length or other offsets loads again.
  const std::string key = pxd ? "pxd\n" + pxdFile + "\n" + std::to_string(lo.iValue) + "," +
                                    std::to_string(ls.iValue) + "," + std::to_string(ro.iValue) +
                                    "," + std::to_string(rs.iValue) + "," +
                                    std::to_string(bar.dValue)
                              : "wav\n" + m_path;
  // An equal key keeps the current buffer, even a null one.
  if (key != m_bufferKey) {
    m_bufferKey = key;
    // Example: a bar length of 5000.7 asks for 5000 bytes per channel; 0, a negative value or
    // 2.0e9 asks for 1.0e9.
    if (pxd) {
      // Bytes per channel to decode: the clip's data size, else all there is.
      const double bytes = bar.dValue > 0.0 && bar.dValue < 1.0e9 ? bar.dValue : 1.0e9;
      m_buffer = m_module.SharedSample(key, [&] {
        return SampleBuffer::FromPxd(pxdFile, lo.iValue, ls.iValue, ro.iValue, rs.iValue,
                                     static_cast<int32_t>(bytes));
      });
    } else {
      m_buffer = m_module.SharedSample(key, [&] { return SampleBuffer::FromWave(m_path); });
    }
  }
  return m_buffer;
}

void SampleFacet::GetModuleGUID(ZVGUID& id) { id = GUID_AudioEngineModule; }

}  // namespace audioengine
