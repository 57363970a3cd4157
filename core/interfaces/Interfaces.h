#pragma once
// The vocabulary in which the libraries of the document framework talk to
// each other: parameter values, seek origins, the document interface and the
// interfaces a module library implements.
//
// Every interface below is a class whose only members are virtual operations.
// The order of declaration is the contract: libraries are built separately
// (by one compiler, from this header), so no operation may be moved, removed
// or inserted between others. New operations of a module's own go after the
// last one of the interface it implements.
//
// No interface is reference-counted by the language: an object is destroyed
// by the library that made it (DestroyModule, IModule::DestroyArrangeObj,
// IModule::DestroyPropertyObj), never by the caller.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "interfaces/ZVGUID.h"

namespace quillet {

class CDocInfo;  // document info record, defined by the document core

// A window handle as it crosses the module interfaces: a small integer from
// the platform layer's handle table (0: no window), never a truncated address.
using WindowHandle = std::intptr_t;

// The caller's growable array of untyped handles that GetUsages and
// GetArrangeObjParents append to. Caller and document core must agree on
// this one definition.
using ZvHandleArray = std::vector<void*>;

// What a UNIPARAM holds.
enum PARAMTYPE : std::int32_t {
  PT_INTEGER = 0,  // signed 32-bit integer, flags, colour components; also the
                   // answer for an identifier nobody lists
  PT_DOUBLE = 1,
  PT_TEXT = 2,
  PT_ADDRESS = 3,
};

// Origin of a seek position; the document passes it on unchanged.
enum MOVEMETHOD : std::int32_t {
  MM_START = 0,    // from the start of the song (absolute)
  MM_CURRENT = 1,  // from the current play position
  MM_END = 2,      // from the end of the song (its length)
};

// The value of any parameter. Which member is meant follows the parameter's
// PARAMTYPE; an address is pointer-sized and is only ever read through the
// address member. A default-made value is all zero bytes.
//
// A text handed to a setter belongs to the caller for the duration of the
// call (a receiver that keeps it copies it); a text written by a getter
// belongs to the object that answered.
union UNIPARAM {
  double dValue = 0.0;
  std::int32_t iValue;
  const char* text;
  void* address;

