/*
 * Puts the alert check list and its switches in a window, and keeps the loaded KML templates with
 * a hidden copy of them in list widgets. The AlertList methods read the widgets directly, so a
 * tick by the user counts from the next call on, and callers belong on the GUI thread. A template
 * reload fills kml_ first and then copies its sections into the lists.
 */
#include "tools/windows/alert_manager.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <system_error>

#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

// The constructor indexes both name tables with the section number of kKmlSections, so each needs
// a name for every section, in the same order.
constexpr const char* kAircraftListNames[] = {"googinit",    "googtrails", "googpeers",
                                              "googflights", "goselected", "googexit"};
constexpr const char* kCockpitListNames[] = {"cgooginit",    "cgoogtrails", "cgoogpeers",
                                             "cgoogflights", "cgoselected", "cgoogexit"};
constexpr const char* kAircraftTemplate = "aircraft.kml.gss";
constexpr const char* kCockpitTemplate = "cockpit.kml.gss";

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  // Clearing first makes a reload replace the old lines instead of adding to them.
  list->clear();
  for (const std::string& line : lines) list->addItem(ToQString(line));
}

}  // namespace

TForm8::TForm8(const QString& objectName, const QString& caption) : QWidget(nullptr, Qt::Window) {
  setObjectName(objectName);
  setWindowTitle(caption);
  cbalert = NewControl<CheckListBox>(this, "cbalert");
  cbalert->setSortingEnabled(true);
  cbexactsyntax = NewControl<CheckBox>(this, "cbexactsyntax", QString("Exact syntax"));
  cbexactsyntax->setToolTip("Do not use wildcard type of ID/FlNo/Reg check");
  cbmodes = NewControl<CheckBox>(this, "cbmodes", QString("Send alert mail on Mode-S/FlightNo/Reg"));
  cbfirstoccur = NewControl<CheckBox>(this, "cbfirstoccur", QString("Alert on first occurence only"));
  cbfirstoccur->setToolTip("Disables further alert mails after first alert of each flight");
  bustartftp = NewControl<QPushButton>(this, "bustartftp", QString("Start"));
  bustartftp->hide();
  Button1 = NewControl<QPushButton>(this, "Button1", QString("Close"));
  for (std::size_t i = 0; i < kKmlSections.size(); ++i) {
    aircraftLists[i] = NewControl<QListWidget>(this, kAircraftListNames[i]);
    cockpitLists[i] = NewControl<QListWidget>(this, kCockpitListNames[i]);
    aircraftLists[i]->hide();
    cockpitLists[i]->hide();
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cbalert, 1);
  layout->addWidget(cbexactsyntax);
  layout->addWidget(cbmodes);
  layout->addWidget(cbfirstoccur);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
}

int TForm8::count() const { return cbalert->count(); }
std::string TForm8::line(int k) const { return cbalert->itemText(k); }
bool TForm8::checked(int k) const { return cbalert->checked(k); }
void TForm8::setChecked(int k, bool on) { cbalert->setChecked(k, on); }
bool TForm8::exactSyntax() const { return cbexactsyntax->isChecked(); }
bool TForm8::makePicked() const { return cbmodes->isChecked(); }
bool TForm8::firstOnly() const { return cbfirstoccur->isChecked(); }

bool TForm8::ReloadKmlTemplates(const std::filesystem::path& scriptsFolder) {
  const std::filesystem::path aircraft = scriptsFolder / kAircraftTemplate;
  const std::filesystem::path cockpit = scriptsFolder / kCockpitTemplate;
  std::error_code ec;
  // With an error code, exists() reports a path it cannot examine as absent instead of throwing.
  // Returning here leaves kml_ and the lists as they were.
  if (!std::filesystem::exists(aircraft, ec) || !std::filesystem::exists(cockpit, ec)) return false;
  // The chain stops at the first failure: options are read only after the templates have loaded,
  // the cockpit's only after the aircraft's.
  const bool loaded = LoadKmlTemplates(aircraft, cockpit, kml_) && LoadKmlControl(false, aircraft, kml_) &&
                      LoadKmlControl(true, cockpit, kml_);
  // Runs after a failed load too, so the lists match whatever kml_ then holds.
  showKmlLists();
  return loaded;
}

void TForm8::showKmlLists() {
  for (std::size_t i = 0; i < kKmlSections.size(); ++i) {
    Fill(aircraftLists[i], kml_.aircraft[i]);
    Fill(cockpitLists[i], kml_.cockpit[i]);
  }
}

// The constructor leaves Qt::WA_DeleteOnClose unset, so closing only hides the window and the list
// and switches keep answering.
void TForm8::Button1Click() { close(); }

}  // namespace torvask
