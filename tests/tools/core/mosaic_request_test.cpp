/*
 * Checks the parts of a map image request one by one: the area a radar view covers, the GetMap URL
 * built from it, the styles offered for a layer, and which image names and server addresses are
 * accepted. The functions are called directly with literal values, so nothing here needs a server.
 */
#include "tools/core/mosaic_request.h"

#include <gtest/gtest.h>

namespace torvask {
namespace {

TEST(MosaicRequestTest, ExtentsFollowTheZoomScale) {
  // e = 1: 0.3 degrees up and down, 0.4 / cos(60) = 0.8 to either side.
  const auto x = GetViewExtents({60.0f, 10.0f, 6372.5f + 190}, 400, 300);
  ASSERT_TRUE(x);
  EXPECT_NEAR(x->north, 60.3, 1e-5);
  EXPECT_NEAR(x->south, 59.7, 1e-5);
  EXPECT_NEAR(x->west, 9.2, 1e-5);
  EXPECT_NEAR(x->east, 10.8, 1e-5);
  EXPECT_EQ(x->width, 400);
  EXPECT_EQ(x->height, 300);
}

TEST(MosaicRequestTest, ExtentsFailForViewsWithoutAnArea) {
  struct Row {
    const char* what;
    RadarView view;
    int width, height;
  };
  // A view that would reach past a pole or the date line gives no value, rather than an area
  // trimmed to the map.
  const Row rows[] = {
      {"camera on the surface", {50, 10, 6372.5f}, 800, 600},
      {"camera below the surface", {50, 10, 6000}, 800, 600},
      {"no width", {50, 10, 7000}, 0, 600},
      {"no height", {50, 10, 7000}, 800, -1},
      {"beyond the north pole", {89.9f, 10, 7000}, 800, 600},
      {"beyond the south pole", {-89.9f, 10, 7000}, 800, 600},
      {"across the date line", {0, 179.9f, 7000}, 800, 600},
      {"at the pole itself", {90, 0, 6400}, 10, 10},
  };
  for (const Row& r : rows) EXPECT_FALSE(GetViewExtents(r.view, r.width, r.height)) << r.what;
}

TEST(MosaicRequestTest, GetMapUrlIsPinned) {
  // The initialiser runs north, south, west, east, while bbox is written west, south, east, north.
  ViewExtents x{52.5, 51.5, -1.25, 0.75, 800, 600};
  EXPECT_EQ(GetMapUrl("http://127.0.0.1:8080", x, "global_mosaic", "visual"),
            "http://127.0.0.1:8080/wms.cgi?request=GetMap&width=800&height=600"
            "&layers=global_mosaic&styles=visual&srs=EPSG:4326&format=image/jpeg"
            "&bbox=-1.25,51.5,0.75,52.5");
  // An empty style still writes its parameter, with nothing after the equals sign.
  EXPECT_NE(GetMapUrl("http://h", x, "modis", "").find("&layers=modis&styles=&srs="),
            std::string::npos);
}

TEST(MosaicRequestTest, StylesOfEachKindOfLayer) {
  const LayerStyles mosaic = StylesOfLayer("global_mosaic", 3);
  ASSERT_EQ(mosaic.styles.size(), 6u);
  EXPECT_EQ(mosaic.styles[std::size_t(mosaic.selected)], "pseudo");
  EXPECT_EQ(StylesOfLayer("global_mosaic_base", 3).styles.size(), 11u);
  // For BMNG the second argument picks the preselected style, here 3 for Mar.
  const LayerStyles march = StylesOfLayer("BMNG", 3);
  EXPECT_EQ(march.styles[std::size_t(march.selected)], "Mar");
  const LayerStyles modis = StylesOfLayer("modis", 3);
  // A layer without styles has -1 as its selection, so test for that before using it as an index.
  EXPECT_TRUE(modis.styles.empty());
  EXPECT_EQ(modis.selected, -1);
  EXPECT_EQ(MosaicLayers().front(), "global_mosaic");
  EXPECT_EQ(MosaicLayers().size(), 10u);
}

TEST(MosaicRequestTest, ImageNamesStayInsideTheFolder) {
  for (const char* good : {"alps", "north sea 2", "a.b"}) EXPECT_TRUE(IsValidImageName(good)) << good;
  for (const char* bad : {"", "../x", "a/b", "a\\b", "..", ".hidden", "a..b", "tab\there",
                          "line\nbreak", " alps", "alps "})
    EXPECT_FALSE(IsValidImageName(bad)) << bad;
}

TEST(MosaicRequestTest, ServerBaseIsAPlainHttpAuthority) {
  // Null and empty both mean that no server was set and give the built-in default.
  EXPECT_EQ(MosaicServerBase(nullptr), std::string(MOSAIC_TEST_DEFAULT_SERVER));
  EXPECT_EQ(MosaicServerBase(""), std::string(MOSAIC_TEST_DEFAULT_SERVER));
  EXPECT_EQ(MosaicServerBase("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(MosaicServerBase("http://wms.example"), "http://wms.example");
  // A bad address is refused as a whole. Nothing is trimmed off to make it fit, not even the path
  // after a valid port.
  for (const char* bad : {"127.0.0.1:80", "https://h", "http://", "http://h:0", "http://h:70000",
                          "http://h:80/path", "http://h?x", "http://user@h", "http://h:8a"})
    EXPECT_FALSE(MosaicServerBase(bad)) << bad;
}

}  // namespace
}  // namespace torvask
