/*
 * Checks how feed text becomes aircraft records, from splitting up to whole replies. The splitting
 * tests compare the views with ones cut by a plain loop. ParserTest then splits a single line,
 * resets its record and parses the fields into it, so a test sees just what that line wrote. The
 * last tests give AircraftListReader a whole reply and watch the records its merge callback
 * receives. Field views point into the text they were cut from, so that text has to stay alive and
 * unchanged while they are used.
 */
#include "traffic/core/feed_parser.h"

#include <gtest/gtest.h>

#include "../feed_lines.h"

using namespace torvask;

namespace {

constexpr TDateTime kNow = 46000.5;

class ParserTest : public ::testing::Test {
 protected:
  // Parses one line into a record made from the template.
  bool Parse(const FeedLine& line) { return Parse(line.str()); }
  bool Parse(const std::string& text) {
    // The text is copied before the split because fields_ keeps views into kept_, not into the
    // argument. The old views are dropped before new ones are made.
    kept_ = text;
    fields_.clear();
    SplitFields(kept_, fields_);
    ResetFlightRecord(rec);
    return ParseAircraftLine(fields_, rec, kNow, options);
  }

  // Keeps its values between Parse calls, unlike rec, so a test can switch on one option after
  // another and parse the same line again.
  ParseOptions options;
  Tflight rec;

 private:
  std::string kept_;
  std::vector<std::string_view> fields_;
};

// A line with n colons gives n + 1 fields: the three colons here also yield the empty text between
// the pair and the one after the last colon.
TEST(SplitFields, KeepsEmptyFields) {
  std::vector<std::string_view> f;
  SplitFields("a::b:", f);
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "a");
  EXPECT_EQ(f[1], "");
  EXPECT_EQ(f[2], "b");
  EXPECT_EQ(f[3], "");
}

TEST(SplitFields, EveryColonAtEveryPosition) {
  // Colons in every position of the eight-character steps, and bytes that
  // differ from ":" in one bit only.
  for (std::size_t len = 0; len < 40; ++len) {
    for (std::size_t mask = 0; mask < 64; mask += 7) {
      std::string line;
      std::vector<std::string_view> want;
      // A colon lands on every third place and mask shifts the pattern: mask 0 gives places 0, 3,
      // 6, mask 7 gives 1, 4, 7 and mask 14 gives 2, 5, 8. The fillers are 0x3B and 0xBA, next to
      // the colon's 0x3A.
      for (std::size_t k = 0; k < len; ++k) line += ((k * 5 + mask) % 3 == 0) ? ':' : (k % 2 ? ';' : '\xBA');
      std::size_t start = 0;
      // Runs one step past the end so the text after the last colon becomes a field too; the size
      // test comes first, so line[k] is not read there. An empty line gives one empty field.
      for (std::size_t k = 0; k <= line.size(); ++k)
        if (k == line.size() || line[k] == ':') {
          want.push_back(std::string_view(line).substr(start, k - start));
          start = k + 1;
        }
      std::vector<std::string_view> got;
      SplitFields(line, got);
      EXPECT_EQ(got, want) << line;
    }
  }
}

TEST(SplitFields, LongLinesWithColonsAnywhere) {
  // Lines past 64 characters, whose last part overlaps the part before.
  for (std::size_t len = 60; len < 200; len += 3) {
    for (std::size_t step : {1u, 2u, 5u, 13u, 64u}) {
      std::string line(len, 'x');
      // The first colon moves with length and step. With len 60 and step 13 it is at 73 % 7 = 3,
      // and the others follow at 16, 29, 42 and 55. Step 1 makes long runs of empty fields, step
      // 64 leaves long stretches without a colon.
      for (std::size_t k = (len + step) % 7; k < len; k += step) line[k] = ':';
      std::vector<std::string_view> want;
      std::size_t start = 0;
      for (std::size_t k = 0; k <= line.size(); ++k)
        if (k == line.size() || line[k] == ':') {
          want.push_back(std::string_view(line).substr(start, k - start));
          start = k + 1;
        }
      std::vector<std::string_view> got;
      SplitFields(line, got);
      EXPECT_EQ(got, want) << len << " " << step;
    }
  }
}

TEST(SplitLines, LineEndsOfAnyKind) {
  struct Case {
    const char* text;
    std::vector<std::string_view> want;
  };
  // CRLF counts as one line end, and a final line end opens no further line. So the empty text
  // gives no lines at all, while a lone CRLF gives one empty line.
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> lines;
    SplitLines(c.text, lines);
    // PrintToString escapes the line ends, which would otherwise be invisible in a failure
    // message.
    EXPECT_EQ(lines, c.want) << "text: " << ::testing::PrintToString(std::string(c.text));
  }
}

