// The filters of the system for one category of the enumerator: encoders and
// filters of the media libraries, and sound devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvenumerator {

struct FilterEntry {
  std::string name;     // the friendly name
  std::string classId;  // what identifies it to the library that has it
};

// The entries of category 0 to 8 in the system's order; none for categories
// without filters and for other numbers.
std::vector<FilterEntry> ListFilters(int32_t category);

}  // namespace zvenumerator
