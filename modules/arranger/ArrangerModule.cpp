/*
 * Keeps the module folder and builds the display module that the document core uses to make, place
 * and free arrange objects. At construction the module sets up its window, registers one
 * default-built prototype per arrange-object type and fills the parameter map. CreateArrangeObj
 * asks a prototype for a fresh item through CreateNew, points it at the view's root and context,
 * and records it in m_made with a rising sequence number. DestroyArrangeObj and the destructor
 * both take items off the view's top list and out of their parent before deleting them. The
 * top-object calls only forward to the view, and most changing calls first call NoteSceneChange.
 */
#include "arranger/ArrangerModule.h"

#include <algorithm>

#include "arranger/items/ClipItems.h"
#include "arranger/items/TrackItems.h"
#include "arranger/view/SceneChanges.h"
#include "gltoolkit/resources/FileStream.h"
#include "interfaces/ZvGuids.h"

namespace plivor {

namespace {

// A function-local static is built on its first use, so the folder can be read or set during other
// files' static initialisation without depending on their order.
std::string& ModuleFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& GetModuleFolder() { return ModuleFolder(); }

void SetModuleFolder(const std::string& folder) {
  ModuleFolder() = folder;
  SetBasePath(folder);
}

std::string ModuleFolderOf(const std::string& libraryPath) {
  // The result keeps everything before the last separator of either kind and always ends in "/".
  // For example "a/b/mod.so" gives "a/b/", "C:\x\m.dll" gives "C:\x/", and "mod.so" gives "/".
  const size_t last = libraryPath.find_last_of("/\\");
  if (last == std::string::npos) return "/";
  return libraryPath.substr(0, last) + "/";
}

CArrangerDisplayModule::CArrangerDisplayModule() : m_window(this) {
  m_window.SetPixelFormat(16, 0);
  RegisterTypes();
  FillParams();
}

CArrangerDisplayModule::~CArrangerDisplayModule() {
  // Objects the host never destroyed (an archive's own tracks and clips):
  // all taken out of their parents first, so no parent deletes one of them
  // as its child, then freed.
  std::vector<std::pair<std::uint64_t, CArrangeItem*>> left;
  left.reserve(m_made.Size());
  m_made.ForEach([&left](const void* item, std::uint64_t order) {
    left.emplace_back(order, static_cast<CArrangeItem*>(const_cast<void*>(item)));
  });
  // Sorting the pairs orders them by their sequence number. The numbers are unique because
  // m_madeCount only grows, so both loops run in order of making.
  std::sort(left.begin(), left.end());
  CArrangerView& view = m_window.GetView();
  for (const auto& [order, item] : left) {
    view.RemoveTop(CArrangeItem::Facet(item));
    CGLNode::RemoveFromParent(item, true);
  }
  // Deletion waits until every item has been detached in the first loop. Because of that, no item
  // is freed while a later one in the list may still hang under it.
  for (const auto& [order, item] : left) delete item;
}

template <class Item>
void CArrangerDisplayModule::Register(const quillet::ZVGUID& type) {
  // A repeated type would replace its prototype in the map but be appended to m_types a second
  // time. m_types keeps registration order, which gives the index used by GetArrangeObjGUID.
  m_prototypes[type] = std::make_unique<Item>();
  m_types.push_back(type);
}

void CArrangerDisplayModule::RegisterTypes() {
  using namespace quillet;
  Register<CAudioTrackItem>(GUID_AudioTrack);
  Register<CBassTrackItem>(GUID_BassTrack);
  Register<CChordTrackItem>(GUID_ChordTrack);
  Register<CHyperTrackItem>(GUID_HyperTrack);
  Register<CDrumTrackItem>(GUID_DrumTrack);
  Register<CAnimBackTrackItem>(GUID_AnimBackTrack);
  Register<CAnimObjTrackItem>(GUID_AnimObjTrack);
  Register<CAudioClipItem>(GUID_AudioClip);
  Register<CBassClipItem>(GUID_BassClip);
  Register<CChordClipItem>(GUID_ChordClip);
  Register<CHyperClipItem>(GUID_HyperClip);
  Register<CDrumClipItem>(GUID_DrumClip);
  Register<CSkywallClipItem>(GUID_SkywallClip);
  Register<CSkyboxClipItem>(GUID_SkyboxClip);
  Register<CFluidsClipItem>(GUID_FluidsClip);
  Register<C3DSClipItem>(GUID_3DSClip);
  Register<CStarsClipItem>(GUID_StarsClip);
}

void CArrangerDisplayModule::GetGUID(quillet::ZVGUID& id) {
  id = quillet::GUID_ArrangerDisplayModule;
}

void CArrangerDisplayModule::GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) {
  // An unknown identifier yields -1. With m_paramBase at 0 that reaches the default branch of the
  // switch, so nothing is read or written.
  GetParamByIndex(IndexOfParam(id), value);
}

void CArrangerDisplayModule::SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) {
  SetParamByIndex(IndexOfParam(id), value);
}

