/*
 * Checks how a folder's mosaic list is put together from its calibration files and the order and
 * active flags stored in mosaic.ini, and that a saved list reads back the same. The tests share a
 * fixture that makes a temporary folder before each test and removes it afterwards, so no test
 * sees another's files.
 */
#include "tools/core/mosaic_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/temp_folder.h"
#include "platform/ini_file.h"

namespace torvask {
namespace {

class MosaicListTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempFolder("mosaic-list"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Calibrated(const std::string& name) { std::ofstream(dir / (name + ".clb")) << "x\r\n"; }
  std::filesystem::path dir;
};

TEST_F(MosaicListTest, ListComesFromCalibrationFilesInTheStoredOrder) {
  for (const char* name : {"alps", "biscay", "crete", "dover"}) Calibrated(name);
  // crete and alps keep their stored order and flags. gone has no .clb file and drops out. biscay
  // and dover are not stored, so they follow at the end, switched off.
  std::ofstream(dir / "mosaic.ini") << "[Mosaic]\r\n0=crete\r\n1=gone\r\n2=alps\r\n"
                                       "[Active]\r\n0=1\r\n1=1\r\n2=0\r\n";
  const std::vector<MosaicEntry> expected{
      {"crete", true}, {"alps", false}, {"biscay", false}, {"dover", false}};
  EXPECT_EQ(LoadMosaicList(dir), expected);
}

TEST_F(MosaicListTest, SavedListReadsBackExactly) {
  for (const char* name : {"alps", "biscay"}) Calibrated(name);
  const std::vector<MosaicEntry> list{{"biscay", true}, {"alps", false}};
  ASSERT_TRUE(SaveMosaicList(dir, list));
  EXPECT_EQ(LoadMosaicList(dir), list);
  const IniFile ini(dir / "mosaic.ini");
  EXPECT_EQ(ini.keys("Mosaic").size(), 2u);
  EXPECT_EQ(ini.readString("Active", "0"), "1");
}

TEST_F(MosaicListTest, NoFolderGivesAnEmptyList) {
  EXPECT_TRUE(LoadMosaicList(dir / "missing").empty());
}

}  // namespace
}  // namespace torvask
