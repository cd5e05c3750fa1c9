#pragma once
// The data-source drivers: a receiver interface library from outside this
// system (record 0) and three built-in network sources (records 1 to 3).
// Only their availability is used: the Configuration window marks a data
// source it cannot offer. The library's entry points are looked up, never
// called; traffic comes from the decoder-server feed.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "traffic/core/sbs_config.h"

namespace torvask {

// The library by its Windows name; the loader maps it to libkovrin.so.
inline constexpr const char* kReceiverLibrary = "kovrin.dll";
inline constexpr int kDataSourceChoices = 3;  // records the Configuration window offers
inline constexpr const char* kUnavailableMark = " (n/a)";

// One driver: its word (0 when unavailable; 1 in record 0 once the library
// is bound, the marker 111, 222 or 444 in records 1 to 3) and the addresses of its
// routines: initialise, close, read queue, read next flight, read version
// data, read library version, restart, a spare slot, read bandwidth data.
struct SbsDriverRecord {
  std::uintptr_t word = 0;
  std::array<void*, 9> routines{};
};

// Entry points of the library and the routine slot each fills.
struct SbsEntryPoint {
  const char* name;
  int slot;
};
inline constexpr std::array<SbsEntryPoint, 8> kReceiverEntryPoints{{
    {"init_sbs", 0}, {"close_sbs", 1}, {"read_queue", 2}, {"read_next_flight", 3},
    {"read_versiondata", 4}, {"read_dllversion", 5}, {"restartSBS", 6},
    {"read_bandwidthdata", 8}}};

class SbsDrivers {
 public:
  // Loads the library (program folder first, then the system's search path,
  // every symbol resolved at load) and looks up its entry points. A library
  // that is missing, does not load or lacks an entry point leaves record 0
  // at 0 and is closed; a complete one stays loaded until the process ends.
  // Records 1 to 3 get their markers.
  void Load(const std::filesystem::path& programFolder);

  const SbsDriverRecord& record(int index) const { return records_.at(static_cast<std::size_t>(index)); }
  bool available(int index) const { return record(index).word != 0; }
  // The data-source captions, " (n/a)" appended to each unavailable one.
  std::vector<std::string> MarkUnavailable(std::vector<std::string> captions) const;

  // Returns n unchanged.
  static int NotifySbsPosition(int n) { return n; }
  // The position the combos show, handed to record 3's initialise (which
  // does nothing). None, and nothing handed on, when a degree or hundredth
  // combo holds no number (an index its list lacks leaves it empty).
  static std::optional<ReceiverPosition> ApplySbsPosition(const ReceiverPositionTexts& texts);

 private:
  std::array<SbsDriverRecord, 4> records_{};
};

}  // namespace torvask
