#pragma once
// The Weather Display Manager: a stay-on-top tool window whose colour
// panels edit the lightning and precipitation colours of the colour tables.
// Its download and display boxes are only kept by the settings; nothing is
// downloaded. A key pressed in it goes on to the radar windows.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "platform/unset_links.h"
#include "ui/check_box.h"
#include "ui/color_panel.h"
#include "ui/combo_box.h"

class Dialogs;
class QKeyEvent;

namespace torvask {

struct ColourTables;
struct ToolWindowDeps;
class ToolWindowFactory;

struct WxFormEnv {
  ColourTables* colours = nullptr;  // blitzcolors edited, the radar background read
  Dialogs* dialogs = nullptr;       // the colour dialog
  // A key pressed in the window, for the radar windows' keyboard map.
  std::function<void(QKeyEvent*)> forwardKey;
  // The window has closed: the buttons that open it come up.
  std::function<void()> closed;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("WxFormEnv", {{"forwardKey", bool(forwardKey)},
                                    {"closed", bool(closed)}});
  }
};

class Twxform : public QWidget {
  Q_OBJECT
 public:
  explicit Twxform(WxFormEnv env, QWidget* parent = nullptr);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  // The panels take their colours from the tables.
  void FormShow();
  // Colour dialog for the lightning or precipitation panel `panel`.
  void PanelDblClick(ColorPanel* panel);

  QTabWidget* TabbedNotebook1;
  // Lightning tab.
  QLineEdit* edit1a;
  CheckBox* cbblitz;
  ComboBox* clbblitz;
  QWidget* Panel7;  // behind the lightning colours
  std::array<ColorPanel*, 6> lightningPanels;  // Panel1..Panel6: blitzcolors 0..5
  // First radar tab: the precipitation colours with their boxes.
  QWidget* Panelbg;  // behind the precipitation colours
  std::array<ColorPanel*, 6> precipitationPanels;  // Panel8..Panel13: blitzcolors 6..11
  std::array<CheckBox*, 6> precipitationBoxes;      // CheckBox1..CheckBox6
  // Download and display boxes of the radar sources.
  CheckBox *cbwx, *cbwxdisp1, *cbwxdisp2;
  CheckBox *cbwxuk, *cbukdisp1, *cbukdisp2;
  QLineEdit* edwxuk;
  CheckBox *cbbe, *cbbedisp1, *cbbedisp2;
  CheckBox *cbnr1, *cbdispnr11, *cbdispnr12;
  ComboBox* cbregion;
  CheckBox *cbnr11, *cb11disp1, *cb11disp2;
  CheckBox *cbgccc, *cbdispgc1, *cbdispgc2;
  CheckBox *cbesp, *cbdispesp1, *cbdispesp2;
  QPushButton* Button1;  // "Close"

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // A tab page with a source's read-only address field (`address`, or an
  // unnamed one) and its "Download", "Display #1" and "Display #2" boxes.
  QWidget* sourcePage(std::tuple<CheckBox*&, CheckBox*&, CheckBox*&> boxes,
                      const std::array<const char*, 3>& names, QLineEdit* address = nullptr);
  QWidget* precipitationColours();
  QWidget* lightningPage();
  void buildTabs();
  void TabbedNotebook1Change(int index);
  int entryOf(const ColorPanel* panel) const;

  WxFormEnv env_;
  int shownTab_ = 0;
};

// Makes the tool-window factory build Twxform: keys go to the main window's
// radar keyboard map, and closing puts the main window's and the radar
// windows' weather buttons up.
void RegisterWeatherDisplayManager(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
