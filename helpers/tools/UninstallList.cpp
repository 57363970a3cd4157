/*
 * Each call loads the whole uninstall list, changes one key and saves it back, answering 0 or 1 as
 * the header says; nothing is saved when loading or a change fails.
 */
#include "tools/UninstallList.h"

#include "settings/Settings.h"

namespace zvtool {
namespace {

platform::settings::SettingsFile List() {
  return platform::settings::SettingsFile(platform::settings::SettingsFolder() + "/uninstall.ini");
}

}  // namespace

int32_t RegUnIn(const std::string& command, const std::string& displayName,
                const std::string& key) {
  auto list = List();
  // Both values go to the same key, so a refused key name fails before anything is saved.
  if (!list.Load() || !list.SetValue(key, "DisplayName", displayName) ||
      !list.SetValue(key, "UninstallString", command))
    return 1;
  return list.Save() ? 0 : 1;
}

int32_t RegDelete(const std::string& key) {
  auto list = List();
  if (!list.Load() || !list.DeleteKey(key)) return 1;
  return list.Save() ? 0 : 1;
}

}  // namespace zvtool
