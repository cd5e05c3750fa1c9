// Entry point of the tests that need a QApplication (windows, timers,
// sockets on the event loop). The tests run under xvfb-run, or on a desktop
// of their own when SUITE_TEST_DESKTOP names its screen size, and never
// start the desktop's launcher.
#include <QApplication>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "launcher_guard.h"
#include "private_desktop.h"

namespace {

// A virtual X server that many test programs start against can refuse a new
// client for a moment, and a QApplication cannot start without one. Waits
// until the display takes a connection, through libxcb (which Qt's xcb
// platform loads anyway); true when it did or no X display is in use.
bool WaitForDisplay(std::chrono::seconds limit) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!std::getenv("DISPLAY") || (platform && std::strncmp(platform, "xcb", 3) != 0)) return true;
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return true;  // let Qt report what is missing
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  bool connected = !connect || !hasError || !disconnect;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!connected) {
    void* connection = connect(nullptr, nullptr);
    connected = hasError(connection) == 0;
    disconnect(connection);
    if (connected || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  dlclose(xcb);
  return connected;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Outlives the application, whose connection it serves.
  PrivateDesktop desktop;
  if (const char* screen = std::getenv("SUITE_TEST_DESKTOP"); screen && *screen) {
    if (!desktop.start(screen)) return 1;
  }
  if (!WaitForDisplay(std::chrono::seconds(30))) {
    std::fprintf(stderr, "The X display refused every connection for 30 s.\n");
    return 1;
  }
  QApplication app(argc, argv);
  const LauncherGuard noLauncher;
  return RUN_ALL_TESTS();
}
