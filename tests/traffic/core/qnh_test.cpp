// The QNH and transition lists of the Configuration window and the step
// between its hectopascal and inch lists.
#include "traffic/core/qnh.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

TEST(QnhLists, ItemsOfEachList) {
  const auto hpa = HpaItems();
  ASSERT_EQ(hpa.size(), 113u);
  EXPECT_EQ(hpa[0], "1060");
  EXPECT_EQ(hpa[47], "1013");
  EXPECT_EQ(hpa[112], "948");
  const auto inch = InchItems();
  ASSERT_EQ(inch.size(), 333u);
  EXPECT_EQ(inch[0], "3131");
  EXPECT_EQ(inch[143], "2988");
  EXPECT_EQ(inch[332], "2799");
  const auto ta = TransitionAltitudeItems();
  ASSERT_EQ(ta.size(), 44u);
  EXPECT_EQ(ta[0], "24500");
  EXPECT_EQ(ta[1], "24000");
  EXPECT_EQ(ta[38], "5500");
  EXPECT_EQ(ta[43], "3000");
}

TEST(QnhLists, HpaAndInchKeepInStep) {
  const struct {
    const char* hpa;
    int inchIndex;  // 3131 - shown inch value
  } hpaRows[] = {
      {"1013", 3131 - 2992}, {"948", 3131 - 2800}, {"1060", 3131 - 3131},
      {"1008", 3131 - 2978}, {"abc", 3127},  // no number reads as 1: outside the list
  };
  for (const auto& r : hpaRows) EXPECT_EQ(InchIndexForHpaText(r.hpa), r.inchIndex) << r.hpa;
  EXPECT_FALSE(InInchList(InchIndexForHpaText("abc")));

  const struct {
    const char* inch;
    int hpaIndex;  // 1060 - shown hPa value
  } inchRows[] = {
      {"2992", 1060 - 1013}, {"3131", 1060 - 1060}, {"2799", 1060 - 948}, {"2800", 1060 - 948},
  };
  for (const auto& r : inchRows) EXPECT_EQ(HpaIndexForInchText(r.inch), r.hpaIndex) << r.inch;
  EXPECT_FALSE(InHpaList(HpaIndexForInchText("99999999999")));
}

}  // namespace
