/*
 * Turns calls into XTEST requests on a single xcb connection. Motion, buttons and keys all pass
 * through fake, which waits for an answer from the server, so events are made in the order of the
 * calls. The constructor sets root_ last, and the public methods test it through connected()
 * before they send anything.
 */
#include "wingrab/user_input.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace wingrab {

namespace {

// Frees the malloc'ed reply when it goes out of scope. A failed request gives a null reply, so
// callers test it before reading.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Own(Reply* reply) {
  return {reply, &std::free};
}

}  // namespace

UserInput::UserInput(const std::string& name) {
  int screenNumber = 0;
  // xcb_connect returns an object even on failure, never null, which is why the destructor can
  // disconnect unconditionally.
  connection_ = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection_)) return;
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection_, &xcb_test_id);
  // Leaving here keeps root_ at 0, so connected() is false although the connection itself is open.
  if (!xtest || !xtest->present) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem > 0) root_ = it.data->root;
}

UserInput::~UserInput() { xcb_disconnect(connection_); }

void UserInput::fake(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y) {
  xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, x, y, 0);
  // A round trip: the server has made the event before the caller goes on.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

std::uint32_t UserInput::focusedWindow() {
  if (!connected()) return 0;
  auto focus = Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  return focus ? focus->focus : 0;
}

bool UserInput::pointerFree() {
  if (!connected()) return true;
  // Tries to take the pointer itself: the server refuses while another client has it grabbed.
  auto grab = Own(xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                       XCB_CURRENT_TIME),
      nullptr));
  if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) return false;
  // Our own grab must end at once, or it would keep pointer events from the windows. The request
  // has no reply to wait for, hence the flush.
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
  return true;
}

void UserInput::moveTo(std::uint32_t window, int x, int y) {
  if (!connected()) return;
  // The server adds the window's position: with its corner at (100, 50), the point (300, 200)
  // becomes (400, 250). Without a reply the pointer stays put.
  auto at = Own(xcb_translate_coordinates_reply(
      connection_,
      xcb_translate_coordinates(connection_, window, root_, static_cast<std::int16_t>(x),
                                static_cast<std::int16_t>(y)),
      nullptr));
  if (at) fake(XCB_MOTION_NOTIFY, 0, at->dst_x, at->dst_y);
}

void UserInput::moveToScreen(int x, int y) {
  if (connected()) fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void UserInput::press(int button) {
  if (connected()) fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
}

void UserInput::release(int button) {
  if (connected()) fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

void UserInput::click(int button, int count) {
  if (!connected()) return;
  for (int k = 0; k < count; ++k) {
    press(button);
    release(button);
  }
}

std::uint8_t UserInput::keycodeOf(std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const std::uint8_t first = setup->min_keycode;
  const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
  auto map = Own(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr));
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  const int perCode = map->keysyms_per_keycode;
  const int total = xcb_get_keyboard_mapping_keysyms_length(map.get());
  for (int i = 0; i < total; ++i)
    if (syms[i] == keysym) return static_cast<std::uint8_t>(first + i / perCode);
  return 0;
}

void UserInput::typeKey(std::uint32_t keysym) {
  if (!connected()) return;
  const std::uint8_t keycode = keycodeOf(keysym);
  // X keycodes start at 8, so 0 is free to mean that no key was found.
  if (keycode == 0) return;
  fake(XCB_KEY_PRESS, keycode);
  fake(XCB_KEY_RELEASE, keycode);
}

}  // namespace wingrab
