// The Aircraft Details page: any database row (the input's NUL-separated
// parts are the callsign, the squawk and the columns from 3 on) written as
// the aircraft's XML record, and the skeleton of an aircraft without a row,
// each turned into the page by the default stylesheet. Whatever the
// database holds, the record is a document the page is made from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tools/core/xml_page.h"
#include "traffic/core/aircraft_xml.h"
#include "scratch_folder.h"

using namespace torvask;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

const std::string& DefaultStylesheet() {
  static const std::string text = [] {
    std::ifstream in(DETAILS_STYLESHEET, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  Require(!text.empty());
  return text;
}

// The callsign, the squawk and columns 3 to 48.
constexpr std::size_t kParts = 2 + TSQLAircraft::kColumns - 3;

std::vector<std::string> Parts(std::string_view input) {
  std::vector<std::string> parts;
  while (parts.size() < kParts) {
    const std::size_t end = std::min(input.find('\0'), input.size());
    parts.emplace_back(input.substr(0, end));
    if (end == input.size()) break;
    input.remove_prefix(end + 1);
  }
  parts.resize(kParts);
  return parts;
}

bool Plain(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::string Rendered(const std::filesystem::path& record) {
  const XmlPage page = RenderXmlPage(record, DefaultStylesheet());
  Require(page.outcome == XmlPage::Outcome::Rendered);
  return page.html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch("aircraft-page-fuzz");
  const std::filesystem::path record = scratch.path / "temp1.xml";
  const std::vector<std::string> parts = Parts({reinterpret_cast<const char*>(data), size});

  TSQLAircraft row;
  row.found = true;
  for (int i = 3; i < TSQLAircraft::kColumns; ++i) row.setColumn(i) = parts[std::size_t(i) - 1];
  {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    WriteAircraftXml(out, row, parts[0], parts[1]);
  }
  // Each value of plain letters and digits that the record holds (all but
  // column 4) is on the page as it stands.
  const std::string page = Rendered(record);
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (k != 3 && !parts[k].empty() && Plain(parts[k])) Require(page.find(parts[k]) != std::string::npos);

  {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    WriteAircraftSkeleton(out, parts[0], parts[1]);
  }
  (void)Rendered(record);
  return 0;
}
