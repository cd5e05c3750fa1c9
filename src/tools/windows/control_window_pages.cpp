// The control window's pages: the controls that its own functions use, and
// the many switches and fields that only the settings keep, under the names
// the settings rows give them.
#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "tools/windows/control_window.h"
#include "traffic/settings/control_names.h"
#include "ui/controls.h"

namespace torvask {

namespace {

using namespace control_window_control;

// The caption is read as Latin-1, one byte per character, which is how cbmarklabel can pass the
// degree sign as a single byte.
CheckBox* Box(QWidget* parent, const char* name, const char* caption) {
  return NewControl<CheckBox>(parent, name, QString::fromLatin1(caption));
}

// Starts on the first item, so a combo that no setting changes shows that one, such as "Never" for
// cbautopurge.
ComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* combo = NewControl<ComboBox>(parent, name);
  for (const char* item : items) combo->appendItem(item);
  combo->setItemIndex(0);
  return combo;
}

// The name is a std::string because siteBox puts names together from parts. The width is an upper
// limit, so a layout may still make the field narrower.
QLineEdit* Field(QWidget* parent, const std::string& name, int width = 80) {
  auto* edit = NewControl<QLineEdit>(parent, name.c_str());
  edit->setMaximumWidth(width);
  return edit;
}

// Boxes in rows of `columns`.
QGroupBox* BoxGroup(QWidget* parent, const char* title, const std::vector<QWidget*>& boxes,
                    int columns) {
  // Fills the grid row by row: with 2 columns, index 5 lands in row 2, column 1. The column count
  // is a divisor and must be above zero.
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* grid = new QGridLayout(group);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The controls were made as children of the page; this hands them to the group box, which then
    // deletes them. A recursive search by object name from the window still finds them.
    boxes[i]->setParent(group);
    grid->addWidget(boxes[i], int(i) / columns, int(i) % columns);
  }
  return group;
}

}  // namespace

