/*
 * Registers a Hyper stroke's three number parameters (pitch, accent, slide) in this order and
 * reads a sound object's second parameter back as a double.
 */
#include "sound/HyperStrokeObject.h"

#include "interfaces/ZvGuids.h"

namespace vandrel {

HyperStrokeObject::HyperStrokeObject() {
  Params().AddNumber(quillet::GUID_HyperStrokePitch, 1.0, "Hyper Stroke Pitch");
  Params().AddNumber(quillet::GUID_HyperStrokeAccent, 1.0, "Hyper Stroke Accent");
  Params().AddNumber(quillet::GUID_HyperStrokeSlide, 0.0, "Hyper Stroke Slide");
}

void HyperStrokeObject::GetGUID(quillet::ZVGUID& id) { id = quillet::GUID_HyperStroke; }

quillet::IArrangeObj* HyperStrokeObject::Clone() { return new HyperStrokeObject(*this); }

double ObjectParamFirst(SoundObject& object) {
  if (object.GetParamCnt() < 2) return 0.0;
  quillet::UNIPARAM value = quillet::UNIPARAM::FromDouble(0.0);
  object.GetParamByIndex(1, value);
  // Integer-typed parameters are read from iValue and widened; any other type is read from dValue.
  return object.GetParamType(1) == quillet::PT_INTEGER ? value.iValue : value.dValue;
}

}  // namespace vandrel
