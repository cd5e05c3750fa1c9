/*
 * Works out what a radar window shows for a flight: a label position from its track, and its range
 * and bearing from the ring centre as finished texts. The great-circle figures are checked first,
 * then formatted, and the cache entry is written last, so a flight without usable figures keeps
 * both texts it had.
 */
#include "radar/frame/merge_caches.h"

#include <cmath>
#include <string_view>

#include "platform/text_helpers.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/trigo.h"

namespace torvask {

namespace radar_frame {

namespace {

constexpr std::size_t kRangeChars = 6;

// The unsigned casts keep bytes above 127 from counting as negative and being trimmed.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Tracks up to each bound (degrees) put the label at positions 0..6; above
// the last, at 7.
constexpr int kTrackBounds[] = {44, 84, 144, 184, 221, 267, 319};

}  // namespace

LabelPlace LabelPosOfTrack(const std::string& track, int defaultLabelPos) {
  const std::string_view text = Trimmed(track);
  if (text.empty()) return {defaultLabelPos, kLabelDefaultPos};
  const int degrees = StrToIntOr1(text);
  // The bounds are inclusive: 44 gives 0, 45 gives 1, and 320 passes the last bound and gives 7.
  int pos = 0;
  while (pos < int(std::size(kTrackBounds)) && degrees > kTrackBounds[pos]) ++pos;
  return {pos, kLabelFromTrack};
}

std::string RangeText(double nauticalMiles) {
  std::string text = FixedText(nauticalMiles, 1);
  // 12345.67 is formatted as 12345.7, seven characters, and loses its decimal digit here.
  if (text.size() > kRangeChars) text.resize(kRangeChars);
  return text;
}

std::string BearingText(double degrees) {
  int whole = RoundToInt(degrees).value_or(0);
  // 359.6 rounds up to 360 and is written as 000.
  if (whole >= 360) whole = 0;
  return ZeroPadded(whole, 3);
}

bool RangeBearingFrom(float ringLat, float ringLon, float lat, float lon, RangeBearing& out) {
  if (lat == 0 || lon == 0) return false;
  const DistanceCourse dc = GcDistanceCourseDeg(ringLat, ringLon, lat, lon);
  if (dc.distance < 0 || dc.course < 0) return false;
  out.range = RangeText(dc.distance);
  out.bearing = BearingText(dc.course);
  return true;
}

void FromRadar(RadarCaches& caches, int index, float lat, float lon, float ringLat,
               float ringLon) {
  if (!caches.has(index)) return;
  RangeBearing rb;
  if (!RangeBearingFrom(ringLat, ringLon, lat, lon, rb)) return;
  caches.RangeText[std::size_t(index)] = std::move(rb.range);
  caches.BearingText[std::size_t(index)] = std::move(rb.bearing);
}

}  // namespace radar_frame

}  // namespace torvask
