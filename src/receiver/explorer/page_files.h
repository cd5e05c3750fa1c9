#pragma once
// Page file sets in the data folder: "0.biw" ... "19.biw", each one page of
// channel A as 1,024,000 unsigned 16-bit samples, least significant byte
// first, row 0 first (2,048,000 bytes). Older sets of "0.bin" ... "19.bin"
// hold one byte per sample (1,024,000 bytes) and are only read.
//
// Each file is written to a temporary file and renamed over the old one, so
// a failed save leaves the old file whole. A page that holds no data is
// saved as zeros.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "receiver/explorer/live_ring.h"

namespace pellwin {

inline constexpr std::uintmax_t kBiwFileBytes = 2 * static_cast<std::uintmax_t>(kExplorerPageSamples);
inline constexpr std::uintmax_t kBinFileBytes = kExplorerPageSamples;

// "n.biw" / "n.bin".
std::string PageFileName(int page, bool sixteenBit);

// A status text after each step (the window's status panel).
using FileStatus = std::function<void(const std::string&)>;

struct PageSetResult {
  bool complete = false;
  int pages = 0;  // pages written or read
};

// Writes channel A's 20 pages into the folder; the first failure stops with
// "WRITE ERROR: n.biw", each written file reports "RAW DATA FILE SAVED".
PageSetResult SavePageSet(const std::filesystem::path& folder, const LiveRing& ring, const FileStatus& status);

// Reads a set into channel A: each page from "n.biw", else converted from
// "n.bin" ("Converting: n.bin"). A page with neither ends loading with
// "BIN FILE NOT FOUND", a file of the wrong size with "FILE SIZE ERROR: name";
// the pages read so far are kept.
PageSetResult LoadPageSet(const std::filesystem::path& folder, LiveRing& ring, const FileStatus& status);

// prefix + local time "yyyy-mm-dd-hhnnss" + extension, e.g.
// "pellwin_2026-12-17-040000.bmp".
std::string TimeStampedFileName(const Clock& clock, const std::string& prefix, const std::string& extension);

}  // namespace pellwin
