#include "coastmap/geo_lines.h"

#include <optional>
#include <utility>

namespace coastmap {

namespace {

struct Span {
  double enter, leave;  // parameters along the segment, 0 at its start, 1 at its end
};

// The part of the segment a-b inside the box (Liang-Barsky), if any.
std::optional<Span> InsideSpan(const GeoPoint& a, const GeoPoint& b, const GeoBox& box) {
  const double dlon = b.lon - a.lon, dlat = b.lat - a.lat;
  Span span{0, 1};
  // Each edge as p * t <= q for the points a + t (b - a) inside it.
  const std::pair<double, double> edges[] = {{-dlon, a.lon - box.west},
                                             {dlon, box.east - a.lon},
                                             {-dlat, a.lat - box.south},
                                             {dlat, box.north - a.lat}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return std::nullopt;  // parallel to the edge and outside it
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      if (t > span.enter) span.enter = t;
    } else if (t < span.leave) {
      span.leave = t;
    }
    if (span.enter > span.leave) return std::nullopt;
  }
  return span;
}

GeoPoint At(const GeoPoint& a, const GeoPoint& b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  return {a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon)};
}

}  // namespace

std::vector<GeoLine> ClipToBox(const GeoLine& line, const GeoBox& box) {
  std::vector<GeoLine> pieces;
  GeoLine piece;
  const auto endPiece = [&] {
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (std::size_t i = 1; i < line.size(); ++i) {
    const GeoPoint& a = line[i - 1];
    const GeoPoint& b = line[i];
    const std::optional<Span> span = InsideSpan(a, b, box);
    if (!span) {
      endPiece();
      continue;
    }
    // A piece goes on only where the line stayed inside.
    if (span->enter > 0 || piece.empty()) {
      endPiece();
      piece.push_back(At(a, b, span->enter));
    }
    const GeoPoint leave = At(a, b, span->leave);
    if (!(leave == piece.back())) piece.push_back(leave);
    if (span->leave < 1) endPiece();
  }
  endPiece();
  return pieces;
}

}  // namespace coastmap
