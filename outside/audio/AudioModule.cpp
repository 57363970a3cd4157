/*
 * Implements the engine module: its master parameters, its list of top-level tracks, and the
 * factory that owns every arrange and sample facet it makes. Top-level entries are separate
 * records whose addresses serve as handles, so a handle stays valid while tracks are reordered,
 * and a destroyed facet can be cleared from its entry. The master equaliser block lives in the
 * module and is handed out by address. A change to a master mixer value goes to the master cells;
 * the other stored changes call Changed.
 */
#include "audio/AudioModule.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "interfaces/ZvGuids.h"

namespace audioengine {

using namespace quillet;

namespace {

UNIPARAM Int(int32_t v) { return UNIPARAM::FromInt(v); }
UNIPARAM Dbl(double v) { return UNIPARAM::FromDouble(v); }

// Built once; both address entries start null, and the constructor then sets the equaliser's.
const std::vector<ParamSpec>& ModuleParams() {
  static const std::vector<ParamSpec> params = {
      {GUID_MasterVolume, PT_DOUBLE, "Master volume", Dbl(1.0)},
      {GUID_StereoWideOn, PT_INTEGER, "Stereo wide on", Int(0)},
      {GUID_StereoWideAmount, PT_DOUBLE, "Stereo wide amount", Dbl(0.0)},
      {GUID_CompressorOn, PT_INTEGER, "Compressor on", Int(0)},
      {GUID_CompressorDrive, PT_DOUBLE, "Compressor drive", Dbl(0.0)},
      {GUID_CompressorGain, PT_DOUBLE, "Compressor gain", Dbl(0.0)},
      {GUID_MasterChorusOn, PT_INTEGER, "Chorus on", Int(0)},
      {GUID_MasterChorusSpeed, PT_DOUBLE, "Chorus speed", Dbl(0.0)},
      {GUID_MasterChorusVolume, PT_DOUBLE, "Chorus volume", Dbl(0.0)},
      {GUID_MasterEchoOn, PT_INTEGER, "Echo on", Int(0)},
      {GUID_MasterEchoType, PT_INTEGER, "Echo type", Int(0)},
      {GUID_MasterEchoTime, PT_DOUBLE, "Echo time", Dbl(0.0)},
      {GUID_MasterEchoFeedback, PT_DOUBLE, "Echo feedback", Dbl(0.0)},
      {GUID_MasterEchoVolume, PT_DOUBLE, "Echo volume", Dbl(0.0)},
      {GUID_MasterReverbOn, PT_INTEGER, "Reverb on", Int(0)},
      {GUID_MasterReverbType, PT_INTEGER, "Reverb type", Int(0)},
      {GUID_MasterReverbTime, PT_DOUBLE, "Reverb time", Dbl(0.0)},
      {GUID_MasterReverbPredelay, PT_DOUBLE, "Reverb predelay", Dbl(0.0)},
      {GUID_MasterReverbVolume, PT_DOUBLE, "Reverb volume", Dbl(0.0)},
      // Addresses: listed, so the document routes them here, but never saved.
      {GUID_MasterEqAddress, PT_ADDRESS, "Master EQ", UNIPARAM::FromAddress(nullptr)},
      {GUID_MasterLevelAddress, PT_ADDRESS, "Master levels", UNIPARAM::FromAddress(nullptr)},
      {GUID_EngineMetronomeOn, PT_INTEGER, "Metronome on", Int(0), Listing::Never},
      {GUID_EngineMetronomeWave, PT_TEXT, "Metronome wave", UNIPARAM::FromText(""), Listing::Never},
  };
  return params;
}

// The master volume and effects: a change reaches the sound thread through
// the master cells and compiles nothing.
bool IsMasterMixParam(const ZVGUID& id) {
  // The metronome's on flag counts as live too, although it is never listed; the metronome wave
  // and both addresses do not.
  static const ZVGUID live[] = {
      GUID_MasterVolume,       GUID_StereoWideOn,      GUID_StereoWideAmount,
      GUID_CompressorOn,       GUID_CompressorDrive,   GUID_CompressorGain,
      GUID_MasterChorusOn,     GUID_MasterChorusSpeed, GUID_MasterChorusVolume,
      GUID_MasterEchoOn,       GUID_MasterEchoType,    GUID_MasterEchoTime,
      GUID_MasterEchoFeedback, GUID_MasterEchoVolume,  GUID_MasterReverbOn,
      GUID_MasterReverbType,   GUID_MasterReverbTime,  GUID_MasterReverbPredelay,
      GUID_MasterReverbVolume, GUID_EngineMetronomeOn};
  return std::find(std::begin(live), std::end(live), id) != std::end(live);
}

// Resets the equaliser block: all zero except the sample rate, a quality of 1.0 and each band's
// left and right b0 of 1.0.
void FlatEqualiser(std::array<float, kEqBlockFloats>& eq) {
  eq.fill(0.0f);
  eq[kEqRateAt] = static_cast<float>(kSampleRate);
  eq[kEqQualityAt] = 1.0f;
  for (int k = 0; k < kEqBands; ++k) {
    const int band = kEqBandsAt + kEqBandFloats * k;
    eq[band + 2] = 1.0f;      // left b0
    eq[band + 9 + 2] = 1.0f;  // right b0
  }
  // The on-flag slot holds an int32's bytes, so it is written with memcpy rather than as a float.
  const int32_t off = 0;
  std::memcpy(&eq[kEqOnAt], &off, sizeof off);
}

}  // namespace

AudioModule::AudioModule()
    : ParamHolder(GUID_AudioEngineModule, ModuleParams()),
      m_player(std::make_unique<AudioPlayer>(*this)) {
  FlatEqualiser(m_eq);
  // SetParam never overwrites this entry: it answers GUID_MasterEqAddress by writing the address
  // out.
  m_params.Set(GUID_MasterEqAddress, UNIPARAM::FromAddress(m_eq.data()));
  // The master cells hold the listed defaults before any SetParam.
  m_masterCells.Store(MasterOf());
}

// The player goes first: its threads stop before the rest is freed.
AudioModule::~AudioModule() { m_player.reset(); }

void AudioModule::SetParam(const ZVGUID& id, const UNIPARAM& value) {
  if (id == GUID_MasterEqAddress) {
    // Here value.address is an out pointer: the block's address is written through it and the
    // table is left unchanged; a null address does nothing.
    if (value.address) *static_cast<float**>(value.address) = m_eq.data();
    return;
  }
  if (id == GUID_MasterLevelAddress) {
    // The level cell address goes to the player, is also stored, and, not being a mixer value,
    // marks the song changed.
    m_player->SetMasterLevelCell(static_cast<float*>(value.address));
  } else if (id == GUID_EngineOfflinePos) {
    // The offline position is written through the given double pointer and never stored.
    if (value.address) *static_cast<double*>(value.address) = m_player->OfflinePosition();
    return;
  }
  m_params.Set(id, value);
  // Example: a new reverb time updates m_params and the master cells and compiles nothing; a
  // metronome wave change falls through to Changed.
  if (IsMasterMixParam(id)) {
    m_masterCells.Store(MasterOf());
    return;
  }
  Changed();
}

// Only the top-level entries go; the module keeps owning the facets until they are destroyed.
void AudioModule::Empty() {
  m_top.clear();
  Changed();
}

// A linear search by entry address; -1 for a handle that is not one of these entries.
int AudioModule::IndexOf(const void* handle) const {
  for (size_t i = 0; i < m_top.size(); ++i)
    if (m_top[i].get() == handle) return static_cast<int>(i);
  return -1;
}

void* AudioModule::GetTopObjAt(int index) {
  if (index < 0 || index >= static_cast<int>(m_top.size())) return nullptr;
  return m_top[static_cast<size_t>(index)].get();
}

int AudioModule::GetTopObjPos(void* handle) { return IndexOf(handle); }

double AudioModule::GetLength() {
  double length = 0.0;
  for (const auto& entry : m_top)
    if (entry->facet) length = std::max(length, entry->facet->GetTotalLength());
  return length;
}

void* AudioModule::InsertTopObj(IArrangeObj* facet, int index) {
  auto entry = std::make_unique<TopEntry>(TopEntry{facet});
  void* handle = entry.get();
  const int count = static_cast<int>(m_top.size());
  // An index out of range appends. Example: with three entries, 7 or -1 inserts at 3.
  if (index < 0 || index > count) index = count;
  m_top.insert(m_top.begin() + index, std::move(entry));
  Changed();
  return handle;
}

void AudioModule::MoveTopObj(void* handle, int index) {
  const int from = IndexOf(handle);
  if (from < 0) return;
  auto entry = std::move(m_top[static_cast<size_t>(from)]);
  m_top.erase(m_top.begin() + from);
  const int count = static_cast<int>(m_top.size());
  // The index counts after removal: moving the first of A, B, C to 2 gives B, C, A, and 3 gives
  // the same, since only two remain.
  if (index < 0 || index > count) index = count;
  m_top.insert(m_top.begin() + index, std::move(entry));
  Changed();
}

void AudioModule::RemoveTopObj(void* handle) {
  const int at = IndexOf(handle);
  // An unknown handle removes nothing but still calls Changed.
  if (at >= 0) m_top.erase(m_top.begin() + at);
  Changed();
}

void AudioModule::GetArrangeObjGUID(int index, ZVGUID& type) {
  const auto& kinds = ArrangeKinds();
  if (index >= 0 && index < static_cast<int>(kinds.size()))
    type = kinds[static_cast<size_t>(index)].type;
}

int AudioModule::GetArrangeObjCnt() { return static_cast<int>(ArrangeKinds().size()); }

// GUID_SampleWave is found as the drum pad kind; of the sample types only the pxd one has its own
// text here, and any other id gives null.
const char* AudioModule::GetGUIDDescription(const ZVGUID& id) {
  if (const ArrangeKind* kind = FindArrangeKind(id)) return kind->descr;
  if (id == GUID_PxdSample) return "Pxd Sample";
  return nullptr;
}

void AudioModule::GetPropertyGUID(int index, ZVGUID& type) {
  const auto& types = SampleTypes();
  if (index >= 0 && index < static_cast<int>(types.size()))
    type = types[static_cast<size_t>(index)];
}

int AudioModule::GetPropertyCnt() { return static_cast<int>(SampleTypes().size()); }

// The module keeps ownership in m_arrange and hands out the raw pointer; CreateArrangeObj and
// ArrangeFacet::Clone both make facets here.
ArrangeFacet* AudioModule::NewArrangeFacet(const ArrangeKind& kind) {
  auto facet = std::make_unique<ArrangeFacet>(*this, kind);
  ArrangeFacet* raw = facet.get();
  m_arrange.Insert(std::move(facet));
  return raw;
}

IArrangeObj* AudioModule::CreateArrangeObj(const ZVGUID& type) {
  const ArrangeKind* kind = FindArrangeKind(type);
  return kind ? NewArrangeFacet(*kind) : nullptr;
}

// Null for any object this module did not make.
ArrangeFacet* AudioModule::Own(IArrangeObj* facet) const { return m_arrange.Find(facet); }

void AudioModule::DestroyArrangeObj(IArrangeObj* facet) {
  // A track still at the top level keeps its entry (the document may still
  // remove it by its handle) but no longer names the freed facet.
  for (auto& entry : m_top)
    if (entry->facet == facet) entry->facet = nullptr;
  m_arrange.Erase(facet);
  Changed();
}

IPropertyObj* AudioModule::CreatePropertyObj(const ZVGUID& type, const char* path) {
  // Any type outside SampleTypes gives null; both sample types take the parameters of
  // SampleParams.
  if (!IsSampleType(type)) return nullptr;
  auto facet = std::make_unique<SampleFacet>(*this, type, path);
  SampleFacet* raw = facet.get();
  m_samples.Insert(std::move(facet));
  return raw;
}

void AudioModule::DestroyPropertyObj(IPropertyObj* facet) {
  m_samples.Erase(facet);
  Changed();
}

}  // namespace audioengine
