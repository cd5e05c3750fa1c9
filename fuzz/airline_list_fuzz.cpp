// The airline-code list: any bytes as the downloaded page, then the lines
// it gives saved and read back; the file must give the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_folder.h"
#include "tools/core/alphaid.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view page(reinterpret_cast<const char*>(data), size);
  const auto lines = torvask::AlphaIdLines(page);
  if (!lines) return 0;
  static const ScratchFolder scratch("airline-list-fuzz");
  const std::filesystem::path file = scratch.path / "alphaid.txt";
  Require(torvask::SaveAlphaId(file, *lines));
  const std::vector<std::string> back = torvask::ReadAlphaId(file);
  // A line ending in CR or holding a line break cannot come back alike.
  bool plain = true;
  for (const std::string& line : *lines) plain = plain && line.find_first_of("\r\n") == std::string::npos;
  if (plain) Require(back == *lines);
  return 0;
}