// Creates the controls, stores them in the members and sorts them into four group boxes. The page
// comes back without a parent, and addTab in the constructor takes it over.
QWidget* Tfodb::bstPage() {
  auto* page = new QWidget;
  spbbstfile = NewControl<SpeedButton>(page, log_control::spbbstfile);
  spbbstfile->setText("Save to bst file");
  // A different group number from cblocal's 2, so the two buttons do not share a group.
  spbbstfile->setGroupIndex(1);
  spbbstfile->setAllowAllUp(true);
  pnbst = NewControl<QLabel>(page, "pnbst");
  pnbst->setFixedSize(16, 16);
  // A label does not fill its own background by default. With this on, a background colour set in
  // its palette shows.
  pnbst->setAutoFillBackground(true);
  pnbst->setFrameShape(QFrame::Panel);
  cbsavenopos = Box(page, log_control::cbsavenopos, "Save no-pos flights");
  cbselectedflight = Box(page, log_control::cbselectedflight, "Save user color flights only");
  cbrestartBST1 = Box(page, "cbrestartBST1", "Restart BST at midnight");
  cbsavexml = Box(page, "cbsavexml", "Create XML");
  // The qualifier is needed: inside a member function plain cbsavesql means the class member,
  // which hides the name constant.
  cbsavesql = Box(page, control_window_control::cbsavesql, "Save to SQL");
  cbsavetextlog = Box(page, control_window_control::cbsavetextlog, "Log in NEW log");
  cbsavepeer = Box(page, "cbsavepeer", "Save peer");
  edpeer = Field(page, "edpeer", 60);
  cbdailylog1 = Box(page, "cbdailylog1", "Daily log");
  cbalertonly = Box(page, "cbalertonly", "Alerts only");
  auto* bstRow = new QHBoxLayout;
  bstRow->addWidget(spbbstfile);
  bstRow->addWidget(pnbst);
  bstRow->addStretch();
  auto* bst = BoxGroup(page, "BST", {cbsavenopos, cbselectedflight, cbrestartBST1, cbsavexml,
                                     cbsavesql, cbsavetextlog, cbsavepeer, edpeer, cbdailylog1,
                                     cbalertonly}, 2);
  // Ten controls in two columns take rows 0 to 4, so the button row goes into row 5 across both
  // columns. An eleventh control would also land in row 5, and this number would have to rise. The
  // cast holds because BoxGroup gives its group a QGridLayout.
  static_cast<QGridLayout*>(bst->layout())->addLayout(bstRow, 5, 0, 1, 2);

  // fstatstimerTimer tests this box at each timeout, so it can be switched while the timer runs.
  cbautopop = Box(page, "cbautopop", "Auto fetch ");
  cbautopop->setToolTip("Fetch the routes of flights without one from the flight status service");
  cbsavetortefile = Box(page, "cbsavetortefile", "Save to rte file");
  // The hex escape ends at the bracket. A digit or a letter from A to F right after it would be
  // read as part of the escape.
  cbmarklabel = Box(page, control_window_control::cbmarklabel, "Mark flight label (\xB0)");
  cbmarklabel->setChecked(true);  // the degree sign marks a known route until the settings say otherwise
  Button4 = NewControl<QPushButton>(page, "Button4", "Renew alphaid.txt");
  auto* routes = BoxGroup(page, "Flight status", {cbautopop, cbsavetortefile, cbmarklabel, Button4}, 2);

  cbautopurge = Combo(page, "cbautopurge", {"Never", "Daily", "Weekly", "Monthly"});
  cbnewflight = Combo(page, "cbnewflight", {"Always", "After 1 hour", "After 1 day"});
  cbpurgetime = Combo(page, "cbpurgetime", {"1 day", "1 week", "1 month", "1 year"});
  cbsqlbackup = Combo(page, "cbsqlbackup", {"Never", "Daily", "Weekly"});
  edbackup = Field(page, "edbackup", 200);
  cbrecordsql = Box(page, "cbrecordsql", "Record to SQL");
  cbgastosql = Box(page, "cbgastosql", "Registration look-up to SQL");
  cbgasautopop1 = Box(page, "cbgasautopop1", "Auto registration look-up");
  cbautoconnect = Box(page, "cbautoconnect", "Disable auto connect");
  cbautoairframes1 = Box(page, "cbautoairframes1", "Auto airframes");
  auto* sql = BoxGroup(page, "SQL control", {cbautopurge, cbnewflight, cbpurgetime, cbsqlbackup,
                                             edbackup, cbrecordsql, cbgastosql, cbgasautopop1,
                                             cbautoconnect, cbautoairframes1}, 2);

  // The boxes from the table below get no class member, so other code can reach them by object
  // name alone. A name changed there would break such a search without a compile error.
  std::vector<QWidget*> tcp;
  const std::pair<const char*, const char*> boxes[] = {
      {"cbtcpmsg1", "MSG 1"},  {"cbtcpmsg5", "MSG 5"},  {"cbdis5", "No MSG 5"},
      {"cbtcpmsg7", "MSG 7"},  {"cbtcpmsg8", "MSG 8"},  {"cbtcpbds2", "BDS 2"},
      {"cbtcpbds4", "BDS 4"},  {"cbtcpbds5", "BDS 5"},  {"cbtcpbds6", "BDS 6"},
      {"cbtcpext1", "Ext 1"},  {"cbtcpext8", "Ext 8"},  {"cbtcpext5", "Ext 5"},
      {"cbrssi", "RSSI"},      {"cbairsta", "AIR/STA"}, {"cbselframes", "Selected frames"},
      {"cbmodeac", "Mode A/C"}, {"cbaddpos", "Add position"}, {"cbudpout", "UDP out"}};
  for (const auto& [name, caption] : boxes) tcp.push_back(Box(page, name, caption));
  cblocal = NewControl<SpeedButton>(page, "cblocal");
  cblocal->setText("Local");
  cblocal->setGroupIndex(2);
  cblocal->setAllowAllUp(true);
  // The first item matches the starting value 12.0 of rxclockmhz. The change handler is connected
  // later, so building the combo does not call it.
  cbclock = Combo(page, "cbclock", {"12", "20"});
  edUDPIP = Field(page, "edUDPIP", 120);
  edudpport = Field(page, "edudpport", 60);
  // The list type is spelled out because the pointers have three different types, from which the
  // loop could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{cblocal, cbclock, edUDPIP, edudpport}) tcp.push_back(w);
  // 18 boxes and 4 further controls in 4 columns give rows 0 to 5, with two controls in the last.
  auto* tcpGroup = BoxGroup(page, "TCP output", tcp, 4);

  auto* layout = new QGridLayout(page);
  layout->addWidget(bst, 0, 0);
  layout->addWidget(routes, 1, 0);
  // Spans two rows, so it stands beside both the BST and the flight status group.
  layout->addWidget(sql, 0, 1, 2, 1);
  layout->addWidget(tcpGroup, 2, 0, 1, 2);
  return page;
}

