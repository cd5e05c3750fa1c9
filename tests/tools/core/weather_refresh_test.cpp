// The weather refresh without windows: fake radar windows and a fake
// binding that records what the window showed while each request ran.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/core/weather_refresh.h"

using namespace torvask;

namespace {

class FakeWindow : public WeatherWindow {
 public:
  std::string stationText = "EDDH";
  bool autoBox = false, tafBox = false;
  std::string metar = "old METAR", taf = "old TAF";
  int draws = 0;
  // The METAR text at the latest draw, so a test can tell what was on show then and not just how
  // often the window was drawn.
  std::string metarAtDraw;

  std::string station() const override { return stationText; }
  bool autoChecked() const override { return autoBox; }
  bool tafChecked() const override { return tafBox; }
  void setMetarText(const std::string& text) override { metar = text; }
  void setTafText(const std::string& text) override { taf = text; }
  void drawScene() override {
    ++draws;
    metarAtDraw = metar;
  }
};

class FakeHost : public WeatherRefreshHost {
 public:
  FakeWindow windows[2];
  bool splash = false;
  std::vector<std::string> splashTexts;
  int messageRounds = 0;
  // Runs inside processMessages, which lets a test act in the middle of a refresh as a user's
  // click would.
  std::function<void()> onMessages;
  bool autoQnhBox = false;
  int autoQnhRuns = 0;
  bool timerOn = true;
  // Stays empty until startTimer is called, so a timer that was not re-armed differs from one
  // armed with some interval.
  std::optional<int> armedMs;
  bool quit = false;
  int minutes = 10;

  // Tags count from 1: tag 1 is windows[0], tag 2 is windows[1]. Any other tag would index outside
  // the array.
  WeatherWindow* weatherWindow(int tag) override { return &windows[tag - 1]; }
  bool splashVisible() const override { return splash; }
  void setSplashStatus(const std::string& text) override { splashTexts.push_back(text); }
  void processMessages() override {
    ++messageRounds;
    if (onMessages) onMessages();
  }
  bool autoQnhChecked() const override { return autoQnhBox; }
  void autoQnh() override { ++autoQnhRuns; }
  void stopTimer() override { timerOn = false; }
  void startTimer(int ms) override {
    timerOn = true;
    armedMs = ms;
  }
  bool quitting() const override { return quit; }
  int intervalMinutes() const override { return minutes; }
};

// One request as the binding saw it, with the window's texts at that time.
struct Request {
  std::string kind, station, metarShown, tafShown;
  int messageRoundsBefore = 0;
};

class WeatherRefreshTest : public ::testing::Test {
 protected:
  // Stands in for the fetch and takes down the state at that moment. The texts are those of the
  // first window, whichever window the request is for.
  std::string answer(const std::string& kind, const std::string& station) {
    const FakeWindow& w = host.windows[0];
    requests.push_back({kind, station, w.metar, w.taf, host.messageRounds});
    return kind + " of " + station;
  }

  FakeHost host;
  std::vector<Request> requests;
  // Declared last, since it is built with host, and its callback writes to requests.
  WeatherRefresh refresh{host, [this](const std::string& k, const std::string& s) { return answer(k, s); }};
};

TEST_F(WeatherRefreshTest, TafComesWithTheFirstOfEverySixRuns) {
  FakeWindow& w = host.windows[0];
  w.autoBox = w.tafBox = true;
  std::vector<int> tafRuns;
  for (int run = 1; run <= 13; ++run) {
    const std::size_t before = requests.size();
    refresh.Timer2Timer();
    // Two new requests in one run mean METAR and TAF, one means METAR alone.
    if (requests.size() - before == 2) tafRuns.push_back(run);
    EXPECT_EQ(requests[before].kind, "METAR") << "run " << run;
  }
  EXPECT_EQ(tafRuns, (std::vector<int>{1, 7, 13}));
  EXPECT_EQ(w.metar, "METAR of EDDH");
  EXPECT_EQ(w.taf, "TAF of EDDH");
}

// The expected order within one run is: loading text, a round of messages so that it can appear,
// request, answer; first for METAR, then for TAF. That is why the TAF request already sees the
// fetched METAR, and why the METAR request still sees the old TAF.
TEST_F(WeatherRefreshTest, LoadingTextsShowWhileTheRequestRuns) {
  FakeWindow& w = host.windows[0];
  w.autoBox = w.tafBox = true;
  host.splash = true;
  refresh.Timer2Timer();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].metarShown, "Loading METAR...");
  EXPECT_EQ(requests[0].tafShown, "old TAF");
  EXPECT_EQ(requests[0].messageRoundsBefore, 1) << "messages run before the request";
  EXPECT_EQ(requests[1].metarShown, "METAR of EDDH");
  EXPECT_EQ(requests[1].tafShown, "Loading TAF...");
  EXPECT_EQ(requests[1].messageRoundsBefore, 2);
  EXPECT_EQ(w.draws, 2);
  EXPECT_EQ(w.metarAtDraw, "METAR of EDDH") << "the second draw shows the fetched METAR";
  EXPECT_EQ(host.splashTexts,
            (std::vector<std::string>{"Loading METAR... EDDH", "Loading TAF... EDDH"}));
}

