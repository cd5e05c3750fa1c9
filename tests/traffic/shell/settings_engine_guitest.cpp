/*
 * Runs the settings engine through loads and saves of real ini files and checks what ends up in
 * the controls, the globals, the registry store and the saved text. The fixture gives each test
 * its own folder and a fixed clock, and hands out Program objects, each standing for one start of
 * the application. Two Programs of one test share nothing in memory, only the files below that
 * folder, so a value seen by the second one has passed through a file. Within a Program the
 * services must be filled in before the engine is made from them, and a load comes before the save
 * that it is meant to influence.
 */
#include "traffic/settings/settings_engine.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/registry_store.h"
#include "traffic/settings/settings_colours.h"
#include "traffic/shell/settings_controls.h"
#include "traffic/settings/settings_rows.h"
#include "traffic/settings/settings_secret.h"
#include "ui/qt_text.h"
#include "ui/window_place.h"

using namespace torvask;
using namespace torvask::settings_rows;

namespace {

// A window whose handler the load runs; it tries to start a second load and
// a save, which must both be ignored.
class HandlerWindow : public QWidget {
  Q_OBJECT
 public:
  // A radar window with nothing built but its handler: the settings keep
  // its controls.
  explicit HandlerWindow(const char* name) : QWidget(nullptr, Qt::Window) {
    // The object name ties the widget to a form: the test passes kRadar1, and the engine then
    // treats this window as that form.
    setObjectName(name);
    // Without this property the load would throw for the first control it misses, as
    // LoadIntoABuiltWindowMissingAControlFailsWithItsName shows.
    setProperty(kAcceptsStandIns, true);
  }
  // Not owned, and set only after construction, because the Program that makes the engine needs
  // this window in its constructor.
  SettingsEngine* engine = nullptr;
  std::filesystem::path file;
  int runs = 0;
  // Both start as true, so only a nested call that really ran and was refused can turn them false.
  bool nestedLoad = true, nestedSave = true;
  // Q_INVOKABLE lets the handler be called by its name through Qt's meta-object; the test connects
  // no signal to it. That needs the moc output included at the end of the file, since the class is
  // defined in a .cpp.
  Q_INVOKABLE void cblat0Change() {
    ++runs;
    nestedLoad = engine->LoadSettings(file);
    nestedSave = engine->SaveSettings(file);
  }
};

// One run of the program: the windows' controls, the globals and the engine.
struct Program {
  // The clock is kept by address and has to outlive the Program; the fixture's clock_ does.
  Program(const std::filesystem::path& appdir, const std::filesystem::path& root, const Clock& clock,
          char separator, std::vector<QWidget*> windows = {})
      : controls([windows] { return windows; }),
        registry(root / "registry"),
        secret(root / "key" / "settings.key") {
    locale.decimalSeparator = separator;
    // The services point at this object's own members, so a Program must stay where it was built;
    // the fixture makes it on the heap and hands out only the pointer.
    services.controls = &controls;
    services.globals = &globals;
    services.locale = &locale;
    services.clock = &clock;
    services.appdir = appdir;
    services.registry = &registry;
    services.colours = &colours;
    services.secret = &secret;
    // RegistryEntryAndDisclaimerOfAFirstRun expects this text back as the registry's Version
    // value.
    services.buildtext = "1.2.3.4";
    engine = std::make_unique<SettingsEngine>(services);
  }
  SettingValue get(const SettingsTarget& t) { return controls.get(t); }
  void set(const SettingsTarget& t, SettingValue v) { controls.set(t, v); }

