// The QNH group of a METAR and what it does to the QNH lists.
#include "traffic/core/auto_qnh.h"

#include <gtest/gtest.h>

#include "traffic/core/qnh.h"

using namespace torvask;

namespace {

TEST(AutoQnh, ReportsOfTable) {
  constexpr int kNone = -1;
  const struct {
    const char* report;
    bool ok;
    int hpa, inch;  // shown values when ok
    const char* caption;
  } rows[] = {
      {"2024/01/15 13:20 EDDH 151320Z 24010KT 9999 FEW020 08/04 Q1008 NOSIG", true, 1008, 2978,
       "13:20 UTC"},
      {"2024/01/15 13:20 KJFK 151320Z AUTO 31008KT 10SM CLR 01/M10 A2992 RMK", true, 1013, 2992,
       "13:20 UTC"},  // " AUTO" is passed over
      {"EDDH 151320Z Q1013", true, 1013, 2992, "Auto QNH"},  // no time stamp: caption kept
      {"2024/01/15 13:20 X A3001 Q1013=", true, 1013, 2992, "13:20 UTC"},  // Q before A
      {"2024/01/15 13:20 EDDH 151320Z AUTO 24010KT", false, kNone, kNone, "Auto QNH"},
      {"2024/01/15 13:20 X Q0940", false, kNone, kNone, "Auto QNH"},  // below the list
      {"2024/01/15 13:20 X A3200", false, kNone, kNone, "Auto QNH"},  // above the list
      {"2024/01/15 13:20 X Q10135", false, kNone, kNone, "Auto QNH"},  // five digits
      {"garbage without groups", false, kNone, kNone, "Auto QNH"},
      {"Q1013 at the start has no blank", false, kNone, kNone, "Auto QNH"},
      {"", false, kNone, kNone, "Auto QNH"},
  };
  for (const auto& r : rows) {
    const AutoQnhResult got = EvaluateAutoQnh(r.report);
    EXPECT_EQ(got.ok, r.ok) << r.report;
    EXPECT_EQ(got.caption, r.caption) << r.report;
    if (!r.ok) continue;
    EXPECT_EQ(HpaItems().at(got.hpaIndex), std::to_string(r.hpa)) << r.report;
    EXPECT_EQ(InchItems().at(got.inchIndex), std::to_string(r.inch)) << r.report;
  }
}

TEST(AutoQnh, GroupSearch) {
  EXPECT_EQ(FindQnhGroup(" Q1013")->value, 1013);
  EXPECT_EQ(FindQnhGroup(" QNH Q0999 A2950")->unit, 'Q');
  EXPECT_EQ(FindQnhGroup(" AUTO A2992")->value, 2992);
  EXPECT_FALSE(FindQnhGroup(" Q10").has_value());
  EXPECT_EQ(ReportTimeCaption("2024/01/15 13:20 EDDH"), "13:20 UTC");
  EXPECT_FALSE(ReportTimeCaption("EDDH 151320Z").has_value());
}

}  // namespace