TEST_F(ParserTest, LineWithPositionAndBasics) {
  FeedLine line("4CA123");
  line.callsign("EIN12A").position("53.4213", "-6.2701", "3").set(65, "2").set(67, "7");
  line.set(1, "A3").set(7, "2301").set(10, "5").set(20, "-12").set(22, "5").set(27, "431");
  line.set(26, "450").set(41, "").set(83, "STN01").altitude("35000");
  ASSERT_TRUE(Parse(line));
  EXPECT_EQ(rec.hex, "4CA123");
  // The address read as hexadecimal and written in decimal: 0x4CA123 = 5021987.
  EXPECT_EQ(rec.hexdec, "5021987");
  EXPECT_EQ(rec.callsign, "EIN12A");
  EXPECT_TRUE(rec.idchanged);
  EXPECT_FALSE(rec.nopos);
  EXPECT_EQ(rec.lattext, "53.4213");
  EXPECT_EQ(rec.lontext, "-6.2701");
  EXPECT_EQ(rec.posage, 2);
  EXPECT_EQ(rec.category, "A3");
  EXPECT_EQ(rec.catsymbol, " ;");
  EXPECT_EQ(rec.squawk, "2301");
  EXPECT_EQ(rec.nicclass, "MID");
  EXPECT_EQ(rec.vrate, "-12");
  EXPECT_EQ(rec.vratenum, -12.0);
  // The text is padded to three digits for display while trackdeg keeps the number.
  EXPECT_EQ(rec.track, "005");
  EXPECT_EQ(rec.trackdeg, 5.0);
  EXPECT_EQ(rec.gspeed, "431");
  EXPECT_EQ(rec.gspeedkt, 431.0);
  EXPECT_EQ(rec.tastime, kNow);
  EXPECT_TRUE(rec.windfresh);
  EXPECT_EQ(rec.gndmark, "0");
  EXPECT_EQ(rec.nogndinfo, '1');
  EXPECT_EQ(rec.rawalt, "35000");
  // Hundreds of feet: 35000 / 100 = 350.
  EXPECT_EQ(rec.altfl, 350);
  EXPECT_EQ(rec.altlabel, "F350");
  EXPECT_EQ(rec.altcurrent, 1);
  EXPECT_EQ(rec.seenlevel, 100);
  EXPECT_EQ(rec.lastseen, kNow);
  EXPECT_EQ(rec.stationid, "STN01");
}

TEST_F(ParserTest, NoPositionLeavesPositionFieldsUnread) {
  FeedLine line;
  // Fields 9 and 64 are filled although the line was built without position(). They must not leak
  // into the position texts or the age.
  line.set(9, "9.5").set(64, "1");
  ASSERT_TRUE(Parse(line));
  EXPECT_TRUE(rec.nopos);
  EXPECT_EQ(rec.lattext, "");
  EXPECT_EQ(rec.lontext, "");
  EXPECT_EQ(rec.posage, Tflight::kAgeUnknown);
}

TEST_F(ParserTest, FieldTextsAndCuts) {
  // The address is cut to six characters with its case kept, the callsign to eight. A vertical
  // rate of zero leaves vrate empty, yet vratetext still holds the text as received.
  ASSERT_TRUE(Parse(FeedLine("4ca1234567").set(2, "ABCDEFGHIJ").set(10, "12").set(20, "+0")));
  EXPECT_EQ(rec.hex, "4ca123");
  EXPECT_EQ(rec.callsign, "ABCDEFGH");
  EXPECT_EQ(rec.nicclass, "");
  EXPECT_EQ(rec.vrate, "");
  EXPECT_EQ(rec.vratetext, "+0");
  EXPECT_EQ(rec.vratenum, 0.0);
  ASSERT_TRUE(Parse(FeedLine().set(10, "0").set(20, "+25").set(16, "-25")));
  EXPECT_EQ(rec.nicclass, "XXX");
  EXPECT_EQ(rec.vrate, "+25");
  // The same rate without its sign.
  EXPECT_EQ(rec.vratelog, "25");
  EXPECT_EQ(rec.gpsdiff, "");
  ASSERT_TRUE(Parse(FeedLine().set(16, "75").set(39, "1").set(40, "1").set(36, "1")));
  EXPECT_EQ(rec.gpsdiff, "+75");
  EXPECT_TRUE(rec.spimark);
  EXPECT_TRUE(rec.starmark);
  EXPECT_EQ(rec.emergchar, '1');
}

