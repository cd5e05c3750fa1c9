// The Configuration window: server rows for the feed, QNH lists, Auto QNH,
// the data-interface file and the raw log switch.
#include "traffic/shell/config_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "fixtures/temp_folder.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "ui/qt_text.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Runs the real window over a temporary folder, a fake clock, scripted dialogs and recording
// hooks. A test writes its files first and then calls create(), because FormCreate loads the
// stored settings; the switches such as report_ may also change later, since the hooks read them
// at each call.
class ConfigWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    appdir_ = MakeTempFolder("configwindow");
    ASSERT_FALSE(appdir_.empty());
  }
  void TearDown() override {
    // The hooks write to members declared after window_, such as asked_ and keys_. Those would be
    // destroyed before it, so the window goes first, by hand.
    window_.reset();
    fs::remove_all(appdir_);
  }

  TForm11& create() {
    ConfigWindowEnv env;
    env.appdir = appdir_;
    env.clock = &clock_;
    env.dialogs = &dialogs_;
    env.hooks.getWeatherText = [this](const std::string& kind, const std::string& station) {
      // The request is noted before the throw, so a failing fetch still shows up in asked_.
      asked_.push_back(kind + " " + station);
      if (throwOnFetch_) throw std::runtime_error("library missing");
      return report_;
    };
    env.hooks.releaseConfigButtons = [this] { ++released_; };
    env.hooks.sqlActive = [this] { return sqlActive_; };
    env.hooks.storeLocationRecord = [this](const std::string& config, const std::string& lat,
                                           const std::string& lon) {
      locations_.push_back(config + " " + lat + " " + lon);
      return -1;
    };
    env.hooks.applySbsPosition = [this](const ReceiverPositionTexts& t) -> std::optional<ReceiverPosition> {
      // The parts are joined as the combos show them, such as "S33.75 W151.25", and are noted
      // before the throw.
      applied_.push_back(t.lat0 + t.lat1 + "." + t.lat2 + " " + t.long0 + t.long1 + "." + t.long2);
      if (throwOnApply_) throw std::invalid_argument("'' is not a number");
      // The result is fixed, so a test judges the recorded texts and not these numbers.
      return ReceiverPosition{1, 2, "1", "2"};
    };
    env.hooks.notifySbsPosition = [this](int n) { notified_.push_back(n); };
    env.hooks.dataInterfaceDown = [this] { return dataInterfaceDown_; };
    env.hooks.radarView = [this](int tag) -> std::optional<RadarView> {
      // Radar window 2 has a view once a test sets view2_; a request for window 1 gets none, as if
      // it were not visible.
      if (tag == 2) return view2_;
      return std::nullopt;
    };
    env.hooks.forwardKey = [this](QKeyEvent* e) { keys_.push_back(e->key()); };
    window_ = std::make_unique<TForm11>(env);
    window_->FormCreate();
    return *window_;
  }

  void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // window reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Opened anew on each call, so a test reads what the window saved and not an earlier copy.
  IniFile sbsFile() const { return IniFile(appdir_ / "skarnel.sbs.ini"); }

  fs::path appdir_;
  // The raw log names are built from this time: 13:20:05 on 15 January 2024 gives
  // raw-20240115-132005.log.
  FakeClock clock_{UtcTimePoint(2024, 1, 15, 13, 20, 5)};
  ScriptedDialogs dialogs_;
  std::unique_ptr<TForm11> window_;
  std::string report_;
  bool throwOnFetch_ = false;
  // Reading the receiver position fails unless a test turns this off, so the save tests run with a
  // failing position.
  bool throwOnApply_ = true;
  bool dataInterfaceDown_ = false;
  std::optional<RadarView> view2_;
  std::vector<std::string> applied_;
  std::vector<int> notified_;
  bool sqlActive_ = false;
  int released_ = 0;
  std::vector<std::string> asked_, locations_;
  std::vector<int> keys_;
};

std::string Text(const QLineEdit* e) { return FromQString(e->text()); }

