// Every torvask window that stores its place, on a desktop that frames its
// windows (a screen of the size SUITE_TEST_DESKTOP names, with openbox):
// shown, quit and started again, each stays where it was; dragged by the
// user, each is saved where it was dropped; a stored place off the screen,
// or beyond any screen, is moved inside when the window is shown, and saved
// from there, and a stored size of nothing still shows the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/torvask_program.h"
#include "gl/shared_context.h"
#include "platform/ini_file.h"
#include "support/drop_place.h"
#include "support/framed_where_asked.h"
#include "support/shown_frames.h"
#include "test_program.h"
#include "traffic/settings/control_names.h"
#include "traffic/settings/settings_inventory.h"
#include "ui/window_place.h"
#include "wingrab/window_grab.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

// One stored value of a window's place or size.
struct StoredPlace {
  fs::path file;  // relative to the program folder
  std::string section, key, window;
  TargetKind kind;
  bool read, written;
};

std::string Name(const StoredPlace& p) { return p.file.string() + " [" + p.section + "] " + p.key; }

bool IsPlaceKind(TargetKind kind) {
  return kind == TargetKind::Left || kind == TargetKind::Top || kind == TargetKind::Width ||
         kind == TargetKind::Height;
}

// Windows that keep their place in a file of their own when they close.
const std::pair<const char*, const char*> kWindowsWithFiles[] = {
    {"skarnel-labelman.ini", window_names::kLabelEditor}, {"pcrmon.ini", window_names::kPcrMonitor}};

// Every place the settings table stores, and the windows with files of their own.
std::vector<StoredPlace> StoredPlaces() {
  std::vector<StoredPlace> places;
  for (const SettingsRow& row : BuildSettingsInventory({"/"})) {
    if (!IsPlaceKind(row.target.kind)) continue;
    places.push_back({"skarnel.ini", row.section, row.key, row.target.window, row.target.kind,
                      !(row.flags & kWriteOnly), !(row.flags & kReadOnly)});
  }
  for (const auto& [file, window] : kWindowsWithFiles) {
    places.push_back({file, "window", "left", window, TargetKind::Left, true, true});
    places.push_back({file, "window", "top", window, TargetKind::Top, true, true});
  }
  return places;
}

std::vector<std::string> PlacedWindows() {
  std::set<std::string> names;
  for (const StoredPlace& p : StoredPlaces()) names.insert(p.window);
  return {names.begin(), names.end()};
}

