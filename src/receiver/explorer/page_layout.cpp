#include "receiver/explorer/page_layout.h"

#include <cstdlib>

namespace pellwin {

std::string MsText(long samples) {
  // A sample is half a microsecond: thousandths of a ms are samples / 2.
  const bool negative = samples < 0;
  const long micros = (std::labs(samples) + 1) / 2;
  std::string frac = std::to_string(micros % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  return (negative && micros != 0 ? "-" : "") + std::to_string(micros / 1000) + "." + frac;
}

}  // namespace pellwin
