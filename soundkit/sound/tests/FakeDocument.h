/*
 * Gives tests an ILoaderTarget whose only observable effect is the list of SetObjParam calls, kept
 * in writes in the order they arrive. A test hands the fake to the code under test, lets it run,
 * and then inspects or clears writes itself; nothing else in the fake changes. All other overrides
 * ignore their arguments. Methods returning a handle or string answer nullptr, numeric queries
 * answer 0 or 0.0 apart from two that answer -1, and both parameter-type queries answer
 * PT_INTEGER. Since creation and lookup calls never hand back an object, code that relies on
 * getting one back sees only these empty results.
 */
#pragma once
// A document that records the object parameters written to it and answers
// every other operation with a neutral value.
#include <vector>

#include "interfaces/Interfaces.h"

namespace vandrel {

namespace test {

class FakeDocument : public quillet::ILoaderTarget {
 public:
  // One recorded SetObjParam call: the object handle and GUID exactly as passed, plus the
  // parameter reduced to its double.
  struct ObjParamWrite {
    void* obj;
    quillet::ZVGUID id;
    double value;
  };
  // Grows by one entry per SetObjParam call, duplicates included, and no method of the fake clears
  // it, so a test reusing the fake sees earlier writes too.
  std::vector<ObjParamWrite> writes;

  // Only value.dValue is kept; a parameter passed through another UNIPARAM member is recorded as
  // whatever dValue then holds.
  void SetObjParam(void* obj, const quillet::ZVGUID& id, const quillet::UNIPARAM& value) override {
    writes.push_back({obj, id, value.dValue});
  }

