/*
 * Works out which data sources can be offered and turns the texts of the receiver position into
 * coordinates. Load fills the records; availability depends on their word alone, so before Load
 * every source counts as unavailable. ApplySbsPosition is static and uses no record.
 */
#include "tools/core/sbs_drivers.h"

#include "platform/dynamic_library.h"
#include "platform/text_helpers.h"

namespace torvask {

namespace {

constexpr std::array<std::uintptr_t, 3> kBuiltInMarkers = {111, 222, 444};

// Record 3's initialise: the network source it would set up is not part of
// this system.
void InitialiseNetworkSource(double /*lat*/, double /*lon*/, int /*a*/, int /*b*/, int /*c*/,
                             int /*d*/) {}

// The third text holds hundredths of a degree, not minutes: "52" and "25" give 52.25. The value is
// negated only when hemisphere equals negative; other texts leave it positive.
std::optional<double> Degrees(const std::string& hemisphere, const std::string& whole,
                              const std::string& hundredths, const char* negative) {
  const std::optional<double> degrees = ParseRealDot(whole);
  const std::optional<double> fraction = ParseRealDot(hundredths);
  if (!degrees || !fraction) return std::nullopt;
  const double value = *degrees + *fraction / 100;
  return hemisphere == negative ? -value : value;
}

}  // namespace

void SbsDrivers::Load(const std::filesystem::path& programFolder) {
  SbsDriverRecord& library = records_[0];
  library = {};
  DynamicLibrary loaded = DynamicLibrary::Load(kReceiverLibrary, programFolder);
  bool complete = loaded.loaded();
  for (const SbsEntryPoint& entry : kReceiverEntryPoints) {
    // Stops at the first missing entry point, and before the first symbol look-up when the library
    // did not load.
    if (!complete) break;
    void* address = loaded.symbol(entry.name);
    library.routines[static_cast<std::size_t>(entry.slot)] = address;
    complete = address != nullptr;
  }
  if (complete) {
    library.word = 1;
    // Gives up ownership so that the library is not closed at the end of Load and the stored
    // addresses stay valid.
    loaded.release();
  } else {
    // Also clears addresses found before the missing one, which would point into a closed library.
    library = {};  // `loaded` closes the library
  }
  for (std::size_t i = 0; i < kBuiltInMarkers.size(); ++i) records_[i + 1].word = kBuiltInMarkers[i];
}

std::vector<std::string> SbsDrivers::MarkUnavailable(std::vector<std::string> captions) const {
  // Captions past the offered choices come back unmarked.
  for (std::size_t i = 0; i < captions.size() && i < static_cast<std::size_t>(kDataSourceChoices); ++i)
    if (!available(static_cast<int>(i))) captions[i] += kUnavailableMark;
  return captions;
}

std::optional<ReceiverPosition> SbsDrivers::ApplySbsPosition(const ReceiverPositionTexts& texts) {
  const std::optional<double> lat = Degrees(texts.lat0, texts.lat1, texts.lat2, "S");
  const std::optional<double> lon = Degrees(texts.long0, texts.long1, texts.long2, "W");
  if (!lat || !lon) return std::nullopt;
  ReceiverPosition position;
  position.lat = *lat;
  position.lon = *lon;
  position.latText = FloatToStrDot(*lat).substr(0, 10);
  position.lonText = FloatToStrDot(*lon).substr(0, 11);
  InitialiseNetworkSource(position.lat, position.lon, 0, 600, 0, 0);
  return position;
}

}  // namespace torvask