TEST_F(ParserTest, NonNumbersReadAsOne) {
  // Text that is no number reads as 1, not 0, and the line is still accepted. The latitude text is
  // kept as it came, so "n/a" survives into lattext.
  ASSERT_TRUE(Parse(FeedLine("ZZZZZZ").set(22, "abc").set(27, "x").position("n/a", "9")));
  EXPECT_EQ(rec.hexdec, "1");
  EXPECT_EQ(rec.trackdeg, 1.0);
  EXPECT_EQ(rec.gspeedkt, 1.0);
  EXPECT_EQ(rec.lattext, "n/a");
}

TEST_F(ParserTest, Bds60Block) {
  FeedLine line;
  // Field 52 switches this block on. Heading 0 is shown as 360, and of the ages 3 and 1 in fields
  // 76 and 80 the smaller is expected.
  line.set(52, "1").set(23, "0").set(25, "250").set(28, "780").set(76, "3").set(80, "1");
  ASSERT_TRUE(Parse(line));
  EXPECT_EQ(rec.heading, "360");
  EXPECT_EQ(rec.ias, "250");
  EXPECT_EQ(rec.mach, "780");
  EXPECT_EQ(rec.bds60age, 1);
  EXPECT_TRUE(rec.bds60valid);
  ASSERT_TRUE(Parse(FeedLine().set(52, "1").set(23, "5")));
  EXPECT_EQ(rec.heading, "005");
  // With the switch at "0" the heading in field 23 is ignored, although it is filled.
  ASSERT_TRUE(Parse(FeedLine().set(52, "0").set(23, "5")));
  EXPECT_EQ(rec.heading, "");
  EXPECT_FALSE(rec.bds60valid);
}

TEST_F(ParserTest, Bds40And50Blocks) {
  FeedLine line;
  // Field 50 switches on the block with the selected altitude, field 51 the one with roll and turn
  // rate. Of the 9 and 4 in fields 74 and 78 the smaller is expected as the age.
  line.set(50, "1").set(32, "35").set(34, "1013").set(35, "L").set(74, "9").set(78, "4");
  line.set(51, "1").set(30, "1").set(31, "45").set(75, "2");
  ASSERT_TRUE(Parse(line));
  EXPECT_TRUE(rec.bds40seen);
  EXPECT_EQ(rec.selalt, "035");
  EXPECT_EQ(rec.baro, "1013");
  EXPECT_EQ(rec.vmode, 'L');
  EXPECT_EQ(rec.bds40age, 4);
  EXPECT_EQ(rec.roll, "=");
  EXPECT_EQ(rec.turnrate, "45>");
  EXPECT_EQ(rec.bds50age, 2);
  ASSERT_TRUE(Parse(FeedLine().set(51, "1").set(30, "269")));
  EXPECT_EQ(rec.roll, "=");
  ASSERT_TRUE(Parse(FeedLine().set(50, "0").set(32, "35")));
  EXPECT_FALSE(rec.bds40seen);
  EXPECT_EQ(rec.selalt, "");
}

TEST_F(ParserTest, WindLabelOnlyWhenSwitchedOn) {
  FeedLine line;
  // Air vector 420 kt towards 090, ground vector 400 kt towards 100. Their difference is about 26
  // kt west and 69 kt south, which is a wind from 021 at 74 kt. Mach 0.780 at 420 kt means a speed
  // of sound near 538 kt, hence about -82 C.
  line.set(52, "1").set(23, "090").set(22, "100").set(27, "400").set(26, "420").set(28, "780");
  ASSERT_TRUE(Parse(line));
  EXPECT_EQ(rec.windtext, "");
  options.showWinds = true;
  ASSERT_TRUE(Parse(line));
  EXPECT_EQ(rec.windtext, "021+74");
  options.showTemp = true;
  ASSERT_TRUE(Parse(line));
  EXPECT_EQ(rec.windtext, "021+74 -82C");
}

