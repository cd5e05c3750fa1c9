// The list lines of accepted frames, letter by letter.
#include "receiver/table/list_lines.h"

#include <gtest/gtest.h>

using namespace pellwin;

namespace {

const std::uint8_t kIdent[14] = {0x8D, 0x48, 0x40, 0xD6, 0x20, 0x2C, 0xC3,
                                 0x71, 0xC3, 0x2C, 0xE0, 0x57, 0x60, 0x98};

// Four data bytes are passed and the fourth argument supplies the last three, so a syndrome of 0
// prints as 00 00 00. Three characters is a minimum width: 1234 widens the brackets instead of
// being cut.
TEST(ModeSListLine, LevelIsRightAlignedInThreeCharacters) {
  const struct {
    int level;
    const char* line;
  } rows[] = {
      {5, "B*20 00 0C 38 00 00 00; [  5]"},
      {45, "B*20 00 0C 38 00 00 00; [ 45]"},
      {255, "B*20 00 0C 38 00 00 00; [255]"},
      {1234, "B*20 00 0C 38 00 00 00; [1234]"},
  };
  const std::uint8_t shortFrame[7] = {0x20, 0x00, 0x0C, 0x38};
  for (const auto& row : rows) {
    EXPECT_EQ(ModeSListLine(Tuner::B, shortFrame, 4, 0, row.level, {}), row.line) << row.level;
  }
}

// Only the first 11 bytes of kIdent are printed; its own last three, 57 60 98, give way to the
// syndrome, so 0x000102 ends the line as 00 01 02.
TEST(ModeSListLine, LongFrameWithSyndromeAndTimeStamp) {
  EXPECT_EQ(ModeSListLine(Tuner::A, kIdent, 11, 0x000102, 45, {}),
            "A*8D 48 40 D6 20 2C C3 71 C3 2C E0 00 01 02; [ 45]");
  const ListStamp stamp{true, "10:20:30.968.000", 80000};
  EXPECT_EQ(ModeSListLine(Tuner::A, kIdent, 11, 0, 7, stamp),
            "A:10:20:30.968.000 [80000] *8D 48 40 D6 20 2C C3 71 C3 2C E0 00 00 00; [  7]");
}

// A flight level of -1 leaves eight blanks, as wide as " (F123) ", so both lines end in the same
// column.
TEST(ModeACListLine, CodeLevelAndFlightLevel) {
  EXPECT_EQ(ModeACListLine(Tuner::A, "1200", 45, -1, {}), "A*1200; [ 45]        ");
  EXPECT_EQ(ModeACListLine(Tuner::B, "3120", 160, 123, {}), "B*3120; [160] (F123) ");
}

}  // namespace
