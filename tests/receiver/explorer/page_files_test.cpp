/*
 * Saves a ring's pages to a temporary folder, loads them back and checks bytes, page counts and
 * status lines. A page is stored as n.biw with two bytes a sample, or in the older form n.bin with
 * one, and the loader accepts a mix of both. Both directions work through the pages from 0 and
 * stop at the first failure, so the page count in the result is also the number of the page that
 * failed. The fixture owns the folder and collects the status lines, which pile up over successive
 * calls within a test.
 */
#include "receiver/explorer/page_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "fixtures/temp_folder.h"

using namespace pellwin;
namespace fs = std::filesystem;

namespace {

class PageFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("orlevo_files");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    // One test takes write permission away from the folder; without it back, the files inside
    // could not be removed.
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  // A live run of n pages on both channels; sample k of page p holds p * 1000 + k % 997 (above one byte).
  static void FillRing(LiveRing& ring, int pages) {
    ring.StartLive();
    std::vector<std::uint16_t> page(kExplorerPageSamples);
    for (int p = 0; p < pages; ++p) {
      // Page p covers p * 1000 to p * 1000 + 996, so no value occurs in two pages and a swapped
      // page shows. The highest, 19,996 on page 19, still fits 16 bits.
      for (int k = 0; k < kExplorerPageSamples; ++k) page[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(p * 1000 + k % 997);
      ring.Feed(Channel::A, page.data(), kExplorerPageSamples);
      ring.Feed(Channel::B, page.data(), kExplorerPageSamples);
      ring.ClearArrivals();
    }
  }
  void WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::string> statusLines_;
  FileStatus status() {
    // The callback holds a pointer to the fixture and must not outlive the test.
    return [this](const std::string& s) { statusLines_.push_back(s); };
  }

  fs::path folder_;
};

TEST_F(PageFiles, TwentyPagesSaveLittleEndianAndLoadBackIdentical) {
  LiveRing saved;
  FillRing(saved, kExplorerPages);
  PageSetResult result = SavePageSet(folder_, saved, status());
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(statusLines_.size(), 20u);
  EXPECT_EQ(statusLines_.back(), "RAW DATA FILE SAVED");
  // 1,024,000 samples of two bytes each.
  for (int n = 0; n < kExplorerPages; ++n) EXPECT_EQ(fs::file_size(folder_ / (std::to_string(n) + ".biw")), 2'048'000u);
  {
    std::ifstream in(folder_ / "3.biw", std::ios::binary);
    unsigned char first[4];
    in.read(reinterpret_cast<char*>(first), 4);
    // 3000 is 0x0BB8, so the file starts B8 0B, and sample 1 follows with B9.
    EXPECT_EQ(first[0], 3000 & 0xFF);  // sample 0 = 3000, low byte first
    EXPECT_EQ(first[1], 3000 >> 8);
    EXPECT_EQ(first[2], 3001 & 0xFF);
  }

  LiveRing loaded;
  result = LoadPageSet(folder_, loaded, status());
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.pages, 20);
  for (int n = 0; n < kExplorerPages; ++n) {
    ASSERT_TRUE(loaded.hasData(Channel::A, n));
    const PageSamples a = saved.samples(Channel::A, n), b = loaded.samples(Channel::A, n);
    ASSERT_TRUE(std::equal(a.data, a.data + kExplorerPageSamples, b.data)) << "page " << n;
  }
  // Loading fills channel A alone, although the ring that was saved had data on both.
  EXPECT_FALSE(loaded.hasData(Channel::B));
}

TEST_F(PageFiles, PagesWithoutDataAreSavedAsZeros) {
  LiveRing ring;
  FillRing(ring, 2);  // pages 0 and 1 only
  ASSERT_TRUE(SavePageSet(folder_, ring, status()).complete);
  std::ifstream in(folder_ / "7.biw", std::ios::binary);
  // Filled with ones beforehand, so bytes that a short read did not deliver would not count as
  // zeros.
  std::vector<char> bytes(2'048'000, 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 2'048'000);
}

