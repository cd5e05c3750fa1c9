/*
 * Polls an HTTP server and passes its answers on as UDP datagrams to a port on the local host,
 * with three sets of connection fields to choose from. Start turns the chosen set into a plan, and
 * the timer handler then makes at most one request per tick until Stop is pressed or the program
 * quits. The caption of the start button is itself the running state, so starting, stopping and
 * re-arming the timer all go through it.
 */
#include "traffic/shell/mini_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QVBoxLayout>
#include <string>

#include "platform/http_client.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr const char* kStart = "Start";
constexpr const char* kStop = "Stop";
// Must match the order of the addTab calls in the constructor, where the select page comes first.
constexpr int kSelectPage = 0;

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }

QLineEdit* NewEdit(QWidget* parent, const std::string& name) {
  return NewControl<QLineEdit>(parent, name.c_str());
}

CheckBox* NewBox(QWidget* parent, const std::string& name, const char* caption) {
  return NewControl<CheckBox>(parent, name.c_str(), QString::fromLatin1(caption));
}

}  // namespace

Tfomini::Tfomini(MiniViewEnv env) : QWidget(nullptr, Qt::Window), env_(std::move(env)) {
  setObjectName(window_names::kMini);
  setWindowTitle("MiniView");
  tb1 = NewControl<QTabWidget>(this, "tb1");
  // Wide enough for every tab: no scroll arrows hide some of them.
  tb1->setUsesScrollButtons(false);
  tb1->addTab(buildSelectPage(), "Select");
  for (int n = 0; n < 3; ++n) tb1->addTab(buildSetPage(n), QString("Set%1").arg(n + 1));
  tb1->addTab(buildServerPage(), "Server");
  Button1 = NewControl<QPushButton>(this, "Button1", QString(kStart));
  Button2 = NewControl<QPushButton>(this, "Button2", QString("Close"));
  re1 = NewControl<QPlainTextEdit>(this, "re1");
  re1->hide();
  Timer1 = NewControl<QTimer>(this, "Timer1");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tb1);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &Tfomini::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tfomini::Button2Click);
  connect(Timer1, &QTimer::timeout, this, &Tfomini::Timer1Timer);
  // Connected after the pages are built: adding the first tab already changes the current page,
  // and the handler reads the fields of all three sets.
  connect(tb1, &QTabWidget::currentChanged, this, &Tfomini::tb1Change);
}

QWidget* Tfomini::buildSelectPage() {
  auto* page = new QWidget;
  rgminiset = NewControl<RadioGroup>(page, "rgminiset", QString("Active Set"));
  rgminiset->setItems({"Set 1", "Set 2", "Set 3"});
  rgminiset->setItemIndex(0);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(rgminiset);
  return page;
}

QWidget* Tfomini::buildSetPage(int set) {
  auto* page = new QWidget;
  // Set 0 gets the suffix "1", so its server field is named "edurl1", in step with the tab title
  // "Set1".
  const std::string k = std::to_string(set + 1);
  SetControls& c = sets[static_cast<std::size_t>(set)];
  c.edurl = NewEdit(page, "edurl" + k);
  c.edport = NewEdit(page, "edport" + k);
  c.edport->setText("7988");
  c.edpassword = NewEdit(page, "edpassword" + k);
  c.edserial = NewEdit(page, "edserial" + k);
  c.cbnopos = NewBox(page, "cbnopos" + k, "&Nopos");
  c.cbarea = NewBox(page, "cbarea" + k, "&Area");
  c.cbarea->setChecked(true);
  c.cbcompress = NewBox(page, "cbcompress" + k, "&Compress");
  c.cbinterval = NewControl<ComboBox>(page, ("cbinterval" + k).c_str());
  c.cbinterval->setItems({"1", "2", "3", "4", "5", "7", "10", "15", "20", "30", "60"});
  // Counted from zero, item 2 is "3": three seconds.
  c.cbinterval->setItemIndex(2);
  c.edproxy = NewEdit(page, "edproxy" + k);
  c.edproxyport = NewEdit(page, "edproxyport" + k);
  c.eduser = NewEdit(page, "eduser" + k);
  // The proxy's password; edpassword above is the one sent along as the set's own.
  c.edpwd = NewEdit(page, "edpwd" + k);
  c.edpwd->setEchoMode(QLineEdit::Password);

  auto* form = new QFormLayout(page);
  form->addRow("Server", c.edurl);
  form->addRow("Port", c.edport);
  form->addRow("Password", c.edpassword);
  form->addRow("Serial", c.edserial);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(c.cbnopos);
  boxes->addWidget(c.cbarea);
  boxes->addWidget(c.cbcompress);
  form->addRow(boxes);
  form->addRow("Interval (s)", c.cbinterval);
  form->addRow("Proxy", c.edproxy);
  form->addRow("Proxy port", c.edproxyport);
  form->addRow("User", c.eduser);
  form->addRow("Proxy password", c.edpwd);
  return page;
}