  static constexpr UNIPARAM FromInt(std::int32_t v) noexcept {
    UNIPARAM p;
    p.iValue = v;
    return p;
  }
  static constexpr UNIPARAM FromDouble(double v) noexcept {
    UNIPARAM p;
    p.dValue = v;
    return p;
  }
  static constexpr UNIPARAM FromText(const char* v) noexcept {
    UNIPARAM p;
    p.text = v;
    return p;
  }
  static constexpr UNIPARAM FromAddress(void* v) noexcept {
    UNIPARAM p;
    p.address = v;
    return p;
  }
};

static_assert(sizeof(void*) == 8, "built for 64-bit targets");
static_assert(sizeof(UNIPARAM) == 8);
static_assert(std::is_trivially_copyable_v<UNIPARAM>);
static_assert(sizeof(PARAMTYPE) == 4 && sizeof(MOVEMETHOD) == 4);

class IModule;
class IModulePlayer;
class IModuleView;
class IArrangeObj;
class IPropertyObj;

// The clock consumer: the master clock's player reports the play time to it.
// The document's first base.
class ITimeConsumer {
 public:
  virtual void TimeIs(double time) = 0;
  virtual ~ITimeConsumer() = default;
};

// The common first operations of every module-side object: parameters listed
// by identifier and index, read, written and realized.
class IParamObj {
 public:
  virtual ~IParamObj() = default;
  virtual void GetGUID(ZVGUID& id) = 0;
  virtual int GetParamCnt() = 0;
  virtual void GetParamGUID(int index, ZVGUID& id) = 0;
  // An identifier the object does not know leaves the value untouched.
  virtual void GetParam(const ZVGUID& id, UNIPARAM& value) = 0;
  virtual void GetParamByIndex(int index, UNIPARAM& value) = 0;
  virtual PARAMTYPE GetParamType(int index) = 0;
  virtual const char* GetParamDescr(int index) = 0;
  virtual void Realize() = 0;
  // Facets: the document container they belong to, told right after creation.
  virtual void SetOwner(void* owner) = 0;
  // An identifier the object does not know is ignored.
  virtual void SetParam(const ZVGUID& id, const UNIPARAM& value) = 0;
  virtual void SetParamByIndex(int index, const UNIPARAM& value) = 0;
};

// A module, made by its library's CreateModule and destroyed by its
// DestroyModule.
class IModule : public IParamObj {
 public:
  virtual void Empty() = 0;
  virtual int GetTopObjCnt() = 0;
  virtual void* GetTopObjAt(int index) = 0;
  virtual void* GetTopObjByHandle(void* handle) = 0;
  virtual int GetTopObjPos(void* handle) = 0;
  virtual double GetLength() = 0;
  // Answers the module's handle of the placed facet (null: it keeps none).
  virtual void* InsertTopObj(IArrangeObj* facet, int index) = 0;
  virtual void MoveTopObj(void* handle, int index) = 0;
  virtual void RemoveTopObj(void* handle) = 0;
  virtual void GetArrangeObjGUID(int index, ZVGUID& type) = 0;
  virtual int GetArrangeObjCnt() = 0;
  virtual const char* GetGUIDDescription(const ZVGUID& id) = 0;
  virtual void GetPropertyGUID(int index, ZVGUID& type) = 0;
  virtual int GetPropertyCnt() = 0;
  // Never null for a module added to a document.
  virtual IModulePlayer* GetPlayer() = 0;
  virtual IModuleView* GetView() = 0;
  // Null when the module has no facet for the type.
  virtual IArrangeObj* CreateArrangeObj(const ZVGUID& type) = 0;
  virtual void DestroyArrangeObj(IArrangeObj* facet) = 0;
  virtual IPropertyObj* CreatePropertyObj(const ZVGUID& type, const char* path) = 0;
  virtual void DestroyPropertyObj(IPropertyObj* facet) = 0;
};

// The transport and time-following face of a module.
class IModulePlayer : public IParamObj {
 public:
  virtual double GetPosition() = 0;
  virtual void Play(int on) = 0;
  virtual void Preview(IArrangeObj* parent, IArrangeObj* obj) = 0;
  virtual void Export(IArrangeObj* parent, IArrangeObj* obj) = 0;
  virtual int IsReady() = 0;
  virtual void Seek(double position, MOVEMETHOD method) = 0;
  // The player calls the consumer's TimeIs as time passes; null detaches.
  virtual void SetMasterClock(ITimeConsumer* consumer) = 0;
  virtual void SetLoop(double start, double end) = 0;
  virtual void SetActive(int on) = 0;
  virtual void SetTempo(double tempo) = 0;
  virtual void UseLoop(int on) = 0;
  virtual void TimeIs(double time) = 0;
};

// The window of a display module.
class IModuleView : public IParamObj {
 public:
  virtual void Redraw() = 0;
  // A child of parent when parent is given and child is 1; non-zero on success.
  virtual int CreateWindow(int x, int y, int w, int h, WindowHandle parent, int child,
                           int visible) = 0;
  virtual int DestroyWindow() = 0;
  virtual int FullScreen(int w, int h) = 0;
  virtual void Move(int x, int y, int w, int h) = 0;
  virtual int LeaveFullScreen() = 0;
  virtual void SetParent(WindowHandle parent, int child) = 0;
  // Module-specific; nothing outside the module calls it.
  virtual int ModuleSpecific19(std::intptr_t, std::intptr_t) { return 0; }
  virtual void SetFullScreenNotify(WindowHandle window, int value) = 0;
  virtual void Show(int visible) = 0;
};

// The facet of one arrange object inside one module. The operations named
// ModuleSpecificNN hold their place in the order only: the document and the
// facade never call them, and each module gives them its own meaning.
class IArrangeObj : public IParamObj {
 public:
  virtual void GetModuleGUID(ZVGUID& id) = 0;
  // Pointer-wide: some facets answer their own address.
  virtual std::intptr_t AddRef() = 0;
  // A new facet with the same parameters and no children, or null.
  virtual IArrangeObj* Clone() = 0;
  virtual void ModuleSpecific15() {}
  virtual IArrangeObj* ModuleSpecific16(void* handle) { return nullptr; }
  virtual void* GetChildPos(int index) = 0;
  virtual int GetChildPosCnt() = 0;
  virtual double GetLength(void* handle) = 0;
  virtual double GetTotalLength() = 0;
  virtual double GetPosition(void* handle) = 0;
  virtual double GetOffset(void* handle) = 0;
  virtual IPropertyObj* ModuleSpecific23(const ZVGUID& slot) { return nullptr; }
  virtual IPropertyObj* ModuleSpecific24(int index) { return nullptr; }
  virtual int GetPropertySlotCnt() = 0;
  virtual const char* ModuleSpecific26(const ZVGUID& slot) { return nullptr; }
  virtual void GetPropertySlotGUID(int index, ZVGUID& slot) = 0;
  // Answers the handle of the new placement.
  virtual void* InsertArrangeObj(IArrangeObj* child, double position, double length,
                                 double offset) = 0;
  // The handle stays valid.
  virtual void MoveArrangeObj(void* handle, double position, double length, double offset) = 0;
  // Keeps length and offset; answers the handle under the new parent.
  virtual void* MoveArrangeObjToOther(void* handle, IArrangeObj* newParent, double position) = 0;
  virtual int ArrangeObjDropable(const ZVGUID& type) = 0;
  virtual int ModuleSpecific32(IArrangeObj* obj) { return 0; }
  virtual int AcceptsPropertyObj(const ZVGUID& slot, IPropertyObj* obj) = 0;
  virtual int Release() = 0;
  virtual void RemoveArrangeObj(void* handle) = 0;
  virtual void ModuleSpecific36(void* handle, IArrangeObj* child) {}
  virtual void ModuleSpecific37(void* handle, double length) {}
  // Null clears the slot.
  virtual void SetPropertyObj(const ZVGUID& slot, IPropertyObj* obj) = 0;
};

// The facet of one property object (such as a sample file) inside one module.
class IPropertyObj : public IParamObj {
 public:
  virtual void GetModuleGUID(ZVGUID& id) = 0;
  virtual int AddRef() = 0;
  // Answers the remaining count.
  virtual int Release() = 0;
  virtual void SetFilePath(const char* path) = 0;
  virtual const char* GetFilePath() = 0;
};

// The document interface. Arrange objects, property objects, modules and
// locations are untyped handles here; every operation first checks that a
// handle belongs to the document and otherwise answers a neutral value.
// It has no destructor slot: nobody deletes a document through it.
class ILoaderTarget {
 public:
  // Modules and player parameters
  virtual void* AddDisplayModule(IModule* module) = 0;
  virtual void* AddEngineModule(IModule* module) = 0;
  virtual void RemoveDisplayModule(void* module) = 0;
  virtual void RemoveEngineModule(void* module) = 0;
  virtual void GetModuleGUID(void* module, ZVGUID& id) = 0;
  virtual void* GetModule(const ZVGUID& id) = 0;
  virtual void SetModulePriority(void* module, float priority) = 0;
  virtual int GetPlayerParamCnt() = 0;
  virtual void GetPlayerParamGUID(int index, ZVGUID& id) = 0;
  virtual void GetPlayerParam(const ZVGUID& id, UNIPARAM& value) = 0;
  virtual void SetPlayerParam(const ZVGUID& id, const UNIPARAM& value) = 0;
  virtual void RealizePlayerParam() = 0;

