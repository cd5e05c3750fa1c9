// The weather binding: the fold of a raw report into one display line, and
// reports fetched through the real libmetar.so from a fake file server.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/fake_weather_server.h"
#include "platform/program_folder.h"
#include "tools/core/weather_binding.h"

using namespace torvask;

namespace {

using Kind = FakeWeatherServer::Kind;

constexpr char kEddhMetar[] =
    "2024/01/15 13:20\nEDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG\n";
constexpr char kEddhMetarLine[] =
    "2024/01/15 13:20 EDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG ";
constexpr char kEddhTaf[] = "2024/01/15 11:00\nTAF EDDH 151100Z 1512/1618 27010KT 9999 SCT030\n";
constexpr char kEddhTafLine[] =
    "2024/01/15 11:00 TAF EDDH 151100Z 1512/1618 27010KT 9999 SCT030 ";

// More than 26 characters get a blank after the 16th, the length of "2024/01/15 13:20"; at 26 the
// text stays whole. The blank cases match three passes that turn each pair into one: 8, 4, 2, 1,
// but 9, 5, 3, 2. Short symbols cut the first six characters, which leaves nothing of "ABC". They
// also put SA before the station of a METAR, matched with its case, and turn " TAF " into " FT ".
TEST(FoldWeatherText, FoldsAsTheStepsSay) {
  struct Row {
    const char* what;
    const char* kind;
    const char* station;
    std::string raw;
    bool shortSymbols;
    std::string folded;
  };
  const std::string blanks8(8, ' '), blanks9(9, ' ');
  const Row rows[] = {
      {"two-line report", "METAR", "EDDH", kEddhMetar, false, kEddhMetarLine},
      {"two-line report, short symbols", "METAR", "EDDH", kEddhMetar, true,
       "1/15 13:20 SA EDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG "},
      {"station as passed: no match", "METAR", "eddh", kEddhMetar, true,
       "1/15 13:20 EDDH 151320Z 27010KT 9999 FEW020 05/02 Q1013 NOSIG "},
      {"26 characters", "METAR", "EDDH", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", false,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"27 characters", "METAR", "EDDH", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", false,
       "ABCDEFGHIJKLMNOP QRSTUVWXYZ0"},
      {"8 blanks", "METAR", "EDDH", "A" + blanks8 + "B", false, "A B"},
      {"9 blanks", "METAR", "EDDH", "A" + blanks9 + "B", false, "A  B"},
      {"TAF", "TAF", "EDDH", kEddhTaf, false, kEddhTafLine},
      {"TAF, short symbols", "TAF", "EDDH", kEddhTaf, true,
       "1/15 11:00 FT EDDH 151100Z 1512/1618 27010KT 9999 SCT030 "},
      {"TAF without \" TAF \", short symbols", "TAF", "EDDH",
       "2024/01/15 11:00\nEDDH 151100Z 1512/1618 27010KT", true,
       "1/15 11:00 EDDH 151100Z 1512/1618 27010KT"},
      {"CR LF", "METAR", "EDDH", "2024/01/15 13:20\r\nEDDH 151320Z Q1013\r\n", false,
       "2024/01/15 13:20 EDDH 151320Z Q1013 "},
      {"shorter than the cut", "METAR", "EDDH", "ABC", true, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(FoldWeatherText(row.kind, row.station, row.raw, row.shortSymbols), row.folded)
        << row.what;
}

// The library as the display loads it: beside the test program, as the
// build puts it beside torvask.
class WeatherBindingTest : public ::testing::Test {
 protected:
  WeatherLibraryPlace beside{{ExecutableFolder()}};
  FakeWeatherServer wx;
  // Members are initialised in the order they are declared, so wx has to stand above this line,
  // which needs its address.
  ScopedEnv server{"METAR_SERVER", wx.hostPort()};
};

TEST_F(WeatherBindingTest, FetchesTheFoldedReportOfTheUpperCaseStation) {
  wx.setReport(Kind::Metar, "EDDH", kEddhMetar);
  wx.setReport(Kind::Taf, "EDDH", kEddhTaf);
  EXPECT_EQ(GetWeatherText("METAR", "eddh", false, beside), kEddhMetarLine);
  // The station was passed in lower case; the request shows that it is raised before it reaches
  // the library, which the folded text alone would not tell.
  EXPECT_EQ(wx.requestedTargets().back(), FakeWeatherServer::pathOf(Kind::Metar, "EDDH"));
  EXPECT_EQ(GetWeatherText("TAF", "EDDH", false, beside), kEddhTafLine);
  EXPECT_EQ(wx.requestedTargets().back(), FakeWeatherServer::pathOf(Kind::Taf, "EDDH"));
}

TEST_F(WeatherBindingTest, NothingFetchedGivesAnEmptyLine) {
  EXPECT_EQ(GetWeatherText("METAR", "XXXX", false, beside), "") << "unknown station";
  EXPECT_EQ(wx.requestedTargets().size(), 1u);
  // The second member names the library file to look for, here one that the folder does not hold.
  WeatherLibraryPlace missing{{ExecutableFolder()}, "no-such-weather-library.so"};
  // With a report on the server, the empty line below can come only from the library that was not
  // found. The request count staying at 1 shows that the server was not asked again.
  wx.setReport(Kind::Metar, "EDDH", kEddhMetar);
  EXPECT_EQ(GetWeatherText("METAR", "EDDH", false, missing), "") << "no library";
  EXPECT_EQ(wx.requestedTargets().size(), 1u);
}

// The server has no report for this station, so the answer is empty either way. The recorded
// target is what tells how many of the 300 characters went out.
TEST_F(WeatherBindingTest, LongStationIsCutTo255Characters) {
  const std::string station(300, 'a');
  EXPECT_EQ(GetWeatherText("METAR", station, false, beside), "");
  ASSERT_EQ(wx.requestedTargets().size(), 1u);
  EXPECT_EQ(wx.requestedTargets().back(),
            FakeWeatherServer::pathOf(Kind::Metar, std::string(255, 'A')));
}

// This library answers without a server. Its METAR comes through first, which proves that it was
// found and loaded; the empty TAF is then due to the missing export.
TEST(WeatherBindingLibrary, MissingExportGivesAnEmptyLine) {
  const WeatherLibraryPlace metarOnly{{METAR_ONLY_FOLDER}};
  EXPECT_EQ(GetWeatherText("METAR", "EDDH", false, metarOnly), "2024/01/15 13:20 EDDH 151320Z 27010KT Q1013 ");
  EXPECT_EQ(GetWeatherText("TAF", "EDDH", false, metarOnly), "");
}

}  // namespace
