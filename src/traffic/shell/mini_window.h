#pragma once
// The MiniView window: relays another station's traffic. While it runs,
// every interval it asks the active set's relay server for the area the
// visible radar window shows and sends each line of the answer as one UDP
// datagram to a listener on this PC (127.0.0.1). The request and the
// datagrams are built by traffic/core/mini_relay.h.
//
// The GET blocks the GUI thread (connect and read time-outs of 1.5 s each),
// as the timer's other work does; datagrams go out on the same thread.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUdpSocket>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "traffic/core/mini_relay.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/radio_group.h"

class HttpClient;

namespace torvask {

struct AppFlags;

struct MiniViewEnv {
  const AppFlags* flags = nullptr;  // while quitting, no tick runs and none is armed
  HttpClient* http = nullptr;       // null: every request fails
  quint16 udpPort = 7979;           // the local listener's port
  // The view of radar window 1 when visible, else of window 2 when visible.
  std::function<std::optional<RadarView>()> radarView;
};

class Tfomini : public QWidget {
  Q_OBJECT
 public:
  explicit Tfomini(MiniViewEnv env);

  // The controls of one server set (page "Set1" to "Set3").
  struct SetControls {
    QLineEdit *edurl, *edport, *edpassword, *edserial;
    CheckBox *cbnopos, *cbarea, *cbcompress;
    ComboBox* cbinterval;
    QLineEdit *edproxy, *edproxyport, *eduser, *edpwd;
  };

  QTabWidget* tb1;
  RadioGroup* rgminiset;
  std::array<SetControls, 3> sets;
  CheckBox *cbservercompress, *cb7988u, *cb7989u;
  QPushButton* Button1;  // "Start" / "Stop"
  QPushButton* Button2;  // "Close"
  QPlainTextEdit* re1;   // the last answer, hidden
  QTimer* Timer1;

  // Start or stop; only while the page "Select" is shown.
  void Button1Click();
  // One request and its datagrams.
  void Timer1Timer();
  void Button2Click();
  void tb1Change();
  bool running() const;

 signals:
  // The window was closed: the main window puts its button up.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildSelectPage();
  QWidget* buildSetPage(int set);
  QWidget* buildServerPage();
  RelaySet activeSet() const;
  void start();
  void stop();
  void relay(const HttpResponse& answer);
  bool quitting() const;

  MiniViewEnv env_;
  QUdpSocket udp1_;
  RelayPlan plan_;
};

}  // namespace torvask
