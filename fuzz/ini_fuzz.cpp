// Settings files: any bytes are read; every key is read with each typed
// read; writing and reading back must give the same values, and a file
// saved and read again must save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ini_file.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  IniFile ini = IniFile::FromText(text);
  // An untouched file saves to exactly what was read.
  Require(ini.text() == text);

  for (const std::string& section : ini.sections()) {
    for (const std::string& key : ini.keys(section)) {
      const std::string value = ini.readString(section, key);
      ini.readInteger(section, key, 7);
      ini.readBool(section, key, true);
      ini.readFloat(section, key, 1.5);
      ini.readFloat(section, key, 1.5, ',');
      // A value written back reads as written (trimmed, one line).
      ini.writeString(section, key, value);
      Require(ini.readString(section, key) == value);
    }
  }
  ini.writeInteger("fuzz", "n", -12345);
  ini.writeFloat("fuzz", "r", 2.5, ',');
  ini.writeString("fuzz", "s", text.substr(0, 64));
  Require(ini.readInteger("fuzz", "n", 0) == -12345);
  Require(ini.readFloat("fuzz", "r", 0, ',') == 2.5);

  const std::string saved = ini.text();
  const IniFile again = IniFile::FromText(saved);
  Require(again.text() == saved);
  Require(again.readInteger("fuzz", "n", 0) == -12345);
  Require(again.readString("fuzz", "s") == ini.readString("fuzz", "s"));
  if (!ini.sections().empty()) ini.eraseSection(ini.sections().front());
  ini.deleteKey("fuzz", "n");
  Require(!ini.hasKey("fuzz", "n"));
  return 0;
}
