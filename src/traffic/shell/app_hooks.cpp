#include "traffic/shell/app_hooks.h"

#include <utility>

namespace torvask {

namespace {
ShellSettings nullSettings;
ShellTraffic nullTraffic;
ShellRadar nullRadar;
ShellTools nullTools;
NullTimeCheck nullTimeCheck;
}  // namespace

ShellSettings& ShellHooks::Settings() const { return settings ? *settings : nullSettings; }
ShellTraffic& ShellHooks::Traffic() const { return traffic ? *traffic : nullTraffic; }
ShellRadar& ShellHooks::Radar() const { return radar ? *radar : nullRadar; }
ShellTools& ShellHooks::Tools() const { return tools ? *tools : nullTools; }
ShellTimeCheck& ShellHooks::TimeCheck() const { return timeCheck ? *timeCheck : nullTimeCheck; }

// Tests the raw pointers, because the accessors would hide a gap. With only radar unset the result
// is "ShellHooks::radar".
std::vector<std::string> ShellHooks::unsetParts() const {
  const std::pair<const char*, bool> parts[] = {{"settings", settings != nullptr},
                                                {"traffic", traffic != nullptr},
                                                {"radar", radar != nullptr},
                                                {"tools", tools != nullptr},
                                                {"timeCheck", timeCheck != nullptr}};
  std::vector<std::string> unset;
  for (const auto& [name, set] : parts)
    if (!set) unset.push_back(std::string("ShellHooks::") + name);
  return unset;
}

}  // namespace torvask
