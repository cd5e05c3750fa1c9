/*
 * Checks how one parsed line becomes a table entry or updates one. Merge builds the line, splits
 * and parses it, hands the record to MergeFlight and looks the aircraft up again, so the tests see
 * what later code would find in the table. Routes come from a temporary folder and the country
 * from a one-line list, while the radar windows, alert list and database are fakes that record
 * calls or give fixed answers. Most tests merge the same address twice to separate what a new line
 * replaces from what the entry keeps.
 */
#include "traffic/core/merge_flight.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "../feed_lines.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
constexpr TDateTime kNow = 46000.5;
constexpr double kSec = 1.0 / 86400.0;

// Window 1 is visible and window 2 hidden, so a test can tell calls that depend on visibility from
// those made for both. The label source is stored per window and aircraft and is 0, the default
// place, until something sets it.
struct FakeRadar : NoRadarWindows {
  bool windowVisible(int tag) const override { return tag == 1; }
  int labelPosSource(int tag, int index) const override {
    auto it = source.find({tag, index});
    return it == source.end() ? 0 : it->second;
  }
  void setLabelPosSource(int tag, int index, int s) override { source[{tag, index}] = s; }
  // As the radar windows answer: a track places the label by it, an empty
  // (or blank) one leaves it at the window's default place.
  void placeLabelByTrack(int tag, int index, const std::string& track) override {
    placed[{tag, index}] = track;
    // An empty string also counts as blank, since all_of is true for an empty range.
    const bool blank =
        std::all_of(track.begin(), track.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    source[{tag, index}] = blank ? kDefaultPlace : kPlacedByTrack;
  }
  static constexpr int kPlacedByUser = -1, kDefaultPlace = 0, kPlacedByTrack = 1;
  void fromRadar(int index, int tag, float, float, float, float) override {
    ++fromRadarCalls[{tag, index}];
  }
  void setPickedFlight(int index) override { picked = index; }
  std::map<std::pair<int, int>, int> source, fromRadarCalls;
  std::map<std::pair<int, int>, std::string> placed;
  int picked = -1;
};

struct FakeDatabase : AircraftDatabase {
  bool sqlActive() const override { return true; }
  bool LookupOrCreateAircraft(const std::string& hex, const std::string&, const std::string& country,
                              TAircraftIdent& ident, bool& newRow) override {
    lastCountry = country;
    if (hex == "BAD000") return false;
    // The registration and type are longer than a record keeps, so the test can see where they are
    // cut: 20 characters for the registration and 6 for the type.
    ident = {true, 42, "EI-ABCDEFGHIJKLMNOPQRSTU", "B738MAX"};
    newRow = true;
    return true;
  }
  std::string lastCountry;
};

struct FakeAlerts : AlertList {
  int count() const override { return static_cast<int>(lines.size()); }
  std::string line(int k) const override { return lines[static_cast<std::size_t>(k)].first; }
  bool checked(int k) const override { return lines[static_cast<std::size_t>(k)].second; }
  void setChecked(int k, bool on) override { lines[static_cast<std::size_t>(k)].second = on; }
  bool exactSyntax() const override { return exact; }
  bool makePicked() const override { return modes; }
  bool firstOnly() const override { return firstOccur; }
  // Text and check mark of each alert; setChecked writes back here, which lets a test see the
  // merge switch an alert off.
  std::vector<std::pair<std::string, bool>> lines;
  bool exact = false, modes = false, firstOccur = false;
};

class MergeTest : public ::testing::Test {
 protected:
  MergeTest() {
    fs::create_directories(dir_ / "skarnel-routes");
    // The first three letters of a callsign choose the file and the rest is the key: ABC123 is
    // looked up in ABC.rte under 123 and gives FRA-HAM.
    std::ofstream(dir_ / "skarnel-routes" / "ABC.rte") << "[routes]\r\n123=FRA-HAM\r\n124=HAM-LHR\r\n";
    // The pattern is the address in binary with x for any bit. 010011001010 is hex 4CA, so 4CA000
    // to 4CAFFF belong to Ireland.
    core.countries.LoadCountriesFromText("Ireland=010011001010xxxxxxxxxxxx,\r\n");
    core.SetHooks({&NullAircraftDatabase(), &radar, &DefaultFlightLists(), &alerts});
  }
  ~MergeTest() override { fs::remove_all(dir_); }

