// The label editor under Xvfb: a field combo changes the shared layout and
// the preview, the tabs show their pages, Accept, OK, Cancel and closing
// write the layout file (or not), Reload without template files switches
// the dynamic script off, and keys go on to the radar windows.
#include "radar/windows/label_editor.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QApplication>
#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "traffic/shell/tool_hooks.h"
#include "traffic/shell/tool_window_factory.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace fs = std::filesystem;

namespace {

// Runs the label editor against a temporary program folder and a layout object owned by the
// fixture, so a test can compare the controls, the shared layout and the file on disk. make()
// wires the editor to counters and recorders and calls FormCreate, which reads the stored layout;
// a test that needs stored values must write them before make(). Picks change the layout at once,
// while the file changes only when the editor saves. TearDown removes the folder with an error
// code, so a failed removal does not throw.
class LabelEditorTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The editor keeps pointers into the fixture and must not outlive it. Creating a second one
  // reads the file again into the same layout_.
  std::unique_ptr<Tlabeleditor> make() {
    LabelEditorEnv env;
    env.programFolder = dir_;
    env.layout = &layout_;
    env.dialogs = &dialogs_;
    // Stores the key code, not the event, which is gone once it has been delivered.
    env.forwardKey = [this](QKeyEvent* e) { forwarded_.push_back(e->key()); };
    env.closed = [this] { ++closed_; };
    env.loadKmlTemplates = [this](const fs::path&, const fs::path&) { ++kmlLoads_; };
    auto editor = std::make_unique<Tlabeleditor>(env);
    editor->FormCreate();
    return editor;
  }

  // A user picking line `index` of a combo.
  static void Pick(ComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    emit combo->activated(index);
  }

  fs::path file() const { return dir_ / kLabelLayoutFileName; }

  fs::path dir_ = MakeTempFolder("label-editor");
  LabelLayout layout_;
  // Whatever the scripted dialogs report through this callback fails the test.
  ScriptedDialogs dialogs_{[](const std::string& m) { ADD_FAILURE() << m; }};
  std::vector<int> forwarded_;
  int closed_ = 0, kmlLoads_ = 0;
};

TEST_F(LabelEditorTest, ControlsTheSettingsAddressExist) {
  auto editor = make();
  EXPECT_EQ(editor->objectName(), "labeleditor");
  EXPECT_EQ(editor->windowTitle(), "Skarnel Label Editor");
  for (const char* box : {"cbshowwinds", "cbshowtemp", "cbusekml", "gopeers", "goflightid", "goalt",
                          "gousealt", "gotrack", "gogs", "govrate", "goicaotype", "goreg",
                          "gotrails", "goroute"})
    EXPECT_NE(editor->findChild<QCheckBox*>(box), nullptr) << box;
  EXPECT_GE(editor->findChild<QComboBox*>("cbiconscale")->count(), 5);
  EXPECT_TRUE(editor->pndemo->isHidden());
  EXPECT_TRUE(editor->pnkml->isHidden());
  EXPECT_EQ(editor->variantCombos[kVariantGndSpeed]->itemText(2), "GS\t(GS475)");
  // One line for each field kind, which lets the tests pass a kind to Pick as the line index.
  EXPECT_EQ(editor->fieldCombos[0]->count(), kFieldKinds);
}

TEST_F(LabelEditorTest, PreviewShowsTheSampleWithoutStaleMarks) {
  auto editor = make();
  // Default page 0: "Flight ID", "Mode-S code", "Squawk", "Altitude/MCP" ...
  const auto lines = editor->previewLines();
  // The literal is split because a hex escape takes every hex digit that follows, and the D of
  // DLH404 is one.
  EXPECT_EQ(lines[0], "\xB0" "DLH404 3C4316 7654 F334>340");
  EXPECT_EQ(lines[1], "+15 156\xB0 H150 455");
  EXPECT_EQ(lines[2], "t435 M843 i256 b15>");
  EXPECT_EQ(lines[3], "r8> Q1013 (-1100) [V]");
}

