#pragma once
// A stack list window: the lines of one radar window's stack list (tag 1:
// `Form6`, tag 2: `Form61`), refilled by every frame of that window; the
// list's model keeps the top row and the selected aircraft. A click
// on a line shows the aircraft's route as a hint (with Ctrl: its details,
// with Shift: its type and registration look-up), a double click makes the
// radar window follow it, and Q, A, Y and Escape mark the selected aircraft
// for the console and store or remove its user route.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/unset_links.h"

class QCheckBox;
class QListView;
class QModelIndex;
class QPushButton;
class QTimer;
class SpeedButton;

namespace torvask {

struct AppFlags;
struct ColourTables;
class FlightInfoActions;
class RadarActions;
class ListLinesModel;
class StackListModel;
class TrafficCore;

struct StackWindowDeps {
  const AppFlags* flags = nullptr;  // `unlocked`: closing is refused while locked
  TrafficCore* traffic = nullptr;   // entries and user routes
  const ColourTables* colours = nullptr;
  RadarActions* radar = nullptr;
  std::shared_ptr<FlightInfoActions> flightInfo;  // the details window's actions
  StackListModel* lines = nullptr;  // this window's list, filled by the frames

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("StackWindowDeps", {{"traffic", traffic != nullptr},
                                          {"colours", colours != nullptr},
                                          {"radar", radar != nullptr},
                                          {"flightInfo", flightInfo != nullptr},
                                          {"lines", lines != nullptr}});
  }
};

class TForm6 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 400;
  static constexpr int kHintMs = 2300;

  TForm6(const QString& objectName, const QString& caption, int tag, StackWindowDeps deps);
  std::vector<std::string> unsetLinks() const { return deps_.unset(); }
  ~TForm6() override;

  const int Tag;
  QWidget* Panel1;
  SpeedButton *spbsortid, *spbsortalt, *spbsortreg, *spbsortsq;
  QCheckBox* cbuconly;
  QPushButton* Button3;  // "t": back to the view before the double click
  QListView* lbstack1;
  QTimer* Timer1;  // puts the route hint out

  // Shows the list after a refill, with its top row and selected line.
  void ShowLines();
  // The route hint of the last click while it shows; empty otherwise.
  const QString& hint() const { return hint_; }

  void lbstack1Click(int row, Qt::KeyboardModifiers modifiers);
  void lbstack1DblClick(int row);
  void Button3Click();
  // Puts the route hint out.
  void Timer1Timer();
  // True when the key was the window's (the list does not see it).
  bool FormKeyDown(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPanel();
  void buildList();
  // The active aircraft a line names after its "@"; -1 when it names none.
  int activeFlightOf(int row) const;
  // The user's scrolling and selection go to the list's model.
  void topRowChanged(int row);
  void selectionChanged();

  StackWindowDeps deps_;
  ListLinesModel* model_;
  bool restoring_ = false;      // the view is being put back after a refill
  bool doubleClicked_ = false;  // the next release ends a double click
  QString hint_;
};

}  // namespace torvask
