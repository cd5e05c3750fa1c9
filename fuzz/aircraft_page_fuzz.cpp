// The Aircraft Details page: any database row (the input's NUL-separated
// parts are the callsign, the squawk and the columns from 3 on) written as
// the aircraft's XML record, and the skeleton of an aircraft without a row,
// each turned into the page by the default stylesheet. Whatever the
// database holds, the record is a document the page is made from.
//
// A part after the columns is a stylesheet put beside the record, and the
// part after that a file "inc.xml" beside it for the stylesheet to include
// or read; a named pipe "pipe.xml" lies there too, and a secret in the
// folder above. Whatever the stylesheet does, the page comes back (made,
// refused or too costly) and never shows the secret.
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

#include <sys/stat.h>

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

// The record's parts, then the stylesheet and the file beside it.
std::vector<std::string> Parts(std::string_view input) {
  std::vector<std::string> parts;
  while (parts.size() < kParts + 2) {
    const std::size_t end = std::min(input.find('\0'), input.size());
    parts.emplace_back(input.substr(0, end));
    if (end == input.size()) break;
    input.remove_prefix(end + 1);
  }
  parts.resize(kParts + 2);
  return parts;
}

bool Plain(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; });
}

// The page's text without the line-break chances the page puts into a long
// word.
std::string Rendered(const std::filesystem::path& record) {
  const XmlPage page = RenderXmlPage(record, DefaultStylesheet());
  Require(page.outcome == XmlPage::Outcome::Rendered);
  std::string text = page.html;
  constexpr std::string_view kBreakChance = "\xE2\x80\x8B";
  for (std::size_t at = text.find(kBreakChance); at != std::string::npos; at = text.find(kBreakChance, at))
    text.erase(at, kBreakChance.size());
  return text;
}

constexpr const char* kSecret = "SECRET-OUTSIDE";

// The page folder inside the scratch folder, the secret beside it.
std::filesystem::path PageFolder(const ScratchFolder& scratch) {
  const std::filesystem::path folder = scratch.path / "page";
  std::filesystem::create_directories(folder);
  std::ofstream(scratch.path / "secret.txt") << kSecret;
  Require(::mkfifo((folder / "pipe.xml").c_str(), 0600) == 0);
  return folder;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch("aircraft-page-fuzz");
  static const std::filesystem::path folder = PageFolder(scratch);
  const std::filesystem::path record = folder / "temp1.xml";
  const std::vector<std::string> parts = Parts({reinterpret_cast<const char*>(data), size});
  TSQLAircraft row;
  row.found = true;
  for (int i = 3; i < TSQLAircraft::kColumns; ++i) row.setColumn(i) = parts[std::size_t(i) - 1];
  {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    WriteAircraftXml(out, row, parts[0], parts[1]);
  }
  const std::string& stylesheet = parts[kParts];
  if (!stylesheet.empty()) {
    Write(folder / "basestation.xsl", stylesheet);
    Write(folder / "inc.xml", parts[kParts + 1]);
    const XmlPage page = RenderXmlPage(record, DefaultStylesheet());
    std::filesystem::remove(folder / "basestation.xsl");
    Require(page.outcome != XmlPage::Outcome::Missing);
    Require(page.html.find(kSecret) == std::string::npos);
    return 0;
  }
  // Each value of plain letters and digits that the record holds (all but
  // column 4) is on the page as it stands.
  const std::string page = Rendered(record);
  for (std::size_t k = 0; k < kParts; ++k)
    if (k != 3 && !parts[k].empty() && Plain(parts[k])) Require(page.find(parts[k]) != std::string::npos);

  {
    std::ofstream out(record, std::ios::binary | std::ios::trunc);
    WriteAircraftSkeleton(out, parts[0], parts[1]);
  }
  (void)Rendered(record);
  return 0;
}
