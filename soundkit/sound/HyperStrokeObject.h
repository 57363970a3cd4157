// A sound object for one stroke of a key-matrix pattern played outside the
// song: its pitch (a factor of the sample's own), accent and slide.
#pragma once

#include "sound/SoundObject.h"

namespace vandrel {

class HyperStrokeObject : public SoundObject {
 public:
  HyperStrokeObject();
  void GetGUID(quillet::ZVGUID& id) override;
  // A new stroke object with a copy of the parameters.
  quillet::IArrangeObj* Clone() override;

 private:
  HyperStrokeObject(const HyperStrokeObject& source) = default;
};

// The value of the second parameter of a sound object's table as a double
// (a Hyper stroke's accent); 0.0 for an object with fewer parameters.
double ObjectParamFirst(SoundObject& object);

}  // namespace vandrel
