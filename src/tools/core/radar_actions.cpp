/*
 * The function-local static is built on the first call and shared by later callers.
 */
#include "tools/core/radar_actions.h"

namespace torvask {

RadarActions& NullRadarActions() {
  static RadarActions actions;
  return actions;
}

}  // namespace torvask
