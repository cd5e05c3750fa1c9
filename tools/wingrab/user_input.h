#pragma once
// A user's pointer and keyboard on an X display, for tests that drive
// another program's windows: the events are made by the X server itself
// (XTEST), so they reach the window under the pointer or the focused window
// exactly as a real mouse's and keyboard's do.
//
//   wingrab::UserInput user(":5");
//   user.moveTo(window, 300, 200);  // a point of the window
//   user.click(1, 2);               // a double click of button 1
//   user.click(4);                  // one notch of the wheel, up
//   user.press(1); user.moveToScreen(400, 300); user.release(1);  // a drag
//   while (user.focusedWindow() != window) ...  // a click activates in its own time
//   user.typeKey('z');              // a Latin-1 key by its symbol
#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace wingrab {

class UserInput {
 public:
  // An empty name means the display in $DISPLAY.
  explicit UserInput(const std::string& name = {});
  ~UserInput();
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  // False without a display or without the XTEST extension.
  bool connected() const { return root_ != 0; }
  // Moves the pointer to the point (x, y) of the window.
  void moveTo(std::uint32_t window, int x, int y);
  // Moves the pointer to the point (x, y) of the screen.
  void moveToScreen(int x, int y);
  // Presses and releases the button count times where the pointer is.
  void click(int button, int count = 1);
  // Holds the button down, and lets it go: a drag between them.
  void press(int button);
  void release(int button);
  // Presses and releases the key that makes the symbol; nothing when the
  // keyboard has no such key.
  void typeKey(std::uint32_t keysym);
  // False while another client holds the pointer, as a window manager does
  // while the user drags a window.
  bool pointerFree();
  // The window that has the keyboard focus now; 0 when none has.
  std::uint32_t focusedWindow();

 private:
  void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0);
  std::uint8_t keycodeOf(std::uint32_t keysym);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

}  // namespace wingrab
