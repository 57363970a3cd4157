// The arranger display module: the module object of the library Plivor,
// made by the document core's module factory for GUID_ArrangerDisplayModule.
// The engine facade makes two: the document arranger and the archive view
// (the parameter ArrangerIsArchive), and configures each through module
// parameters keyed by identifier (ArrangerParams.cpp). The document core
// asks it for a display facet of every arrange object it can show (17
// types) and tells it where top-level objects lie; the window interface is
// the arranger window, the player interface the view.
//
// Everything runs on the calling thread (the user-interface thread), except
// the player's TimeIs, which the engine's clock calls.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arranger/items/ArrangeItem.h"
#include "arranger/view/ArrangerWindow.h"
#include "interfaces/Interfaces.h"
#include "zvac/containers/AddressTable.h"

namespace plivor {

// The folder of the module library with one "/" at the end, set when the
// library is loaded; the toolkit's base path is set to it then.
const std::string& GetModuleFolder();
void SetModuleFolder(const std::string& folder);
// The folder of a library file: the part before the last separator with one
// separator after it; "/" for a path without one.
std::string ModuleFolderOf(const std::string& libraryPath);

class CArrangerDisplayModule : public quillet::IModule {
 public:
  // Parameter indices (the parameter map holds 0, 1 and 4 to 41; index 2,
  // which has no identifier, sets the view's node-command callback).
  static constexpr int32_t kParamCount = 42;
  static constexpr int32_t kNodeCommandIndex = 2;

  struct ParamEntry {
    int32_t index;
    std::string name;
    quillet::PARAMTYPE type;
  };

  CArrangerDisplayModule();
  ~CArrangerDisplayModule() override;
  CArrangerDisplayModule(const CArrangerDisplayModule&) = delete;
  CArrangerDisplayModule& operator=(const CArrangerDisplayModule&) = delete;

  // ---- IModule
  void GetGUID(quillet::ZVGUID& id) override;
  // 0: the module lists no parameters; the facade sets them directly.
  int GetParamCnt() override { return 0; }
  void GetParamGUID(int index, quillet::ZVGUID& id) override {}
  void GetParam(const quillet::ZVGUID& id, quillet::UNIPARAM& value) override;
  void GetParamByIndex(int index, quillet::UNIPARAM& value) override;
  quillet::PARAMTYPE GetParamType(int index) override { return quillet::PT_INTEGER; }
  const char* GetParamDescr(int index) override { return ""; }
  // The window's GL context made current on the calling thread, and left so.
  void Realize() override;
  void SetOwner(void* owner) override {}
  // An identifier the module does not know, and an index outside 0 to 41,
  // change nothing.
  void SetParam(const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override;
  void SetParamByIndex(int index, const quillet::UNIPARAM& value) override;
  // The document emptied itself: so does the view.
  void Empty() override;
  int GetTopObjCnt() override;
  void* GetTopObjAt(int index) override;
  void* GetTopObjByHandle(void* handle) override { return handle; }
  // The object's index; the number of objects for a handle not held.
  int GetTopObjPos(void* handle) override;
  double GetLength() override;
  void* InsertTopObj(quillet::IArrangeObj* facet, int index) override;
  void MoveTopObj(void* handle, int index) override;
  void RemoveTopObj(void* handle) override;
  // The type at that index; an index outside the list leaves type as it was.
  void GetArrangeObjGUID(int index, quillet::ZVGUID& type) override;
  int GetArrangeObjCnt() override { return static_cast<int>(m_types.size()); }
  const char* GetGUIDDescription(const quillet::ZVGUID& id) override { return ""; }
  void GetPropertyGUID(int index, quillet::ZVGUID& type) override {}
  int GetPropertyCnt() override { return 0; }
  quillet::IModulePlayer* GetPlayer() override;
  quillet::IModuleView* GetView() override { return &m_window; }
  // A new display object of a registered type, a node of this module's
  // scene (not yet placed); null for other identifiers.
  quillet::IArrangeObj* CreateArrangeObj(const quillet::ZVGUID& type) override;
  void DestroyArrangeObj(quillet::IArrangeObj* facet) override;
  quillet::IPropertyObj* CreatePropertyObj(const quillet::ZVGUID& type, const char* path) override {
    return nullptr;
  }
  void DestroyPropertyObj(quillet::IPropertyObj* facet) override {}

  // The index of a parameter identifier; -1 when the module has no such
  // parameter.
  virtual int32_t IndexOfParam(const quillet::ZVGUID& id);

  CArrangerWindow& GetWindow() { return m_window; }
  const std::map<quillet::ZVGUID, ParamEntry>& GetParamMap() const { return m_params; }

 private:
  void RegisterTypes();
  void FillParams();
  template <class Item>
  void Register(const quillet::ZVGUID& type);

  CArrangerWindow m_window;
  std::vector<quillet::ZVGUID> m_types;
  std::map<quillet::ZVGUID, std::unique_ptr<CArrangeItem>> m_prototypes;
  // Objects made for the host and not destroyed yet, with their order of
  // making: freed with the module, in that order. A song's clips come and go
  // by the thousand, so the lookup is hashed.
  zvac::CAddressMap<std::uint64_t> m_made;
  std::uint64_t m_madeCount = 0;
  std::map<quillet::ZVGUID, ParamEntry> m_params;
  int32_t m_paramBase = 0;
};

}  // namespace plivor
