#pragma once
// The Configuration window: the decoder servers the feed polls, the QNH
// (hPa and inches) and transition altitude the altitude labels use, and the
// Auto QNH that sets the QNH from an airport's METAR. Its controls are the
// live store of these values: the feed reads the server rows and the QNH
// texts at every tick (FeedServers, FillParseOptions), the settings load and
// save fill and read the controls by their control names, and the window
// keeps its own data-interface file skarnel.sbs.ini.
//
// A group of hidden controls holds settings of data sources the program no
// longer offers; their keys only pass through a load and a save.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/unset_links.h"
#include "traffic/core/feed_parser.h"
#include "traffic/core/feed_tick.h"
#include "traffic/core/radar_view.h"
#include "traffic/core/sbs_config.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/radio_group.h"

class Clock;
class Dialogs;
class QKeyEvent;

namespace torvask {

// What the window needs from the rest of the program. The window's own
// tests leave some unset, which then do nothing (getWeatherText gives no
// report, sqlActive false); the program sets every one and checks that with
// unset() before its start-up.
struct ConfigWindowHooks {
  // The folded METAR ("METAR") of a station; empty when none. May throw.
  std::function<std::string(const std::string& kind, const std::string& station)> getWeatherText;
  // A key pressed in the window, for the radar windows' keyboard map.
  std::function<void(QKeyEvent*)> forwardKey;
  // Releases the configuration buttons of both radar windows.
  std::function<void()> releaseConfigButtons;
  // The main window's data-interface button is down.
  std::function<bool()> dataInterfaceDown;
  // The receiver position changed (argument 1); the position the combos
  // show, as the data-source binding keeps it (none: a combo holds no number).
  std::function<void(int)> notifySbsPosition;
  std::function<std::optional<ReceiverPosition>(const ReceiverPositionTexts&)> applySbsPosition;
  // The view of radar window 1 or 2 while it is visible.
  std::function<std::optional<RadarView>(int tag)> radarView;
  // The aircraft database is open, and the location record it keeps.
  std::function<bool()> sqlActive;
  std::function<int(const std::string& config, const std::string& lat, const std::string& lon)>
      storeLocationRecord;

  // The names of the calls that nothing has set.
  std::vector<std::string> unset() const {
    return UnsetLinks("ConfigWindowHooks",
                      {{"getWeatherText", bool(getWeatherText)},
                       {"forwardKey", bool(forwardKey)},
                       {"releaseConfigButtons", bool(releaseConfigButtons)},
                       {"dataInterfaceDown", bool(dataInterfaceDown)},
                       {"notifySbsPosition", bool(notifySbsPosition)},
                       {"applySbsPosition", bool(applySbsPosition)},
                       {"radarView", bool(radarView)},
                       {"sqlActive", bool(sqlActive)},
                       {"storeLocationRecord", bool(storeLocationRecord)}});
  }
};

struct ConfigWindowEnv {
  std::filesystem::path appdir;  // program folder
  const Clock* clock = nullptr;  // the raw log's time stamp
  Dialogs* dialogs = nullptr;    // reports a save that failed
  ConfigWindowHooks hooks;
};

// The state the Auto QNH box shows by its colours.
enum class AutoQnhState { Idle, Fetching, Failed, Succeeded };

class TForm11 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm11(ConfigWindowEnv env, QWidget* parent = nullptr);

  // Fills the lists and loads the data-interface file (the last named one
  // when it still exists, else skarnel.sbs.ini of the program folder).
  void FormCreate();
  // The calls of the window's hooks that nothing has set.
  std::vector<std::string> unsetLinks() const { return env_.hooks.unset(); }

  // Reads and writes the data-interface file at `path`. The save replaces
  // the file atomically; false (and the old file kept) when it fails.
  void LoadSbsConfig(const std::filesystem::path& path);
  bool SaveSbsConfig(const std::filesystem::path& path);

  // The server rows as the feed takes them, and the QNH and transition
  // texts as the line parser takes them (other fields of `options` kept).
  std::array<FeedServer, kFeedServers> FeedServers() const;
  void FillParseOptions(ParseOptions& options) const;

  void AutoQNH();
  void cbhpaChange();
  void cbinChange();
  void cbqnhClick();
  void Button1Click();
  void cbrawlogClick();
  // Hands the receiver position of the data-interface settings to the
  // aircraft database's location record while its session is open.
  void StoreLocationRecord();
  // Hidden controls: the receiver position from the view of radar window 1
  // or 2, and the data-source choice, which refuses a source marked "n/a".
  void buscreen1Click() { fromScreenCentre(1); }
  void buscreen2Click() { fromScreenCentre(2); }
  void rgdatasource1Click();
  // The receiver position the binding kept at the last apply; none before.
  const std::optional<ReceiverPosition>& receiverPosition() const { return receiverPosition_; }
  AutoQnhState autoQnhState() const { return autoQnhState_; }
  // The [init] sbs flag.
  bool sbsSaved() const { return sbsFlag_; }

  // Server rows.
  QLabel* Label15;
  CheckBox *cbsrv, *cbsrv1, *cbsrv2;
  QLineEdit *edBase, *edbase1, *edbase2;
  QLineEdit *edport, *edport1, *edport2;
  QLabel *Label8, *Label17, *Label20;
  QLineEdit *edserverpw, *edserverpw1, *edserverpw2;
  // QNH and transition altitude.
  QLabel *Label14, *Label4, *Label10, *Label11, *Label5, *Label12, *Label1;
  ComboBox *cbhpa, *cbin, *cbta;
  QLineEdit* edicao;
  CheckBox* cbqnh;
  QPushButton* Button1;

  // Hidden controls: receiver position, data-interface file name, legacy
  // data sources, network and relay switches.
  QWidget* hiddenControls;
  ComboBox *cblat0, *cblat1, *cblat2, *cblong0, *cblong1, *cblong2;
  QPushButton *buscreen1, *buscreen2;
  CheckBox* cbdctgps;
  ComboBox* cbconfig;
  RadioGroup* rgdatasource1;
  int sourceindex = 0;  // the data source last accepted (or loaded)
  QWidget* Panel1;      // the network source's address
  QLabel* pn30003;
  QLineEdit *edsourceip, *edsourceport, *ednetwork, *edmasterip, *edmasterport;
  CheckBox *cbpsync, *cbplaneplotter, *cbpionet1, *cbrawlog, *cbtcas, *cbrts, *cbmiro, *cb7933,
      *cbmaster, *cbslave;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildServerRows();
  void buildQnhRows();
  void buildHiddenControls();
  void layOut();
  void fillLists();
  void chooseSbsFile();
  SbsConfig configFromControls() const;
  void setAutoQnhState(AutoQnhState state);
  void fromScreenCentre(int tag);
  void applyPosition();
  void showSourcePanels(int index);
  void reportSaveFailure(const std::filesystem::path& path);
  std::filesystem::path mainSbsFile() const;

  ConfigWindowEnv env_;
  bool sbsFlag_ = false;
  AutoQnhState autoQnhState_ = AutoQnhState::Idle;
  int locationRecord_ = -1;
  std::optional<ReceiverPosition> receiverPosition_;
};

}  // namespace torvask
