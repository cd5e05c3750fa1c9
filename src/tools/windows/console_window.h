#pragma once
// The ATC console: the home airport that the route look-up and the stack
// lists' keys use, four squawk codes, an airport position with a button that
// centres a radar window on it, and the departures, arrivals and local lists.
// A click on a line shows its route hint for a while and keeps the list
// pass from emptying the lists meanwhile; a double click makes a radar window
// follow the aircraft; Q, A, Y and Escape mark it.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/unset_links.h"

class ComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class SpeedButton;

namespace torvask {

struct ColourTables;
class FlightInfoActions;
class ListLinesModel;
class RadarActions;
class TrafficCore;

struct ConsoleWindowDeps {
  TrafficCore* traffic = nullptr;  // the entries, the route book's home airport, user routes
  const ColourTables* colours = nullptr;
  RadarActions* radar = nullptr;
  std::shared_ptr<FlightInfoActions> flightInfo;  // the details window's actions
  std::filesystem::path programFolder;            // blacklist.txt
  // The main window's hidden list that blacklist.txt is loaded into.
  std::function<QPlainTextEdit*()> blacklist;
  // The window has closed: the button that shows it comes up.
  std::function<void()> closed;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("ConsoleWindowDeps", {{"traffic", traffic != nullptr},
                                            {"colours", colours != nullptr},
                                            {"radar", radar != nullptr},
                                            {"flightInfo", flightInfo != nullptr},
                                            {"blacklist", bool(blacklist)},
                                            {"closed", bool(closed)}});
  }
};

class Tfoconsole : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxWidth = 524;
  static constexpr int kHintMs = 2300;

  Tfoconsole(const QString& objectName, const QString& caption, ConsoleWindowDeps deps);
  std::vector<std::string> unsetLinks() const { return deps_.unset(); }
  ~Tfoconsole() override;

  QWidget* Panel1;
  QLineEdit* edroute;
  std::vector<QLineEdit*> edsq;  // edsq1..edsq4
  SpeedButton *sbarrs, *sbdeps, *sbsq, *spbfilsq, *spbONG;
  ComboBox *cblat0, *cblat1, *cblat2, *cblong0, *cblong1, *cblong2;
  QPushButton *Button1, *Button3, *Button4;
  QWidget *Panel2 = nullptr, *Panel3 = nullptr;  // the local and the arrivals list, split from the departures
  QListView *lblocal = nullptr, *lbarrs = nullptr, *lbsq = nullptr;
  QTimer* Timer1;  // puts the hint out and ends the busy time

  // `consolebusy`: a click in a list, until the hint goes out or a list key.
  bool consoleBusy() const { return busy_; }
  // Empties the three lists (the list pass, while not busy).
  void clearLists();
  // Fills a list; it shows the lines sorted.
  void setLines(QListView* list, std::vector<std::string> lines);
  // The hint of the last click while it shows; empty otherwise.
  const QString& hint() const { return hint_; }

  void edrouteChange();
  void Button1Click();  // shows or hides the top panel, the window following
  void Button3Click();  // back to the view before the last jump to a flight
  void Button4Click();  // centres a radar window on the airport
  void spbONGClick();   // loads blacklist.txt while "ONG" is down
  void listClick(QListView* list, Qt::KeyboardModifiers modifiers);
  void listDblClick(QListView* list);
  // True when the key was a list's (every key of a list is).
  bool listKeyDown(QListView* list, QKeyEvent* event);
  void Timer1Timer();

  void setVisible(bool visible) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPanel();
  QListView* makeList(QWidget* parent, const char* name);
  QWidget* titledList(const char* panelName, const char* title, const char* listName, QListView*& list);
  ListLinesModel* modelOf(const QListView* list) const;
  // A panel resized from outside (the settings) keeps that height in the splitter.
  void keepPanelHeight(QWidget* panel);
  // The selected line of a list; empty when none is selected.
  std::string selectedLine(const QListView* list) const;
  // The radar window the console acts on: 2 when it is visible, else 1.
  int radarTag() const;
  RadarActions& radar() const;

  ConsoleWindowDeps deps_;
  QSplitter* splitter_ = nullptr;
  bool busy_ = false;
  bool doubleClicked_ = false;  // the next release ends a double click
  QString hint_;
};

struct ToolWindowDeps;
class ToolWindowFactory;
class FlightInfoActions;

// Makes the factory build Tfoconsole and gives the list pass its lists.
void RegisterConsole(ToolWindowFactory& factory, const ToolWindowDeps& deps,
                     std::shared_ptr<FlightInfoActions> flightInfo);

}  // namespace torvask
