// The holder of the document interface that every edit of the facade, the
// track set, the tracks and the clips goes through: the document's own
// interface, or the undo proxy's during an undoable edit.
#pragma once

#include "interfaces/Interfaces.h"

namespace vandrel {

class DocumentHolder {
 public:
  explicit DocumentHolder(quillet::ILoaderTarget* target) : m_target(target) {}
  quillet::ILoaderTarget* Get() const { return m_target; }
  void Set(quillet::ILoaderTarget* target) { m_target = target; }

 private:
  quillet::ILoaderTarget* m_target;
};

}  // namespace vandrel
