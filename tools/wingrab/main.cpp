// wingrab: writes PNG pictures of windows on the X display in $DISPLAY,
// found by their exact titles, for the pictures of the demo in docs/.
#include <QImage>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "wingrab/window_grab.h"

namespace {

constexpr auto kWindowWait = std::chrono::seconds(60);  // the program may still be building its windows
constexpr auto kRepaintWait = std::chrono::seconds(1);  // for a raised window to draw what was covered

int Usage() {
  std::fputs(
      "Usage: wingrab [--delay SECONDS] TITLE FILE.png [TITLE FILE.png ...]\n"
      "Waits up to 60 s until every titled window shows on the display in $DISPLAY,\n"
      "then SECONDS more, then raises each in turn and writes its picture.\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int delaySeconds = 0;
  // The option counts only in first place. Once it and its number are erased, args holds nothing
  // but title and file pairs.
  if (args.size() >= 2 && args[0] == "--delay") {
    char* end = nullptr;
    delaySeconds = static_cast<int>(std::strtol(args[1].c_str(), &end, 10));
    // strtol stops at the first character it cannot use, so "5s" leaves end at the s and is
    // refused.
    if (*end != '\0' || delaySeconds < 0) return Usage();
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args.size() % 2 != 0) return Usage();

  wingrab::XDisplay display;
  if (!display.connected()) {
    std::fputs("wingrab: cannot open the X display\n", stderr);
    return 1;
  }
  std::vector<std::uint32_t> windows(args.size() / 2, 0);
  // One deadline serves all the titles together, so a slow first window leaves less time for the
  // next.
  const auto deadline = std::chrono::steady_clock::now() + kWindowWait;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The search comes before the look at the clock, so even a title reached after the deadline is
    // tried once.
    while ((windows[i] = display.findWindow(args[2 * i])) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        std::fprintf(stderr, "wingrab: no window \"%s\"\n", args[2 * i].c_str());
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  std::this_thread::sleep_for(std::chrono::seconds(delaySeconds));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The raise is only a request to the server, and the program draws the uncovered part later.
    // Without the pause the picture could show that part unpainted.
    display.raise(windows[i]);
    std::this_thread::sleep_for(kRepaintWait);
    const QImage picture = display.grab(windows[i]);
    const std::string& file = args[2 * i + 1];
    // The first failure ends the run; pictures already saved for earlier pairs stay on disk.
    if (picture.isNull() || !picture.save(QString::fromStdString(file), "PNG")) {
      std::fprintf(stderr, "wingrab: cannot write the picture of \"%s\" to %s\n", args[2 * i].c_str(),
                   file.c_str());
      return 1;
    }
  }
  return 0;
}
