#pragma once
// Pictures of another program's windows on an X display, as the screen
// shows them: for the README's pictures of the demo and the test that looks
// at them; the window tests also ask for their stacking order and move them
// as a user does. Windows are found by their exact title.
//
//   wingrab::XDisplay display;            // $DISPLAY, or XDisplay(":5")
//   const auto window = display.findWindow("Skarnel Tavrix Edition [1]");
//   display.raise(window);                // what covers it would be in the picture
//   QImage picture = display.grab(window);
//   display.above(dialog, window);        // stacking order, as a test asks it
//   display.moveFrame(window, 200, 150);  // as the user drags it
//   display.close(window);                // as the user's close box does
//   display.clientArea(window);           // where its client area stands on the screen
#include <QImage>
#include <QMargins>
#include <QRect>

#include <cstdint>
#include <initializer_list>
#include <string>

struct xcb_connection_t;

namespace wingrab {

class XDisplay {
 public:
  // An empty name means the display in $DISPLAY.
  explicit XDisplay(const std::string& name = {});
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  bool connected() const;
  // The viewable window with exactly this title; 0 when there is none.
  std::uint32_t findWindow(const std::string& title);
  // Puts the window (with the frame a window manager gave it) above every
  // other; the program repaints the uncovered part in its own time.
  void raise(std::uint32_t window);
  // The window's pixels now; a null image when they cannot be read.
  QImage grab(std::uint32_t window);
  // True when the first window (with its frame) lies above the second in
  // the stacking order, so it covers the second where they overlap.
  bool above(std::uint32_t upper, std::uint32_t lower);
  // Asks the window manager to move the window's frame so that its top-left
  // corner stands at (x, y), as a user's drag does; the window hears of its
  // new place from the manager in its own time. Nothing without a manager.
  void moveFrame(std::uint32_t window, int x, int y);
  // Asks the window to close, as a click on the close box of its frame
  // does; the program hears of it in its own time.
  void close(std::uint32_t window);
  // Asks the window manager to give the window's client area this size, as
  // a user's drag of its border does. Nothing without a manager.
  void resize(std::uint32_t window, int width, int height);
  // The window's client area on the screen now; empty when it is not there.
  QRect clientArea(std::uint32_t window);
  // What the frame a window manager gave the window adds around its client
  // area; none without a manager, or for a window without decorations.
  QMargins frameMargins(std::uint32_t window);
  // True when the window manager keeps the window above the others.
  bool keptOnTop(std::uint32_t window);

 private:
  std::string titleOf(std::uint32_t window);
  // Sends a client message about the window (32-bit fields) to the window
  // manager or to the window's own program; nothing without the atom.
  enum class Recipient { Manager, Program };
  void sendMessage(std::uint32_t window, std::uint32_t type, std::initializer_list<std::uint32_t> data,
                   Recipient recipient);
  // The child of the root that holds the window: its frame under a window
  // manager, else the window itself.
  std::uint32_t topLevelOf(std::uint32_t window);
  // The window's place and size on the screen; empty when it is not there.
  QRect areaOf(std::uint32_t window);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
  std::uint32_t utf8String_ = 0;
  std::uint32_t netWmName_ = 0;
  std::uint32_t netMoveResizeWindow_ = 0;
  std::uint32_t wmProtocols_ = 0;
  std::uint32_t wmDeleteWindow_ = 0;
  std::uint32_t netWmState_ = 0;
  std::uint32_t netWmStateAbove_ = 0;
};

}  // namespace wingrab