TEST_F(ConfigWindow, WithoutFilesTheDefaultsStand) {
  TForm11& w = create();
  EXPECT_EQ(w.cbhpa->text(), "1013");
  EXPECT_EQ(w.cbin->text(), "2988");
  EXPECT_EQ(w.cbta->text(), "5500");
  EXPECT_EQ(Text(w.edicao), "EGLL");
  EXPECT_EQ(w.cblat1->text() + "." + w.cblat2->text(), "52.52");
  EXPECT_EQ(w.cblong0->text() + w.cblong1->text() + "." + w.cblong2->text(), "E001.16");
  EXPECT_EQ(w.cbconfig->text(), "skarnel");
  EXPECT_EQ(w.cbconfig->count(), 1);
  EXPECT_EQ(w.width(), 220);
  EXPECT_FALSE(w.cbqnh->isChecked());
  // With the auto switch off, creating the window must not ask for a report.
  EXPECT_TRUE(asked_.empty());

  const auto servers = w.FeedServers();
  const auto defaults = DefaultFeedServers();
  for (int n = 0; n < kFeedServers; ++n) {
    EXPECT_EQ(servers[n].enabled, defaults[n].enabled) << n;
    EXPECT_EQ(servers[n].host, defaults[n].host) << n;
    EXPECT_EQ(servers[n].port, defaults[n].port) << n;
    EXPECT_EQ(servers[n].page, defaults[n].page) << n;
  }
  ParseOptions options;
  // Both options start with values the window does not hold: qnh must be overwritten, while
  // showWinds is not this window's to change.
  options.qnh = "999";
  options.showWinds = true;
  w.FillParseOptions(options);
  EXPECT_EQ(options.qnh, "1013");
  EXPECT_EQ(options.transitionAltitude, "5500");
  EXPECT_TRUE(options.showWinds) << "other windows' values are kept";
}

TEST_F(ConfigWindow, ServerRowsBecomeTheFeedServers) {
  TForm11& w = create();
  // The controls without a number belong to row 0 and those ending in 2 to row 2. Row 1 is left
  // alone and must keep its disabled default.
  w.cbsrv->setChecked(false);
  w.cbsrv2->setChecked(true);
  w.edbase2->setText("192.0.2.7");
  w.edport2->setText("31009");
  w.edserverpw2->setText("table4");
  w.edBase->setText("host-a");
  const auto servers = w.FeedServers();
  EXPECT_FALSE(servers[0].enabled);
  EXPECT_EQ(servers[0].host, "host-a");
  EXPECT_FALSE(servers[1].enabled);
  EXPECT_TRUE(servers[2].enabled);
  EXPECT_EQ(servers[2].host, "192.0.2.7");
  EXPECT_EQ(servers[2].port, "31009");
  EXPECT_EQ(servers[2].page, "table4");
}

TEST_F(ConfigWindow, QnhListsKeepInStep) {
  TForm11& w = create();
  const struct {
    bool fromHpa;
    const char* typed;
    const char* other;  // shown text of the other list; empty: no selection
  } rows[] = {
      {true, "1013", "2992"}, {true, "948", "2800"}, {false, "2992", "1013"},
      {false, "3131", "1060"}, {true, "abc", ""},
  };
  for (const auto& r : rows) {
    ComboBox* typedInto = r.fromHpa ? w.cbhpa : w.cbin;
    ComboBox* other = r.fromHpa ? w.cbin : w.cbhpa;
    typedInto->setText(r.typed);
    // QLineEdit emits textEdited for user input but not for setText, so the signal that drives the
    // other list is sent by hand.
    emit typedInto->lineEdit()->textEdited(typedInto->lineEdit()->text());  // as the user types
    EXPECT_EQ(other->text(), r.other) << r.typed;
    // An entry with no counterpart, such as "abc", must clear the selection of the other list; the
    // row's empty text stands for that.
    EXPECT_EQ(other->itemIndex() >= 0, *r.other != '\0') << r.typed;
  }
}

