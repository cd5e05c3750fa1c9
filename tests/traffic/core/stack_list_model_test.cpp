/*
 * Tests the sorted line list of StackListModel and the two functions for a line's flight index and
 * its order. A refill runs beginUpdate, add for each line, restoreView and endUpdate. Across it
 * the selection is carried by the flight index after the "@", the top row by its number.
 */
#include "traffic/core/stack_list_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace torvask {
namespace {

// Only digits may follow the first "@" up to the end, and the value must lie in 0 to 1999. "a@5
// @7" fails because "5 @7" is read as a whole.
TEST(StackLineFlightIndexTest, ReadsEverythingAfterTheFirstAt) {
  const struct {
    const char* line;
    int index;
  } rows[] = {
      {"DLH1        *  17     @17", 17}, {"x     @0", 0},       {"x     @1999", 1999},
      {"x     @2000", -1},                {"no index", -1},     {"x @", -1},
      {"x @12a", -1},                     {"x @-3", -1},        {"a@5 @7", -1},
  };
  for (const auto& row : rows) EXPECT_EQ(StackLineFlightIndex(row.line), row.index) << row.line;
}

// Falling back to bytes gives lines that differ only in case a fixed order. Bytes must compare as
// unsigned, or "\xB0" could sort before "Z".
TEST(StackLineLessTest, AsciiWithoutCaseThenBytes) {
  EXPECT_TRUE(StackLineLess("abc", "ABD"));
  EXPECT_TRUE(StackLineLess("ABC", "abc"));  // equal without case: by bytes
  EXPECT_FALSE(StackLineLess("abc", "ABC"));
  EXPECT_TRUE(StackLineLess("ab", "abc"));
  EXPECT_TRUE(StackLineLess("   ", "999"));  // blank keys first
  EXPECT_TRUE(StackLineLess("Z", "\xB0"));   // bytes above 127 after ASCII
}

std::vector<std::string> Lines(const StackListModel& m) { return {m.lines().begin(), m.lines().end()}; }

// restoreView has to come after the lines are added and before endUpdate; a refill that skips it
// loses selection and top row.
void Fill(StackListModel& m, const std::vector<std::string>& lines) {
  m.beginUpdate();
  for (const std::string& l : lines) m.add(l);
  m.restoreView();
  m.endUpdate();
}

TEST(StackListModelTest, SortsTheLinesAndTellsTheListeners) {
  StackListModel m;
  int told = 0;
  m.addListener([&] { ++told; });
  Fill(m, {"b  @2", "A  @1", "c  @3"});
  EXPECT_EQ(Lines(m), (std::vector<std::string>{"A  @1", "b  @2", "c  @3"}));
  // Three added lines cause one call, not three.
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(m.updating());
}

// Many of these lines agree for their first eight characters or differ there only in case, so the
// order depends on what comes later. No two are equal, so std::sort has just one possible result
// to compare with.
TEST(StackListModelTest, OrderIsTheLineOrderAlsoBeyondTheSortKey) {
  const std::vector<std::string> lines = {
      "dlh12345 b @1", "DLH12345 a @2", "DLH12345 A @3", "dlh1 @4",  "DLH1    @5",
      "        z @6",  "DLH1\xB0   @7", "dlh12345 a @8", "DLH @9",    "dlh12345 @10",
      "999      @11",  "D\x01 @12",     "D @13",          "@14",      "abc12345zz @15"};
  StackListModel m;
  Fill(m, lines);
  std::vector<std::string> sorted = lines;
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return StackLineLess(a, b); });
  EXPECT_EQ(Lines(m), sorted);
  // A second refill from the kept storage gives the same.
  Fill(m, lines);
  EXPECT_EQ(Lines(m), sorted);
}

TEST(StackListModelTest, SelectionFollowsTheAircraftAndTheTopRowStaysByRow) {
  StackListModel m;
  Fill(m, {"a  @1", "b  @2", "c  @3", "d  @4"});
  m.select(1);  // aircraft 2
  m.setTopRow(2);
  // The new first line pushes aircraft 2 from row 1 to row 2, and the selection moves with it,
  // while the top row keeps its number.
  Fill(m, {"0  @9", "a  @1", "b  @2", "c  @3"});
  EXPECT_EQ(m.selectedRow(), 2);
  EXPECT_EQ(m.selectedFlight(), 2);
  EXPECT_EQ(m.topRow(), 2);
}

TEST(StackListModelTest, SelectionGoesWhenTheAircraftLeavesAndTopRowStaysInside) {
  StackListModel m;
  Fill(m, {"a  @1", "b  @2", "c  @3", "d  @4"});
  m.select(3);
  m.setTopRow(3);
  Fill(m, {"a  @1", "b  @2"});
  EXPECT_EQ(m.selectedRow(), -1);
  EXPECT_EQ(m.selectedFlight(), -1);
  // Row 3 no longer exists, so the top row falls back to the last of the two lines.
  EXPECT_EQ(m.topRow(), 1);
}

TEST(StackListModelTest, ARefillWithoutRestoreLeavesNoSelection) {
  StackListModel m;
  Fill(m, {"a  @1", "b  @2"});
  m.select(0);
  m.setTopRow(1);
  // beginUpdate alone drops the old lines. After that, reading a row outside the list gives an
  // empty text and selecting one leaves nothing selected.
  m.beginUpdate();
  m.endUpdate();
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.selectedRow(), -1);
  EXPECT_EQ(m.topRow(), 0);
  EXPECT_EQ(m.line(0), "");
  m.select(5);
  EXPECT_EQ(m.selectedRow(), -1);
}

}  // namespace
}  // namespace torvask
