#pragma once
// The label editor "Skarnel Label Editor": the field kinds of the four label
// lines of each page in a 4 x 4 grid of combos, a live preview of the sample
// aircraft, and the file skarnel-labelman.ini the layout is kept in. The
// layout it edits is the one every radar frame composes its labels from, so
// a change shows at the next frame. It also holds the wind and temperature
// switches the feed and the frame read, and the KML options the settings
// file keeps.
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "radar/frame/label_composer.h"
#include "radar/frame/label_layout_file.h"
#include "platform/unset_links.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"

class Dialogs;
class QKeyEvent;

namespace torvask {

struct LabelEditorEnv {
  std::filesystem::path programFolder;     // the layout file and the script folder lie there
  radar_frame::LabelLayout* layout = nullptr;  // shared with the frames; must outlive the editor
  Dialogs* dialogs = nullptr;              // reports a save that failed
  // The control window's "Mark flight label" for the preview; unset: marked.
  std::function<bool()> markLabel;
  // A key pressed in the editor, for the radar windows' keyboard map.
  std::function<void(QKeyEvent*)> forwardKey;
  // The editor closed: the buttons that show it come up.
  std::function<void()> closed;
  // Reads both KML template files and their view options (into the alert
  // manager); called only when both files exist.
  std::function<void(const std::filesystem::path& aircraft, const std::filesystem::path& cockpit)>
      loadKmlTemplates;

  // The calls that nothing has set; the editor's own tests leave some unset,
  // the program sets every one and checks that before its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("LabelEditorEnv", {{"markLabel", bool(markLabel)},
                                         {"forwardKey", bool(forwardKey)},
                                         {"closed", bool(closed)},
                                         {"loadKmlTemplates", bool(loadKmlTemplates)}});
  }
};

// The aircraft the preview shows.
Tflight LabelPreviewSample();

class ShellToolHooks;
class ToolWindowFactory;

class Tlabeleditor : public QWidget {
  Q_OBJECT
 public:
  explicit Tlabeleditor(LabelEditorEnv env, QWidget* parent = nullptr);

  // Reads the layout file into the shared layout and shows its active page.
  void FormCreate();
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  void Button1Click();  // Accept: writes the file
  void Button2Click();  // Cancel: closes without writing, for the rest of the run
  void Button3Click();  // OK: writes and closes
  // Reload: the KML templates when both files exist; else "Use dynamic
  // script" goes off.
  void bureloadClick();
  // The day logs the start-up reads; nothing else uses them.
  void setDayLogs(const std::vector<std::string>& log, const std::vector<std::string>& aisLog);

  bool cancelled() const { return cancelled_; }
  bool templatesLoaded() const { return templatesLoaded_; }
  int activePage() const;
  // The preview's four lines as shown.
  std::array<std::string, 4> previewLines() const;

  QTabBar* TabControl1;
  std::array<ComboBox*, 16> fieldCombos;  // ComboBox1..16, line by line
  QFrame* Panel1;                          // the navy preview
  QLabel *Label1, *Label2, *Label3, *Label4;
  QPushButton *Button1, *Button2, *Button3, *bureload;
  CheckBox *cbshowwinds, *cbshowtemp, *cbusekml, *gopeers;
  // Never shown: the format variants and the KML view options.
  QWidget* pndemo;
  std::array<ComboBox*, radar_frame::kLabelVariants> variantCombos;
  QWidget* pnkml;
  ComboBox* cbiconscale;
  CheckBox *goflightid, *goalt, *gousealt, *gotrack, *gogs, *govrate, *goicaotype, *goreg,
      *gotrails, *goroute;
  // Hidden lists: vessel names, and the day logs.
  QListWidget *lbaisname, *lblog, *lbaislog;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildFieldGrid();
  void buildSwitches();
  void buildHiddenPanels();
  void layOut();
  void showPage();
  void fieldChanged(int combo);
  void variantChanged(int variant);
  void refreshPreview();
  void save();
  void loadAisNames();

  LabelEditorEnv env_;
  radar_frame::LabelLayout ownLayout_;  // used when the environment gives none
  radar_frame::LabelLayout& layout_;
  bool cancelled_ = false;
  bool savedForClose_ = false;  // OK has just written the file
  bool templatesLoaded_ = false;
};

// Registers the editor as the "Tlabeleditor" tool window; once made, it
// answers the shell's label editor calls (reload, day logs).
void RegisterLabelEditor(ToolWindowFactory& factory, ShellToolHooks& shellCalls,
                         LabelEditorEnv env);

}  // namespace torvask
