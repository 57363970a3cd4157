// Where the library's swallowed errors go: a reporter the host may replace
// (standard error by default). Callers of the flat routines learn nothing.
#pragma once

#include <functional>
#include <string>

namespace tuvix {

using Reporter = std::function<void(const std::string&)>;

// An empty reporter restores the default.
void SetReporter(Reporter reporter);
void ReportError(const std::string& text);

}  // namespace tuvix
