#pragma once
// The mosaic manager's picture request: the area a radar window shows, the
// WMS GetMap address for it, the layers and styles offered, and the checks
// on the image name and the server address.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "traffic/core/radar_view.h"

namespace torvask {

// Area of a radar window's picture in degrees, with its size in pixels.
struct ViewExtents {
  double north = 0, south = 0, west = 0, east = 0;
  int width = 0, height = 0;
};

// The area the view shows in a picture of width x height pixels, on the
// scale of the double-click zoom. None when the camera is at or below the
// surface, the picture has no size, or the area leaves latitude +-90 or
// longitude +-180 (near a pole the width grows without end).
std::optional<ViewExtents> GetViewExtents(const RadarView& view, int width, int height);

// The layers of the layer box, in order; the first is the default.
const std::vector<std::string>& MosaicLayers();

// Styles a layer offers and the one selected (-1: none); month 1..12
// selects the month of "BMNG".
struct LayerStyles {
  std::vector<std::string> styles;
  int selected = -1;
};
LayerStyles StylesOfLayer(std::string_view layer, int month);

// The GetMap address: base + "/wms.cgi?" + the query for the extents.
std::string GetMapUrl(std::string_view base, const ViewExtents& extents, std::string_view layer,
                      std::string_view style);

// A picture name that stays inside the mosaic folder and keeps its place in
// the mosaic list: no "/", "\", "..", leading ".", control characters or
// blanks at either end. The empty name is checked apart.
bool IsValidImageName(std::string_view name);

// "http://host[:port]" with a plain host name or IPv4 address; none for
// any other text. An unset or empty MOSAIC_SERVER gives the built-in one.
std::optional<std::string> MosaicServerBase(const char* configured);
// The imagery service's home page ("?").
std::string MosaicHomePage();

}  // namespace torvask
