// The seventeen kinds of undo step, one per recording operation of the undo
// proxy. A step calls only the document interface and its context; it owns
// its texts and maps and never a document object.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "interfaces/Interfaces.h"
#include "undo/UndoList.h"

namespace quillet {

// A parameter value a step keeps: texts are the step's own copies, so the
// caller's buffers may be reused as soon as the call returns.
class CSavedValue {
 public:
  CSavedValue() = default;
  CSavedValue(const UNIPARAM& value, bool isText) { Set(value, isText); }
  void Set(const UNIPARAM& value, bool isText);
  // The value to hand to the document (a text points at the own copy).
  UNIPARAM Get() const;

 private:
  UNIPARAM m_value{};
  std::string m_text;
  bool m_isText = false;
};

// Base of the seventeen kinds: the handles a step works on, and what it
// saves of an object to re-create it.
class CDocUndoStep : public CUndoStep {
 public:
  CDocUndoStep(int groupStart, CUndoContext& context) : CUndoStep(groupStart), m_context(context) {}

  // An object was re-created at a new address (direction 0); 1 when this
  // step owns the object, so later steps hear of it from this one.
  virtual int ReplaceHandle(void* oldHandle, void* newHandle, int direction, ILoaderTarget& doc);
  // A location was made anew; direction 1 for steps after the current
  // position (they act next on their before-location), 0 for steps before
  // it (they act next on their location). 1 when this step took it over.
  virtual int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                              ILoaderTarget& doc);

  void* GetObject() const { return m_object; }
  void* GetLocation() const { return m_location; }
  void* GetParent() const { return m_parent; }
  void* GetSourceParent() const { return m_sourceParent; }

 protected:
  struct SavedChild {
    void* child;
    double position, length, offset;
  };

  void SaveObjParams(ILoaderTarget& doc);
  void RestoreObjParams(ILoaderTarget& doc);
  void SavePropertyObjs(ILoaderTarget& doc);
  void RestorePropertyObjs(ILoaderTarget& doc);
  // The children of the object, in position order.
  void SaveChildren(ILoaderTarget& doc);
  void RestoreChildren(ILoaderTarget& doc);
  // GetObjGUID of a handle, all zero when it has none.
  static ZVGUID TypeOf(ILoaderTarget& doc, void* obj);
  // Replaces old by new among the saved children and property objects.
  void ReplaceSaved(void* oldHandle, void* newHandle);

  CUndoContext& m_context;
  void* m_object = nullptr;
  void* m_previousObject = nullptr;
  void* m_parent = nullptr;
  void* m_sourceParent = nullptr;
  void* m_location = nullptr;
  void* m_beforeLocation = nullptr;
  std::vector<SavedChild> m_children;
  std::map<ZVGUID, void*> m_propertyObjs;
  std::map<ZVGUID, CSavedValue> m_params;
};

class CSetInfoStep : public CDocUndoStep {
 public:
  CSetInfoStep(int groupStart, CUndoContext& context, const char* text1, const char* text2,
               const char* text3, const ZVGUID& id, const char* text4);
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  std::string m_new[4], m_old[4];
  ZVGUID m_newId{}, m_oldId{};
};

// Creation of an arrange object; undo destroys it keeping its parameters
// and property slots, redo makes it again with them at a new address.
class CCreateArrangeObjStep : public CDocUndoStep {
 public:
  CCreateArrangeObjStep(int groupStart, CUndoContext& context, const ZVGUID& type)
      : CDocUndoStep(groupStart, context), m_type(type) {}
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceHandle(void* oldHandle, void* newHandle, int direction, ILoaderTarget& doc) override;

 protected:
  ZVGUID m_type;
};

// A deep copy. Undo also takes the copy's children out of it (they stay in
// the document) so that no child keeps a placement under a destroyed
// object; redo places them under the object made anew.
class CCopyArrangeObjStep : public CCreateArrangeObjStep {
 public:
  CCopyArrangeObjStep(int groupStart, CUndoContext& context, void* source)
      : CCreateArrangeObjStep(groupStart, context, ZVGUID{}), m_source(source) {}
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  void* m_source;
};

// Destruction of an arrange object. The document also ends the object's
// placements and takes its children out of it; undo re-creates the object
// with its parameters and slots and puts the children and placements back.
class CDestroyArrangeObjStep : public CDocUndoStep {
 public:
  CDestroyArrangeObjStep(int groupStart, CUndoContext& context, void* obj)
      : CDocUndoStep(groupStart, context) {
    m_object = obj;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceHandle(void* oldHandle, void* newHandle, int direction, ILoaderTarget& doc) override;
  int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                      ILoaderTarget& doc) override;

 private:
  struct Usage {
    void* parent;  // null: the top level
    void* location;
    int index;  // top level
    double position, length, offset;
  };
  ZVGUID m_type{};
  std::vector<Usage> m_usages;
};

class CEmptyArrangeObjStep : public CDocUndoStep {
 public:
  CEmptyArrangeObjStep(int groupStart, CUndoContext& context, void* obj)
      : CDocUndoStep(groupStart, context) {
    m_object = obj;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
};

class CCreatePropertyObjStep : public CDocUndoStep {
 public:
  CCreatePropertyObjStep(int groupStart, CUndoContext& context, const ZVGUID& type,
                         const char* path)
      : CDocUndoStep(groupStart, context), m_type(type), m_path(path ? path : "") {}
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceHandle(void* oldHandle, void* newHandle, int direction, ILoaderTarget& doc) override;

