#pragma once
// A virtual X server of the test program's own, with a window manager that
// frames every window as a desktop does, for the window tests that need a
// given screen size or real frames. Started before the QApplication, when
// SUITE_TEST_DESKTOP names a screen ("1600x1200"); both programs end with
// the test program, however it ends.
#include <string>
#include <sys/types.h>

class PrivateDesktop {
 public:
  // Starts it and points DISPLAY at it; false (and a reason on standard
  // error) when the server or the window manager cannot be started.
  bool start(const std::string& screen);
  ~PrivateDesktop();

 private:
  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::string folder_;
};