  // Parses and merges one line; the index the aircraft has afterwards.
  int Merge(const FeedLine& line, TDateTime now = kNow) {
    const std::string text = line.str();
    // The fields are views into `text`, which must therefore outlive the parsing.
    std::vector<std::string_view> fields;
    SplitFields(text, fields);
    Tflight rec;
    ResetFlightRecord(rec);
    EXPECT_TRUE(ParseAircraftLine(fields, rec, now, core.parseOptions()));
    const std::string hex = rec.hex;
    MergeFlight(core, rec, now);
    // Gives -1 when the merge stored nothing, so use the result with At only where an entry is
    // expected.
    return core.table.FindFlight(hex);
  }
  Tflight& At(int i) { return core.table.flights[static_cast<std::size_t>(i)]; }

  // The process id and test name keep tests running at the same time out of each other's folders.
  // The folder, clock and fakes are declared before `core`, so they exist when it is built and are
  // destroyed after it.
  fs::path dir_ = fs::temp_directory_path() /
                  ("merge_test_" + std::to_string(::getpid()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  FakeClock clock;
  FakeRadar radar;
  FakeAlerts alerts;
  TrafficCore core{clock, dir_};
};

TEST_F(MergeTest, NewAircraftIsEnriched) {
  const int i = Merge(FeedLine("4CA123").callsign("ABC123").position("53.5", "-6.25").set(1, "A1").set(22, "90"));
  ASSERT_EQ(i, 0);
  const auto& f = At(i);
  EXPECT_TRUE(f.isnew);
  EXPECT_EQ(f.active, 1);
  EXPECT_FALSE(f.dropped || f.released);
  EXPECT_TRUE(f.updlog);
  EXPECT_EQ(f.plotcode, "0");
  // No database is attached, so the country stands in for the registration, and regiscountry
  // records that it is not a real one.
  EXPECT_EQ(f.registration, "Ireland");
  EXPECT_TRUE(f.regiscountry);
  EXPECT_EQ(f.flightid, "ABC123");
  EXPECT_EQ(f.route, "FRA-HAM");
  EXPECT_TRUE(f.arrival);
  EXPECT_FALSE(f.departure);
  EXPECT_EQ(f.label, "ABC123 ,");
  EXPECT_FLOAT_EQ(f.lat, 53.5f);
  EXPECT_FLOAT_EQ(f.lon, -6.25f);
  // The cosine of 53.5 degrees, kept with the position and reset to 0 when the position is lost.
  EXPECT_NEAR(f.coslat, 0.5948, 1e-4);
  EXPECT_EQ(core.table.trails[0].count, 1);
  // The track "90" is padded to three digits before it is used to place the label. The hidden
  // window 2 is served too, unlike with the radar call checked below.
  EXPECT_EQ(radar.placed[std::make_pair(2, 0)], "090");
  EXPECT_EQ((radar.fromRadarCalls[{1, 0}]), 1);
  EXPECT_EQ((radar.fromRadarCalls[{2, 0}]), 0);  // window 2 is hidden
  EXPECT_EQ(f.dbid, 0);
}

TEST_F(MergeTest, LabelMarkShowsFromTheSecondLine) {
  const FeedLine line = FeedLine("4CA123").callsign("ABC123").set(1, "A1").set(42, "1");
  const int i = Merge(line);
  EXPECT_EQ(At(i).label, "ABC123 ,");
  // Same line, one second later: the entry is no longer new, and the '!' now joins the label.
  EXPECT_EQ(Merge(line, kNow + kSec), i);
  EXPECT_EQ(At(i).label, "ABC123 , !");
  EXPECT_FALSE(At(i).isnew);
}

TEST_F(MergeTest, FlightIdWithoutCallsign) {
  // A callsign of '@' signs counts as none, so the id falls back to '&' and the registration or
  // country. With no country list at all it becomes '~' and the address.
  EXPECT_EQ(At(Merge(FeedLine("4CA123").callsign("@@@@"))).flightid, "&Ireland");
  EXPECT_EQ(At(Merge(FeedLine("000000"))).flightid, "&Unknown");
  core.countries.LoadCountriesFromText("");
  EXPECT_EQ(At(Merge(FeedLine("ABCDEF"))).flightid, "~ABCDEF");
}

TEST_F(MergeTest, DatabaseRowGivesRegistrationAndType) {
  FakeDatabase db;
  core.SetHooks({&db, &radar, &DefaultFlightLists(), &alerts});
  const int i = Merge(FeedLine("4CA123"));
  EXPECT_EQ(At(i).dbid, 42);
  EXPECT_EQ(At(i).registration, "EI-ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(At(i).actype, "B738MA");
  EXPECT_TRUE(At(i).dbnewrow);
  // The '&' is followed by the first 10 characters of the registration, less than the record
  // itself keeps.
  EXPECT_EQ(At(i).flightid, "&EI-ABCDEFG");
  EXPECT_EQ(db.lastCountry, "Ireland");
  const int bad = Merge(FeedLine("BAD000"));
  // A failed lookup is recorded as -1, different from the 0 of an aircraft merged without a
  // database. The registration then falls back to the country.
  EXPECT_EQ(At(bad).dbid, -1);
  EXPECT_TRUE(At(bad).regiscountry);
}

TEST_F(MergeTest, KnownAircraftKeepsOwnedFieldsAndFollowsCallsignChanges) {
  const int i = Merge(FeedLine("4CA123").callsign("ABC123"));
  // A starting value, so that the callsign change further down can be seen to move it on to 2.
  At(i).idstate = 1;
  At(i).dismissed = true;
  At(i).sqlrow.setColumn(3) = "row";
  EXPECT_EQ(Merge(FeedLine("4CA123"), kNow + kSec), i);
  EXPECT_EQ(At(i).flightid, "ABC123");  // a line without callsign keeps the id
  EXPECT_EQ(At(i).callsign, "");
  EXPECT_TRUE(At(i).dismissed);
  EXPECT_EQ(At(i).sqlrow.column(3), "row");
  // A column that was not written reads as empty.
  EXPECT_EQ(At(i).sqlrow.column(48), "");
  EXPECT_EQ(At(i).route, "FRA-HAM");
  Merge(FeedLine("4CA123").callsign("ABC124"), kNow + 2 * kSec);
  EXPECT_EQ(At(i).flightid, "ABC124");
  // The changed callsign triggers a new route lookup, and the flags follow it: FRA-HAM made the
  // aircraft an arrival, HAM-LHR makes it a departure.
  EXPECT_EQ(At(i).route, "HAM-LHR");
  EXPECT_TRUE(At(i).departure);
  EXPECT_EQ(At(i).idstate, 2);
  EXPECT_FALSE(At(i).idchanged2);
}

TEST_F(MergeTest, UpdateReplacesEveryFieldTheLineBrings) {
  // Fills as many fields as possible, so that the bare second line must clear them. A field that
  // the merge forgot would keep its old value and fail the loop below.
  FeedLine rich("4CA123");
  rich.callsign("ABC123").position("53.5", "-6.25", "1").altitude("35000").set(1, "C2");
  rich.set(16, "75").set(26, "420").set(27, "400").set(22, "95").set(20, "+12").set(7, "2301");
  rich.set(50, "1").set(32, "350").set(34, "1013").set(51, "1").set(30, "45").set(52, "1");
  rich.set(23, "090").set(25, "250").set(28, "780").set(83, "STN01");
  const int i = Merge(rich);
  At(i).dismissed = true;
  At(i).usercolour = "3";
  Merge(FeedLine("4CA123"), kNow + kSec);
  const Tflight& f = At(i);
  for (const std::string* text : {&f.lattext, &f.lontext, &f.gpsdiff, &f.tas, &f.gspeedtext,
                                  &f.tracktext, &f.vratetext, &f.squawk, &f.rawalt, &f.altlabel,
                                  &f.selalt, &f.baro, &f.roll, &f.turnrate, &f.heading, &f.ias,
                                  &f.mach, &f.stationid, &f.category, &f.catsymbol, &f.callsign})
    EXPECT_EQ(*text, "");
  EXPECT_TRUE(f.nopos);
  // The numbers are reset together with their texts; otherwise an aircraft without position would
  // still carry its former place.
  EXPECT_EQ(f.lat, 0.0f);
  EXPECT_EQ(f.coslat, 0.0);
  EXPECT_FALSE(f.bds40seen);
  EXPECT_FALSE(f.isnew);
  EXPECT_EQ(f.plotcode, "0");
  // What the table and the windows own stays.
  EXPECT_TRUE(f.dismissed);
  EXPECT_EQ(f.usercolour, "3");
  EXPECT_EQ(f.flightid, "ABC123");
  EXPECT_EQ(f.route, "FRA-HAM");
  EXPECT_EQ(f.registration, "Ireland");
  // The mark that came from the category is gone, since the second line brought none, and just the
  // callsign remains.
  EXPECT_EQ(f.label, "ABC123");
}

TEST_F(MergeTest, TimesOfAKnownAircraft) {
  const int i = Merge(FeedLine("4CA123").position("50", "8", "1"));
  const TDateTime later = kNow + 3 * kSec;
  // Seen level 10 and position age 9 are both too old to count as news, but the same line brings
  // other data whose times are renewed to `later`.
  Merge(FeedLine("4CA123").position("50", "8", "9").set(82, "10").set(52, "1").set(76, "2"), later);
  const auto& f = At(i);
  EXPECT_EQ(f.lastseen, kNow);  // seen level 10: not renewed
  // Still 0 because the first line of a new aircraft did not set it either; the next line, with
  // position age 2, is the first that does.
  EXPECT_EQ(f.postime, 0.0);    // stale position keeps the old time
  EXPECT_EQ(f.bds60time, later);
  EXPECT_EQ(f.windtime, later);
  EXPECT_TRUE(f.windfresh);
  EXPECT_TRUE(f.bds60valid);
  Merge(FeedLine("4CA123").position("50", "8", "2"), later + kSec);
  EXPECT_EQ(f.lastseen, later + kSec);
  EXPECT_EQ(f.postime, later + kSec);
  EXPECT_EQ(f.alttime, later + kSec);
}

TEST_F(MergeTest, UserPlacedLabelStaysInItsWindow) {
  const int i = Merge(FeedLine("4CA123").position("50", "8").set(22, "90"));
  radar.source[{1, i}] = FakeRadar::kPlacedByUser;
  // Emptied so that the count below covers the second line alone; the first line has already
  // placed both labels.
  radar.placed.clear();
  Merge(FeedLine("4CA123").position("50.1", "8").set(22, "180"), kNow + kSec);
  EXPECT_EQ(radar.placed.count({1, i}), 0u);
  EXPECT_EQ((radar.placed[{2, i}]), "180");
  // The merge adds a trail point for a new aircraft only. Later points come from the ageing pass
  // of the table.
  EXPECT_EQ(core.table.trails[static_cast<std::size_t>(i)].count, 1);  // no point on update
}

// A label that the user did not place follows the track of each line, also
// one that stood at the window's default place for want of a track.
TEST_F(MergeTest, LabelNotPlacedByTheUserFollowsTheTrack) {
  const struct {
    const char* name;
    const char* hex;
    const char* firstTrack;
    int firstSource;
  } cases[] = {
      {"no track at first", "4CA123", "", FakeRadar::kDefaultPlace},
      {"a track at first", "4CA124", "90", FakeRadar::kPlacedByTrack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own address, so both begin as new aircraft. A blank track leaves the
    // source at 0, which must not be mistaken for a label placed by the user (-1).
    const int i = Merge(FeedLine(c.hex).position("50", "8").set(22, c.firstTrack));
    EXPECT_EQ((radar.source[{1, i}]), c.firstSource);
    radar.placed.clear();
    Merge(FeedLine(c.hex).position("50.1", "8").set(22, "180"), kNow + kSec);
    for (int tag : {1, 2}) EXPECT_EQ((radar.placed[{tag, i}]), "180") << "window " << tag;
    EXPECT_EQ((radar.source[{1, i}]), FakeRadar::kPlacedByTrack);
  }
}

TEST_F(MergeTest, FullTableStoresNothing) {
  // Unreleased entries are taken, so there is no free one. The merge must give up quietly, and the
  // lookup then answers -1.
  for (auto& f : core.table.flights) f.released = false;
  EXPECT_EQ(Merge(FeedLine("4CA123")), -1);
}

TEST_F(MergeTest, DroppedAircraftReturnsToItsSlot) {
  const int first = Merge(FeedLine("AAAAAA"));
  const int i = Merge(FeedLine("4CA123").position("50", "8"));
  const int slot = At(i).trailslot;
  At(i).dropped = true;
  // Frees the lower entry 0. A returning aircraft that was treated as new would be put there, but
  // it has to go back to its own entry and trail slot.
  At(first).released = true;
  EXPECT_EQ(Merge(FeedLine("4CA123").position("50", "8"), kNow + 60 * kSec), i);
  EXPECT_EQ(At(i).trailslot, slot);
  EXPECT_FALSE(At(i).dropped);
}

struct AlertCase {
  const char* name;
  bool exact;
  const char* callsign;
  const char* hex;
  bool matches;
};

// The text before the colon is searched for in the callsign and compared with the address. With
// exact on, part of a callsign is no longer enough: XYZ does not match AXYZ12. The addresses
// differ, so no result is carried over from the case before.
TEST_F(MergeTest, AlertMatching) {
  const AlertCase cases[] = {
      {"part of callsign", false, "AXYZ12", "111111", true},
      {"address", false, "ABC", "XYZ", true},
      {"exact needs whole callsign", true, "AXYZ12", "222222", false},
      {"exact callsign", true, "XYZ", "333333", true},
      {"no match", false, "ABC123", "444444", false},
  };
  for (const auto& c : cases) {
    alerts.lines = {{"XYZ:watch", true}};
    alerts.exact = c.exact;
    const int i = Merge(FeedLine(c.hex).callsign(c.callsign));
    EXPECT_EQ(At(i).alertmatched, c.matches) << c.name;
  }
}

TEST_F(MergeTest, AlertOnFirstOccurrenceOnly) {
  alerts.lines = {{"XYZ:watch", true}, {"unchecked:x", false}};
  alerts.modes = alerts.firstOccur = true;
  const int a = Merge(FeedLine("111111").callsign("XYZ1"));
  EXPECT_TRUE(At(a).alertpicked);
  EXPECT_EQ(radar.picked, a);
  // The first match unchecks the alert line. XYZ2 would match the same text, but finds no checked
  // line left.
  EXPECT_FALSE(alerts.lines[0].second);
  const int b = Merge(FeedLine("222222").callsign("XYZ2"));
  EXPECT_FALSE(At(b).alertmatched);
}

}  // namespace