TEST_F(ParserTest, AltitudeUsesQnhAndTransitionAltitude) {
  // A QNH of 1003 is 10 hPa below the standard 1013, worth roughly 270 ft. So 2950 ft becomes
  // about 2680 ft, which rounds to 027, and being below the transition altitude it is labelled A
  // instead of F.
  options.qnh = "1003";
  options.transitionAltitude = "5000";
  ASSERT_TRUE(Parse(FeedLine().altitude("2950")));
  EXPECT_EQ(rec.altlabel, "A027");
  ASSERT_TRUE(Parse(FeedLine().altitude("2950").set(41, "1")));
  EXPECT_EQ(rec.altlabel, "G---");
  // The flight level ignores the QNH: 2950 ft rounds to 30, not 27.
  EXPECT_EQ(rec.altfl, 30);
  // Without an altitude in feet the label comes straight from field 12, and altfl takes -9 as its
  // mark for no level.
  ASSERT_TRUE(Parse(FeedLine().set(12, "F123")));
  EXPECT_EQ(rec.altlabel, "F123");
  EXPECT_EQ(rec.rawalt, "");
  EXPECT_EQ(rec.altfl, -9);
}

TEST_F(ParserTest, ShortLinesFail) {
  // 83 fields are still too few and 90 are enough.
  EXPECT_FALSE(Parse(FeedLine("4CA123", 83)));
  EXPECT_FALSE(Parse(FeedLine("4CA123", 53)));
  EXPECT_FALSE(Parse(std::string()));
  EXPECT_TRUE(Parse(FeedLine("4CA123", 90)));
}

// Reads a reply and collects the addresses the merge got.
std::vector<std::string> ReadHexes(const std::string& reply, bool* result = nullptr) {
  AircraftListReader reader;
  std::vector<std::string> hexes;
  // The callback copies the address at once, because the reader may overwrite the record for the
  // next line.
  const bool r = reader.ReadAircraftList(reply, kNow, ParseOptions{},
                                         [&](Tflight& f) { hexes.push_back(f.hex); });
  if (result) *result = r;
  return hexes;
}

TEST(ReadAircraftList, LineEndsShortLinesAndRefusals) {
  const std::string a = FeedLine("AAAAAA").str(), b = FeedLine("BBBBBB").str();
  const std::string shortLine = FeedLine("CCCCCC", 53).str();
  struct Case {
    std::string name, reply;
    bool result;
    std::vector<std::string> hexes;
  };
  // A line that is too short stops the read but keeps what was merged before it, and the result
  // stays true even if nothing was merged. Only a reply that begins with the refusal text gives
  // false; "Good" on a later line is just a short line.
  const Case cases[] = {
      {"LF", a + "\n" + b + "\n", true, {"AAAAAA", "BBBBBB"}},
      {"CRLF", a + "\r\n" + b + "\r\n", true, {"AAAAAA", "BBBBBB"}},
      {"no final line end", a + "\n" + b, true, {"AAAAAA", "BBBBBB"}},
      {"short line ends the read", a + "\n" + shortLine + "\n" + b + "\n", true, {"AAAAAA"}},
      {"53-field lines", shortLine + "\n" + shortLine + "\n", true, {}},
      {"empty line ends the read", a + "\n\n" + b + "\n", true, {"AAAAAA"}},
      {"refusal page", "Good day, no such page\r\n" + a + "\r\n", false, {}},
      {"Good later is a line", a + "\nGood\n", true, {"AAAAAA"}},
  };
  for (const auto& c : cases) {
    bool result = false;
    EXPECT_EQ(ReadHexes(c.reply, &result), c.hexes) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

TEST(ReadAircraftList, EachLineStartsFromTheTemplate) {
  AircraftListReader reader;
  std::vector<Tflight> got;
  // The second line carries no callsign or position, so anything left over from the first would
  // show up in got[1].
  const std::string reply =
      FeedLine("AAAAAA").callsign("ABC123").position("50", "8").str() + "\n" + FeedLine("BBBBBB").str();
  reader.ReadAircraftList(reply, kNow, ParseOptions{}, [&](Tflight& f) { got.push_back(f); });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].callsign, "");
  EXPECT_TRUE(got[1].nopos);
  EXPECT_EQ(got[1].posage, Tflight::kAgeUnknown);
}

// A line with every field the parser reads set, BDS blocks on.
FeedLine RichLine(const std::string& hex) {
  // Callers change single fields afterwards, and the later set() replaces the value given here.
  FeedLine line(hex);
  line.callsign("EIN12A").position("53.4213", "-6.2701", "9").set(65, "7").set(67, "3").set(68, "5");
  line.set(1, "C2").set(7, "2301").set(10, "9").set(12, "F350").altitude("35000").set(15, "1");
  line.set(16, "75").set(20, "+12").set(22, "95").set(26, "420").set(27, "400").set(36, "1");
  line.set(39, "1").set(40, "1").set(41, "1").set(42, "1").set(83, "STN01").set(82, "77");
  line.set(50, "1").set(32, "35").set(34, "1013").set(35, "L").set(74, "9").set(78, "4");
  line.set(51, "1").set(30, "45").set(31, "12").set(75, "2").set(79, "8");
  line.set(52, "1").set(23, "090").set(25, "250").set(28, "780").set(76, "3").set(80, "1");
  return line;
}

