#pragma once
// The alert manager: the alert list that the merge of each aircraft reads
// (identifier ":" comment, checked entries only) with its three switches,
// and the KML template lists and view options that the label editor's
// reload fills. The list starts empty and nothing adds to it. The upload,
// mail and HTTP fields have no behaviour and are not offered; "Start" stays
// hidden with its caption, which the settings save reads.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <filesystem>

#include "tools/core/kml_templates.h"
#include "traffic/core/traffic_hooks.h"
#include "ui/check_box.h"
#include "ui/check_list_box.h"

namespace torvask {

class ToolWindowFactory;
struct ToolWindowDeps;

class TForm8 : public QWidget, public AlertList {
  Q_OBJECT
 public:
  TForm8(const QString& objectName, const QString& caption);

  CheckListBox* cbalert;
  CheckBox *cbexactsyntax, *cbmodes, *cbfirstoccur;
  QPushButton* bustartftp;  // hidden, "Start"
  QPushButton* Button1;     // "Close"
  // The template lists, hidden, one per section: aircraft view, cockpit view.
  std::array<QListWidget*, kKmlSections.size()> aircraftLists;
  std::array<QListWidget*, kKmlSections.size()> cockpitLists;

  // AlertList
  int count() const override;
  std::string line(int k) const override;
  bool checked(int k) const override;
  void setChecked(int k, bool on) override;
  bool exactSyntax() const override;
  bool makePicked() const override;
  bool firstOnly() const override;

  // Loads both template files of the scripts folder, and the options of
  // each, when both exist; false when one is missing (nothing changed) or
  // cannot be read.
  bool ReloadKmlTemplates(const std::filesystem::path& scriptsFolder);
  const KmlTemplates& kml() const { return kml_; }

  void Button1Click();

 private:
  void showKmlLists();

  KmlTemplates kml_;
};

// Registers the window; it becomes the traffic core's alert list and
// answers the start-up's label-editor reload with the template load.
void RegisterAlertManager(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
