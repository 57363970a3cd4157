// A document controller for the arranger's tests: every call becomes one
// line of text ("SeekTo 8", "SetLoop 0 20", ...), in the order made.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "interfaces/ArrangerRecords.h"
#include "interfaces/ZvGuids.h"

namespace plivor::test {

// Turns each interpreter call into one line in calls and copies some of its arguments into the
// public vectors below, so tests can check them afterwards; no call is passed on or acted on.
class RecordingController : public quillet::IDocCommandInterpreter {
 public:
  using Pair = quillet::ArrangerObjectPair;
  using ZVGUID = quillet::ZVGUID;

  // Each argument is stored on its own: a null param or value adds nothing to params, values or
  // ints, so those vectors can fall behind objects, which takes every pointer, null included.
  void SetObjParam(const ZVGUID& context, void* object, const ZVGUID* param,
                   const quillet::UNIPARAM* value) override {
    Add("SetObjParam");
    objects.push_back(object);
    if (param) params.push_back(*param);
    if (value) values.push_back(value->dValue);
    if (value) ints.push_back(value->iValue);
  }
  void ClearSelection(const ZVGUID&) override { Add("ClearSelection"); }
  void AddToSelection(const ZVGUID&, const Pair* pair) override {
    Add("AddToSelection");
    if (pair) pairs.push_back(*pair);
  }
  void SeekTo(double position, int32_t) override { Add("SeekTo " + Num(position)); }
  void SetLoop(double start, double end) override { Add("SetLoop " + Num(start) + " " + Num(end)); }
  void MoveAndCopyObjects(const quillet::ArrangerDropList* moved,
                          const quillet::ArrangerDropList* copied) override {
    // A null list counts as size 0, so "MoveAndCopyObjects 0 0" looks the same for null and for
    // empty lists.
    Add("MoveAndCopyObjects " + std::to_string(moved ? moved->size() : 0) + " " +
        std::to_string(copied ? copied->size() : 0));
  }
  // Returns 0 for every flag.
  int32_t ShowNumber(const ZVGUID&, int32_t flag) override {
    Add("ShowNumber " + std::to_string(flag));
    return 0;
  }
  void SetNumberToShow(const ZVGUID&, double number) override {
    Add("SetNumberToShow " + Num(number));
  }
  void BeginArchiveDrag(const quillet::ArchiveDragRecord* record) override {
    Add("BeginArchiveDrag");
    if (record) drags.push_back(*record);
  }
  void ArchiveDrop(int32_t x, int32_t y) override {
    Add("ArchiveDrop " + std::to_string(x) + " " + std::to_string(y));
  }
  void MoveObject(const ZVGUID&, const Pair*, double position, double length,
                  double offset) override {
    Add("MoveObject " + Num(position) + " " + Num(length) + " " + Num(offset));
  }
  void PreviewObject(const ZVGUID&, const Pair*) override { Add("PreviewObject"); }
  void ShowQuickTipp(const ZVGUID&, int32_t, int32_t, int32_t, const char* text) override {
    // A null text leaves the line as the prefix with its trailing space.
    Add(std::string("ShowQuickTipp ") + (text ? text : ""));
  }
  void HideQuickTipp() override { Add("HideQuickTipp"); }
  // Returns null, so the caller gets no menu object back.
  void* ContextClick(const ZVGUID&, const ZVGUID*, const Pair*) override {
    Add("ContextClick");
    return nullptr;
  }
  void SetExplorerFile(const ZVGUID&, const char* fileName, int32_t, int32_t) override {
    Add(std::string("SetExplorerFile ") + (fileName ? fileName : ""));
  }
  void CopyObjects(const ZVGUID&) override { Add("CopyObjects"); }
  void CutObjects(const ZVGUID&) override { Add("CutObjects"); }
  void DeleteObjects(const ZVGUID&) override { Add("DeleteObjects"); }
  void PasteObjects(const ZVGUID&, double position) override {
    Add("PasteObjects " + Num(position));
  }

  // %g keeps at most six significant digits and drops trailing zeros: 8.0 gives "8", 0.25 gives
  // "0.25", 1234567.0 gives "1.23457e+06"; expected lines in tests must use this form.
  static std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }

  // One entry per call, oldest first; tests clear it between steps to compare only the newest
  // calls.
  std::vector<std::string> calls;
  std::vector<void*> objects;
  std::vector<ZVGUID> params;
  std::vector<double> values;
  std::vector<int32_t> ints;  // the same values read as integers
  std::vector<Pair> pairs;
  std::vector<quillet::ArchiveDragRecord> drags;

 private:
  // The only place that appends to calls; every override calls it exactly once.
  void Add(const std::string& line) { calls.push_back(line); }
};

}  // namespace plivor::test