TEST_F(ConfigWindow, AutoQnhSetsTheListsFromTheMetar) {
  TForm11& w = create();
  w.edicao->setText("eddh");
  report_ = "2024/01/15 13:20 EDDH 151320Z 24010KT 9999 FEW020 08/04 Q1008 NOSIG";
  // Checking the box starts the fetch by itself. Q1008 selects 1008 and its partner 2978, the
  // report's 13:20 becomes the caption, and the airport is put in capitals.
  w.cbqnh->setChecked(true);
  EXPECT_EQ(asked_, (std::vector<std::string>{"METAR EDDH"}));
  EXPECT_EQ(Text(w.edicao), "EDDH");
  EXPECT_EQ(w.cbhpa->text(), "1008");
  EXPECT_EQ(w.cbin->text(), "2978");
  EXPECT_EQ(FromQString(w.cbqnh->text()), "13:20 UTC");
  EXPECT_EQ(w.autoQnhState(), AutoQnhState::Succeeded);

  // Reports the lists cannot use leave them as they are.
  for (const char* bad : {"2024/01/15 13:20 KJFK 151320Z AUTO 31008KT", "garbage",
                          "2024/01/15 13:20 X Q0940", ""}) {
    // The first report has no pressure group, yet AUTO starts with an A and the wind 31008KT
    // contains 1008; neither may be taken for a pressure. Q0940 is well formed but has no list
    // entry to select.
    report_ = bad;
    w.AutoQNH();
    EXPECT_EQ(w.autoQnhState(), AutoQnhState::Failed) << bad;
    EXPECT_EQ(w.cbhpa->text(), "1008") << bad;
    EXPECT_EQ(w.cbin->text(), "2978") << bad;
    EXPECT_EQ(FromQString(w.cbqnh->text()), "Auto QNH") << bad;
  }
  // A throwing hook must end as a failed state inside AutoQNH and not reach the caller.
  throwOnFetch_ = true;
  w.AutoQNH();
  EXPECT_EQ(w.autoQnhState(), AutoQnhState::Failed);

  w.cbqnh->setChecked(false);
  EXPECT_EQ(w.autoQnhState(), AutoQnhState::Idle);
  EXPECT_EQ(FromQString(w.cbqnh->text()), "Auto QNH");
}

TEST_F(ConfigWindow, LoadsTheLastNamedFileAndFetchesWhenAutoIsStored) {
  // The main file names NIGHT while the file on disk is night.sbs.ini, so the match ignores case.
  // The hpa=0 here must lose to the named file's values.
  writeFile(appdir_ / "skarnel.sbs.ini", "[LastIniFile]\nsbsconfig=NIGHT\n[default]\nhpa=0\n");
  writeFile(appdir_ / "skarnel-config" / "night.sbs.ini",
            "[default]\nhpa=52\ntrans=2\nicao=LOWW\nauto=1\nlat1=200\n");
  writeFile(appdir_ / "skarnel-config" / "day.sbs.ini", "[default]\nhpa=1\n");
  // This report gives the pressure in inches, A2992, and has no leading date; it must still select
  // 1013.
  report_ = "LOWW 151320Z A2992";
  TForm11& w = create();
  EXPECT_EQ(w.cbconfig->text(), "night") << "the name as its file spells it";
  // The three entries are the main file, day and night.
  EXPECT_EQ(w.cbconfig->count(), 3);
  // The file stores list positions, not values: trans=2 is 23500, and the save test below shows
  // 4500 at position 40, so the list falls in steps of 500.
  EXPECT_EQ(w.cbta->text(), "23500");
  EXPECT_EQ(asked_, (std::vector<std::string>{"METAR LOWW"}));
  EXPECT_EQ(w.cbhpa->text(), "1013") << "the stored auto switch fetched at once";
  EXPECT_EQ(w.cblat1->itemIndex(), -1) << "an index the list does not have";
}

TEST_F(ConfigWindow, NameOutsideTheListLoadsTheMainFile) {
  writeFile(appdir_ / "skarnel.sbs.ini", "[LastIniFile]\nsbsconfig=../../etc/passwd\n[default]\nhpa=48\n");
  TForm11& w = create();
  EXPECT_EQ(w.cbconfig->text(), "skarnel");
  // Stored position 48 in a list that runs down from 1060 gives 1060 - 48 = 1012, which shows that
  // the main file's values were loaded.
  EXPECT_EQ(w.cbhpa->text(), "1012");
}

TEST_F(ConfigWindow, SaveAndCloseWritesTheFileAndHides) {
  writeFile(appdir_ / "skarnel.sbs.ini", "[default]\nicao=EDDF\n[other]\nkept=1\n");
  sqlActive_ = true;
  TForm11& w = create();
  w.show();
  w.edicao->clear();
  w.cbhpa->setItemIndex(50);
  w.cbta->setText("4500");
  w.Button1Click();  // the receiver binding fails to read the position: saved all the same
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(released_, 1);
  // The record is sent because sqlActive_ is set. It carries the longitude digits without the
  // letter: E001.16 becomes 001.16.
  EXPECT_EQ(locations_, (std::vector<std::string>{"skarnel 52.52 001.16"}));
  const IniFile file = sbsFile();
  EXPECT_EQ(file.readString("default", "icao"), "EDDF") << "an empty airport keeps the stored one";
  EXPECT_EQ(file.readInteger("default", "hpa", -1), 50);
  EXPECT_EQ(file.readInteger("default", "trans", -1), 40);
  EXPECT_TRUE(file.readBool("init", "sbs", false));
  EXPECT_EQ(file.readString("LastIniFile", "sbsconfig"), "skarnel");
  // Saving updates the existing file, so sections the window does not own have to survive.
  EXPECT_EQ(file.readString("other", "kept"), "1");
  EXPECT_TRUE(w.sbsSaved());
}

