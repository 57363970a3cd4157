// Writing a whole file so that it is either complete or not there: the bytes
// go to a temporary file beside it, which is renamed over the file once every
// byte is written. A failed write removes the temporary file and leaves the
// old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace zvac {

// path: the file system's own path. The parts are written one after another.
bool ReplaceFileWith(const std::string& path,
                     std::initializer_list<std::span<const uint8_t>> parts);

}  // namespace zvac
