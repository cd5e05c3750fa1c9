/*
 * Finds each radar window's stack list button and the matching list window, and makes a click set
 * the list's visibility to the button's state.
 */
#include "display/stack_list_buttons.h"

#include <stdexcept>
#include <string>

#include "display/radar_assembly.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_windows.h"
#include "ui/speed_button.h"

namespace torvask {

// Run it after both radar windows are tagged and the stack windows exist.
void WireStackListButtons(const RadarAssembly& radar, const TorvaskApp& app) {
  for (int tag : {1, 2}) {
    TGLForm* form = radar.window(tag);
    auto* button = form ? form->findChild<SpeedButton*>(radar_control::spbstacklist) : nullptr;
    QWidget* list = app.find(tag == 1 ? window_names::kStack1 : window_names::kStack2);
    if (!button || !list)
      throw std::logic_error("radar window " + std::to_string(tag) +
                             " lacks its stack list button or window");
    // With the list as context object, Qt drops the connection when either end is destroyed, so
    // the captured pointers are not used afterwards.
    QObject::connect(button, &SpeedButton::onClick, list,
                     [button, list] { list->setVisible(button->pushedDown()); });
  }
}

}  // namespace torvask
