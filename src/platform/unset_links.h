#pragma once
// Lists the links of a part that nothing has set, as "Owner::name", for the
// program's one check after wiring.
#include <initializer_list>
#include <string>
#include <vector>

namespace torvask {

struct LinkState {
  const char* name;
  bool set;
};

inline std::vector<std::string> UnsetLinks(const char* owner, std::initializer_list<LinkState> links) {
  std::vector<std::string> unset;
  for (const LinkState& link : links)
    if (!link.set) unset.push_back(std::string(owner) + "::" + link.name);
  return unset;
}

}  // namespace torvask