 private:
  ZVGUID m_type;
  std::string m_path;
  bool m_existed = false;  // the path named a property object already: nothing to undo
};

class CDestroyPropertyObjStep : public CDocUndoStep {
 public:
  // Reads the object's path and type when built.
  CDestroyPropertyObjStep(int groupStart, CUndoContext& context, ILoaderTarget& doc, void* prop);
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceHandle(void* oldHandle, void* newHandle, int direction, ILoaderTarget& doc) override;

 private:
  ZVGUID m_type{};
  std::string m_path;
  bool m_destroyed = false;  // the document really destroyed it (no references held it)
};

class CSetArrangerParamStep : public CDocUndoStep {
 public:
  CSetArrangerParamStep(int groupStart, CUndoContext& context, ILoaderTarget& doc, const ZVGUID& id,
                        const UNIPARAM& value);
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  ZVGUID m_id;
  CSavedValue m_new, m_old;
};

class CSetObjParamStep : public CDocUndoStep {
 public:
  CSetObjParamStep(int groupStart, CUndoContext& context, ILoaderTarget& doc, void* obj,
                   const ZVGUID& id, const UNIPARAM& value);
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  ZVGUID m_id;
  CSavedValue m_new, m_old;
};

// Top-level insertion. Each redo yields a new location, which the later
// steps are told of (as for insertions under a parent).
class CInsertTopObjStep : public CDocUndoStep {
 public:
  CInsertTopObjStep(int groupStart, CUndoContext& context, void* obj, int index)
      : CDocUndoStep(groupStart, context), m_index(index) {
    m_object = obj;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                      ILoaderTarget& doc) override;

 private:
  int m_index;
};

class CInsertArrangeObjStep : public CDocUndoStep {
 public:
  CInsertArrangeObjStep(int groupStart, CUndoContext& context, void* child, void* parent,
                        double position, double length, double offset);
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                      ILoaderTarget& doc) override;

 private:
  double m_position, m_length, m_offset;
};

class CRemoveTopObjStep : public CDocUndoStep {
 public:
  CRemoveTopObjStep(int groupStart, CUndoContext& context, void* location)
      : CDocUndoStep(groupStart, context) {
    m_location = location;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                      ILoaderTarget& doc) override;

 private:
  int m_index = 0;
};

class CRemoveArrangeObjStep : public CDocUndoStep {
 public:
  CRemoveArrangeObjStep(int groupStart, CUndoContext& context, void* parent, void* location)
      : CDocUndoStep(groupStart, context) {
    m_parent = parent;
    m_location = location;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
  int ReplaceLocation(void* oldLocation, void* newLocation, int direction,
                      ILoaderTarget& doc) override;

 private:
  double m_position = 0.0, m_length = 0.0, m_offset = 0.0;
};

class CMoveTopObjStep : public CDocUndoStep {
 public:
  CMoveTopObjStep(int groupStart, CUndoContext& context, void* location, int index)
      : CDocUndoStep(groupStart, context), m_newIndex(index) {
    m_beforeLocation = location;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  int m_newIndex;
  int m_oldIndex = 0;
};

// What both moves under a parent keep: the placement asked for and the one
// they left, to go back to.
class CMovePlacementStep : public CDocUndoStep {
 public:
  CMovePlacementStep(int groupStart, CUndoContext& context, void* location, double position,
                     double length, double offset)
      : CDocUndoStep(groupStart, context),
        m_newPosition(position),
        m_newLength(length),
        m_newOffset(offset) {
    m_beforeLocation = location;
  }

 protected:
  // Keeps position, length and offset of the before-location under parent;
  // answers the child placed there (null: not a child location of parent).
  void* KeepOldPlacement(ILoaderTarget& doc, void* parent);

  double m_newPosition, m_newLength, m_newOffset;
  double m_oldPosition = 0.0, m_oldLength = 0.0, m_oldOffset = 0.0;
};

class CMoveArrangeObjStep : public CMovePlacementStep {
 public:
  CMoveArrangeObjStep(int groupStart, CUndoContext& context, void* parent, void* location,
                      double position, double length, double offset)
      : CMovePlacementStep(groupStart, context, location, position, length, offset) {
    m_parent = parent;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
};

class CMoveArrangeObjToOtherStep : public CMovePlacementStep {
 public:
  CMoveArrangeObjToOtherStep(int groupStart, CUndoContext& context, void* fromParent,
                             void* location, void* toParent, double position, double length,
                             double offset)
      : CMovePlacementStep(groupStart, context, location, position, length, offset) {
    m_sourceParent = fromParent;
    m_parent = toParent;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;
};

class CSetPropertyObjStep : public CDocUndoStep {
 public:
  CSetPropertyObjStep(int groupStart, CUndoContext& context, void* obj, const ZVGUID& slot,
                      void* prop)
      : CDocUndoStep(groupStart, context), m_slot(slot) {
    m_parent = obj;
    m_object = prop;
  }
  int Apply(ILoaderTarget& doc) override;
  int Revert(ILoaderTarget& doc) override;

 private:
  ZVGUID m_slot;
};

}  // namespace quillet
