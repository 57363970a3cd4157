// Object parameters read through a document interface, with the value a
// reader gets when no facet of the object lists the parameter.
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/Interfaces.h"

namespace vandrel {

inline std::string TextParam(quillet::ILoaderTarget& doc, void* obj, const quillet::ZVGUID& id) {
  quillet::UNIPARAM v = quillet::UNIPARAM::FromText(nullptr);
  doc.GetObjParam(obj, id, v);
  return v.text ? v.text : "";
}

inline double DoubleParam(quillet::ILoaderTarget& doc, void* obj, const quillet::ZVGUID& id,
                          double preset) {
  quillet::UNIPARAM v = quillet::UNIPARAM::FromDouble(preset);
  doc.GetObjParam(obj, id, v);
  return v.dValue;
}

inline int32_t IntParam(quillet::ILoaderTarget& doc, void* obj, const quillet::ZVGUID& id,
                        int32_t preset) {
  quillet::UNIPARAM v = quillet::UNIPARAM::FromInt(preset);
  doc.GetObjParam(obj, id, v);
  return v.iValue;
}

}  // namespace vandrel
