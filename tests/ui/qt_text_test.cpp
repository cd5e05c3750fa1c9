/*
 * Checks that program text crosses to Qt and back as Windows-1252, while file paths cross as
 * UTF-8.
 */
#include "ui/qt_text.h"

#include <gtest/gtest.h>

TEST(QtText, Windows1252AtTheBoundary) {
  const std::string text = "12\xB0 C \x80 caf\xE9";
  const QString q = ToQString(text);
  EXPECT_EQ(q, QString::fromUtf8("12\u00B0 C \u20AC caf\u00E9"));
  EXPECT_EQ(FromQString(q), text);
  // A character outside Windows-1252 becomes a question mark.
  EXPECT_EQ(FromQString(QString::fromUtf8("\u4E2D")), "?");
}

TEST(QtText, PathsAreUtf8) {
  const std::filesystem::path path = "/data/caf\xC3\xA9/x.ini";
  EXPECT_EQ(PathToQString(path), QString::fromUtf8("/data/caf\u00E9/x.ini"));
  EXPECT_EQ(PathFromQString(PathToQString(path)), path);
}
