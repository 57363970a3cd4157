#pragma once
// The document info record that GetInfo fills.

#include <cstddef>

#include "interfaces/ZVGUID.h"

namespace quillet {

// Four texts and an identifier. The text pointers are buffers of the caller;
// the record owns nothing. Each buffer comes with its size in bytes (the
// terminating zero included): GetInfo writes at most size - 1 characters and
// always a terminating zero, and leaves a buffer that is null or of size 0
// alone. Callers that want the whole texts ask CDoc::GetInfoText.
class CDocInfo {
 public:
  char* text1 = nullptr;
  char* text2 = nullptr;
  char* text3 = nullptr;
  ZVGUID id{};
  char* text4 = nullptr;
  std::size_t size1 = 0;
  std::size_t size2 = 0;
  std::size_t size3 = 0;
  std::size_t size4 = 0;
};

}  // namespace quillet
