/*
 * Lets the user edit, load and save a script, and checks it when Run goes down. The background of
 * Edit1 is the only record of unsaved changes: Memo1Change paints it light red, setFileName paints
 * it silver and unsaved() reads the colour back. Code that fills Memo1 must therefore call
 * setFileName afterwards. The Run button and the read-only state of Memo1 belong together: the
 * text is locked while a checked script is down and opened again when the button is up.
 */
#include "tools/windows/script_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "tools/core/script_check.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

const QColor kSilver(192, 192, 192);
// Doubles as the unsaved mark that unsaved() compares with, so it must differ from kSilver.
const QColor kLightRed(255, 206, 206);
constexpr const char* kFilter = "Script files (*.gsc)|*.gsc";
constexpr const char* kExtension = "gsc";

void SetBase(QWidget* w, const QColor& colour) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Base, colour);
  w->setPalette(palette);
}

// `marks` is both the tick spacing and the page step. The range is set before the value because a
// new slider ends at 99 and would cut a start of 120 down to that.
QSlider* NewSlider(QWidget* parent, const char* name, int from, int to, int marks, int position) {
  auto* slider = NewControl<QSlider>(parent, name, Qt::Horizontal);
  slider->setRange(from, to);
  slider->setTickInterval(marks);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setPageStep(marks);
  slider->setValue(position);
  return slider;
}

// The file's lines, whatever ends them, as the editor shows them.
QString EditorText(const std::string& data) {
  std::string text;
  text.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r') {
      text += '\n';
      // Skips the second half of a "\r\n" pair, so the pair gives one line end and a lone '\r'
      // also gives one: "a\r\nb\rc" becomes "a\nb\nc". The length test covers a '\r' as the last
      // byte.
      if (i + 1 < data.size() && data[i + 1] == '\n') ++i;
    } else {
      text += data[i];
    }
  }
  return ToQString(text);
}

// The editor hands out plain '\n' line ends, so each can be widened without doubling a '\r'. A
// file loaded with mixed line ends is thus saved with "\r\n" throughout.
std::string FileText(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.replace('\n', "\r\n");
  return FromQString(text);
}

}  // namespace

Tfoscript::Tfoscript(const QString& objectName, const QString& caption, ScriptWindowEnv env)
    : QWidget(nullptr, Qt::Window), env_(std::move(env)) {
  setObjectName(objectName);
  setWindowTitle(caption);
  Memo1 = NewControl<QPlainTextEdit>(this, "Memo1");
  Edit1 = NewControl<QLineEdit>(this, "Edit1");
  Edit1->setReadOnly(true);
  SetBase(Edit1, kSilver);
  Memo2 = NewControl<QPlainTextEdit>(this, "Memo2");
  Memo2->setReadOnly(true);
  // Never shown; it holds the text that the script check returns.
  Memo3 = NewControl<QPlainTextEdit>(this, "Memo3");
  Memo3->hide();
  Button1 = NewControl<QPushButton>(this, "Button1", QString("Load...."));
  Button2 = NewControl<QPushButton>(this, "Button2", QString("Save..."));
  sbrunscript = NewControl<SpeedButton>(this, "sbrunscript");
  sbrunscript->setText("Run");
  sbrunscript->setGroupIndex(1);  // a toggle of its own
  sbrunscript->setAllowAllUp(true);
  tbexecute = NewSlider(this, "tbexecute", 30, 600, 30, 120);
  // Written by hand to match the slider's start value, because the sliders are connected further
  // down and their first setValue reaches no slot.
  lbexecute = NewControl<QLabel>(this, "lbexecute", QString("120"));
  tbrefresh = NewSlider(this, "tbrefresh", 10, 120, 10, 30);
  tbrefresh->hide();
  lbrefresh = NewControl<QLabel>(this, "lbrefresh", QString("30"));
  lbrefresh->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Edit1, 1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(sbrunscript);
  auto* sliders = new QGridLayout;
  sliders->addWidget(new QLabel("Execution interval"), 0, 0);
  sliders->addWidget(tbexecute, 0, 1);
  sliders->addWidget(lbexecute, 0, 2);
  sliders->addWidget(new QLabel("secs"), 0, 3);
  sliders->addWidget(tbrefresh, 1, 1);
  sliders->addWidget(lbrefresh, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Memo1, 3);
  layout->addLayout(sliders);
  layout->addWidget(Memo2, 1);
  resize(520, 480);

  connect(Button1, &QPushButton::clicked, this, &Tfoscript::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tfoscript::Button2Click);
  connect(sbrunscript, &SpeedButton::onClick, this, &Tfoscript::sbrunscriptClick);
  connect(Memo1, &QPlainTextEdit::textChanged, this, &Tfoscript::Memo1Change);
  connect(tbexecute, &QSlider::valueChanged, this, &Tfoscript::tbexecuteChange);
  connect(tbrefresh, &QSlider::valueChanged, this, &Tfoscript::tbrefreshChange);
}