  // Transport and info
  virtual int IsPlaying() = 0;
  virtual void Play(int on) = 0;
  virtual void Preview(void* parent, void* obj) = 0;
  virtual void Export(void* parent, void* obj) = 0;
  virtual double GetPosition(void* parent, void* location) = 0;
  virtual int GetPosition(void* location) = 0;
  virtual double GetPosition() = 0;
  virtual void Seek(double position, MOVEMETHOD method) = 0;
  virtual int IsLooping() = 0;
  virtual void UseLoop(int on) = 0;
  virtual void SetLoop(double start, double end) = 0;
  virtual void SetMasterClock(void* module) = 0;
  virtual void SetTempo(double tempo) = 0;
  virtual void GetInfo(CDocInfo& info) = 0;
  virtual void SetInfo(const char* text1, const char* text2, const char* text3, const ZVGUID& id,
                       const char* text4) = 0;

  // Object and property types, objects and property objects
  virtual int GetArrangeObjCnt() = 0;
  virtual void GetArrangeObjGUID(int index, ZVGUID& type) = 0;
  virtual void GetObjGUID(void* obj, ZVGUID& type) = 0;
  virtual void GetPropertyGUID(void* obj, int index, ZVGUID& slot) = 0;
  virtual void GetPropertyGUID(int index, ZVGUID& type) = 0;
  virtual int GetPropertyCnt(void* obj) = 0;
  virtual int GetPropertyCnt() = 0;
  virtual const char* GetGUIDDescription(const ZVGUID& id) = 0;
  virtual void* CreateArrangeObj(const ZVGUID& type) = 0;
  virtual void DestroyArrangeObj(void* obj) = 0;
  virtual void PlayArrangeObj(void* obj) = 0;
  virtual void* CopyArrangeObj(void* obj) = 0;
  virtual void EmptyArrangeObj(void* obj) = 0;
  virtual long IsArrangeObjUsed(void* obj) = 0;
  virtual long IsPropertyLoaded(const char* path) = 0;
  virtual void* GetPropertyObj(void* obj, const ZVGUID& slot) = 0;
  virtual void* GetPropertyObj(const char* path) = 0;
  virtual const char* GetPropertyFilePath(void* propertyObj) = 0;
  virtual void SetPropertyFilePath(void* propertyObj, const char* path) = 0;
  virtual void* CreatePropertyObj(const ZVGUID& type, const char* path) = 0;
  virtual void DestroyPropertyObj(void* propertyObj) = 0;