TEST_F(LabelEditorTest, AComboChangesTheSharedLayoutAndThePreview) {
  auto editor = make();
  Pick(editor->fieldCombos[1], kFieldRegAll);  // line 0, field 1
  EXPECT_EQ(layout_.kind(0, 0, 1), kFieldRegAll);
  // Only the second field differs: the registration DABVA stands where 3C4316 was.
  EXPECT_EQ(editor->previewLines()[0], "\xB0" "DLH404 DABVA 7654 F334>340");
  Pick(editor->variantCombos[kVariantReg], 2);
  EXPECT_EQ(layout_.variant(kVariantReg), 2);
  // Variant 2 shortens the registration, so DABVA becomes VA without any change of field kind.
  EXPECT_EQ(editor->previewLines()[0], "\xB0" "DLH404 VA 7654 F334>340");
  // Another tab shows its own page.
  editor->TabControl1->setCurrentIndex(kPageExtended);
  // Switching tabs loads that page's kinds into the same combos, so the earlier pick on page 0 no
  // longer shows here.
  EXPECT_EQ(editor->fieldCombos[1]->currentIndex(), 1);
  Pick(editor->fieldCombos[0], kFieldBlank);
  EXPECT_EQ(layout_.kind(kPageExtended, 0, 0), kFieldBlank);
  // Pages are stored apart: blanking the field on one leaves it alone on the other.
  EXPECT_EQ(layout_.kind(kPageAirborne, 0, 0), kFieldFlightId);
}

TEST_F(LabelEditorTest, AcceptWritesEveryLayoutKey) {
  auto editor = make();
  Pick(editor->fieldCombos[5], kFieldRoute);
  editor->TabControl1->setCurrentIndex(2);
  editor->Button1Click();
  const IniFile ini(file());
  EXPECT_EQ(ini.keys("labelidx").size(), 113u);
  EXPECT_EQ(ini.readInteger("labelidx", "activetab", -1), 2);
  EXPECT_EQ(ini.readInteger("labelidx", "0-1-1", -1), kFieldRoute);
  EXPECT_EQ(ini.keys("demo").size(), 13u);
  EXPECT_TRUE(ini.hasKey("window", "top"));
  // A new editor reads it back.
  LabelLayout fresh;
  // Resets the shared layout, so the route found below can only have come from the file.
  layout_ = fresh;
  auto again = make();
  EXPECT_EQ(layout_.kind(0, 1, 1), kFieldRoute);
  EXPECT_EQ(again->activePage(), 2);
}

TEST_F(LabelEditorTest, OkAndClosingWriteCancelStopsOnlyTheClosingWrite) {
  auto editor = make();
  editor->show();
  Pick(editor->fieldCombos[0], kFieldSquawk);
  editor->Button3Click();  // OK
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(IniFile(file()).readInteger("labelidx", "0-0-0", -1), kFieldSquawk);
  // closed_ counts closings, however they come about: OK, Cancel and close() each add one, while
  // Accept adds none.
  EXPECT_EQ(closed_, 1);

  editor->show();
  Pick(editor->fieldCombos[0], kFieldTypeAll);
  editor->Button2Click();  // Cancel: nothing written, the change stays in use
  EXPECT_EQ(IniFile(file()).readInteger("labelidx", "0-0-0", -1), kFieldSquawk);
  EXPECT_EQ(layout_.kind(0, 0, 0), kFieldTypeAll);
  EXPECT_EQ(closed_, 2);
  editor->show();
  editor->close();  // still cancelled
  // The file still holds the squawk: a Cancel outlasts reopening the window and keeps close() from
  // writing.
  EXPECT_EQ(IniFile(file()).readInteger("labelidx", "0-0-0", -1), kFieldSquawk);
  EXPECT_EQ(closed_, 3);
  editor->Button1Click();  // Accept still writes
  EXPECT_EQ(IniFile(file()).readInteger("labelidx", "0-0-0", -1), kFieldTypeAll);
  editor->show();
  Pick(editor->fieldCombos[0], kFieldRoute);
  editor->Button3Click();  // and so does OK
  EXPECT_EQ(IniFile(file()).readInteger("labelidx", "0-0-0", -1), kFieldRoute);
  // OK, Cancel, close() and OK again make four.
  EXPECT_EQ(closed_, 4);
}

