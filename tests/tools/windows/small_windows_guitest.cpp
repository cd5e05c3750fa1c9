// The small windows: the splash and its timer, the help window's texts and
// buttons, the search string editor, the squawk pop-up, the PCR-1000
// monitor with pcrmon.ini, and the search window's switches through the
// settings layer.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "tools/core/help_text.h"
#include "tools/windows/help_window.h"
#include "tools/windows/pcr_monitor_window.h"
#include "tools/windows/search_editor.h"
#include "tools/windows/search_window.h"
#include "tools/windows/splash_window.h"
#include "tools/windows/squawk_popup.h"
#include "traffic/settings/control_names.h"
#include "traffic/settings/settings_rows.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/settings_controls.h"
#include "ui/window_place.h"

using namespace torvask;
namespace fs = std::filesystem;

namespace {

// Checks six small windows one after another, each test building its own window and whatever state
// it needs. Timer handlers are called directly, so no test waits for a real interval, and windows
// backed by a file or by settings are judged by reading the values back. Click sends a left press
// at (3, 3) of the target and no release, which is enough for the windows that hide on a press;
// push buttons and switches go through their own click().
void Click(QWidget* target) {
  const QPointF at(3, 3);
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

TEST(SplashWindowTest, VersionLabelsAndCentring) {
  AppContext ctx;
  const VersionTexts texts = FormatVersionTexts(2, 1, 2, 9);
  EXPECT_EQ(texts.versiontext, "2.1.2");
  EXPECT_EQ(texts.buildtext, "2.1.2.9");
  TForm2 splash(ctx.flags, QString::fromStdString(texts.versiontext));
  EXPECT_EQ(splash.Label2->text(), "V2.1.2");
  EXPECT_EQ(splash.Label3->text(), "Time check...");
  EXPECT_EQ(splash.Label7->text(), "Tavrix edition");
  EXPECT_EQ(splash.size(), QSize(392, 262));
  EXPECT_EQ(splash.Timer1->interval(), 5000);
  EXPECT_TRUE(splash.Timer1->isActive());
  splash.show();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::center() works in whole pixels, so odd and even sizes can differ by one even when the
  // splash is centred.
  EXPECT_LE(std::abs(splash.geometry().center().x() - area.center().x()), 1);
  EXPECT_LE(std::abs(splash.geometry().center().y() - area.center().y()), 1);
}

TEST(SplashWindowTest, ClosesAfterItsTimeOnceSettingsAreReady) {
  AppContext ctx;
  TForm2 splash(ctx.flags, "0.1.0");
  splash.show();
  // A tick while settings are busy only records that the time is up and stops the splash staying
  // on top. The window closes on a later tick, once the flag is off.
  ctx.flags.settingsbusy = true;
  splash.Timer1Timer();
  EXPECT_TRUE(ctx.flags.splashelapsed);
  EXPECT_TRUE(splash.isVisible()) << "settings still busy";
  EXPECT_FALSE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  ctx.flags.settingsbusy = false;
  splash.Timer1Timer();
  EXPECT_FALSE(splash.isVisible());
  EXPECT_TRUE(splash.Timer1->isActive()) << "a splash shown again closes too";
}

TEST(HelpWindowTest, TextsButtonsAndKeys) {
  // Both vectors are declared ahead of the window because its callbacks hold references to them,
  // and the window is destroyed first.
  std::vector<bool> shown;
  std::vector<int> keys;
  HelpWindowEnv env;
  env.buildtext = "2.1.2.9";
  env.shown = [&shown](bool on) { shown.push_back(on); };
  env.forwardKey = [&keys](QKeyEvent* e) { keys.push_back(e->key()); };
  TForm7 help(std::move(env));
  EXPECT_EQ(help.windowTitle(), "Skarnel Help");
  EXPECT_EQ(help.StaticText2->text(), "Version/Build: 2.1.2.9");
  const QStringList lines = help.Memo1->toPlainText().split('\n');
  const std::vector<std::string>& expected = HelpLines();
  ASSERT_EQ(std::size_t(lines.size()), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[int(i)].toStdString(), expected[i]) << "line " << i + 1;
  EXPECT_EQ(lines.size(), 50);
  EXPECT_EQ(lines.front(), "KEYBOARD");
  EXPECT_EQ(lines[48], "ctrl+right on target - center map on flight/release");
  // The text ends in a line break, so the split yields an empty 50th entry; the last visible line
  // is index 48.
  EXPECT_EQ(lines[49], "");
  EXPECT_TRUE(help.Memo1->isReadOnly());

  help.show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  // The key goes to the text box, which would normally scroll on Page Up. One entry in keys shows
  // that the window passes it on, and does so just once.
  QApplication::sendEvent(help.Memo1, &key);
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_PageUp});
  Click(help.Panel1);
  EXPECT_FALSE(help.isVisible());
  // The callback reports both changes, true for the show and false for the hide caused by the
  // click.
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST(SearchEditorTest, ColourAndSelectedEntry) {
  // A message handed to this callback marks the test as failed but lets it run on.
  ScriptedDialogs dialogs{[](const std::string& m) { ADD_FAILURE() << m; }};
  TForm12 editor(dialogs);
  EXPECT_EQ(editor.windowTitle(), "Search string editor");
  EXPECT_EQ(editor.Label1->text(), "Flight ID - Registration");
  EXPECT_EQ(editor.Edit1->toolTip(), "Enter string (may be partial only)");
  editor.setColor(0x123456);
  // Answers are used in the order queued: green for the first press of Button2, a cancel for the
  // second.
  dialogs.answerColor(0x00FF00).answerColor(std::nullopt);
  editor.Button2->click();
  EXPECT_EQ(dialogs.calls().at(0).initialColor, 0x123456u);
  EXPECT_EQ(editor.color(), 0x00FF00u);
  EXPECT_EQ(editor.property("Color").toInt(), 0x00FF00);
  editor.Button2->click();
  EXPECT_EQ(editor.color(), 0x00FF00u) << "a cancelled dialog keeps the colour";

  editor.Edit1->setText("DLH");
  editor.show();
  // Showing the editor selects the old entry, so typing replaces it.
  EXPECT_EQ(editor.Edit1->selectedText(), "DLH");
  editor.Button1->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_FALSE(editor.isVisible());
}

TEST(SquawkPopupTest, ColoursAndAClickHides) {
  Tfossr popup;
  EXPECT_TRUE(popup.messr->isReadOnly());
  EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
  // These colour numbers carry red in the low byte, so 0x0000FF comes out as QColor(255, 0, 0),
  // the reverse of Qt's own 0xRRGGBB order.
  popup.setColours(0x0000FF, 0x00FF00);
  EXPECT_EQ(popup.messr->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(popup.messr->palette().color(QPalette::Text), QColor(0, 255, 0));
  popup.show();
  // In a Qt scroll area mouse events arrive at the viewport, not at the text box around it.
  Click(popup.messr->viewport());
  EXPECT_FALSE(popup.isVisible());
}

TEST(PcrMonitorWindowTest, ReadsItsFileAtCreationAndWritesItOnClose) {
  const fs::path dir = MakeTempFolder("pcrmon");
  {
    IniFile ini(dir / "pcrmon.ini");
    ini.writeInteger("port", "udp", 9123);
    ini.writeInteger("window", "left", 60);
    ini.writeInteger("window", "top", 70);
    // The key is the frequency as displayed; the value is split at the semicolon into label and
    // info.
    ini.writeString("freq", "118.010", "Tower;Hamburg TWR");
    ASSERT_TRUE(ini.save());
  }
  // The file is read during construction, so it has to be saved before this line.
  Tfopcrmon monitor(dir);
  EXPECT_EQ(monitor.windowTitle(), "PCR-1000");
  EXPECT_EQ(monitor.udpPort(), 9123);
  EXPECT_EQ(monitor.pos(), QPoint(60, 70));
  EXPECT_EQ(monitor.pcrfrequency(), "---.---");
  EXPECT_FALSE(monitor.pcrtimer->isActive());
  EXPECT_EQ(monitor.pcrtimer->interval(), 200);

  // The digits after "K" hold 118.00800, yet the display reads 118.010, which is also the key in
  // the file. The later 121.50000 reads 121.500, and its different first two characters do not
  // matter.
  monitor.UDPServer1UDPRead("G0K0011800800");
  EXPECT_EQ(monitor.pcrfrequency(), "118.010");
  // No event loop runs here, so the look-up of label and info is driven by calling the timer
  // handler by hand.
  monitor.pcrtimerTimer();
  monitor.pcrtimerTimer();
  EXPECT_EQ(monitor.pcrlabel(), "Tower");
  EXPECT_EQ(monitor.pcrinfo(), "Hamburg TWR");
  monitor.UDPServer1UDPRead("xxK0012150000");
  EXPECT_EQ(monitor.pcrfrequency(), "121.500");

  MoveFrameCorner(&monitor, {80, 90});
  monitor.close();
  // Closing writes the new position, while the port and the frequency entry must come through
  // unchanged.
  const IniFile written(dir / "pcrmon.ini");
  EXPECT_EQ(written.readInteger("port", "udp", 0), 9123);
  EXPECT_EQ(written.readInteger("window", "left", 0), 80);
  EXPECT_EQ(written.readInteger("window", "top", 0), 90);
  EXPECT_EQ(written.readString("freq", "118.010"), "Tower;Hamburg TWR");
}

TEST(SearchWindowTest, SwitchesRoundTripThroughTheSettings) {
  Tfosearch search;
  EXPECT_EQ(search.windowTitle(), "Search");
  EXPECT_FALSE(search.isVisible());
  QtSettingsControls controls([&search] { return std::vector<QWidget*>{&search}; });
  using settings_rows::Check;
  const SettingsTarget one = Check(window_names::kSearch, "cbsearch1");
  const SettingsTarget two = Check(window_names::kSearch, "cbsearch2");
  const SettingsTarget follow = Check(window_names::kSearch, "cbfollow");
  struct Case {
    bool one, two, follow;
  };
  // A control the window lacks would throw, naming it, instead of a stand-in.
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false},
                       Case{false, false, true}}) {
    controls.set(one, SettingValue::Bool(c.one));
    controls.set(two, SettingValue::Bool(c.two));
    controls.set(follow, SettingValue::Bool(c.follow));
    EXPECT_EQ(controls.get(one).b, c.one);
    EXPECT_EQ(controls.get(two).b, c.two);
    EXPECT_EQ(controls.get(follow).b, c.follow);
  }
  // Both search switches are off at this point, so the first click picks one from none.
  search.cbsearch1->click();
  EXPECT_TRUE(search.cbsearch1->isChecked());
  search.cbsearch2->click();
  EXPECT_FALSE(search.cbsearch1->isChecked()) << "a user's pick excludes the other";
  EXPECT_TRUE(search.cbsearch2->isChecked());
  search.cbsearch2->click();
  EXPECT_TRUE(search.cbsearch2->isChecked()) << "a click does not put the picked one off";
}

}  // namespace
