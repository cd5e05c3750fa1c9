/*
 * Checks which window the factory returns for a class name: the one its registered maker builds,
 * or a placeholder when no maker is registered or the maker returns nothing. The caller owns the
 * window in each case.
 */
#include "traffic/shell/tool_window_factory.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "traffic/shell/placeholder_windows.h"

using namespace torvask;

namespace {

TEST(ToolWindowFactory, UnregisteredClassGivesAPlaceholderWithItsCaption) {
  ToolWindowFactory factory;
  std::unique_ptr<QWidget> w = factory.make("TForm4", "Form4", "Skarnel Aircraft Details");
  auto* placeholder = dynamic_cast<PlaceholderWindow*>(w.get());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->className(), "TForm4");
  EXPECT_EQ(w->objectName(), "Form4");
  EXPECT_EQ(w->windowTitle(), "Skarnel Aircraft Details");
}

TEST(ToolWindowFactory, RegisteredClassIsMadeForEachOfItsObjectNames) {
  ToolWindowFactory factory;
  factory.add("TForm6", [](const QString& objectName, const QString& caption) {
    // Joins caption and object name in the text, so the test can see that both reached the maker.
    auto w = std::make_unique<QLabel>(caption + " " + objectName);
    return std::unique_ptr<QWidget>(std::move(w));
  });
  for (const char* name : {"Form6", "Form61"}) {
    std::unique_ptr<QWidget> w = factory.make("TForm6", name, "Stack list");
    auto* label = dynamic_cast<QLabel*>(w.get());
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text(), QString("Stack list ") + name);
    // The maker does not set this name, so the factory has to do it after the maker returns.
    EXPECT_EQ(w->objectName(), name);  // the settings find it by this name
  }
  EXPECT_TRUE(factory.has("TForm6"));
  EXPECT_FALSE(factory.has("TForm4"));
}

TEST(ToolWindowFactory, MakerThatGivesNothingFallsBackToThePlaceholder) {
  ToolWindowFactory factory;
  factory.add("Tfosearch", [](const QString&, const QString&) { return std::unique_ptr<QWidget>(); });
  // The temporary window lives until the end of the statement, so the pointer is still valid when
  // it is compared.
  EXPECT_NE(dynamic_cast<PlaceholderWindow*>(factory.make("Tfosearch", "fosearch", "Search").get()),
            nullptr);
}

}  // namespace