  QtSettingsControls controls;
  SettingsGlobals globals;
  SettingsLocale locale;
  ColourTables tables = DefaultColourTables();
  // Built from tables and controls, so it must be declared after both: members are initialised in
  // the order of declaration, whatever the constructor's list says.
  TableSettingsColours colours{tables, controls};
  RegistryStore registry;
  SettingsSecret secret;
  SettingsServices services;
  // Declared last and so destroyed first, while the members its services point to still exist.
  std::unique_ptr<SettingsEngine> engine;
};

class SettingsEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(SUITE_BINARY_DIR) / "test-tmp" /
            ("settings_engine_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left, as TearDown does not run after a crash. A
    // leftover ini, registry or key file would spoil the tests that expect a first start.
    std::filesystem::remove_all(root_);
    appdir_ = root_ / "app";
    std::filesystem::create_directories(appdir_);
    // A fixed time makes the dates in the saved file predictable: it appears there as "17.12.26
    // 10:20:30".
    clock_.set(UtcTimePoint(2026, 12, 17, 10, 20, 30));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Every call is a new start with fresh controls and globals, but with the same application
  // folder, registry folder and key file. The windows are not owned and must outlive the Program.
  std::unique_ptr<Program> program(char separator = '.', std::vector<QWidget*> windows = {}) {
    return std::make_unique<Program>(appdir_, root_, clock_, separator, std::move(windows));
  }
  std::filesystem::path ini() const { return appdir_ / "skarnel.ini"; }
  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // text is on disk before a load reads it.
  void writeFile(const std::string& text) { std::ofstream(ini(), std::ios::binary) << text; }
  std::string readFile() const {
    std::ifstream in(ini(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  std::filesystem::path root_, appdir_;
  FakeClock clock_;
};

struct KeyCase {
  const char* section;
  const char* key;
  // A std::string rather than a const char*, because some expected values are computed from the
  // screen size, the clock or the test folder.
  std::string value;
};

// The loop over the rows proves that each key is present, the table after it that chosen defaults
// have the right text.
TEST_F(SettingsEngineTest, FreshStartThenSaveWritesEveryKeyWithItsDefault) {
  auto p = program();
  ASSERT_TRUE(p->engine->LoadSettings(ini()));  // no file: every default
  ASSERT_TRUE(p->engine->SaveSettings(ini()));
  const IniFile file(ini());

  // Rows without a key have nothing to look up in the file, and rows marked kReadOnly are not
  // expected to be written by a save.
  for (const SettingsRow& row : p->engine->rows()) {
    if (!row.key.empty() && !(row.flags & kReadOnly)) {
      EXPECT_TRUE(file.hasKey(row.section, row.key)) << "[" << row.section << "] " << row.key;
    }
  }

  // Some default bounds are derived from the screen. On one 1920 wide, radar1 gets the width 1920
  // - 50 = 1870 and the chat window 1920 / 2 = 960.
  const int W = p->controls.screenWidth(), H = p->controls.screenHeight();
  // The value 53.5999984741211 is 53.6 held as a float and printed with 15 digits. The session is
  // already 2, because a save writes one more than the number the run started with.
  const KeyCase cases[] = {
      {"position", "radar1y", "53.5999984741211"},
      {"position", "radar1z", "7000"},
      {"position", "radar2z", "15000"},
      {"position", "2xxn4", "-9999"},
      {"colors", "active", std::to_string(0x20FF20)},
      {"drawingsettings", "radarbackgroundcolour", std::to_string(0x2B0003)},
      {"drawingsettings", "outlinecolours-3", std::to_string(24 + 256 * 50 + 65536 * 82)},
      {"usercolors", "color20", std::to_string(0xFFFFFF)},
      {"main", "session", "2"},
      {"main", "sessionstarted", "17.12.26 10:20:30"},
      {"main", "sessionended", "17.12.26 10:20:30"},
      {"main", "networkid", "MIN"},
      {"main", "chatsound", ""},
      {"firstrun", "firstrun", "0"},
      {"datasource", "ident", "0"},
      {"datasource", "rtlport2", "31008"},
      {"mini", "serverpwd1", "qbhoj0"},
      {"mini", "set2", "127.0.0.1:7988"},  // the default host names the set
      {"mini", "pwd1", ""},
      {"mini", "interval3", "2"},
      {"sql", "dir", (appdir_ / "").string()},
      {"update", "3.4.6.0", "done"},
      {"flightstats", "marklabel", "1"},
      {"picture", "enable", "0"},
      {"radar1", "width", std::to_string(W - 50)},
      {"radar2", "top", "30"},
      {"radar2", "panel3", "1"},
      {"radar1", "panel3", "0"},
      {"atcconsole", "route", "HAM"},
      {"wxform", "uknorth", "60.22"},
      {"wxform", "nr1south", "50.5"},
      {"onearth", "autoheight", "750"},
      {"onearth", "calwidth", "660"},
      {"filter", "lower2", "47"},
      {"times", "flightinactive", "5"},
      {"more", "atctrails1", "1"},
      {"colors", "text-radar2-42", "User13"},
      {"outlines", "enabled-radar2-30", "1"},
      {"control", "altfiltertext", "Fi1"},
      {"airframes", "datum", std::to_string(static_cast<int>(ToDateTime(clock_.nowUtc())))},
      {"chat", "width", std::to_string(W / 2)},
      {"wxlist", "height", "368"},
  };
  // An absent key reads as "<missing>", which no case expects, so it cannot pass for a key that
  // was saved with an empty text.
  for (const KeyCase& c : cases)
    EXPECT_EQ(file.readString(c.section, c.key, "<missing>"), c.value) << "[" << c.section << "] " << c.key;
  (void)H;
  // A fresh save must not create these sections; the next test shows that they are kept when the
  // file already has them.
  for (const char* section : {"LastIniFile", "light", "process"}) EXPECT_FALSE(file.hasSection(section)) << section;
}

TEST_F(SettingsEngineTest, LinesOfOtherProgramsSurviveLoadAndSave) {
  const std::string foreign =
      "; kept comment\r\n[other program]\r\nfoo=bar\r\n\r\n[main]\r\nunknownkey=17\r\nsession=41\r\n"
      "[light]\r\nlock=c2VjcmV0\r\n[LastIniFile]\r\nfilename=Evening\r\n[process]\r\nwindow=1234\r\n";
  writeFile(foreign);
  auto p = program();
  p->engine->LoadSettings(ini());
  ASSERT_TRUE(p->engine->SaveSettings(ini()));
  const std::string text = readFile();
  // rfind with position 0 finds the text only at the very start, so this checks that the comment,
  // the order and the CRLF line ends all survive.
  EXPECT_EQ(text.rfind("; kept comment\r\n[other program]\r\nfoo=bar\r\n", 0), 0u) << text.substr(0, 80);
  const IniFile file(ini());
  EXPECT_EQ(file.readString("main", "unknownkey"), "17");
  // A key of the engine's own in the same section as the unknown one: it is updated from 41 to 42
  // while its neighbour stays as it was.
  EXPECT_EQ(file.readString("main", "session"), "42");
  EXPECT_EQ(file.readString("light", "lock"), "c2VjcmV0");
  EXPECT_EQ(file.readString("LastIniFile", "filename"), "Evening");
  EXPECT_EQ(file.readString("process", "window"), "1234");
}

// Most values must come back as they were stored, but a few are corrected on the way: set2 changes
// from Home to the host and port, and ident from 5 to 2.
TEST_F(SettingsEngineTest, StoredValuesReachTheirControlsAndComeBack) {
  writeFile(
      "[tcp]\nclock=1\nudpport=9090\n[mini]\nactiveset=2\nurl2=10.0.0.2\nport2=7988\nset2=Home\nurl3=\n"
      "[radar1]\npanel2=1\ncontrolpanel=44\nlat1=47\n[script]\nexecute=60\n[datasource]\nident=5\n"
      "[atcconsole]\nsq1=1234\nroute=EDDF\n[more]\nmaxtrails1=7\n[control]\naltfiltertext=Fi2\n"
      "[colors]\ntext-radar1-31=DLH\nenabled-radar1-5=0\n[onearth]\ncalwidth=700\ncalheight=500\n"
      "[button2]\noktrails2=0\n");
  auto p = program();
  p->engine->LoadSettings(ini());

  EXPECT_EQ(p->get(Index(kControl, "cbclock")).i, 1);
  EXPECT_EQ(p->get(Radio(kMini, "rgminiset", nullptr)).i, 2);
  EXPECT_EQ(p->get(RadioItem(kMini, "rgminiset", 1, nullptr)).s, "10.0.0.2:7988");
  EXPECT_EQ(p->get(RadioItem(kMini, "rgminiset", 2, nullptr)).s, "Set 3");  // no host
  EXPECT_TRUE(p->get(Visible(kRadar1, "Panel2")).b);
  EXPECT_EQ(p->get(PanelHeight(kRadar1, "pncp")).i, 44);
  EXPECT_EQ(p->get(Slider(kScript, "tbexecute", 0, 0)).i, 60);
  EXPECT_EQ(p->globals.sourceindex, 2) << "beyond the three items: the last";
  EXPECT_EQ(p->get(Caption(kConsole, "Button4")).s, "EDDF");
  EXPECT_EQ(p->get(Slider(kRadar2, "tbmaxtrails", 0, 0)).i, 7) << "copied to window 2";
  EXPECT_EQ(p->get(Caption(kNonpos, "sbfilter")).s, "Fi2");
  EXPECT_EQ(p->get(ListText(kRadar1, "cbcolors", 31, 52)).s, "DLH");
  EXPECT_FALSE(p->get(Mark(kRadar1, "cbcolors", 5, 52)).b);
  EXPECT_EQ(p->get(Geometry(TargetKind::Width, kCalibration)).i, 700);
  // The file has only the button2 key, so the button of window 1 keeps its default, pressed, and
  // is saved as 1 under button1.
  EXPECT_FALSE(p->get(Down(kRadar2, "ok2trails")).b);
  EXPECT_TRUE(p->get(Down(kRadar1, "ok2trails")).b);

  ASSERT_TRUE(p->engine->SaveSettings(ini()));
  const IniFile file(ini());
  // Includes keys the file did not hold, such as set3 and the oktrails2 of button1, to show that
  // the save writes the state of the controls and not just the lines it read.
  const KeyCase cases[] = {
      {"tcp", "clock", "1"},         {"tcp", "udpport", "9090"},      {"mini", "activeset", "2"},
      {"mini", "set2", "10.0.0.2:7988"}, {"mini", "set3", "Set 3"},    {"radar1", "panel2", "1"},
      {"radar1", "controlpanel", "44"}, {"radar1", "lat1", "47"},     {"script", "execute", "60"},
      {"datasource", "ident", "2"},  {"atcconsole", "sq1", "1234"},   {"more", "maxtrails1", "7"},
      {"control", "altfiltertext", "Fi2"}, {"colors", "text-radar1-31", "DLH"},
      {"colors", "enabled-radar1-5", "0"}, {"onearth", "calwidth", "700"}, {"onearth", "calheight", "500"},
      {"button2", "oktrails2", "0"},       {"button1", "oktrails2", "1"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(file.readString(c.section, c.key, "<missing>"), c.value) << "[" << c.section << "] " << c.key;
}

// A maximised window keeps the stored bounds for the day it is restored:
// bounds from the largest values a file can hold end inside the screen,
// for the window and for the next save.
TEST_F(SettingsEngineTest, HostileBoundsOfAMaximisedWindowAreKeptInRange) {
  // With these numbers left + width and top + height go beyond what an int can hold or far off the
  // screen, so the bounds have to be limited before they are used.
  writeFile("[stack1]\nleft=2147483647\ntop=-2147483648\nwidth=2147483647\nheight=2147483647\n");
  QWidget stack;
  stack.setObjectName(kStack1);
  stack.setProperty(kAcceptsStandIns, true);  // only its bounds are built
  // Maximised before the load, so that the stored bounds can only go into the normal geometry,
  // which Qt uses when the window is restored.
  stack.showMaximized();
  auto p = program('.', {&stack});
  p->engine->LoadSettings(ini());
  const QRect screen = stack.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(stack.normalGeometry()));
  ASSERT_TRUE(p->engine->SaveSettings(ini()));
  const IniFile file(ini());
  // A missing key reads as INT_MIN, which is far off any screen, and not as a plausible 0.
  const QRect saved(file.readInteger("stack1", "left", INT_MIN), file.readInteger("stack1", "top", INT_MIN),
                    file.readInteger("stack1", "width", INT_MIN), file.readInteger("stack1", "height", INT_MIN));
  EXPECT_TRUE(screen.contains(saved));
}

// Three outcomes are kept apart: text of the wrong kind gives the default, an index beyond the
// list gives no selection, and a number out of range is clamped.
TEST_F(SettingsEngineTest, WrongKindsAndBadIndexesGiveDefaultsOrNoSelection) {
  writeFile("[main]\ndeletedtimeout=abc\n[position]\nradar1y=north\n[tcp]\nclock=9\n[ssr]\nminhits=5000\n"
            "[script]\nfilename=\n");
  auto p = program();
  p->engine->LoadSettings(ini());
  EXPECT_EQ(p->globals.deletedtimeout, 15);
  EXPECT_FLOAT_EQ(static_cast<float>(p->get(Field(kRadar1, "ViewLat", ValueKind::Real)).r), 53.6f);
  // Unlike the datasource ident, where an index beyond the items becomes the last one, this list
  // ends with nothing selected.
  EXPECT_EQ(p->get(Index(kControl, "cbclock")).i, -1) << "index the list does not have";
  EXPECT_EQ(p->get(Slider(kControl, "TrackBar1", 0, 0)).i, 100) << "clamped by the slider";
  EXPECT_EQ(p->get(Edit(kScript, "Edit1")).s, "") << "an empty text stays empty";
}

TEST_F(SettingsEngineTest, ScriptFileIsTakenFromTheScriptsFolderOnly) {
  std::filesystem::create_directories(appdir_ / "skarnel-scripts");
  std::ofstream(appdir_ / "skarnel-scripts" / "night.gsc") << "ONNOPOS\r\nDOCHIME\r\n";
  std::ofstream(appdir_ / "outside.gsc") << "SECRET\r\n";
  // Gives an empty text when the memo does not exist, so a refused file reads the same whether or
  // not the control was made.
  const auto memo = [](Program& p) {
    auto* edit = p.controls.window(kScript)->findChild<QPlainTextEdit*>("Memo1");
    return edit ? edit->toPlainText() : QString();
  };
  writeFile("[script]\nfilename=night.gsc\n");
  auto p = program();
  p->engine->LoadSettings(ini());
  // The CRLF ends arrive as single line feeds, and the last one leaves no empty line behind.
  EXPECT_EQ(memo(*p), "ONNOPOS\nDOCHIME");
  // A parent folder with either kind of slash and an absolute path: none of them may fill the
  // memo, yet the name stays in the edit as it was stored.
  for (const char* name : {"../outside.gsc", "..\\outside.gsc", "/etc/hostname"}) {
    writeFile(std::string("[script]\nfilename=") + name + "\n");
    auto other = program();
    other->engine->LoadSettings(ini());
    EXPECT_EQ(memo(*other), "") << name;
    EXPECT_EQ(other->get(Edit(kScript, "Edit1")).s, name);
  }
  // A file over the limit is not read; the window says why.
  std::ofstream(appdir_ / "skarnel-scripts" / "huge{}.gsc")
      << std::string(kMaxScriptFileBytes - 9, ' ') << "ONNOPOS\r\n" << "DOCHIME\r\n";
  // The spaces and "ONNOPOS\r\n" (9 bytes) fill the limit exactly, and the second command goes 9
  // bytes over it. Reading only up to the limit would give a script that looks complete, so the
  // test demands that nothing of it is shown.
  writeFile("[script]\nfilename=huge{}.gsc\nactive=1\n");
  auto huge = program();
  huge->engine->LoadSettings(ini());
  // The message is itself enclosed in braces, and the file name's own braces are left out of it;
  // the edit below still holds the full name.
  EXPECT_EQ(memo(*huge), "{ huge.gsc was not loaded: a script file may hold at most 1 MB }");
  EXPECT_EQ(huge->get(Edit(kScript, "Edit1")).s, "huge{}.gsc");
}

// The kind of file has to be checked before its content is read: opening a pipe without a writer
// normally blocks, and /dev/zero never ends, so a size limit found by reading to the end would not
// help.
TEST_F(SettingsEngineTest, ScriptFileThatIsNoRegularFileIsRefusedAndTheWindowSaysWhy) {
  const std::filesystem::path scripts = appdir_ / "skarnel-scripts";
  std::filesystem::create_directories(scripts);
  // A pipe that no writer ever opens, and a link to an endless device.
  ASSERT_EQ(::mkfifo((scripts / "pipe.gsc").c_str(), 0600), 0);
  // The message has to speak of a character device, so it is the target of the link that is
  // judged, not the link.
  std::filesystem::create_symlink("/dev/zero", scripts / "zero.gsc");
  const struct {
    const char* name;
    const char* memo;
  } rows[] = {
      {"pipe.gsc", "{ pipe.gsc was not loaded: it is a named pipe, not a regular file }"},
      {"zero.gsc", "{ zero.gsc was not loaded: it is a character device, not a regular file }"},
  };
  for (const auto& row : rows) {
    writeFile(std::string("[script]\nfilename=") + row.name + "\nactive=1\n");
    auto p = program();
    p->engine->LoadSettings(ini());
    auto* memo = p->controls.window(kScript)->findChild<QPlainTextEdit*>("Memo1");
    // Stops here if the memo was not made, as the next line dereferences it.
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->toPlainText(), row.memo);
    EXPECT_EQ(p->get(Edit(kScript, "Edit1")).s, row.name);
  }
}

// Negative numbers count up like the others, while 2147483647 stays as it is, since one more would
// overflow an int.
TEST_F(SettingsEngineTest, SessionNumberGrowsByOneUpToTheLargest) {
  const struct {
    const char* stored;
    const char* saved;
  } rows[] = {{"41", "42"}, {"-5", "-4"}, {"2147483646", "2147483647"}, {"2147483647", "2147483647"}};
  for (const auto& row : rows) {
    writeFile(std::string("[main]\nsession=") + row.stored + "\n");
    auto p = program();
    p->engine->LoadSettings(ini());
    ASSERT_TRUE(p->engine->SaveSettings(ini()));
    EXPECT_EQ(IniFile(ini()).readString("main", "session"), row.saved) << row.stored;
  }
}

struct LocaleCase {
  char separator;
  const char* stored;
  float viewLat;
  const char* written;
};

// The separator applies to reading and writing alike. With ',' the text "52.5" is not a number, so
// the view gets the default 53.6, and the save then replaces the stored text with
// "53,5999984741211".
TEST_F(SettingsEngineTest, RealsFollowTheLocaleSeparator) {
  const LocaleCase cases[] = {
      {'.', "52.5", 52.5f, "52.5"},
      {',', "52,5", 52.5f, "52,5"},
      {'.', "52,5", 53.6f, "53.5999984741211"},  // wrong kind: the default
      {',', "52.5", 53.6f, "53,5999984741211"},
  };
  for (const LocaleCase& c : cases) {
    writeFile(std::string("[position]\nradar1y=") + c.stored + "\n");
    auto p = program(c.separator);
    p->engine->LoadSettings(ini());
    // Compared as floats, because 53.6 rounded to a float differs from the double 53.6.
    EXPECT_FLOAT_EQ(static_cast<float>(p->get(Field(kRadar1, "ViewLat", ValueKind::Real)).r), c.viewLat)
        << c.separator << " " << c.stored;
    p->engine->SaveSettings(ini());
    EXPECT_EQ(IniFile(ini()).readString("position", "radar1y"), c.written) << c.separator << " " << c.stored;
    // This key was not in the file, so defaults are written with the comma as well.
    if (c.separator == ',') {
      EXPECT_EQ(IniFile(ini()).readString("wxform", "ceursouth"), "47,07");
    }
  }
}

TEST_F(SettingsEngineTest, PasswordsAreNotStoredInTheClear) {
  writeFile("[mini]\npwd2=oldplain\n");
  {
    // The block ends this Program before the next one starts, so the later checks can get the
    // passwords only from the ini file and the key file.
    auto p = program();
    p->engine->LoadSettings(ini());
    EXPECT_EQ(p->get(Edit(kMini, "edpassword2")).s, "oldplain") << "plain value of an older file";
    p->set(Edit(kMini, "edpassword1"), SettingValue::Text("geheim"));
    p->set(Edit(kMini, "edpwd3"), SettingValue::Text("proxy-secret"));
    p->set(Edit(kMini, "edserial1"), SettingValue::Text("12"));
    ASSERT_TRUE(p->engine->SaveSettings(ini()));
  }
  const std::string text = readFile();
  // Searches the whole text and not just the password keys, so a copy written under another key
  // would be found too.
  for (const char* secret : {"geheim", "oldplain", "proxy-secret"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
  const IniFile file(ini());
  // pwd2 was plain when it was loaded and was not touched since, so a single load and save
  // converts the value of an older file.
  for (const char* key : {"pwd1", "pwd2", "proxypwd3"})
    EXPECT_EQ(file.readString("mini", key).rfind("enc:", 0), 0u) << key;
  // An ordinary edit of the same section is still written as readable text.
  EXPECT_EQ(file.readString("mini", "serial1"), "12");

  auto next = program();
  next->engine->LoadSettings(ini());
  EXPECT_EQ(next->get(Edit(kMini, "edpassword1")).s, "geheim");
  EXPECT_EQ(next->get(Edit(kMini, "edpassword2")).s, "oldplain");
  EXPECT_EQ(next->get(Edit(kMini, "edpwd3")).s, "proxy-secret");
}

TEST_F(SettingsEngineTest, DailyLookupCountRestartsOnANewDay) {
  // The cast drops the time of day and leaves the day number, the form in which datum is stored.
  const int today = static_cast<int>(ToDateTime(clock_.nowUtc()));
  struct Case {
    int datum, count, expectCount;
    bool limit;
  } cases[] = {{today - 1, 200, 0, false}, {today, 151, 151, true}, {today, 150, 150, false}};
  for (const Case& c : cases) {
    writeFile("[airframes]\ndailycount=" + std::to_string(c.count) + "\ndatum=" + std::to_string(c.datum) + "\n");
    auto p = program();
    p->engine->LoadSettings(ini());
    EXPECT_EQ(p->globals.dailycount, c.expectCount) << c.datum << "/" << c.count;
    EXPECT_EQ(p->globals.lookupLimit, c.limit) << c.datum << "/" << c.count;
  }
}

// A key whose control a built window lacks fails the load with the control's
// name, as the start-up's check does, instead of giving it a hidden
// stand-in; a window that is not built (yet) takes stand-ins.
TEST_F(SettingsEngineTest, LoadIntoABuiltWindowMissingAControlFailsWithItsName) {
  struct Case {
    const char* name;
    bool built;
    const char* failure;  // nullptr: the load goes through
  };
  const Case cases[] = {
      {"built window", true, "no control Form6.spbsortid"},
      {"partly built window", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget stack(nullptr, Qt::Window);
    stack.setObjectName(kStack1);
    if (!c.built) stack.setProperty(kAcceptsStandIns, true);
    auto p = program('.', {&stack});
    std::string failure;
    // Only the logic_error is caught, and an empty text stands for a load that went through;
    // another kind of exception would fail the test by itself.
    try {
      p->engine->LoadSettings(ini());
    } catch (const std::logic_error& e) {
      failure = e.what();
    }
    EXPECT_EQ(failure, c.failure ? c.failure : "");
    // In the built window the failed load must not leave the missing control behind; in the other
    // one it must exist but stay hidden.
    const auto* made = stack.findChild<QWidget*>("spbsortid");
    EXPECT_EQ(made != nullptr, !c.built);
    EXPECT_TRUE(!made || made->isHidden());
  }
}

TEST_F(SettingsEngineTest, HandlersRunAndNestedLoadOrSaveIsIgnored) {
  // Declared before the Program, so it is destroyed after the engine that works with it.
  HandlerWindow radar(kRadar1);
  auto p = program('.', {&radar});
  radar.engine = p->engine.get();
  radar.file = ini();
  EXPECT_TRUE(p->engine->LoadSettings(ini()));
  // Exactly one run: the load started inside the handler must not call the handler again.
  EXPECT_EQ(radar.runs, 1);
  EXPECT_FALSE(radar.nestedLoad);
  EXPECT_FALSE(radar.nestedSave);
  // The busy state has to end with the outer load, or every later load and save would be refused.
  EXPECT_FALSE(p->engine->busy());
}

TEST_F(SettingsEngineTest, RegistryEntryAndDisclaimerOfAFirstRun) {
  auto p = program();
  p->engine->LoadSettings(ini());
  auto key = p->registry.openKey("\\Software\\Quarvex\\Skarnel\\TavrixEdition", false);
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->readInteger("Active"), 1);
  EXPECT_EQ(key->readString("Version"), "1.2.3.4");
  // Appending an empty path adds a trailing separator, the form in which the folder is stored.
  EXPECT_EQ(key->readString("Folder"), (appdir_ / "").string());
  for (const char* w : {kRadar1, kRadar2}) EXPECT_TRUE(p->get(Visible(w, "pndisclaimer")).b) << w;

  // This is the value a save writes after a first start, so the disclaimer is not shown again on
  // the next one.
  writeFile("[firstrun]\nfirstrun=0\n");
  auto later = program();
  later->engine->LoadSettings(ini());
  EXPECT_FALSE(later->get(Visible(kRadar1, "pndisclaimer")).b);
}

TEST_F(SettingsEngineTest, QuarvexNamesAreAddedOncePerRun) {
  std::ofstream(appdir_ / "quarvex.ini") << "[outlines]\n3=Airways\n[waypoints]\n7=VRP\n";
  // The blanks around Roads are there to be trimmed. Entry 3 then becomes "(3) Roads [Airways]"
  // from both files, while entry 7 has no name of its own and becomes "7 [VRP]".
  writeFile("[drawingsettings]\noutlinestypes-3= Roads \n");
  auto p = program();
  p->engine->LoadSettings(ini());
  for (const char* w : {kRadar1, kRadar2}) {
    EXPECT_EQ(p->get(ListText(w, "cboutlines", 3, 31)).s, "(3) Roads [Airways]") << w;
    EXPECT_EQ(p->get(ListText(w, "cbwaypoints", 7, 31)).s, "7 [VRP]") << w;
  }
  // A named configuration later in the run: the settings' own name stands,
  // the outside names are not appended again.
  p->engine->LoadSettings(ini());
  // The stored name replaces the combined text of the first load. No waypoint name is stored, so
  // entry 7 still shows what the first load gave it.
  EXPECT_EQ(p->get(ListText(kRadar1, "cboutlines", 3, 31)).s, "(3) Roads");
  EXPECT_EQ(p->get(ListText(kRadar2, "cbwaypoints", 7, 31)).s, "7 [VRP]");
}

// The target folder does not exist. The failure has to come back as false rather than as an
// exception, and the engine must be ready for further calls afterwards.
TEST_F(SettingsEngineTest, FailedSaveIsReported) {
  auto p = program();
  p->engine->LoadSettings(ini());
  EXPECT_FALSE(p->engine->SaveSettings(appdir_ / "no such folder" / "skarnel.ini"));
  EXPECT_FALSE(p->engine->busy());
}

}  // namespace

#include "settings_engine_guitest.moc"
