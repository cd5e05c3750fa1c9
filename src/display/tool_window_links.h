#pragma once
// The links of the tool windows the program made (their calls into the rest
// of the program and the parts they read) that nothing has set.
#include <string>
#include <vector>

namespace torvask {

class TorvaskApp;

// "window link" for each unset link, and "tool window name" for a window
// that was made as a placeholder instead of its own class.
std::vector<std::string> UnsetToolWindowLinks(const TorvaskApp& app);

}  // namespace torvask