  // Modules are not stored: adding one yields a nullptr handle, and the matching remove and lookup
  // calls do nothing.
  void* AddDisplayModule(quillet::IModule*) override { return nullptr; }
  void* AddEngineModule(quillet::IModule*) override { return nullptr; }
  void RemoveDisplayModule(void*) override {}
  void RemoveEngineModule(void*) override {}
  void GetModuleGUID(void*, quillet::ZVGUID&) override {}
  void* GetModule(const quillet::ZVGUID&) override { return nullptr; }
  void SetModulePriority(void*, float) override {}
  int GetPlayerParamCnt() override { return 0; }
  void GetPlayerParamGUID(int, quillet::ZVGUID&) override {}
  void GetPlayerParam(const quillet::ZVGUID&, quillet::UNIPARAM&) override {}
  void SetPlayerParam(const quillet::ZVGUID&, const quillet::UNIPARAM&) override {}
  void RealizePlayerParam() override {}
  int IsPlaying() override { return 0; }
  void Play(int) override {}
  void Preview(void*, void*) override {}
  void Export(void*, void*) override {}
  double GetPosition(void*, void*) override { return 0.0; }
  // Answers -1 where the other two position overloads answer 0.0.
  int GetPosition(void*) override { return -1; }
  double GetPosition() override { return 0.0; }
  void Seek(double, quillet::MOVEMETHOD) override {}
  int IsLooping() override { return 0; }
  void UseLoop(int) override {}
  void SetLoop(double, double) override {}
  void SetMasterClock(void*) override {}
  void SetTempo(double) override {}
  void GetInfo(quillet::CDocInfo&) override {}
  void SetInfo(const char*, const char*, const char*, const quillet::ZVGUID&,
               const char*) override {}
  int GetArrangeObjCnt() override { return 0; }
  void GetArrangeObjGUID(int, quillet::ZVGUID&) override {}
  void GetObjGUID(void*, quillet::ZVGUID&) override {}
  void GetPropertyGUID(void*, int, quillet::ZVGUID&) override {}
  void GetPropertyGUID(int, quillet::ZVGUID&) override {}
  int GetPropertyCnt(void*) override { return 0; }
  int GetPropertyCnt() override { return 0; }
  const char* GetGUIDDescription(const quillet::ZVGUID&) override { return nullptr; }
  // Creating, copying, inserting or moving arrange objects always yields nullptr, so nothing
  // created can be looked up afterwards.
  void* CreateArrangeObj(const quillet::ZVGUID&) override { return nullptr; }
  void DestroyArrangeObj(void*) override {}
  void PlayArrangeObj(void*) override {}
  void* CopyArrangeObj(void*) override { return nullptr; }
  void EmptyArrangeObj(void*) override {}
  long IsArrangeObjUsed(void*) override { return 0; }
  // -1 here, while every other long-returning query answers 0.
  long IsPropertyLoaded(const char*) override { return -1; }
  void* GetPropertyObj(void*, const quillet::ZVGUID&) override { return nullptr; }
  void* GetPropertyObj(const char*) override { return nullptr; }
  const char* GetPropertyFilePath(void*) override { return nullptr; }
  void SetPropertyFilePath(void*, const char*) override {}
  // Property objects are neither created nor remembered; the path setter discards its path, so
  // GetPropertyFilePath stays nullptr.
  void* CreatePropertyObj(const quillet::ZVGUID&, const char*) override { return nullptr; }
  void DestroyPropertyObj(void*) override {}
  int GetArrangerParamCnt() override { return 0; }
  void GetArrangerParamGUID(int, quillet::ZVGUID&) override {}
  void GetArrangerParam(const quillet::ZVGUID&, quillet::UNIPARAM&) override {}
  void SetArrangerParam(const quillet::ZVGUID&, const quillet::UNIPARAM&) override {}
  // Both type queries report PT_INTEGER for any GUID, known or not.
  quillet::PARAMTYPE GetArrangerParamType(const quillet::ZVGUID&) override {
    return quillet::PT_INTEGER;
  }
  void RealizeArrangerParam() override {}
  int GetObjParamCnt(void*) override { return 0; }
  int GetObjTypeParamCnt(const quillet::ZVGUID&) override { return 0; }
  void GetObjParamGUID(void*, int, quillet::ZVGUID&) override {}
  void GetObjParam(void*, const quillet::ZVGUID&, quillet::UNIPARAM&) override {}
  quillet::PARAMTYPE GetObjParamType(void*, const quillet::ZVGUID&) override {
    return quillet::PT_INTEGER;
  }
  void RealizeParam(void*) override {}
  void* InsertArrangeObj(void*, void*, double, double, double) override { return nullptr; }
  void* InsertArrangeObj(void*, int) override { return nullptr; }
  void RemoveArrangeObj(void*, void*) override {}
  void RemoveArrangeObj(void*) override {}
  void* MoveArrangeObj(void*, void*, double, double, double) override { return nullptr; }
  void* MoveArrangeObj(void*, int) override { return nullptr; }
  void* MoveArrangeObjToOther(void*, void*, void*, double, double, double) override {
    return nullptr;
  }
  double GetTotalLength(void*) override { return 0.0; }
  int GetChildPosCnt(void*) override { return 0; }
  void* GetChildPos(void*, int) override { return nullptr; }
  void* GetArrangeObjAt(void*, void*) override { return nullptr; }
  void* GetArrangeObjAt(void*) override { return nullptr; }
  double GetLength(void*, void*) override { return 0.0; }
  double GetOffset(void*, void*) override { return 0.0; }
  long GetUsages(void*, void*, quillet::ZvHandleArray*) override { return 0; }
  long GetArrangeObjParents(void*, quillet::ZvHandleArray*) override { return 0; }
  const char* GetPropertyDescr(void*, const quillet::ZVGUID&) override { return nullptr; }
  int GetPropertySlotCnt(void*) override { return 0; }
  void GetPropertySlotGUID(void*, int, quillet::ZVGUID&) override {}
  void SetPropertyObj(void*, const quillet::ZVGUID&, void*) override {}
  int GetNumPropertyObjRefs(void*) override { return 0; }
  int ArrangeObjDropable(void*, void*) override { return 0; }
  void EmptyAll() override {}
  void NewDocument() override {}
  // Opening and saving report 0 without touching any file.
  int OpenDocument(const char*) override { return 0; }
  void* OpenMiniMix(const char*) override { return nullptr; }
  int SaveDocument(const char*, int) override { return 0; }
};

}  // namespace test

}  // namespace vandrel
