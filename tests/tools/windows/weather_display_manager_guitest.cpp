// The Weather Display Manager: its colour panels edit the lightning and
// precipitation colours through the colour dialog, the last two tabs are
// never shown, keys go on and closing is told.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "tools/windows/weather_display_manager.h"
#include "traffic/core/colour_tables.h"
#include "ui/controls.h"

using namespace torvask;

namespace {

// sendEvent delivers the event before it returns, so callers can check the result on the next
// line. It does not take ownership, which is why the event can live on the stack.
void DoubleClick(QWidget* target) {
  const QPointF at(3, 3);
  QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void PressKey(QWidget* target, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

class WeatherDisplayManagerTest : public ::testing::Test {
 protected:
  // The form gets pointers to the fixture's tables and dialogs and lambdas that capture this, so
  // those members must outlive it. They do because form is declared last and is therefore
  // destroyed first.
  WeatherDisplayManagerTest() {
    WxFormEnv env;
    env.colours = &tables;
    env.dialogs = &dialogs;
    env.forwardKey = [this](QKeyEvent* e) { forwarded.push_back(e->key()); };
    env.closed = [this] { ++closed; };
    form = std::make_unique<Twxform>(std::move(env));
  }

  ColorPanel* panel(int number) {
    return FindControl<ColorPanel>(form.get(), ("Panel" + std::to_string(number)).c_str());
  }

  ColourTables tables = DefaultColourTables();
  // A message handed to this callback becomes a test failure.
  ScriptedDialogs dialogs{[](const std::string& m) { ADD_FAILURE() << m; }};
  std::vector<int> forwarded;
  int closed = 0;
  std::unique_ptr<Twxform> form;
};

TEST_F(WeatherDisplayManagerTest, PanelsShowTheColourTablesWhenShown) {
  // The form already exists here but is not yet shown, so these values reach the panels only if
  // the colours are read on showing, not on construction.
  tables.blitzcolors[0] = 0x0000FF;
  tables.blitzcolors[11] = 0x00FF00;
  tables.displaycolors[kColorRadarBackground] = {0, 0, 1};
  form->show();
  EXPECT_EQ(panel(1)->color(), 0x0000FFu);
  // The numbering jumps over Panel7, which shows a background instead: Panel6 is entry 5, Panel8
  // is entry 6 and Panel13 is entry 11.
  EXPECT_EQ(panel(6)->color(), static_cast<ColorValue>(tables.blitzcolors[5]));
  EXPECT_EQ(panel(8)->color(), static_cast<ColorValue>(tables.blitzcolors[6]));
  EXPECT_EQ(panel(13)->color(), 0x00FF00u);
  for (const char* name : {"Panelbg", "Panel7"})
    EXPECT_EQ(FindControl<QWidget>(form.get(), name)->palette().color(QPalette::Window),
              QColor(0, 0, 255))
        << name;
}

TEST_F(WeatherDisplayManagerTest, DoubleClickStoresTheChosenColour) {
  struct Row {
    int panel;
    std::size_t entry;
  };
  // These are panels from both sides of the gap at Panel7, where an off-by-one in the
  // panel-to-entry mapping would show.
  const Row rows[] = {{1, 0}, {6, 5}, {8, 6}, {13, 11}};
  form->show();
  for (const Row& row : rows) {
    const ColorValue before = static_cast<ColorValue>(tables.blitzcolors[row.entry]);
    // Adding the entry gives each row its own colour, 0x12345B for entry 5, so a colour stored in
    // another row's entry cannot pass unnoticed.
    dialogs.answerColor(0x123456u + row.entry);
    DoubleClick(panel(row.panel));
    ASSERT_FALSE(dialogs.calls().empty());
    EXPECT_EQ(dialogs.calls().back().initialColor, before) << "Panel" << row.panel;
    EXPECT_EQ(tables.blitzcolors[row.entry], static_cast<std::int32_t>(0x123456u + row.entry));
    EXPECT_EQ(panel(row.panel)->color(), 0x123456u + row.entry);
  }
}

TEST_F(WeatherDisplayManagerTest, CancelledDialogKeepsTheColour) {
  form->show();
  const std::int32_t before = tables.blitzcolors[2];
  // An empty optional plays the user cancelling the dialog.
  dialogs.answerColor(std::nullopt);
  form->PanelDblClick(panel(3));
  EXPECT_EQ(tables.blitzcolors[2], before);
  EXPECT_EQ(panel(3)->color(), static_cast<ColorValue>(before));
}

TEST_F(WeatherDisplayManagerTest, TabsAfterTheSixthAreRefused) {
  QTabWidget& tabs = *form->TabbedNotebook1;
  ASSERT_EQ(tabs.count(), 8);
  EXPECT_EQ(tabs.tabText(4), "Lightning");
  EXPECT_EQ(tabs.tabText(5), "Rerivezor");
  // Starting from tab 5 rather than 0 shows that a refusal returns to the tab that was open, not
  // simply to the first one.
  tabs.setCurrentIndex(5);
  for (int refused : {6, 7}) {
    tabs.setCurrentIndex(refused);
    EXPECT_EQ(tabs.currentIndex(), 5) << refused;
  }
  tabs.setCurrentIndex(0);
  EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(WeatherDisplayManagerTest, KeysGoOnAndClosingIsTold) {
  form->show();
  // The key goes to a child control, not to the form itself, and the comparison below also demands
  // that it is forwarded exactly once.
  PressKey(form->cbblitz, Qt::Key_F);
  EXPECT_EQ(forwarded, std::vector<int>{Qt::Key_F});
  form->Button1->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(closed, 1);
}

}  // namespace
