/*
 * Computes the area a radar view covers, builds the map request address from it, and checks the
 * image name and server text that go with a request. GetViewExtents supplies the bounds and pixel
 * size that GetMapUrl writes into the query, while MosaicServerBase yields a base without a
 * trailing slash, as GetMapUrl appends its own. The functions are independent of each other and
 * keep no state but the constant layer list.
 */
#include "tools/core/mosaic_request.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/text_helpers.h"

namespace torvask {

namespace {

// Camera distance of the surface and the double-click zoom's scale.
constexpr double kSurfaceDist = 6372.5;
constexpr double kZoomScale = 190;

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool ValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253 || host.front() == '-' || host.front() == '.') return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

std::optional<ViewExtents> GetViewExtents(const RadarView& view, int width, int height) {
  // Degrees per 500 pixels of picture: at distance 6562.5 this is 190 / 190 = 1, so a picture 1000
  // pixels high reaches 1 degree to each side of the centre.
  const double e = (double(view.dist) - kSurfaceDist) / kZoomScale;
  if (!(e > 0) || width <= 0 || height <= 0) return std::nullopt;
  const double halfHeight = e * height / 1000;
  // A degree of longitude shrinks with the cosine of the latitude, so at latitude 60 the same
  // pixels span twice the degrees.
  const double halfWidth = (e * width / 1000) / std::cos(double(view.lat) * std::numbers::pi / 180);
  ViewExtents x;
  x.north = double(view.lat) + halfHeight;
  x.south = double(view.lat) - halfHeight;
  x.west = double(view.lon) - halfWidth;
  x.east = double(view.lon) + halfWidth;
  x.width = width;
  x.height = height;
  // The sign test on halfWidth catches a latitude past a pole, where the cosine turns negative and
  // would swap west and east. NaN fails these comparisons as well.
  const bool inside = x.north <= 90 && x.south >= -90 && x.west >= -180 && x.east <= 180 &&
                      halfWidth > 0 && std::isfinite(halfWidth);
  if (!inside) return std::nullopt;
  return x;
}

const std::vector<std::string>& MosaicLayers() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<std::string> layers{
      "global_mosaic",   "global_mosaic_base", "daily_terra_721", "daily_aqua_721",
      "daily_terra_ndvi", "daily_aqua_ndvi",   "daily_terra",     "daily_aqua",
      "BMNG",            "modis"};
  return layers;
}

LayerStyles StylesOfLayer(std::string_view layer, int month) {
  if (layer == "global_mosaic")
    return {{"pseudo", "pseudo_low", "pseudo_bright", "visual", "visual_low", "visual_bright"}, 0};
  if (layer == "global_mosaic_base")
    return {{"pseudo", "visual", "Pan", "Red", "Green", "Blue", "IR1", "IR2", "IR3", "ThL", "ThH"},
            0};
  // Month 1 selects index 0; a month outside 1..12 also falls back to the first entry.
  if (layer == "BMNG")
    return {{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
            month >= 1 && month <= 12 ? month - 1 : 0};
  return {};
}

std::string GetMapUrl(std::string_view base, const ViewExtents& x, std::string_view layer,
                      std::string_view style) {
  std::string url(base);
  // The box is written in the order west, south, east, north, which is not the field order of
  // ViewExtents.
  url += "/wms.cgi?request=GetMap&width=" + std::to_string(x.width) +
         "&height=" + std::to_string(x.height) + "&layers=" + std::string(layer) +
         "&styles=" + std::string(style) + "&srs=EPSG:4326&format=image/jpeg&bbox=" +
         FloatToStrDot(x.west) + "," + FloatToStrDot(x.south) + "," + FloatToStrDot(x.east) +
         "," + FloatToStrDot(x.north);
  return url;
}

bool IsValidImageName(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // The mosaic list stores names as settings values, which lose blanks at
  // their ends: such a picture would drop out of its place in the list.
  if (name.front() == ' ' || name.back() == ' ') return false;
  // Refused anywhere in the name, so "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 names, do not count as
  // negative and fail the control character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
  return true;
}

std::optional<std::string> MosaicServerBase(const char* configured) {
  if (configured == nullptr || *configured == '\0') return std::string(MOSAIC_DEFAULT_SERVER);
  constexpr std::string_view scheme = "http://";
  const std::string_view text(configured);
  if (text.substr(0, scheme.size()) != scheme) return std::nullopt;
  const std::string_view authority = text.substr(scheme.size());
  const auto colon = authority.find(':');
  // Without a colon the count is npos and the whole rest is the host. A path or a trailing slash
  // is refused, since "/" passes neither the host nor the port check.
  if (!ValidHost(authority.substr(0, colon))) return std::nullopt;
  if (colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    if (!AllDigits(port) || port.size() > 5 || StrToIntOr1(port) < 1 || StrToIntOr1(port) > 65535)
      return std::nullopt;
  }
  return std::string(text);
}

std::string MosaicHomePage() { return MOSAIC_HOME_PAGE; }

}  // namespace torvask