QWidget* Tfomini::buildServerPage() {
  auto* page = new QWidget;
  // Kept in the settings only; they change nothing here.
  cbservercompress = NewBox(page, "cbservercompress", "&Compress");
  cb7988u = NewBox(page, "cb7988u", "Server port 17988");
  cb7988u->setChecked(true);
  cb7989u = NewBox(page, "cb7989u", "Server port 17989");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(cbservercompress);
  layout->addWidget(cb7988u);
  layout->addWidget(cb7989u);
  layout->addStretch();
  return page;
}

// No separate flag exists: changing this caption anywhere else would start or end the re-arming of
// the timer.
bool Tfomini::running() const { return Button1->text() == kStop; }

bool Tfomini::quitting() const { return env_.flags && env_.flags->quitting; }

RelaySet Tfomini::activeSet() const {
  const int index = rgminiset->itemIndex();
  // An index outside 0 to 2, such as -1 for no choice, falls back to the first set.
  const SetControls& c = sets[static_cast<std::size_t>(index >= 0 && index < 3 ? index : 0)];
  RelaySet set;
  set.host = Text(c.edurl);
  set.port = Text(c.edport);
  set.password = Text(c.edpassword);
  set.serial = Text(c.edserial);
  set.nopos = c.cbnopos->isChecked();
  set.area = c.cbarea->isChecked();
  set.interval = c.cbinterval->text();
  set.proxyHost = Text(c.edproxy);
  set.proxyPort = Text(c.edproxyport);
  set.proxyUser = Text(c.eduser);
  set.proxyPassword = Text(c.edpwd);
  return set;
}

void Tfomini::Button1Click() {
  // The notebook is disabled during a run, so the user cannot leave this page and Stop stays
  // within reach.
  if (tb1->currentIndex() != kSelectPage) return;
  if (running()) stop();
  else start();
}

void Tfomini::start() {
  re1->clear();
  // Set before the first tick below, which re-arms the timer only when the caption says the relay
  // runs.
  Button1->setText(kStop);
  plan_ = PlanRelay(activeSet());
  Timer1->setInterval(plan_.intervalMs);
  // The notebook holds every control of the three sets.
  tb1->setEnabled(false);
  // The first request goes out at once instead of after a full interval.
  Timer1Timer();
}

void Tfomini::stop() {
  Timer1->stop();
  tb1->setEnabled(true);
  Button1->setText(kStart);
}

void Tfomini::Timer1Timer() {
  // Stopped for the length of the request, so the interval counts from the end of a tick: at 3
  // seconds, a request taking 2 puts 5 between two starts.
  Timer1->stop();
  if (quitting()) return;
  // When one of these fails the tick sends nothing, yet the timer is still re-armed below.
  if (plan_.area && plan_.askable && env_.http) {
    // Calling an empty std::function would throw, so a missing radar view becomes nullopt.
    const std::optional<RadarView> view = env_.radarView ? env_.radarView() : std::nullopt;
    const HttpResponse answer = env_.http->get(RelayRequest(plan_, view));
    // A failed transfer leaves the last good answer in the store.
    if (answer.transferred) re1->setPlainText(ToQString(answer.body));
    relay(answer);
  }
  // Asked again after the request, so a stop or quit that came meanwhile is not undone.
  if (running() && !quitting()) Timer1->start();
}

void Tfomini::relay(const HttpResponse& answer) {
  // A datagram that cannot be sent is not reported: the listener may be away.
  for (const std::string& datagram : RelayDatagrams(answer))
    udp1_.writeDatagram(datagram.data(), static_cast<qint64>(datagram.size()),
                        QHostAddress(QHostAddress::LocalHost), env_.udpPort);
}

void Tfomini::Button2Click() { close(); }

void Tfomini::tb1Change() {
  if (tb1->currentIndex() != kSelectPage) return;
  for (int n = 0; n < 3; ++n) {
    const SetControls& c = sets[static_cast<std::size_t>(n)];
    // A set without a server keeps the caption it has; with host "example" and port 7988 it reads
    // "example:7988".
    if (!c.edurl->text().isEmpty())
      rgminiset->setItemText(n, Text(c.edurl) + ":" + Text(c.edport));
  }
}

// Leaves the timer alone, so a running relay goes on after the window closes. The signal lets the
// main window release its MiniView button.
void Tfomini::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}

}  // namespace torvask
