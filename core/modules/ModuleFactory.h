#pragma once
// Loads module libraries and makes and destroys modules and their facets, so
// that every object is freed by the library that made it.

#include "interfaces/Interfaces.h"
#include "zvac/containers/ZvList.h"

namespace quillet {

class CModuleFactory {
 public:
  // Names of the three exports of a module library.
  static const char* const mps_lpszGetGUID;
  static const char* const mps_lpszCreateModule;
  static const char* const mps_lpszDestroyModule;

  // The library's own instance; the document makes its facets through it.
  static CModuleFactory mps_cTheInstance;
  static CModuleFactory& GetTheInstance();

  // Frees the registrations; libraries stay loaded, modules alive.
  ~CModuleFactory();

  // Registers the module library at path, which must be absolute ('\' is
  // read as '/'); the library is never searched for on the library path.
  // A second library for an identifier already registered is released again
  // and the first stays in force. Throws CZvSystemException when the path is
  // not absolute, the library cannot be loaded or an export is missing.
  void Load(const char* path);

  // A new module of the first registration for id; null when none.
  IModule* CreateModule(const ZVGUID& id);
  // Destroys module through the library registered for its identifier;
  // without a registration the module stays alive.
  void DestroyModule(IModule* module);

  IArrangeObj* CreateArrangeObj(IModule* module, const ZVGUID& type);
  void DestroyArrangeObj(IModule* module, IArrangeObj* facet);
  IPropertyObj* CreatePropertyObj(IModule* module, const ZVGUID& type, const char* path);
  void DestroyPropertyObj(IModule* module, IPropertyObj* facet);

 protected:
  CModuleFactory();
  // A copy starts empty: registrations belong to the instance that loaded them.
  CModuleFactory(const CModuleFactory&);
  // Changes nothing.
  CModuleFactory& operator=(const CModuleFactory&);

 private:
  struct Registration {
    CreateModuleProc create = nullptr;
    DestroyModuleProc destroy = nullptr;
    void* library = nullptr;
    ZVGUID id;
  };
  const Registration* Find(const ZVGUID& id) const;

  zvac::ZvList<Registration> m_registrations;
};

}  // namespace quillet
