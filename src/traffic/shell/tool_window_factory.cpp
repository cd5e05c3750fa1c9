/*
 * Looks up a maker by class name and falls back to a placeholder window, so make() gives a window
 * even for an unknown class.
 */
#include "traffic/shell/tool_window_factory.h"

#include "traffic/shell/placeholder_windows.h"

namespace torvask {

void ToolWindowFactory::add(const QString& className, Maker maker) {
  makers_[className] = std::move(maker);
}

std::unique_ptr<QWidget> ToolWindowFactory::make(const QString& className,
                                                 const QString& objectName,
                                                 const QString& caption) const {
  // A maker may also return null, which leads to the placeholder as well.
  if (auto it = makers_.find(className); it != makers_.end())
    if (std::unique_ptr<QWidget> window = it->second(objectName, caption)) {
      // Overrides any name the maker gave.
      window->setObjectName(objectName);
      return window;
    }
  return std::make_unique<PlaceholderWindow>(className, objectName, caption);
}

}  // namespace torvask
