#pragma once
// The ATC console's three lists as the flight-list pass sees them: each pass
// empties them unless the user is working in them. The console sets both
// calls when it is made (the program checks that before its start-up);
// unset, the lists are never busy and there is nothing to empty.
#include <functional>
#include <string>
#include <vector>

#include "platform/unset_links.h"

namespace torvask {

struct ConsoleLists {
  std::function<bool()> busy;   // `consolebusy`
  std::function<void()> clear;  // empties `lblocal`, `lbarrs` and `lbsq`

  // Empties the lists unless they are busy.
  void ClearUnlessBusy() const {
    if (clear && !(busy && busy())) clear();
  }

  std::vector<std::string> unset() const {
    return UnsetLinks("ConsoleLists", {{"busy", bool(busy)}, {"clear", bool(clear)}});
  }
};

}  // namespace torvask
