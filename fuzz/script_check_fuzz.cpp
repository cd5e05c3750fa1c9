// The panorama script check: any bytes as the script, with include files
// in a scripts folder that name each other, the script itself and files
// that are missing. The check must end, and every message says something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/core/script_check.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A scripts folder made once: includes that include each other.
const std::filesystem::path& ScriptsFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "script-check-fuzz";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.gsc") << "ONNOPOS {a}\r\n$b.gsc$\r\nDOCHIME\r\n";
    std::ofstream(dir / "b.gsc") << "$a.gsc$\nONFLIGHT X DOALERT\n";
    std::ofstream(dir / "c.gsc") << "{ unclosed\n$a.gsc$\n";
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const torvask::ScriptCheck check = torvask::CompileScript(script, ScriptsFolder());
  for (const std::string& message : check.messages) Require(!message.empty());
  return 0;
}