bool WaitUntil(const std::function<bool()>& condition, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

class TorvaskWindowPlaces : public TorvaskHomeTest {
 protected:
  TorvaskWindowPlaces() : TorvaskHomeTest("torvask-places") {}

  std::unique_ptr<TorvaskProgram> Start() {
    auto program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    return program->Create() ? std::move(program) : nullptr;
  }

  // Shows every window that stores its place and waits until the desktop
  // has framed each where it asked to be.
  std::vector<QWidget*> ShowEveryWindow(TorvaskProgram& program) {
    std::vector<QWidget*> shown;
    for (const std::string& name : PlacedWindows()) {
      QWidget* w = program.app().find(QString::fromStdString(name));
      EXPECT_NE(w, nullptr) << name;
      if (!w) continue;
      w->show();
      shown.push_back(w);
    }
    for (QWidget* w : shown) {
      EXPECT_TRUE(WaitUntil([w] { return FramedWhereAsked(w); }, 20000))
          << w->objectName().toStdString() << " frame at " << w->frameGeometry().x() << ","
          << w->frameGeometry().y() << ", asked " << FrameCorner(w).x() << "," << FrameCorner(w).y();
    }
    return shown;
  }

  // Starts, shows every window and quits as the user does.
  void RunOnce(const std::function<void(const std::vector<QWidget*>&)>& whileShown = {}) {
    auto program = Start();
    ASSERT_TRUE(program);
    const std::vector<QWidget*> shown = ShowEveryWindow(*program);
    if (whileShown) whileShown(shown);
    for (const auto& [file, window] : kWindowsWithFiles) program->app().find(window)->close();
    QuitProgram(*program, dialogs);
  }

  std::map<std::string, int> Stored() const {
    std::map<std::string, int> values;
    for (const StoredPlace& p : StoredPlaces()) {
      if (p.written) values[Name(p)] = IniFile(dir / p.file).readInteger(p.section, p.key, INT_MIN);
    }
    return values;
  }

  void Store(const std::function<std::optional<int>(const StoredPlace&)>& value) {
    std::map<fs::path, std::unique_ptr<IniFile>> files;
    for (const StoredPlace& p : StoredPlaces()) {
      const std::optional<int> v = p.read ? value(p) : std::nullopt;
      if (!v) continue;
      auto& file = files[p.file];
      if (!file) file = std::make_unique<IniFile>(dir / p.file);
      file->writeInteger(p.section, p.key, *v);
    }
    for (auto& [path, file] : files) file->save();
  }

  ShownFrames shownFrames_;
};

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST_F(TorvaskWindowPlaces, EveryWindowStaysWhereItWasOverThreeRestarts) {
  // Places of their own, well inside the screen, so that a creep of a title
  // bar or a border shows.
  int n = 0;
  Store([&n](const StoredPlace& p) -> std::optional<int> {
    ++n;
    switch (p.kind) {
      case TargetKind::Left: return 40 + 7 * n;
      case TargetKind::Top: return 60 + 5 * n;
      default: return std::nullopt;  // the window's own size
    }
  });
  RunOnce();
  const std::map<std::string, int> first = Stored();
  for (int restart = 1; restart <= 3; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    RunOnce();
    const std::map<std::string, int> again = Stored();
    for (const auto& [name, value] : first) EXPECT_EQ(again.at(name), value) << name;
  }
}

// A size of nothing, or less, read from a file would leave a window that
// cannot be seen: each shows with a client area, and is saved so.
TEST_F(TorvaskWindowPlaces, StoredSizesOfNothingStillShowEveryWindow) {
  const int sizes[] = {0, -1, INT_MIN};
  int n = 0;
  Store([&](const StoredPlace& p) -> std::optional<int> {
    switch (p.kind) {
      case TargetKind::Width:
      case TargetKind::Height: return sizes[n++ % std::size(sizes)];
      default: return std::nullopt;
    }
  });
  RunOnce([](const std::vector<QWidget*>& shown) {
    for (const QWidget* w : shown) {
      const QSize size = w->windowHandle()->size();
      EXPECT_TRUE(w->windowHandle()->isExposed()) << w->objectName().toStdString();
      EXPECT_GE(size.width(), 1) << w->objectName().toStdString();
      EXPECT_GE(size.height(), 1) << w->objectName().toStdString();
    }
  });
  for (const StoredPlace& p : StoredPlaces()) {
    if (!p.written || (p.kind != TargetKind::Width && p.kind != TargetKind::Height)) continue;
    EXPECT_GE(IniFile(dir / p.file).readInteger(p.section, p.key, INT_MIN), 1) << Name(p);
  }
}

// Once the desktop has placed them, the user drags each window elsewhere:
// the window manager moves the frame, and the window hears of it only from
// the manager. Each is saved where it was dropped.
TEST_F(TorvaskWindowPlaces, EveryWindowIsSavedWhereTheUserDroppedIt) {
  std::map<std::string, QPoint> dropped;
  RunOnce([&dropped](const std::vector<QWidget*>& shown) {
    wingrab::XDisplay desktop;
    ASSERT_TRUE(desktop.connected());
    for (QWidget* w : shown) {
      const QPoint to = DropPlace(w->windowHandle()->frameGeometry(), Available());
      dropped[w->objectName().toStdString()] = to;
      desktop.moveFrame(static_cast<std::uint32_t>(w->winId()), to.x(), to.y());
    }
    for (QWidget* w : shown) {
      const QPoint to = dropped[w->objectName().toStdString()];
      EXPECT_TRUE(WaitUntil([w, to] { return w->windowHandle()->framePosition() == to; }, 20000))
          << w->objectName().toStdString() << " frame at " << w->windowHandle()->framePosition().x()
          << "," << w->windowHandle()->framePosition().y() << ", dropped at " << to.x() << "," << to.y();
    }
  });
  for (const StoredPlace& p : StoredPlaces()) {
    if (!p.written || (p.kind != TargetKind::Left && p.kind != TargetKind::Top)) continue;
    const QPoint to = dropped.at(p.window);
    EXPECT_EQ(IniFile(dir / p.file).readInteger(p.section, p.key, INT_MIN),
              p.kind == TargetKind::Left ? to.x() : to.y())
        << Name(p);
  }
}

// Off every edge, beyond any screen, and the largest values a file can hold.
TEST_F(TorvaskWindowPlaces, PlacesOffTheScreenAreMovedInsideAndSavedFromThere) {
  const QRect screen = Available();
  const int hostile[][2] = {{screen.right() + 100, screen.bottom() + 100},
                            {-5000, -5000},
                            {INT_MAX, INT_MAX},
                            {INT_MIN, INT_MIN},
                            {screen.right() - 10, -539}};
  int n = 0;
  Store([&](const StoredPlace& p) -> std::optional<int> {
    const auto& place = hostile[(n++ / 2) % std::size(hostile)];
    switch (p.kind) {
      case TargetKind::Left: return place[0];
      case TargetKind::Top: return place[1];
      default: return n % 3 == 0 ? INT_MAX : 2 * screen.width();
    }
  });
  RunOnce([this, &screen](const std::vector<QWidget*>& shown) {
    for (const QWidget* w : shown) {
      const QRect frame = w->windowHandle()->frameGeometry();
      EXPECT_TRUE(screen.contains(frame))
          << w->objectName().toStdString() << " frame " << frame.x() << "," << frame.y() << " "
          << frame.width() << "x" << frame.height();
      // Nor did it show up outside before it was moved inside.
      for (const QRect& seen : shownFrames_.of(w)) {
        EXPECT_TRUE(InsideButForItsFrame(seen, w, screen))
            << w->objectName().toStdString() << " shown at " << seen.x() << "," << seen.y() << " "
            << seen.width() << "x" << seen.height();
      }
    }
  });
  for (const StoredPlace& p : StoredPlaces()) {
    if (!p.written) continue;
    const int value = IniFile(dir / p.file).readInteger(p.section, p.key, INT_MIN);
    const bool isSize = p.kind == TargetKind::Width || p.kind == TargetKind::Height;
    const int limit = p.kind == TargetKind::Left || p.kind == TargetKind::Width ? screen.width() : screen.height();
    EXPECT_GE(value, isSize ? 1 : 0) << Name(p);
    EXPECT_LE(value, limit) << Name(p);
  }
}

}  // namespace
