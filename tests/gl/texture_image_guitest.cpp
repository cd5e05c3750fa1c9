// Pictures decoded for textures: Qt reads and writes JPEG, a picture is
// decoded at a power-of-two size within the limit with its bottom row
// first, and a corrupt file gives no picture instead of ending the program.
#include "gl/texture_image.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/temp_folder.h"

namespace {

// Qt finds its image formats at run time, partly through plugins. If JPEG is missing, this test
// names the cause, where the decoding tests below would only show null pictures.
TEST(TextureImageTest, QtReadsAndWritesJpeg) {
  EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jpeg"));
  EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("jpeg"));
}

// Nearest goes by difference, not by ratio: 1500 is 476 above 1024 but 548 below 2048, so it
// becomes 1024, while 1600 becomes 2048. Each side is rounded and limited by itself, so the
// proportions can change, as 8192x4096 within 2048x2048 shows.
TEST(TextureImageTest, SidesBecomeTheNearestPowerOfTwoWithinTheLimit) {
  struct Row {
    QSize picture, limit, expected;
  };
  const Row rows[] = {
      {{4096, 2048}, {4096, 2048}, {4096, 2048}},
      {{5400, 2700}, {4096, 2048}, {4096, 2048}},
      {{1000, 500}, {4096, 2048}, {1024, 512}},
      {{1500, 700}, {4096, 2048}, {1024, 512}},
      {{1600, 800}, {4096, 2048}, {2048, 1024}},
      {{8192, 4096}, {2048, 2048}, {2048, 2048}},
      {{3000, 3000}, {4096, 2048}, {2048, 2048}},
      {{1, 1}, {4096, 2048}, {1, 1}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(TextureSizeFor(r.picture, r.limit), r.expected)
        << r.picture.width() << "x" << r.picture.height() << " within " << r.limit.width() << "x"
        << r.limit.height();
}

TEST(TextureImageTest, OnlyLowerCaseJpgNamesLoad) {
  EXPECT_TRUE(IsJpegTextureName("world.jpg"));
  for (const char* name : {"world.JPG", "world.jpeg", "world.bmp", "world.tga", "jpg", ""})
    EXPECT_FALSE(IsJpegTextureName(name)) << name;
}

class DecodeTextureTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempFolder("texture-image"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(DecodeTextureTest, PictureComesScaledWithItsBottomRowFirst) {
  QImage picture(600, 300, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The painter is a temporary that ends with this statement, so the painting is finished before
  // the picture is saved.
  QPainter(&picture).fillRect(0, 150, 600, 150, Qt::blue);  // the lower half
  const auto file = dir / "world.jpg";
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "JPEG", 100));

  const QImage decoded = DecodeTextureImage(file, {4096, 2048});
  ASSERT_FALSE(decoded.isNull());
  // 600 is nearer to 512 than to 1024, and 300 nearer to 256 than to 512.
  EXPECT_EQ(decoded.size(), QSize(512, 256));
  EXPECT_EQ(decoded.format(), QImage::Format_RGBA8888);
  // Row 0 of the texture is the picture's bottom row.
  const QColor first = decoded.pixelColor(10, 10), last = decoded.pixelColor(10, 245);
  // JPEG is lossy, so the colours are compared with wide margins. Rows 10 and 245 also keep well
  // away from the edge at row 128, where scaling and compression mix red and blue.
  EXPECT_GT(first.blue(), 200);
  EXPECT_LT(first.red(), 60);
  EXPECT_GT(last.red(), 200);
  EXPECT_LT(last.blue(), 60);
  EXPECT_EQ(first.alpha(), 255);
}

TEST_F(DecodeTextureTest, CorruptOrMissingFileGivesNoPicture) {
  const auto garbage = dir / "garbage.jpg";
  // The file begins with genuine JPEG marker bytes, so looking at the start alone would not reject
  // it. The temporary stream closes at the end of the statement, which puts the data in the file
  // before it is decoded.
  std::ofstream(garbage, std::ios::binary) << "\xFF\xD8\xFF\xE0 not a picture at all";
  EXPECT_TRUE(DecodeTextureImage(garbage, {4096, 2048}).isNull());
  // A JPEG cut off after its header.
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const auto whole = dir / "whole.jpg";
  ASSERT_TRUE(picture.save(QString::fromStdString(whole.string()), "JPEG"));
  std::ifstream in(whole, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const auto cut = dir / "cut.jpg";
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, 200);
  // A picture that breaks off counts as a failure as a whole: the result is null, not an image
  // filled as far as the data went.
  EXPECT_TRUE(DecodeTextureImage(cut, {4096, 2048}).isNull());
  EXPECT_TRUE(DecodeTextureImage(dir / "none.jpg", {4096, 2048}).isNull());
}

}  // namespace
