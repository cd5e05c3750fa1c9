// Stack boxes and stack list lines, checked column by column.
#include "radar/frame/stack_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "traffic/core/stack_list_model.h"

namespace torvask::radar_frame {
namespace {

TEST(StackBoxes, DefaultNamesHoldNothing) {
  const StackBoxes boxes = DefaultStackBoxes();
  EXPECT_TRUE(NoStackBoxInUse(boxes));
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(isstacklist(boxes, k, 0, 0)) << k;
}

TEST(StackBoxes, BoundsAreInclusiveWithoutWrap) {
  StackBoxes boxes = DefaultStackBoxes();
  // Bounds are given as north, south, east, west. Box numbers count from 1, so this entry is box 2
  // in the cases below.
  boxes[1] = {"Hamburg", 54.0f, 53.0f, 11.0f, 9.0f};
  boxes[2] = {"Pacific", 10.0f, -10.0f, -170.0f, 170.0f};  // west east of east: holds nothing
  boxes[3] = {"Unset"};                                   // bounds never set
  EXPECT_FALSE(NoStackBoxInUse(boxes));
  const struct {
    int box;
    float lat, lon;
    bool in;
  } cases[] = {
      {2, 53.5f, 10.0f, true},   {2, 54.0f, 11.0f, true},   {2, 53.0f, 9.0f, true},
      {2, 54.01f, 10.0f, false}, {2, 53.5f, 8.99f, false},  {2, -1000.5f, 10.0f, false},
      {1, 53.5f, 10.0f, false},  {3, 0.0f, 179.0f, false},  {3, 0.0f, -179.0f, false},
      {4, -9999.0f, -9999.0f, false}, {0, 53.5f, 10.0f, false}, {5, 53.5f, 10.0f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isstacklist(boxes, c.box, c.lat, c.lon), c.in) << c.box << " " << c.lat << "," << c.lon;
  EXPECT_TRUE(isstacklist2(boxes, 53.5f, 10.0f));
  // A box keeps its default name only when spelt exactly so.
  boxes = DefaultStackBoxes();
  // The bounds span the whole globe, so the result rests on the name alone: in lower case it
  // counts as a name of the user's own, and the box is in use.
  boxes[0] = {"stack1", 90, -90, 180, -180};
  EXPECT_TRUE(isstacklist1(boxes, 1, 1));
}

// The blanks round the label are there to be trimmed. The digits of altlabel equal selalt, so once
// bds40seen is set the selected altitude column shows "=" until a test changes one of them.
Tflight Aircraft() {
  Tflight f;
  f.label = " DLH404 ";
  f.active = 1;
  f.altlabel = "F350";
  f.selalt = "350";
  f.vrate = "+12";
  f.registration = "D-ABVA";
  f.actype = "B744";
  f.squawk = "1000";
  f.gspeed = "455";
  f.track = "095";
  return f;
}

// Columns counted from 1, as the stack window reads them.
std::string Columns(const std::string& line, int first, int last) {
  return line.substr(std::size_t(first - 1), std::size_t(last - first + 1));
}

TEST(StackLine, EveryColumnInItsPlace) {
  Tflight f = Aircraft();
  f.bds40seen = true;
  // The first eight columns are the sort key, so sorting by Id makes the label appear twice. The
  // fixed part ends with "@" in column 72 and the flight's index follows without padding;
  // StackLineFlightIndex has to get the same number back from the finished line.
  const std::string line = FormatStackLine(f, 7, StackSort::Id);
  EXPECT_EQ(Columns(line, 1, 8), "DLH404  ");
  EXPECT_EQ(Columns(line, 9, 20), "DLH404      ");
  EXPECT_EQ(Columns(line, 21, 21), "*");
  EXPECT_EQ(Columns(line, 22, 25), "   7");
  EXPECT_EQ(Columns(line, 26, 30), "F350 ");
  EXPECT_EQ(Columns(line, 31, 34), "=   ");
  EXPECT_EQ(Columns(line, 35, 38), "+12 ");
  EXPECT_EQ(Columns(line, 39, 46), "D-ABVA  ");
  EXPECT_EQ(Columns(line, 47, 52), "B744  ");
  EXPECT_EQ(Columns(line, 53, 57), "1000 ");
  EXPECT_EQ(Columns(line, 58, 61), "455 ");
  // The degree sign is the single byte 0xB0. Its two-byte UTF-8 form would push the columns after
  // it one place to the right.
  EXPECT_EQ(Columns(line, 62, 66), "095\xB0 ");
  EXPECT_EQ(Columns(line, 67, 72), "     @");
  EXPECT_EQ(line.substr(72), "7");
  EXPECT_EQ(StackLineFlightIndex(line), 7);
}

TEST(StackLine, SelectedAltitudeTrackAndActivity) {
  Tflight f = Aircraft();
  EXPECT_EQ(Columns(FormatStackLine(f, 1, StackSort::Id), 31, 34), "    ");  // not seen
  f.bds40seen = true;
  f.selalt = "370";
  // 370 differs from the 350 in the altitude label, so the number itself is shown in place of "=".
  EXPECT_EQ(Columns(FormatStackLine(f, 1, StackSort::Id), 31, 34), "370 ");
  f.altlabel = "F35";  // too short to compare
  EXPECT_EQ(Columns(FormatStackLine(f, 1, StackSort::Id), 31, 34), "    ");
  f.track.clear();
  f.active = 0;
  const std::string line = FormatStackLine(f, 1999, StackSort::Id);
  EXPECT_EQ(Columns(line, 62, 66), "     ");
  // An inactive aircraft has "?" where an active one has "*". The index is set to the right in
  // four columns, which 1999 fills completely.
  EXPECT_EQ(Columns(line, 21, 25), "?1999");
  EXPECT_EQ(line.substr(72), "1999");
}

TEST(StackLine, OverlongFieldsAreCut) {
  Tflight f = Aircraft();
  f.label = "ABCDEFGHIJKLMNOP";
  f.registration = "N123456789";
  f.squawk = "7700E1";
  const std::string line = FormatStackLine(f, 12, StackSort::Squawk);
  // The key has eight columns and holds all of "7700E1", while the squawk's own column cuts it to
  // five characters. The total of 74 is the 72 fixed columns plus the two digits of index 12.
  EXPECT_EQ(Columns(line, 1, 8), "7700E1  ");
  EXPECT_EQ(Columns(line, 9, 20), "ABCDEFGHIJKL");
  EXPECT_EQ(Columns(line, 39, 46), "N1234567");
  EXPECT_EQ(Columns(line, 53, 57), "7700E");
  EXPECT_EQ(line.size(), 74u);
}

struct KeyCase {
  StackSort sort;
  const char* altlabel;
  const char* registration;
  const char* squawk;
  const char* key;
};

TEST(StackLine, SortKeys) {
  // The altitude key is 999 minus the number after the first letter: F350 gives 649 and A045 gives
  // 954. Text sorted upwards therefore puts the highest aircraft first.
  const KeyCase cases[] = {
      {StackSort::Altitude, "F350", "", "", "649     "},
      {StackSort::Altitude, "A045", "", "", "954     "},
      {StackSort::Altitude, "G000", "", "", "999     "},
      {StackSort::Altitude, "", "", "", "        "},
      {StackSort::Altitude, "F35", "", "", "        "},
      {StackSort::Altitude, "FXYZ", "", "", "998     "},  // no number reads as 1
      {StackSort::Registration, "", "D-ABVA", "", "D-ABVA  "},
      {StackSort::Registration, "", "G", "", "        "},  // one character: blank key
      {StackSort::Squawk, "", "", "1000", "1000    "},
      {StackSort::Squawk, "", "", "7", "        "},
  };
  for (const KeyCase& c : cases) {
    Tflight f = Aircraft();
    f.altlabel = c.altlabel;
    f.registration = c.registration;
    f.squawk = c.squawk;
    EXPECT_EQ(Columns(FormatStackLine(f, 3, c.sort), 1, 8), c.key)
        << c.altlabel << "/" << c.registration << "/" << c.squawk;
  }
  Tflight g = Aircraft();
  g.registration = "G";
  // The one-character registration blanks only the key; its own column still shows it.
  EXPECT_EQ(Columns(FormatStackLine(g, 3, StackSort::Registration), 39, 46), "G       ");
  // The flags are tried in order and the first one set decides; with none set the sort falls to
  // Squawk.
  EXPECT_EQ(StackSortOf(true, true, true), StackSort::Id);
  EXPECT_EQ(StackSortOf(false, true, true), StackSort::Altitude);
  EXPECT_EQ(StackSortOf(false, false, true), StackSort::Registration);
  EXPECT_EQ(StackSortOf(false, false, false), StackSort::Squawk);
}

TEST(StackLine, AltitudeOrderInTheSortedList) {
  // The keys in index order are 999, 879, blank, 954 and 649. A blank sorts before digits, so the
  // aircraft without an altitude leads and the one on the ground comes last.
  const char* labels[] = {"G000", "F120", "", "A045", "F350"};
  StackListModel list;
  list.beginUpdate();
  for (int i = 0; i < 5; ++i) {
    Tflight f = Aircraft();
    f.altlabel = labels[i];
    list.add(FormatStackLine(f, i, StackSort::Altitude));
  }
  list.endUpdate();
  std::vector<int> order;
  for (const std::string& line : list.lines()) order.push_back(StackLineFlightIndex(line));
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3, 0}));
}

}  // namespace
}  // namespace torvask::radar_frame
