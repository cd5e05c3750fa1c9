// pellwin's windows on a desktop that frames them (a screen of the size
// SUITE_TEST_DESKTOP names, with openbox): shown, closed and started again,
// each stays where it was; dragged by the user, each is saved where it was
// dropped; hostile places in pellwin.ini, up to the largest a file can hold,
// end inside the screen and are saved from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "../start_stop_test_helpers.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "receiver/app/config_dialog.h"
#include "receiver/app/main_window.h"
#include "receiver/app/nag_screen.h"
#include "receiver/app/orlevo_window.h"
#include "support/drop_place.h"
#include "support/framed_where_asked.h"
#include "support/shown_frames.h"
#include "ui/window_place.h"
#include "wingrab/window_grab.h"

using namespace pellwin;

namespace {

using namespace start_stop_test;
namespace fs = std::filesystem;

const char* const kPlacedSections[] = {"form", "form2", "orlevo"};

class PellwinWindowPlaces : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pellwin_places");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path settings() const { return folder_ / "pellwin.ini"; }

  // Starts pellwin, shows each of its windows, checks them and closes it.
  void RunOnce(const std::function<void(const std::vector<QWidget*>&)>& whileShown = {}) {
    ReceiverWindowSetup setup;
    setup.dialogs = &dialogs_;
    setup.clock = &clock_;
    setup.programFolder = folder_;
    setup.commandLine = "\"/opt/pellwin\"";
    setup.receiver = MakeReceiver(setup, std::make_unique<ReplayDevice>(ReplayOf()), QHostAddress::LocalHost);
    TForm1 window(std::move(setup));
    window.setQuit([] {});
    window.InitForm();
    window.show();
    const std::vector<QWidget*> shown = {&window, window.configDialog(), window.nagScreen(),
                                         window.orlevoWindow()};
    for (QWidget* w : shown) w->show();
    for (QWidget* w : shown) {
      EXPECT_TRUE(WaitUntil([w] { return FramedWhereAsked(w); }, 20000))
          << w->objectName().toStdString() << " frame at " << w->frameGeometry().x() << ","
          << w->frameGeometry().y() << ", asked " << FrameCorner(w).x() << "," << FrameCorner(w).y();
    }
    if (whileShown) whileShown(shown);
    window.closeWithoutAsking();
  }

  std::map<std::string, int> Stored() const {
    std::map<std::string, int> values;
    const IniFile ini(settings());
    for (const char* section : kPlacedSections) {
      for (const char* key : {"left", "top"})
        values[std::string(section) + " " + key] = ini.readInteger(section, key, INT_MIN);
    }
    return values;
  }

  fs::path folder_;
  ShownFrames shownFrames_;
  ScriptedDialogs dialogs_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
};

TEST_F(PellwinWindowPlaces, EveryWindowStaysWhereItWasOverThreeRestarts) {
  {
    IniFile ini(settings());
    int n = 0;
    for (const char* section : kPlacedSections) {
      ++n;
      ini.writeInteger(section, "left", 60 + 90 * n);
      ini.writeInteger(section, "top", 40 + 70 * n);
    }
    ini.save();
  }
  RunOnce();
  const std::map<std::string, int> first = Stored();
  for (int restart = 1; restart <= 3; ++restart) {
    SCOPED_TRACE("restart " + std::to_string(restart));
    RunOnce();
    const std::map<std::string, int> again = Stored();
    for (const auto& [name, value] : first) EXPECT_EQ(again.at(name), value) << name;
  }
}

// Once the desktop has placed them, the user drags each window that keeps
// its place elsewhere: the window manager moves the frame, and the window
// hears of it only from the manager. Each is saved where it was dropped.
TEST_F(PellwinWindowPlaces, EveryWindowIsSavedWhereTheUserDroppedIt) {
  std::map<std::string, QPoint> dropped;
  RunOnce([&dropped](const std::vector<QWidget*>& shown) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sections of the main window, the configuration dialog and the
    // Orlevo window; the instructions screen keeps no place.
    const std::pair<const char*, QWidget*> placed[] = {
        {"form", shown[0]}, {"form2", shown[1]}, {"orlevo", shown[3]}};
    wingrab::XDisplay desktop;
    ASSERT_TRUE(desktop.connected());
    for (const auto& [section, w] : placed) {
      const QPoint to = DropPlace(w->windowHandle()->frameGeometry(), screen);
      dropped[section] = to;
      desktop.moveFrame(static_cast<std::uint32_t>(w->winId()), to.x(), to.y());
    }
    for (const auto& [section, w] : placed) {
      const QPoint to = dropped[section];
      EXPECT_TRUE(WaitUntil([w = w, to] { return w->windowHandle()->framePosition() == to; }, 20000))
          << section << " frame at " << w->windowHandle()->framePosition().x() << ","
          << w->windowHandle()->framePosition().y() << ", dropped at " << to.x() << "," << to.y();
    }
  });
  const std::map<std::string, int> stored = Stored();
  for (const auto& [section, to] : dropped) {
    EXPECT_EQ(stored.at(section + " left"), to.x()) << section;
    EXPECT_EQ(stored.at(section + " top"), to.y()) << section;
  }
}

TEST_F(PellwinWindowPlaces, HostilePlacesEndInsideTheScreenAndAreSavedFromThere) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    IniFile ini(settings());
    ini.writeInteger("form", "left", INT_MAX);
    ini.writeInteger("form", "top", INT_MAX);
    ini.writeInteger("form2", "left", INT_MIN);
    ini.writeInteger("form2", "top", -539);
    ini.writeInteger("orlevo", "left", screen.right() + 100);
    ini.writeInteger("orlevo", "top", 1199 + screen.height());
    ini.save();
  }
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
  for (const auto& [name, value] : Stored()) {
    EXPECT_GE(value, 0) << name;
    EXPECT_LT(value, screen.width()) << name;
  }
}

}  // namespace
