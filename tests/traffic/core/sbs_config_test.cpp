// The data-interface file skarnel.sbs.ini.
#include "traffic/core/sbs_config.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"

using namespace torvask;

namespace {

// A missing key overwrites what the object held, as the 3 in hpa shows. The defaults are list
// positions: 47 is 1013 in the hectopascal list, 143 is 2988 in the inch list and 38 is 5500 feet.
TEST(SbsConfigFile, MissingKeysGiveTheDefaults) {
  SbsConfig c;
  c.hpa = 3;
  ReadSbsConfig(IniFile(), c);
  EXPECT_EQ(c.hpa, 47);
  EXPECT_EQ(c.inch, 143);
  EXPECT_EQ(c.trans, 38);
  EXPECT_EQ(c.icao, "EGLL");
  EXPECT_EQ((std::vector<int>{c.lat0, c.lat1, c.lat2, c.long0, c.long1, c.long2}),
            (std::vector<int>{0, 52, 52, 0, 1, 16}));
  EXPECT_FALSE(c.autoQnh);
  EXPECT_FALSE(c.sbs);
}

TEST(SbsConfigFile, RoundTrip) {
  SbsConfig c;
  // A position is a sign index, whole degrees and hundredths, with 1 for negative: 1, 33, 86
  // stands for -33.86.
  c.lat0 = 1, c.lat1 = 33, c.lat2 = 86, c.long0 = 1, c.long1 = 151, c.long2 = 21;
  c.hpa = 52, c.inch = 153, c.trans = 2;
  c.icao = "yssy";
  c.autoQnh = true, c.gps = true, c.sbs = true;
  c.sbsconfig = "sydney";
  // The file starts with a foreign key to show that writing changes single keys and does not
  // rebuild the section.
  IniFile file = IniFile::FromText("[default]\nextra=kept\n");
  WriteSbsConfig(file, c);
  EXPECT_EQ(file.readString("default", "icao"), "YSSY") << "written upper-cased";
  EXPECT_EQ(file.readString("default", "extra"), "kept");
  EXPECT_EQ(ReadLastSbsConfigName(file), "sydney");

  SbsConfig back;
  // Reading from the text instead of the same object proves that the values survive being written
  // out and parsed.
  ReadSbsConfig(IniFile::FromText(file.text()), back);
  c.icao = "YSSY";
  EXPECT_EQ((std::vector<int>{back.lat0, back.lat1, back.lat2, back.long0, back.long1, back.long2,
                              back.hpa, back.inch, back.trans}),
            (std::vector<int>{1, 33, 86, 1, 151, 21, 52, 153, 2}));
  EXPECT_EQ(back.icao, "YSSY");
  EXPECT_TRUE(back.autoQnh);
  EXPECT_TRUE(back.gps);
  EXPECT_TRUE(back.sbs);
}

TEST(SbsConfigFile, EmptyAirportLeavesTheStoredOne) {
  IniFile file = IniFile::FromText("[default]\nicao=EDDF\n");
  SbsConfig c;
  c.icao.clear();
  WriteSbsConfig(file, c);
  EXPECT_EQ(file.readString("default", "icao"), "EDDF");
}

// Unlike hpa, the sbs flag is not replaced by a later read. Whoever needs the stored value must
// read into an object whose flag is still unset.
TEST(SbsConfigFile, SavedFlagIsReadOnlyWhileUnset) {
  const IniFile off = IniFile::FromText("[init]\nsbs=0\n");
  const IniFile on = IniFile::FromText("[init]\nsbs=1\n");
  SbsConfig c;
  ReadSbsConfig(on, c);
  EXPECT_TRUE(c.sbs);
  ReadSbsConfig(off, c);
  EXPECT_TRUE(c.sbs) << "once set it stays set";
}

TEST(SbsConfigFile, PositionListsAndTexts) {
  EXPECT_EQ(LatDegreeItems().size(), 90u);
  // Latitude degrees are padded to two digits and longitude degrees to three; PositionText joins
  // these texts as they are, which is why "001" keeps its zeros.
  EXPECT_EQ(LatDegreeItems()[5], "05");
  EXPECT_EQ(LongDegreeItems().size(), 180u);
  EXPECT_EQ(LongDegreeItems()[1], "001");
  EXPECT_EQ(HundredthItems()[99], "99");
  EXPECT_EQ(PositionText(0, "52", "52"), "52.52");
  EXPECT_EQ(PositionText(1, "001", "16"), "-001.16");
}

}  // namespace
