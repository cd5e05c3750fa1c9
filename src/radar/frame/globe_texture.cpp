/*
 * Builds the textured sphere as strips of vertices and compiles them into an OpenGL display list.
 * A context must be current during compilation, and the caller keeps the returned list number.
 */
#include "radar/frame/globe_texture.h"

#include <GL/gl.h>

#include "radar/frame/globe.h"

namespace torvask {

namespace {

TexturedVertex At(int lat, int lon) {
  // Shifts both angles into 0 to 1: latitude 45, longitude 90 gives s = 0.25 + 0.5 = 0.75 and t =
  // 0.75.
  return {GeoToGlobe(float(lat), float(lon), kGlobeTextureDepthKm), float(lon) / 360.0f + 0.5f,
          float(lat) / 180.0f + 0.5f};
}

}  // namespace

std::vector<std::vector<TexturedVertex>> GlobeTextureStrips() {
  std::vector<std::vector<TexturedVertex>> strips;
  // The last band starts at -85 because its lower edge is one step further down, at -90.
  for (int lat = 90; lat >= -85; lat -= kGlobeTextureStepDeg) {
    std::vector<TexturedVertex>& strip = strips.emplace_back();
    for (int lon = -180; lon <= 180; lon += kGlobeTextureStepDeg) {
      strip.push_back(At(lat, lon));
      strip.push_back(At(lat - kGlobeTextureStepDeg, lon));
    }
  }
  return strips;
}

std::uint32_t CompileGlobeList(std::uint32_t texture) {
  const GLuint list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  for (const std::vector<TexturedVertex>& strip : GlobeTextureStrips()) {
    glBegin(GL_QUAD_STRIP);
    for (const TexturedVertex& v : strip) {
      glTexCoord2f(v.s, v.t);
      glVertex3f(v.position.x, v.position.y, v.position.z);
    }
    glEnd();
  }
  // Lines, texts and boxes drawn after the globe are not textured.
  glDisable(GL_TEXTURE_2D);
  glEndList();
  if (glGetError() == GL_OUT_OF_MEMORY) {
    // The number is released here since the caller gets 0 and could not free it.
    glDeleteLists(list, 1);
    return 0;
  }
  return list;
}

}  // namespace torvask