bool Tfoscript::unsaved() const { return Edit1->palette().color(QPalette::Base) == kLightRed; }

// Runs on every change of the text, also when Button1Click fills the editor from a file.
void Tfoscript::Memo1Change() { SetBase(Edit1, kLightRed); }

void Tfoscript::setFileName(const std::filesystem::path& file) {
  Edit1->setText(PathToQString(file.filename()));
  SetBase(Edit1, kSilver);
}

// The folder stored under `property` comes first, then the scripts folder, and an empty path if
// neither is there. An unset property reads as an empty string, so it needs no test of its own.
std::filesystem::path Tfoscript::dialogFolder(const char* property) const {
  // The settings load keeps the dialogs' folders as properties of the window.
  const QString folder = this->property(property).toString();
  if (!folder.isEmpty()) return PathFromQString(folder);
  return env_.scriptsFolder ? env_.scriptsFolder() : std::filesystem::path();
}

void Tfoscript::Button1Click() {
  if (!env_.dialogs) return;
  FileDialogRequest request;
  request.title = "Open Skarnel Script File";
  request.filter = kFilter;
  request.defaultExtension = kExtension;
  request.initialFolder = dialogFolder("OpenDialog1.InitialDir");
  // Proposes the file last opened or saved in this window.
  request.fileName = openFileName_;
  const std::optional<std::filesystem::path> file = env_.dialogs->openFile(request);
  // A cancelled dialog leaves the text, the name and the colour as they were.
  if (!file) return;
  std::string data;
  if (!ReadWholeFile(*file, data, kMaxScriptBytes)) {
    setFileName({});
    return;
  }
  // Filling the editor fires Memo1Change, which paints the name field red; setFileName has to come
  // after it to turn the field silver again.
  Memo1->setPlainText(EditorText(data));
  openFileName_ = *file;
  setFileName(*file);
}

void Tfoscript::Button2Click() {
  if (!env_.dialogs) return;
  FileDialogRequest request;
  request.title = "Save Skarnel Script File";
  request.filter = kFilter;
  request.defaultExtension = kExtension;
  request.initialFolder = dialogFolder("SaveDialog1.InitialDir");
  // Edit1 holds the bare file name, so the folder comes from initialFolder alone.
  request.fileName = PathFromQString(Edit1->text());
  request.confirmOverwrite = true;
  const std::optional<std::filesystem::path> file = env_.dialogs->saveFile(request);
  if (!file) return;
  if (!WriteFileAtomically(*file, FileText(Memo1))) {
    setFileName({});
    return;
  }
  openFileName_ = *file;
  setFileName(*file);
}

void Tfoscript::sbrunscriptClick() {
  // A blank script cannot run: the button goes up first, the check is skipped, and the last line
  // of the method leaves the editor writable.
  if (Memo1->toPlainText().trimmed().isEmpty()) sbrunscript->setPushedDown(false);
  if (sbrunscript->pushedDown()) {
    if (unsaved()) Button2Click();
    Memo2->clear();
    const std::filesystem::path folder = env_.scriptsFolder ? env_.scriptsFolder() : std::filesystem::path();
    const ScriptCheck check = CompileScript(FromQString(Memo1->toPlainText()), folder);
    Memo3->setPlainText(ToQString(check.text));
    QStringList messages;
    for (const std::string& message : check.messages) messages << ToQString(message);
    // Any message at all counts as failure and releases the button.
    if (!messages.isEmpty()) {
      Memo2->setPlainText(messages.join('\n'));
      sbrunscript->setPushedDown(false);
    } else {
      Memo2->setPlainText("No errors.");
      // The text is locked so that it stays the one that was checked.
      Memo1->setReadOnly(true);
      // Taken once per run; moving the slider later changes its label but not this value.
      executionIntervalSec_ = tbexecute->value();
    }
  }
  // One place unlocks the editor for all three ways the button ends up: a blank script, a failed
  // check and a release by the user.
  if (!sbrunscript->pushedDown()) Memo1->setReadOnly(false);
}

void Tfoscript::tbexecuteChange() { lbexecute->setNum(tbexecute->value()); }

void Tfoscript::tbrefreshChange() { lbrefresh->setNum(tbrefresh->value()); }

void Tfoscript::closeEvent(QCloseEvent* event) {
  event->accept();
  // The callback is optional; a window made without one just closes.
  if (env_.closed) env_.closed();
}

}  // namespace torvask