TEST_F(WeatherRefreshTest, OnlyCheckedWindowsAndStationsAreLoaded) {
  host.windows[0].autoBox = true;
  host.windows[0].stationText = "";
  host.windows[1].autoBox = true;
  host.windows[1].stationText = "EDDF";
  refresh.Timer2Timer();
  ASSERT_EQ(requests.size(), 1u) << "no TAF box, and window 1 has no station";
  EXPECT_EQ(requests[0].station, "EDDF");
  // A checked window without a station is passed over before its loading text is set, so the old
  // report stays.
  EXPECT_EQ(host.windows[0].metar, "old METAR");
  EXPECT_EQ(host.windows[1].metar, "METAR of EDDF");
  EXPECT_TRUE(host.splashTexts.empty()) << "the splash is not up";
}

TEST_F(WeatherRefreshTest, EmptyAnswerReplacesTheOldText) {
  host.windows[0].autoBox = true;
  // A second refresh on the same host, with a binding that fetches nothing. The old report must
  // not stay on show as if it were current.
  WeatherRefresh silent{host, [](const std::string&, const std::string&) { return std::string(); }};
  silent.Timer2Timer();
  EXPECT_EQ(host.windows[0].metar, "");
}

TEST_F(WeatherRefreshTest, RunWithoutAutoLoadsNothingAndReArms) {
  refresh.Timer2Timer();
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(host.autoQnhRuns, 0);
  // 10 minutes of 60000 ms each.
  EXPECT_EQ(host.armedMs, 600000);
  EXPECT_TRUE(host.timerOn);
  // The run counts even though nothing was loaded, so the cycle that decides on the TAF moves on
  // regardless.
  EXPECT_EQ(refresh.metarcycle(), 1);
}

TEST_F(WeatherRefreshTest, AutoQnhRunsWhileItsBoxIsChecked) {
  // No window has its own box checked here, so the QNH run does not depend on a METAR being
  // loaded.
  host.autoQnhBox = true;
  refresh.Timer2Timer();
  refresh.Timer2Timer();
  EXPECT_EQ(host.autoQnhRuns, 2);
}

TEST_F(WeatherRefreshTest, ReArmingFollowsTheIntervalAndQuitting) {
  struct Row {
    int minutes;
    bool quit;
    std::optional<int> armedMs;
  };
  // The product is capped at INT_MAX: 35791 minutes give 2147460000 ms, which still fits, while
  // 35792 would give 2147520000. Zero, a negative interval and quitting leave the timer stopped.
  const Row rows[] = {
      {10, false, 600000},     {1, false, 60000},          {0, false, std::nullopt},
      {-5, false, std::nullopt}, {35791, false, 2147460000}, {35792, false, INT_MAX},
      {INT_MAX, false, INT_MAX}, {10, true, std::nullopt},
  };
  for (const Row& row : rows) {
    host.minutes = row.minutes;
    host.quit = row.quit;
    // Both are set back for each row. With the timer on beforehand, finding it off afterwards
    // shows that the run itself stopped it.
    host.armedMs.reset();
    host.timerOn = true;
    refresh.Timer2Timer();
    EXPECT_EQ(host.armedMs, row.armedMs) << row.minutes << " min, quitting " << row.quit;
    EXPECT_EQ(host.timerOn, row.armedMs.has_value()) << row.minutes << " min";
  }
}

TEST_F(WeatherRefreshTest, RunInsideARunReturnsAtOnce) {
  host.windows[0].autoBox = true;
  int nested = 0;
  host.onMessages = [this, &nested] {
    // The count lets just the first round of messages start a nested run; without it, a refresh
    // that allowed nesting would recurse without end.
    if (nested++ == 0) refresh.Timer2Timer();  // "Reload" clicked while loading
  };
  refresh.Timer2Timer();
  EXPECT_EQ(requests.size(), 1u);
  // The nested call returned before counting, or the cycle would stand at 2.
  EXPECT_EQ(refresh.metarcycle(), 1);
  host.onMessages = nullptr;
  // Shows that the mark of a running refresh is cleared when the run ends.
  refresh.Timer2Timer();
  EXPECT_EQ(requests.size(), 2u) << "the next run loads again";
}

}  // namespace
