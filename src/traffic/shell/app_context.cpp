#include "traffic/shell/app_context.h"

#include <string_view>

#include "platform/cp1252.h"
#include "version.h"

namespace torvask {

void FillVersionTexts(AppContext& ctx) {
  ctx.versiontext = std::to_string(version::kMajor) + "." + std::to_string(version::kMinor) + "." +
                    std::to_string(version::kPatch);
  const std::string_view text = version::kText;
  int dots = 0;
  for (char c : text) dots += c == '.';
  // The build number is the fourth part; a three-part build text has build 0.
  ctx.buildtext = dots == 3 ? std::string(text) : ctx.versiontext + ".0";
}

int TimeZoneBiasMinutes(const Clock& clock) {
  return -clock.localOffsetSec(clock.nowUtc()) / 60;
}

std::filesystem::path DatabasePath(const AppContext& ctx) {
  // The settings hold Windows-1252 texts; file names on this system are UTF-8.
  // A relative folder lies in the program folder, wherever the program runs.
  const std::filesystem::path dir = ctx.appdir / Cp1252ToUtf8(ctx.sqldir);
  return dir / Cp1252ToUtf8(ctx.sqldb);
}

}  // namespace torvask
