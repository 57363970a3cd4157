// A modal run that a test acts in: the dialog's pump calls `act` once, from
// the first pass of its wait (the platform's messages are pumped each pass).
#pragma once

#include <functional>
#include <utility>

#include "window/events/Input.h"

namespace korvan::test {

template <class Dialog>
struct Acting {
  std::function<void(Dialog&)> act;
  Dialog dialog{[this] {
    platform::win::pumpOnce();
    if (!act) return;
    const auto once = std::move(act);
    act = nullptr;
    once(dialog);
  }};
};

}  // namespace korvan::test