// Every record the reader hands on equals its line parsed alone into the
// empty template, whatever the line before held and whatever the merge
// wrote into the record.
TEST(ReadAircraftList, EachRecordEqualsItsLineParsedAlone) {
  // Full lines alternate with lines that lack fields or switch blocks off, so a value not reset
  // after a full line shows up in the sparse one behind it.
  const std::vector<std::string> lines = {
      RichLine("AAAAAA").str(),
      FeedLine("BBBBBB").set(82, "").str(),
      RichLine("CCCCCC").str(),
      RichLine("DDDDDD").set(30, "").set(31, "").set(23, "").set(25, "").set(28, "").set(32, "")
          .set(34, "").set(35, "").set(74, "").set(78, "").set(75, "").set(79, "").set(76, "")
          .set(80, "").str(),
      RichLine("EEEEEE").set(9, "").set(64, "").set(13, "").set(16, "-25").set(22, "").set(27, "")
          .set(26, "50").set(2, "").str(),
      RichLine("FFFFFF").set(50, "0").set(51, "").set(52, "2").set(8, "").set(12, "").str(),
      RichLine("ABCDEF").set(16, "-3").set(20, "0").set(41, "").str(),
  };
  std::string reply;
  for (const auto& l : lines) reply += l + "\r\n";
  ParseOptions options;
  // Switched on so that the wind and temperature texts are built and compared as well.
  options.showWinds = options.showTemp = true;
  // A merge may leave anything in the record: here a whole other aircraft
  // with times, marks and texts of its own.
  Tflight scribble;
  {
    const std::string text = RichLine("999999").callsign("SCRIBBLE").set(12, "A010").str();
    std::vector<std::string_view> fields;
    SplitFields(text, fields);
    // Parsed one second earlier, so its times differ from those of the records under test.
    ASSERT_TRUE(ParseAircraftLine(fields, scribble, kNow - 1, options));
  }
  scribble.windtext = "WIND";
  scribble.postime = scribble.bds40time = scribble.windtime = kNow - 1;
  scribble.route = "FRA-HAM";
  scribble.label = "LABEL";
  scribble.aistext1 = "X";
  scribble.isnew = true;
  scribble.dropped = scribble.released = false;
  scribble.lat = 1.5f;
  scribble.sqlrow.setColumn(4) = "row";

  AircraftListReader reader;
  std::vector<Tflight> got;
  reader.ReadAircraftList(reply, kNow, options, [&](Tflight& f) {
    // The copy must come first: the next statement overwrites the reader's own record, and the
    // following line has to recover from that.
    got.push_back(f);
    AssignFlightRecord(f, scribble);
  });
  ASSERT_EQ(got.size(), lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::vector<std::string_view> fields;
    SplitFields(lines[k], fields);
    Tflight alone;
    ASSERT_TRUE(ParseAircraftLine(fields, alone, kNow, options));
    EXPECT_TRUE(SameFlightRecord(got[k], alone)) << "line " << k;
  }
  EXPECT_FALSE(SameFlightRecord(got[0], got[2]));  // the compare sees a difference
}

TEST(ReadAircraftList, FieldsPastTheLastReadOnesAreIgnored) {
  AircraftListReader reader;
  std::vector<Tflight> got;
  const std::string reply = RichLine("AAAAAA").set(95, "extra").str() + "\n";
  reader.ReadAircraftList(reply, kNow, ParseOptions{}, [&](Tflight& f) { got.push_back(f); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].stationid, "STN01");
  EXPECT_EQ(got[0].seenlevel, 77);
}

// An exception from the callback does not leave the reader. It ends the reply, so the second line
// is not merged, and the result is still true.
TEST(ReadAircraftList, FailingMergeEndsTheReply) {
  AircraftListReader reader;
  int merges = 0;
  const std::string reply = FeedLine("AAAAAA").str() + "\n" + FeedLine("BBBBBB").str() + "\n";
  EXPECT_TRUE(reader.ReadAircraftList(reply, kNow, ParseOptions{}, [&](Tflight&) {
    ++merges;
    throw std::runtime_error("merge failed");
  }));
  EXPECT_EQ(merges, 1);
}

}  // namespace
