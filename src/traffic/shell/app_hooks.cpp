#include "traffic/shell/app_hooks.h"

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

}  // namespace torvask
