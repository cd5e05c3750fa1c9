#include "traffic/shell/app_context.h"

#include <cstdlib>
#include <string_view>

#include "platform/cp1252.h"
#include "version.h"

namespace torvask {

VersionTexts FormatVersionTexts(int major, int minor, int release, int build) {
  VersionTexts texts;
  texts.versiontext =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release);
  texts.buildtext = texts.versiontext + "." + std::to_string(build);
  return texts;
}

void FillVersionTexts(AppContext& ctx) {
  // The build number is the fourth part of the build text; a three-part
  // text has build 0.
  const std::string_view text = version::kText;
  int dots = 0;
  std::size_t fourth = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '.' && ++dots == 3) fourth = i + 1;
  const int build = fourth == std::string_view::npos ? 0 : std::atoi(text.data() + fourth);
  VersionTexts texts = FormatVersionTexts(version::kMajor, version::kMinor, version::kPatch, build);
  ctx.versiontext = std::move(texts.versiontext);
  ctx.buildtext = std::move(texts.buildtext);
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