TEST_F(ConfigWindow, CloseBoxSavesToo) {
  TForm11& w = create();
  w.show();
  w.cbta->setItemIndex(0);
  w.close();
  EXPECT_EQ(released_, 1);
  EXPECT_EQ(sbsFile().readInteger("default", "trans", -1), 0);
  // The fallback passed is true, so a missing entry would fail: the false has to be in the file.
  EXPECT_FALSE(sbsFile().readBool("init", "sbs", true)) << "only Save and close sets the flag";
}

TEST_F(ConfigWindow, FailedSaveIsReportedAndTheWindowStays) {
  fs::create_directories(appdir_ / "skarnel.sbs.ini");  // no file can replace a folder
  TForm11& w = create();
  w.show();
  // The answer is queued before the click because the message is shown, and answered, inside
  // Button1Click.
  dialogs_.answerMessage(DialogButton::Ok);
  w.Button1Click();
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.calls()[0].message.text, "Could not save skarnel.sbs.ini.");
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(fs::is_directory(appdir_ / "skarnel.sbs.ini"));
}

TEST_F(ConfigWindow, RawLogSwitchWritesTheHeaderFile) {
  fs::create_directories(appdir_ / "skarnel-logs");
  TForm11& w = create();
  const fs::path log = appdir_ / "skarnel-logs" / "raw-20240115-132005.log";
  w.cbtcas->setChecked(true);
  EXPECT_FALSE(fs::exists(log)) << "only while the raw log is on";
  w.cbrawlog->setChecked(true);
  EXPECT_TRUE(fs::exists(log));
  // One minute on, changing another switch while the log is on starts a second file under the new
  // time instead of adding to the first.
  clock_.advanceMs(60'000);
  w.cbrts->setChecked(true);
  EXPECT_TRUE(fs::exists(appdir_ / "skarnel-logs" / "raw-20240115-132105.log"));
}

TEST_F(ConfigWindow, ScreenCentreSetsThePositionCombos) {
  throwOnApply_ = false;
  TForm11& w = create();
  w.cbdctgps->setChecked(true);
  // Negative latitude and longitude must become the letters S and W, with the size split into
  // whole degrees and hundredths.
  view2_ = RadarView{-33.75f, -151.25f, 7000};  // exact in binary: no hundredth lost to the cut
  w.buscreen2Click();
  EXPECT_FALSE(w.cbdctgps->isChecked());
  EXPECT_EQ(applied_, (std::vector<std::string>{"S33.75 W151.25"}));
  EXPECT_EQ(notified_, (std::vector<int>{1}));
  ASSERT_TRUE(w.receiverPosition().has_value());
  w.buscreen1Click();  // window 1 not visible: the combos stay, the position is applied again
  EXPECT_EQ(applied_.back(), "S33.75 W151.25");
  EXPECT_EQ(notified_.size(), 2u);
}

TEST_F(ConfigWindow, DataSourceChoiceRefusesAnUnavailableSource) {
  TForm11& w = create();
  w.rgdatasource1->setItemIndex(1);  // as the settings load does
  // The " (n/a)" in the item's text is what marks the source as unavailable, so a click on it has
  // to fall back to the previous choice.
  w.rgdatasource1->setItemText(0, w.rgdatasource1->itemText(0) + " (n/a)");
  w.rgdatasource1->button(0)->click();
  EXPECT_EQ(w.rgdatasource1->itemIndex(), 1) << "back to the loaded source";
  w.rgdatasource1->button(2)->click();
  EXPECT_EQ(w.sourceindex, 2);
  EXPECT_FALSE(w.Panel1->isHidden());
  EXPECT_FALSE(w.pn30003->isHidden());
  EXPECT_TRUE(w.edsourceport->isHidden());
  w.rgdatasource1->setItemIndex(0);  // code may choose it
  EXPECT_EQ(w.rgdatasource1->itemIndex(), 0);
  dataInterfaceDown_ = true;
  w.rgdatasource1->button(1)->click();
  EXPECT_EQ(w.rgdatasource1->itemIndex(), 1) << "while attached, the choice is not checked";
}

TEST_F(ConfigWindow, KeysGoToTheRadarWindows) {
  TForm11& w = create();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &key);
  EXPECT_EQ(keys_, (std::vector<int>{Qt::Key_F5}));
}

}  // namespace
