#pragma once
// The world picture wrapped around the globe: an equirectangular picture,
// longitude -180 at its left edge and latitude 90 at its top, drawn on a
// sphere 5.5 km below the surface so everything else lies above it.
#include <cstdint>
#include <vector>

#include "gl/canvas.h"

namespace torvask {

inline constexpr float kGlobeTextureDepthKm = -5.5f;
inline constexpr int kGlobeTextureStepDeg = 5;

struct TexturedVertex {
  Vec3f position;
  float s = 0, t = 0;  // texture coordinates, t = 1 at latitude 90
};

// One quad strip per 5-degree band from latitude 90 down to -90, each from
// longitude -180 to 180, two vertices per step (upper edge first).
std::vector<std::vector<TexturedVertex>> GlobeTextureStrips();

// Compiles the strips, textured with `texture`, into a new display list on
// the current context; texturing is off again when the list ends. 0 when no
// list could be made.
std::uint32_t CompileGlobeList(std::uint32_t texture);

}  // namespace torvask