// site must be 0 to 3, as it indexes the arrays without a check. The names carry site + 1, so site
// 0 gives edssr1, edrot1, edssr1lat and cb401.
QWidget* Tfodb::siteBox(int site) {
  const std::string k = std::to_string(site + 1);
  auto* group = new QGroupBox(QString::fromStdString("Radar " + k));
  auto* form = new QFormLayout(group);
  // These names do not follow site + 1: the first has no number and the second ends in 1. Hence
  // the table.
  static const char* const kPulse[] = {"edpulserate", "edpulserate1", "edpulserate2", "edpulserate3"};
  form->addRow("Name", Field(group, "edssr" + k, 120));
  form->addRow("Rotation", Field(group, "edrot" + k, 60));
  QLineEdit* pulse = Field(group, kPulse[site], 60);
  // connectHandlers installs the event filter on the fields collected here, so a field has to be
  // added before it runs.
  selectOnEntry_.push_back(pulse);
  form->addRow("PRT", pulse);
  form->addRow("Lat", Field(group, "edssr" + k + "lat", 80));
  form->addRow("Long", Field(group, "edssr" + k + "long", 80));
  // The joined string is a temporary that lives until the end of this statement, so the pointer
  // stays valid for the call.
  form->addRow(Box(group, ("cb40" + k).c_str(), "40 us"));
  cbpr[std::size_t(site)] = Box(group, control_window_control::cbpr[site], "PRT");
  form->addRow(cbpr[std::size_t(site)]);
  lbssr[std::size_t(site)] = NewControl<QListWidget>(group, control_window_control::lbssr[site]);
  lbssr[std::size_t(site)]->setMaximumHeight(60);
  form->addRow(lbssr[std::size_t(site)]);
  // Site 0 gives BitBtn3 and site 3 gives BitBtn6, between the Help button BitBtn2 and the
  // terminal's BitBtn7.
  clearSite[std::size_t(site)] =
      NewControl<QPushButton>(group, ("BitBtn" + std::to_string(site + 3)).c_str(), "Clear");
  form->addRow(clearSite[std::size_t(site)]);
  return group;
}

