#pragma once
// The no-position list window: one coloured line per aircraft that the feed
// reports without a position (or per aircraft, with "Pos" down), rebuilt by
// the flight-list pass on every feed tick. It is a display: no line can be
// selected, a press anywhere but on its buttons moves the window, and its
// keys go to the radar windows.
#include <QPoint>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/unset_links.h"
#include "traffic/core/flight_lists.h"

class QListView;
class SpeedButton;

namespace torvask {

struct AppFlags;
class RadarActions;
class ListLinesModel;
class TrafficCore;

struct NoPositionWindowDeps {
  const AppFlags* flags = nullptr;  // `unlocked`: closing is refused while locked
  const TrafficCore* traffic = nullptr;
  const ColourTables* colours = nullptr;
  RadarActions* radar = nullptr;  // the list colours of radar window 2

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("NoPositionWindowDeps", {{"traffic", traffic != nullptr},
                                               {"colours", colours != nullptr},
                                               {"radar", radar != nullptr}});
  }
};

class TForm10 : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 408;

  TForm10(const QString& objectName, const QString& caption, NoPositionWindowDeps deps);
  std::vector<std::string> unsetLinks() const { return deps_.unset(); }
  ~TForm10() override;

  QWidget* Panel1;
  SpeedButton *spbsortid, *spbsortalt, *spbsortreg, *spbsortsq;
  SpeedButton *sbfilter, *buuconly, *spbnopos, *spbcap, *spbtop;
  QWidget* panelssr;  // hidden for the whole run
  SpeedButton* bunoposlocalonly;
  QListView* lbnopos;

  // The window's switches the list pass reads.
  void FillListInputs(FlightListInputs& in) const;
  // The pass's lines, in any order, and the window caption. The list shows
  // them sorted and keeps its top line.
  void ShowLines(std::vector<std::string> lines, const std::string& caption);
  const std::vector<std::string>& lines() const;

  // "Top": stays on top while down. "Cap": no title bar while down; the
  // client area keeps its place and size. The settings load runs both.
  Q_INVOKABLE void spbtopClick();
  Q_INVOKABLE void spbcapClick();
  // The filter caption moves on each time the button comes up.
  void sbfilterClick();
  void FormKeyDown(QKeyEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPanel();
  void buildList();
  // Moves the window as its title bar would.
  void startMove(const QPoint& globalPos);
  void applyWindowFlag(Qt::WindowType flag, bool on);

  NoPositionWindowDeps deps_;
  ListLinesModel* model_;
  bool moving_ = false;
  QPoint moveOffset_;
};

}  // namespace torvask