TEST_F(PageFiles, AMixedSetConvertsTheOldBytePages) {
  LiveRing source;
  FillRing(source, kExplorerPages);
  ASSERT_TRUE(SavePageSet(folder_, source, status()).complete);
  // Pages 10 to 19 change to the one-byte form. The .biw has to go, so that the .bin is the only
  // file for its page.
  for (int n = 10; n < kExplorerPages; ++n) {
    fs::remove(folder_ / (std::to_string(n) + ".biw"));
    std::vector<std::uint8_t> bytes(1'024'000);
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>((k * 7 + static_cast<std::size_t>(n)) & 0xFF);
    WriteBytes(std::to_string(n) + ".bin", bytes);
  }
  // Drops the lines of the save. The first line left is then the one for page 10, which shows that
  // two-byte pages load without a line of their own.
  statusLines_.clear();
  LiveRing ring;
  PageSetResult result = LoadPageSet(folder_, ring, status());
  ASSERT_TRUE(result.complete);
  EXPECT_EQ(statusLines_.front(), "Converting: 10.bin");
  EXPECT_EQ(statusLines_.back(), "Converting: 19.bin");
  EXPECT_EQ(ring.samples(Channel::A, 4).at(5), 4005);
  EXPECT_EQ(ring.samples(Channel::A, 12).at(3), (3 * 7 + 12) & 0xFF);
  // The last sample of the last page: 7,168,012 & 0xFF = 12. Bytes become samples unscaled.
  EXPECT_EQ(ring.samples(Channel::A, 19).at(1'023'999), (1'023'999 * 7 + 19) & 0xFF);
}

TEST_F(PageFiles, AMissingPageStopsLoadingAndKeepsThePagesBefore) {
  LiveRing source;
  FillRing(source, kExplorerPages);
  ASSERT_TRUE(SavePageSet(folder_, source, status()).complete);
  // Page 5 now has neither form. Pages 0 to 4 are in the ring by then and stay there.
  fs::remove(folder_ / "5.biw");
  LiveRing ring;
  PageSetResult result = LoadPageSet(folder_, ring, status());
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.pages, 5);
  EXPECT_EQ(statusLines_.back(), "BIN FILE NOT FOUND");
  EXPECT_TRUE(ring.hasData(Channel::A, 4));
  EXPECT_FALSE(ring.hasData(Channel::A, 5));
  EXPECT_EQ(ring.samples(Channel::A, 4).at(0), 4000);
}

TEST_F(PageFiles, AFileOfTheWrongSizeIsReported) {
  LiveRing source;
  FillRing(source, kExplorerPages);
  ASSERT_TRUE(SavePageSet(folder_, source, status()).complete);
  // One byte short here and one byte too long below: the size has to match exactly in both forms.
  fs::resize_file(folder_ / "3.biw", 2'047'999);
  LiveRing ring;
  PageSetResult result = LoadPageSet(folder_, ring, status());
  EXPECT_EQ(result.pages, 3);
  EXPECT_EQ(statusLines_.back(), "FILE SIZE ERROR: 3.biw");

  // With the .biw gone the loader turns to 3.bin, and the error names that file.
  fs::remove(folder_ / "3.biw");
  WriteBytes("3.bin", std::vector<std::uint8_t>(1'024'001));
  result = LoadPageSet(folder_, ring, status());
  EXPECT_EQ(statusLines_.back(), "FILE SIZE ERROR: 3.bin");
}

TEST_F(PageFiles, AFolderThatCannotBeWrittenStopsTheSaveAtTheFirstFile) {
  LiveRing ring;
  FillRing(ring, 3);
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  fs::path target = folder_;
  // Permission bits do not stop the superuser; /proc takes no new files from anyone.
  if (::access(folder_.c_str(), W_OK) == 0) target = "/proc/self";
  PageSetResult result = SavePageSet(target, ring, status());
  EXPECT_FALSE(result.complete);
  EXPECT_EQ(result.pages, 0);
  // Exactly one line: the save gives up at page 0 and does not report the other pages.
  EXPECT_EQ(statusLines_, std::vector<std::string>{"WRITE ERROR: 0.biw"});
}

TEST(PageFileNames, PagesAndTimeStamps) {
  EXPECT_EQ(PageFileName(0, true), "0.biw");
  EXPECT_EQ(PageFileName(19, false), "19.bin");
  // The clock is 05:06:07 UTC with an offset of 3600 seconds, and the name carries local time,
  // 06:06:07.
  FakeClock clock(UtcTimePoint(2026, 3, 4, 5, 6, 7), 3600);
  EXPECT_EQ(TimeStampedFileName(clock, "pellwin_", ".bmp"), "pellwin_2026-03-04-060607.bmp");
}

}  // namespace