QWidget* Tfodb::radarsPageWidget() {
  auto* page = new QWidget;
  auto* sites = new QHBoxLayout;
  // connectHandlers walks the whole of lbssr and clearSite, so this loop has to cover all four
  // entries or a null pointer would reach connect.
  for (int site = 0; site < 4; ++site) sites->addWidget(siteBox(site));

  cbssrdraw = Box(page, control_window_control::cbssrdraw, "Draw online");
  cbsametime = Box(page, "cbsametime", "Same time");
  cbignore = Box(page, "cbignore", "Ignore");
  cbposition = Box(page, "cbposition", "Position");
  cbignore421 = Box(page, "cbignore421", "Ignore 4, 21");
  cbsquawk = Box(page, "cbsquawk", "Squawk");
  edsquawk = Field(page, "edsquawk", 60);
  edpulsemodes = Field(page, "edpulsemodes", 60);
  selectOnEntry_.push_back(edsquawk);
  selectOnEntry_.push_back(edpulsemodes);
  cbsame = Combo(page, "cbsame", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  auto* ssr = BoxGroup(page, "SSR", {cbssrdraw, cbsametime, cbignore, cbposition, cbignore421,
                                     cbsquawk, edsquawk, edpulsemodes, cbsame}, 3);

  TrackBar1 = NewControl<QSlider>(page, "TrackBar1", Qt::Horizontal);
  TrackBar1->setRange(1, 20);
  // Must agree with the start text of Label49 below. valueChanged is not connected yet, so this
  // call does not update the label.
  TrackBar1->setValue(10);
  Label48 = NewControl<QLabel>(page, "Label48", "Max hits: 0");
  Label49 = NewControl<QLabel>(page, "Label49", "Min hits: 10%");
  burpt = NewControl<QPushButton>(page, "burpt", "Save rpt files");
  Memo1 = NewControl<QPlainTextEdit>(page, "Memo1");
  memo2 = NewControl<QPlainTextEdit>(page, "memo2");
  memo3 = NewControl<QPlainTextEdit>(page, "memo3");
  auto* memos = new QGridLayout;
  // The order is that of the report in burptClick: by PRT, by hits, by LSA. Each title puts the
  // column it is sorted by first.
  const std::pair<QPlainTextEdit*, const char*> lists[] = {
      {Memo1, "RPT    Hits    LSA"}, {memo2, "Hits     RPT     LSA"}, {memo3, "LSA    RPT    Hits"}};
  int column = 0;
  for (const auto& [memo, title] : lists) {
    memo->setReadOnly(true);
    // The rows are plain text, and a fixed-width font keeps their columns in line.
    memo->setFont(QFont("DejaVu Sans Mono", 8));
    memos->addWidget(new QLabel(QString::fromLatin1(title), page), 0, column);
    // The column moves on after the memo is placed, so the title in row 0 and the memo in row 1
    // share one column.
    memos->addWidget(memo, 1, column++);
  }
  auto* prtRow = new QHBoxLayout;
  prtRow->addWidget(Label48);
  prtRow->addWidget(TrackBar1, 1);
  prtRow->addWidget(Label49);
  prtRow->addWidget(burpt);
  auto* prt = new QGroupBox("PRT", page);
  auto* prtLayout = new QVBoxLayout(prt);
  prtLayout->addLayout(prtRow);
  prtLayout->addLayout(memos);

  pnplotcolor = NewControl<ColorPanel>(page, "pnplotcolor");
  pnplotcolor->setFixedSize(32, 16);
  pnplotcolor->setColor(255);
  edplotpeer1 = Field(page, "edplotpeer1", 60);
  edplotpeer2 = Field(page, "edplotpeer2", 60);
  cbplotrec1 = Box(page, "cbplotrec1", "Record for peer");
  cbplotrec2 = Box(page, "cbplotrec2", "Record for peer");
  cbplotdisp1 = Box(page, "cbplotdisp1", "Display");
  cbplotdisp2 = Box(page, "cbplotdisp2", "Display");
  // auto makes this a std::initializer_list, whose elements live as long as the variable, so both
  // combos can be filled from it.
  const auto ranges = {"NEVER", "180", "200", "220", "240", "260", "280", "300", "320", "340",
                       "360", "380", "400"};
  cbignore1 = Combo(page, "cbignore1", ranges);
  cbignore2 = Combo(page, "cbignore2", ranges);
  Button2 = NewControl<QPushButton>(page, "Button2", "Clear");
  Button3 = NewControl<QPushButton>(page, "Button3", "Clear");
  edaircraft = NewControl<QComboBox>(page, "edaircraft");
  edaircraft->setEditable(true);
  // With this policy Qt builds the context menu from the combo's own actions, so addAction below
  // is enough to offer "Update list".
  edaircraft->setContextMenuPolicy(Qt::ActionsContextMenu);
  Updatelist1 = new QAction("Update list", edaircraft);
  Updatelist1->setObjectName("Updatelist1");
  edaircraft->addAction(Updatelist1);
  // Five columns put one plot in a row: peer, record, display, range and clear. The colour panel
  // and the aircraft list go into the third row.
  auto* plots = BoxGroup(page, "Polar plots", {edplotpeer1, cbplotrec1, cbplotdisp1, cbignore1, Button2,
                                               edplotpeer2, cbplotrec2, cbplotdisp2, cbignore2, Button3,
                                               pnplotcolor, edaircraft}, 5);

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(sites);
  layout->addWidget(ssr);
  // The stretch gives spare height to the PRT group, where the memos can use it.
  layout->addWidget(prt, 1);
  layout->addWidget(plots);
  return page;
}

// Read-only stops typing, while code can still add text. The button is connected to clear() in
// connectHandlers.
QWidget* Tfodb::terminalPage() {
  auto* page = new QWidget;
  RichEdit1 = NewControl<QTextEdit>(page, "RichEdit1");
  RichEdit1->setReadOnly(true);
  BitBtn7 = NewControl<QPushButton>(page, "BitBtn7", "&Clear Terminal");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(RichEdit1, 1);
  layout->addWidget(BitBtn7, 0, Qt::AlignLeft);
  return page;
}

}  // namespace torvask
