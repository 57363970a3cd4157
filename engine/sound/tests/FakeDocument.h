/*
 * Test double of the loader target: only SetObjParam has an effect, appending each write to a
 * vector that tests read back. Lookups, creations, insertions and moves answer null, counts and
 * lengths answer 0, parameter types answer PT_INTEGER, and the integer position query and
 * IsPropertyLoaded answer -1.
 */
#pragma once
// A document that records the object parameters written to it and answers
// every other operation with a neutral value.
#include <vector>

#include "Interfaces.h"

namespace soundtest {

class FakeDocument : public ILoaderTarget {
public:
  // One recorded write. The object handle is stored as passed and never dereferenced.
  struct ObjParamWrite {
    void* obj;
    ZVGUID id;
    // Only the value's dValue member is kept; the record holds neither the parameter type nor any
    // other member.
    double value;
  };
  // Writes in call order, duplicates included; the class itself never clears it.
  std::vector<ObjParamWrite> writes;

  void SetObjParam(void* obj, const ZVGUID& id, const UNIPARAM& value) override {
    writes.push_back({obj, id, value.dValue});
  }

  // Module registration hands back null handles and keeps nothing, so removing or querying modules
  // finds nothing either.
  void* AddDisplayModule(IModule*) override { return nullptr; }
  void* AddEngineModule(IModule*) override { return nullptr; }
  void RemoveDisplayModule(void*) override {}
  void RemoveEngineModule(void*) override {}
  void GetModuleGUID(void*, ZVGUID&) override {}
  void* GetModule(const ZVGUID&) override { return nullptr; }
  void SetModulePriority(void*, float) override {}
  int GetPlayerParamCnt() override { return 0; }
  void GetPlayerParamGUID(int, ZVGUID&) override {}
  void GetPlayerParam(const ZVGUID&, UNIPARAM&) override {}
  void SetPlayerParam(const ZVGUID&, const UNIPARAM&) override {}
  void RealizePlayerParam() override {}
  int IsPlaying() override { return 0; }
  void Play(int) override {}
  void Preview(void*, void*) override {}
  void Export(void*, void*) override {}
  double GetPosition(void*, void*) override { return 0.0; }
  // This overload answers -1 where the double position queries answer 0.0.
  int GetPosition(void*) override { return -1; }
  double GetPosition() override { return 0.0; }
  void Seek(double, MOVEMETHOD) override {}
  int IsLooping() override { return 0; }
  void UseLoop(int) override {}
  void SetLoop(double, double) override {}
  void SetMasterClock(void*) override {}
  void SetTempo(double) override {}
  void GetInfo(CDocInfo&) override {}
  void SetInfo(const char*, const char*, const char*, const ZVGUID&, const char*) override {}
  // With zero counts, callers that walk the document's arrange objects or properties see none.
  int GetArrangeObjCnt() override { return 0; }
  void GetArrangeObjGUID(int, ZVGUID&) override {}
  void GetObjGUID(void*, ZVGUID&) override {}
  void GetPropertyGUID(void*, int, ZVGUID&) override {}
  void GetPropertyGUID(int, ZVGUID&) override {}
  int GetPropertyCnt(void*) override { return 0; }
  int GetPropertyCnt() override { return 0; }
  const char* GetGUIDDescription(const ZVGUID&) override { return nullptr; }
  // Creating or copying an arrange object through this document yields null.
  void* CreateArrangeObj(const ZVGUID&) override { return nullptr; }
  void DestroyArrangeObj(void*) override {}
  void PlayArrangeObj(void*) override {}
  void* CopyArrangeObj(void*) override { return nullptr; }
  void EmptyArrangeObj(void*) override {}
  long IsArrangeObjUsed(void*) override { return 0; }
  // Every path reads as not loaded, -1.
  long IsPropertyLoaded(const char*) override { return -1; }
  void* GetPropertyObj(void*, const ZVGUID&) override { return nullptr; }
  void* GetPropertyObj(const char*) override { return nullptr; }
  const char* GetPropertyFilePath(void*) override { return nullptr; }
  void SetPropertyFilePath(void*, const char*) override {}
  void* CreatePropertyObj(const ZVGUID&, const char*) override { return nullptr; }
  void DestroyPropertyObj(void*) override {}
  int GetArrangerParamCnt() override { return 0; }
  void GetArrangerParamGUID(int, ZVGUID&) override {}
  void GetArrangerParam(const ZVGUID&, UNIPARAM&) override {}
  void SetArrangerParam(const ZVGUID&, const UNIPARAM&) override {}
  // Parameter type queries answer PT_INTEGER whatever the identifier.
  PARAMTYPE GetArrangerParamType(const ZVGUID&) override { return PT_INTEGER; }
  void RealizeArrangerParam() override {}
  int GetObjParamCnt(void*) override { return 0; }
  int GetObjTypeParamCnt(const ZVGUID&) override { return 0; }
  void GetObjParamGUID(void*, int, ZVGUID&) override {}
  void GetObjParam(void*, const ZVGUID&, UNIPARAM&) override {}
  PARAMTYPE GetObjParamType(void*, const ZVGUID&) override { return PT_INTEGER; }
  void RealizeParam(void*) override {}
  // Every insert and move overload answers null, so no new placement handle comes back from the
  // document.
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
  // Usage and parent queries report none and do not touch the array passed in.
  long GetUsages(void*, void*, ZvHandleArray*) override { return 0; }
  long GetArrangeObjParents(void*, ZvHandleArray*) override { return 0; }
  const char* GetPropertyDescr(void*, const ZVGUID&) override { return nullptr; }
  int GetPropertySlotCnt(void*) override { return 0; }
  void GetPropertySlotGUID(void*, int, ZVGUID&) override {}
  void SetPropertyObj(void*, const ZVGUID&, void*) override {}
  int GetNumPropertyObjRefs(void*) override { return 0; }
  int ArrangeObjDropable(void*, void*) override { return 0; }
  // Emptying, creating, opening and saving documents do nothing; the open and save calls answer 0.
  void EmptyAll() override {}
  void NewDocument() override {}
  int OpenDocument(const char*) override { return 0; }
  void* OpenMiniMix(const char*) override { return nullptr; }
  int SaveDocument(const char*, int) override { return 0; }
};

}  // namespace soundtest
