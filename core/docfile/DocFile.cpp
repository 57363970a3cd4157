// The document as a whole: emptying it, and the document file.
#include "document/Doc.h"

namespace quillet {

void CDoc::EmptyAll() {
  // Placements first, then the objects, then the property objects nothing
  // holds any more; the modules are emptied last. Modules stay registered;
  // parameters, info, tempo, loop and master clock keep their values.
  while (!m_topLevel.empty()) EndTopPlacement(m_topLevel.back());
  const std::vector<CArrangeContainer*> objects = m_arrangeObjs.List();
  for (CArrangeContainer* obj : objects) EmptyChildren(obj);
  for (CArrangeContainer* obj : objects) DestroyArrangeObj(obj);
  const std::vector<CPropertyContainer*> props = m_propertyObjs.List();
  for (CPropertyContainer* prop : props) DestroyPropertyContainer(prop);
  m_topLevelSet.Clear();
  m_registry.Clear();
  Changed();

  CModuleGroups::View view(m_modules);
  for (const auto& e : view)
    if (!e.repeated) e.module->Empty();
}

void CDoc::NewDocument() { EmptyAll(); }

// OpenDocument, OpenMiniMix and SaveDocument: DocSaveOpen.cpp.

}  // namespace quillet