  // Arranger and object parameters
  virtual int GetArrangerParamCnt() = 0;
  virtual void GetArrangerParamGUID(int index, ZVGUID& id) = 0;
  virtual void GetArrangerParam(const ZVGUID& id, UNIPARAM& value) = 0;
  virtual void SetArrangerParam(const ZVGUID& id, const UNIPARAM& value) = 0;
  virtual PARAMTYPE GetArrangerParamType(const ZVGUID& id) = 0;
  virtual void RealizeArrangerParam() = 0;
  virtual int GetObjParamCnt(void* obj) = 0;
  virtual int GetObjTypeParamCnt(const ZVGUID& type) = 0;
  virtual void GetObjParamGUID(void* obj, int index, ZVGUID& id) = 0;
  virtual void GetObjParam(void* obj, const ZVGUID& id, UNIPARAM& value) = 0;
  virtual void SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) = 0;
  virtual PARAMTYPE GetObjParamType(void* obj, const ZVGUID& id) = 0;
  virtual void RealizeParam(void* obj) = 0;

  // Object tree and positions
  virtual void* InsertArrangeObj(void* child, void* parent, double position, double length,
                                 double offset) = 0;
  virtual void* InsertArrangeObj(void* obj, int index) = 0;
  virtual void RemoveArrangeObj(void* parent, void* location) = 0;
  virtual void RemoveArrangeObj(void* location) = 0;
  virtual void* MoveArrangeObj(void* parent, void* location, double position, double length,
                               double offset) = 0;
  virtual void* MoveArrangeObj(void* location, int index) = 0;
  virtual void* MoveArrangeObjToOther(void* fromParent, void* location, void* toParent,
                                      double position, double length, double offset) = 0;
  virtual double GetTotalLength(void* obj) = 0;
  virtual int GetChildPosCnt(void* parent) = 0;
  virtual void* GetChildPos(void* parent, int index) = 0;
  virtual void* GetArrangeObjAt(void* parent, void* location) = 0;
  virtual void* GetArrangeObjAt(void* location) = 0;
  virtual double GetLength(void* parent, void* location) = 0;
  virtual double GetOffset(void* parent, void* location) = 0;
  virtual long GetUsages(void* parent, void* obj, ZvHandleArray* locations) = 0;
  virtual long GetArrangeObjParents(void* obj, ZvHandleArray* parents) = 0;

  // Property slots
  virtual const char* GetPropertyDescr(void* obj, const ZVGUID& slot) = 0;
  virtual int GetPropertySlotCnt(void* obj) = 0;
  virtual void GetPropertySlotGUID(void* obj, int index, ZVGUID& slot) = 0;
  virtual void SetPropertyObj(void* obj, const ZVGUID& slot, void* propertyObj) = 0;
  virtual int GetNumPropertyObjRefs(void* propertyObj) = 0;
  virtual int ArrangeObjDropable(void* obj, void* target) = 0;

  // Whole document
  virtual void EmptyAll() = 0;
  virtual void NewDocument() = 0;
  virtual int OpenDocument(const char* path) = 0;
  virtual void* OpenMiniMix(const char* path) = 0;
  virtual int SaveDocument(const char* path, int flag) = 0;

 protected:
  ~ILoaderTarget() = default;
};

// The three plain functions every module library exports by name
// ("GetDLLGUID", "CreateModule", "DestroyModule"), as the module factory
// finds them.
using GetDLLGUIDProc = ZVGUID* (*)(ZVGUID* out);  // writes the module identifier, answers out
using CreateModuleProc = IModule* (*)();          // a new module, or null
using DestroyModuleProc = void (*)(IModule*);     // null is ignored

}  // namespace quillet
