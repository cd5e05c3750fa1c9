// The signal explorer's page files: the input is page 0 of a set, as a
// 16-bit "0.biw" or an old 8-bit "0.bin" (its bytes repeated to the page's
// size, or one byte short or over), then the views and read-outs the
// explorer makes of a loaded page, with the controls' settings taken from
// the input's first bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "receiver/explorer/line_picture.h"
#include "receiver/explorer/live_ring.h"
#include "receiver/explorer/modeac_readout.h"
#include "receiver/explorer/page_files.h"
#include "receiver/explorer/page_picture.h"
#include "receiver/explorer/prt_analysis.h"
#include "receiver/explorer/view_markers.h"
#include "scratch_folder.h"

using namespace pellwin;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::size_t kSettingsBytes = 8;
// The pulse spacings cover the first samples only (a whole page takes the
// explorer most of a second): short spacings alone, or the long ones too.
constexpr int kShortCountedSamples = kLongSpacingFirst;
constexpr int kLongCountedSamples = 48'000;

struct Settings {
  bool sixteenBit;
  int sizeError;  // -1, 0 or +1 byte
  bool zoom;
  bool channelB;  // the page drawn as tuner B's too
  int countedSamples;  // -1, 0 or +1 byte
  int squelch;
  int contrast;
  int position;
  int ySpan;
  int sample;  // where the marker click lands
};

Settings SettingsOf(const std::uint8_t* s) {
  Settings v{};
  v.sixteenBit = (s[0] & 1) != 0;
  v.sizeError = (s[0] >> 1) % 4 == 1 ? -1 : (s[0] >> 1) % 4 == 2 ? 1 : 0;
  v.zoom = (s[0] & 0x10) != 0;
  v.channelB = (s[0] & 0x20) != 0;
  v.countedSamples = (s[0] & 0x40) != 0 ? kLongCountedSamples : kShortCountedSamples;
  v.squelch = s[1];
  v.contrast = 1 + s[2] % 30;
  v.position = s[3] % (kLastPosition + 1);
  v.ySpan = 5 + s[4] % 4;
  v.sample = static_cast<int>((std::uint32_t(s[5]) << 16 | std::uint32_t(s[6]) << 8 | s[7]) %
                              std::uint32_t(kExplorerPageSamples));
  return v;
}

void ShowPage(const Settings& v, PageSamples page) {
  Marker white;
  white.set = true;
  white.sample = SnapToStrongestRow(page, v.sample);
  white.clickX = 2 * (v.sample % kRowSamples);
  Marker red = white;
  red.sample = SnapToStrongestRow(page, kExplorerPageSamples - 1 - v.sample);
  red.channel = Channel::B;

  // One view a run: each one covers the whole page.
  Picture picture;
  PageViewInput in;
  in.a = page;
  if (v.channelB) in.b = page;
  in.zoom = v.zoom;
  in.position = v.position;
  in.contrast = v.contrast;
  in.squelch = v.squelch;
  in.white = white;
  in.red = red;
  in.pattern = ModeAPatternCode("7700");
  ComposePageView(in, picture);
  Require(picture.width == kPageViewWidth && picture.height == kPageViewHeight);

  LineViewInput line;
  line.curves = {MarkerCurve(white, true, page), MarkerCurve(red, false, page)};
  line.aquaX = white.clickX;
  line.magentaX = kPageViewWidth - 1 - white.clickX;
  line.ySpan = v.ySpan;
  line.squelch = v.squelch;
  ComposeLineView(line, picture);
  Require(picture.width == kLineViewWidth && picture.height == kLineViewHeight);

  const ModeACReading reading = ReadModeAC(page, white.row(), white.clickX, v.squelch);
  Require(reading.found == !reading.codeText.empty());

  const PrtReport report =
      BuildPrtReport(CountPulseSpacings(page.data, v.countedSamples, v.squelch));
  Require(report.bestScore >= 1);
  Require(!StatisticsFileText(v.squelch, "pages", report, SortedLines(report.lines)).empty());
}

// The page file: the input repeated (copies of what is filled so far,
// doubling each time) up to the file's size, zeros for an empty input.
std::vector<std::uint8_t> PageFileBytes(const Settings& v, const std::uint8_t* data, std::size_t size) {
  const std::size_t pageBytes = v.sixteenBit ? kBiwFileBytes : kBinFileBytes;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(static_cast<long>(pageBytes) + v.sizeError), 0);
  std::size_t filled = std::min(size, bytes.size());
  std::copy(data, data + filled, bytes.begin());
  while (filled > 0 && filled < bytes.size()) {
    const std::size_t more = std::min(filled, bytes.size() - filled);
    std::copy_n(bytes.begin(), more, bytes.begin() + static_cast<long>(filled));
    filled += more;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsBytes) return 0;
  const Settings v = SettingsOf(data);
  data += kSettingsBytes;
  size -= kSettingsBytes;

  static const ScratchFolder scratch("explorer-pages-fuzz");
  const std::filesystem::path& folder = scratch.path;
  scratch.clear();

  const std::vector<std::uint8_t> bytes = PageFileBytes(v, data, size);
  std::ofstream(folder / PageFileName(0, v.sixteenBit), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  LiveRing ring;
  std::vector<std::string> status;
  const PageSetResult result =
      LoadPageSet(folder, ring, [&](const std::string& line) { status.push_back(line); });
  Require(!result.complete && !status.empty());
  if (v.sizeError != 0) {
    Require(result.pages == 0);
    Require(status.back() == "FILE SIZE ERROR: " + PageFileName(0, v.sixteenBit));
    Require(!ring.hasData(Channel::A));
    return 0;
  }
  // Page 1 is missing.
  Require(result.pages == 1 && status.back() == "BIN FILE NOT FOUND");
  // The samples at spread places and at both ends.
  const PageSamples page = ring.samples(Channel::A, 0);
  constexpr int kEnds = 4096;
  for (int k = 0; k < kExplorerPageSamples; k += k < kEnds || k > kExplorerPageSamples - kEnds ? 1 : 997) {
    const auto i = static_cast<std::size_t>(k);
    const int expected = v.sixteenBit ? bytes[2 * i] | bytes[2 * i + 1] << 8 : bytes[i];
    Require(page.at(k) == expected);
  }
  ShowPage(v, page);
  return 0;
}