TEST_F(LabelEditorTest, AFailedSaveIsReported) {
  auto editor = make();
  // A folder in the file's place cannot be replaced by the saved file.
  fs::create_directories(file() / "kept");
  // Queued first, because the failed save shows its message before Button1Click returns.
  dialogs_.answerMessage(DialogButton::Ok);
  editor->Button1Click();
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.calls()[0].message.text, "Label layout could not be saved.");
  // A failed save must leave what stood in the file's place.
  EXPECT_TRUE(fs::exists(file() / "kept"));
}

TEST_F(LabelEditorTest, ReloadNeedsBothTemplateFiles) {
  auto editor = make();
  // Ticked again before each try, because a failed reload clears it; a tick that remains shows
  // success.
  editor->cbusekml->setChecked(true);
  editor->bureloadClick();
  EXPECT_FALSE(editor->cbusekml->isChecked());
  EXPECT_FALSE(editor->templatesLoaded());
  fs::create_directories(dir_ / "skarnel-scripts");
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // reload looks for it.
  std::ofstream(dir_ / "skarnel-scripts" / "aircraft.kml.gss") << "x";
  editor->cbusekml->setChecked(true);
  editor->bureloadClick();
  EXPECT_FALSE(editor->cbusekml->isChecked());
  std::ofstream(dir_ / "skarnel-scripts" / "cockpit.kml.gss") << "x";
  editor->cbusekml->setChecked(true);
  editor->bureloadClick();
  EXPECT_TRUE(editor->cbusekml->isChecked());
  EXPECT_TRUE(editor->templatesLoaded());
  // The two failed tries did not reach the loader.
  EXPECT_EQ(kmlLoads_, 1);
}

TEST_F(LabelEditorTest, BadStoredValuesAndTheVesselNames) {
  {
    // The block closes the stream, so the text is written out before make() reads it.
    std::ofstream out(file());
    out << "[labelidx]\nactivetab=9\n0-0-0=99\n[demo]\nmach=17\n";
  }
  fs::create_directories(dir_ / "skarnel-routes");
  std::ofstream(dir_ / "skarnel-routes" / "ais.txt") << "211000001 NORDIC\r\n211000002 BALTIC\r\n";
  auto editor = make();
  // Stored values out of range fall back singly: tab 9 to page 0, kind 99 to blank and mach 17 to
  // the first variant.
  EXPECT_EQ(editor->activePage(), 0);
  EXPECT_EQ(editor->fieldCombos[0]->currentIndex(), kFieldBlank);
  EXPECT_EQ(editor->variantCombos[kVariantMach]->currentIndex(), 0);
  ASSERT_EQ(editor->lbaisname->count(), 2);
  // The file has CR LF line ends; the carriage return must not stay in the item's text.
  EXPECT_EQ(editor->lbaisname->item(1)->text(), "211000002 BALTIC");
}

TEST_F(LabelEditorTest, KeysGoToTheRadarWindows) {
  auto editor = make();
  editor->show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(editor.get(), &press);
  // back() on an empty vector is undefined, so the test stops here if no key arrived.
  ASSERT_FALSE(forwarded_.empty());
  EXPECT_EQ(forwarded_.back(), Qt::Key_F5);
}

TEST_F(LabelEditorTest, RegisteredItAnswersTheShellCalls) {
  ToolWindowFactory factory;
  ShellToolHooks calls;
  LabelEditorEnv env;
  env.programFolder = dir_;
  env.layout = &layout_;
  // Ties the editor to the factory and the shell hooks; the hooks called below act on the window
  // the factory makes.
  RegisterLabelEditor(factory, calls, env);
  ASSERT_TRUE(factory.has("Tlabeleditor"));
  std::unique_ptr<QWidget> window = factory.make("Tlabeleditor", "labeleditor", QString());
  // Null if the factory made some other class.
  auto* editor = qobject_cast<Tlabeleditor*>(window.get());
  ASSERT_NE(editor, nullptr);
  editor->cbusekml->setChecked(true);
  // The folder has no template files, so the cleared tick proves that the hook reached this
  // editor's reload.
  calls.labelEditorReload();
  EXPECT_FALSE(editor->cbusekml->isChecked());
  calls.setLabelEditorDayLogs({"a", "b"}, {"c"});
  // The first list fills lblog and the second lbaislog; the different lengths would show them
  // swapped.
  EXPECT_EQ(editor->lblog->count(), 2);
  EXPECT_EQ(editor->lbaislog->count(), 1);
}

}  // namespace