int32_t CArrangerDisplayModule::IndexOfParam(const quillet::ZVGUID& id) {
  const auto it = m_params.find(id);
  return it == m_params.end() ? -1 : it->second.index;
}

void CArrangerDisplayModule::Realize() { m_window.MakeCurrent(true); }

void CArrangerDisplayModule::Empty() {
  NoteSceneChange();
  m_window.EmptyAll();
}

int CArrangerDisplayModule::GetTopObjCnt() { return m_window.GetView().GetTopCount(); }

void* CArrangerDisplayModule::GetTopObjAt(int index) { return m_window.GetView().GetTopAt(index); }

int CArrangerDisplayModule::GetTopObjPos(void* handle) {
  return m_window.GetView().GetTopIndex(handle);
}

void CArrangerDisplayModule::MoveTopObj(void* handle, int index) {
  m_window.GetView().MoveTop(handle, index);
}

double CArrangerDisplayModule::GetLength() { return m_window.GetView().GetTopLength(); }

void* CArrangerDisplayModule::InsertTopObj(quillet::IArrangeObj* facet, int index) {
  NoteSceneChange();
  // A track's strip loads its pictures: the window's GL context current.
  m_window.MakeCurrent(true);
  return m_window.GetView().InsertTop(facet, index);
}

void CArrangerDisplayModule::RemoveTopObj(void* handle) {
  NoteSceneChange();
  m_window.GetView().RemoveTop(handle);
}

void CArrangerDisplayModule::GetArrangeObjGUID(int index, quillet::ZVGUID& type) {
  // The index must be a valid position in m_types, so valid indices run from 0 to
  // GetArrangeObjCnt()-1.
  if (index >= 0 && index < GetArrangeObjCnt()) type = m_types[static_cast<size_t>(index)];
}

quillet::IModulePlayer* CArrangerDisplayModule::GetPlayer() {
  return m_window.GetView().GetPlayer();
}

quillet::IArrangeObj* CArrangerDisplayModule::CreateArrangeObj(const quillet::ZVGUID& type) {
  NoteSceneChange();
  const auto it = m_prototypes.find(type);
  // There are two ways to get null: the type has no prototype, or the prototype's CreateNew yields
  // nothing. Neither case records anything in m_made.
  if (it == m_prototypes.end()) return nullptr;
  CArrangeItem* item = it->second->CreateNew();
  if (!item) return nullptr;
  CArrangerView& view = m_window.GetView();
  // Only the parent pointer is set here, so the item knows its scene before InsertTopObj places
  // it. The root's child list is not touched.
  item->m_parent = &view.GetRoot();
  item->SetContext(&view.GetContext());
  // The post-increment gives the first object 0, the next 1, and so on. The destructor frees
  // leftovers in this order.
  m_made[item] = m_madeCount++;
  return CArrangeItem::Facet(item);
}

void CArrangerDisplayModule::DestroyArrangeObj(quillet::IArrangeObj* facet) {
  NoteSceneChange();
  if (!facet) return;
  CArrangeItem* item = CArrangeItem::FromFacet(facet);
  // Once erased, the item is no longer in m_made, so the destructor's sweep will not free it
  // again.
  m_made.Erase(item);
  // A top-level object the document did not take out first goes now.
  m_window.GetView().RemoveTop(facet);
  CGLNode::RemoveFromParent(item, true);
  delete item;
}

}  // namespace plivor
