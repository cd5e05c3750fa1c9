#pragma once
// Outline files of a map folder, as the display reads them: a "$TYPE=nn"
// line starts a section of category nn (1..30), each line strip follows as
// lines of "lat+lon" pairs separated by ", ", and a line "-1" ends it.
// Lines beginning with ";" are comments.
#include <string>
#include <string_view>
#include <vector>

#include "coastmap/geo_lines.h"

namespace coastmap {

// One section of the given category holding the strips, with the comment
// lines in front. Coordinates are written with four decimals (about 10 m).
std::string OutlineSection(int category, const std::vector<GeoLine>& strips,
                           const std::vector<std::string>& comments);

}  // namespace coastmap
