#include "wingrab/window_grab.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace wingrab {

namespace {

// xcb replies are malloc'ed and freed by the caller.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
  return Owned<Reply>(reply, &std::free);
}

std::uint32_t InternAtom(xcb_connection_t* c, const char* name) {
  auto reply = Own(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

}  // namespace

XDisplay::XDisplay(const std::string& name) {
  int screenNumber = 0;
  connection_ = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection_)) return;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return;
  root_ = it.data->root;
  utf8String_ = InternAtom(connection_, "UTF8_STRING");
  netWmName_ = InternAtom(connection_, "_NET_WM_NAME");
  netMoveResizeWindow_ = InternAtom(connection_, "_NET_MOVERESIZE_WINDOW");
  wmProtocols_ = InternAtom(connection_, "WM_PROTOCOLS");
  wmDeleteWindow_ = InternAtom(connection_, "WM_DELETE_WINDOW");
  netWmState_ = InternAtom(connection_, "_NET_WM_STATE");
  netWmStateAbove_ = InternAtom(connection_, "_NET_WM_STATE_ABOVE");
}

XDisplay::~XDisplay() { xcb_disconnect(connection_); }

bool XDisplay::connected() const { return root_ != 0; }

std::string XDisplay::titleOf(std::uint32_t window) {
  const std::pair<std::uint32_t, std::uint32_t> names[] = {{netWmName_, utf8String_},
                                                           {XCB_ATOM_WM_NAME, XCB_ATOM_STRING}};
  for (const auto& [property, type] : names) {
    if (property == XCB_ATOM_NONE) continue;
    auto reply = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr));
    if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
      return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
  }
  return {};
}

std::uint32_t XDisplay::findWindow(const std::string& title) {
  if (!connected()) return 0;
  // Breadth first: a window manager puts the program's window inside its frame.
  std::deque<std::uint32_t> waiting{root_};
  while (!waiting.empty()) {
    const std::uint32_t parent = waiting.front();
    waiting.pop_front();
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
    if (!tree) continue;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      const std::uint32_t child = children[i];
      auto attributes = Own(xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, child), nullptr));
      if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      if (titleOf(child) == title) return child;
      waiting.push_back(child);
    }
  }
  return 0;
}

std::uint32_t XDisplay::topLevelOf(std::uint32_t window) {
  std::uint32_t top = window;
  for (;;) {
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, top), nullptr));
    if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) break;
    top = tree->parent;
  }
  return top;
}

bool XDisplay::above(std::uint32_t upper, std::uint32_t lower) {
  if (!connected() || upper == 0 || lower == 0) return false;
  const std::uint32_t upperTop = topLevelOf(upper), lowerTop = topLevelOf(lower);
  // The root's children come bottom first.
  auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (!tree) return false;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  int upperAt = -1, lowerAt = -1;
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (children[i] == upperTop) upperAt = i;
    if (children[i] == lowerTop) lowerAt = i;
  }
  return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

void XDisplay::raise(std::uint32_t window) {
  if (!connected() || window == 0) return;
  // The stacking order is that of the root's children: raise the one that
  // holds the window.
  const std::uint32_t top = topLevelOf(window);
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection_, top, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_flush(connection_);
}

void XDisplay::sendMessage(std::uint32_t window, std::uint32_t type, std::initializer_list<std::uint32_t> data,
                           Recipient recipient) {
  if (!connected() || window == 0 || type == XCB_ATOM_NONE) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::copy(data.begin(), data.end(), event.data.data32);
  if (recipient == Recipient::Manager) {
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  } else {
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  }
  // A request that waits for its reply: the message is sent before the
  // caller goes on, even when the connection closes right after (a server
  // may drop the unread requests of a client that is gone).
  Own(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void XDisplay::moveFrame(std::uint32_t window, int x, int y) {
  // North-west gravity puts the frame's corner at (x, y); x and y are given,
  // width and height not; the request comes from the user, so the manager
  // does not second-guess it as it may an application's own request.
  constexpr std::uint32_t kNorthWestGravity = 1, kXGiven = 1u << 8, kYGiven = 1u << 9, kFromUser = 2u << 12;
  sendMessage(window, netMoveResizeWindow_,
              {kNorthWestGravity | kXGiven | kYGiven | kFromUser, static_cast<std::uint32_t>(x),
               static_cast<std::uint32_t>(y)},
              Recipient::Manager);
}

void XDisplay::resize(std::uint32_t window, int width, int height) {
  // As moveFrame, with the client area's width and height given instead.
  constexpr std::uint32_t kNorthWestGravity = 1, kWidthGiven = 1u << 10, kHeightGiven = 1u << 11,
                          kFromUser = 2u << 12;
  sendMessage(window, netMoveResizeWindow_,
              {kNorthWestGravity | kWidthGiven | kHeightGiven | kFromUser, 0, 0, static_cast<std::uint32_t>(width),
               static_cast<std::uint32_t>(height)},
              Recipient::Manager);
}

QRect XDisplay::areaOf(std::uint32_t window) {
  if (!connected() || window == 0) return {};
  auto geometry = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  auto at = Own(xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
  if (!geometry || !at) return {};
  return {at->dst_x, at->dst_y, geometry->width, geometry->height};
}

QRect XDisplay::clientArea(std::uint32_t window) { return areaOf(window); }

QMargins XDisplay::frameMargins(std::uint32_t window) {
  const QRect client = areaOf(window), frame = areaOf(topLevelOf(window));
  if (client.isEmpty() || frame.isEmpty()) return {};
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

bool XDisplay::keptOnTop(std::uint32_t window) {
  if (!connected() || window == 0 || netWmState_ == XCB_ATOM_NONE) return false;
  auto reply = Own(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, netWmState_, XCB_ATOM_ATOM, 0, 64), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* states = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  for (int i = 0; i < count; ++i)
    if (states[i] == netWmStateAbove_) return true;
  return false;
}

void XDisplay::close(std::uint32_t window) {
  // What a window manager sends the program for a click on the close box;
  // sent by us, it does not depend on when the manager took the window up.
  if (wmDeleteWindow_ == XCB_ATOM_NONE) return;
  sendMessage(window, wmProtocols_, {wmDeleteWindow_, XCB_CURRENT_TIME}, Recipient::Program);
}

QImage XDisplay::grab(std::uint32_t window) {
  if (!connected() || window == 0) return {};
  auto geometry = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
  if (!geometry || (geometry->depth != 24 && geometry->depth != 32)) return {};
  auto image = Own(xcb_get_image_reply(
      connection_,
      xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height,
                    ~0u),
      nullptr));
  if (!image) return {};
  // Depth 24 and 32 come as 32 bits a pixel; in the server's byte order,
  // which is this machine's when both are little-endian.
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const int width = geometry->width, height = geometry->height;
  const auto bytes = static_cast<std::size_t>(xcb_get_image_data_length(image.get()));
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
      bytes != std::size_t(width) * std::size_t(height) * 4)
    return {};
  QImage picture(width, height, QImage::Format_RGB32);
  const std::uint8_t* data = xcb_get_image_data(image.get());
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(picture.scanLine(y));
    std::memcpy(line, data + std::size_t(y) * std::size_t(width) * 4, std::size_t(width) * 4);
    // The unused top byte may be anything; the format wants it all ones.
    for (int x = 0; x < width; ++x) line[x] |= 0xff000000u;
  }
  return picture;
}

}  // namespace wingrab
