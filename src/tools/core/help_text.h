#pragma once
// The help window's texts: the keyboard and mouse summary, line by line,
// and its version line.
#include <string>
#include <vector>

namespace torvask {

const std::vector<std::string>& HelpLines();
// "Version/Build: " + the build text.
std::string HelpVersionLine(const std::string& buildtext);

}  // namespace torvask
