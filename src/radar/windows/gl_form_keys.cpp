// The radar window's keyboard: key preview over the window and its
// controls, and the keyboard map carried out on the window, its controls by
// control name and the windows around it.
#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>

#include "platform/dialogs.h"
#include "radar/input/key_map.h"
#include "radar/windows/gl_form.h"
#include "traffic/settings/control_names.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"
#include "ui/controls.h"
#include "ui/key_translation.h"
#include "ui/text_entry.h"

namespace torvask {

namespace {

using radar_input::KeyFields;
using radar_input::WeatherLabelBoxes;

constexpr const char* kOpenGLCaption = "OpenGL device descriptor";

// The search runs anew at each call, so a window created or destroyed in the meantime is handled;
// null means that none with this name exists now.
QWidget* TopLevelWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

// Showing alone does not bring forward a window that is already open behind others, so it is
// raised and activated as well. Null is accepted, which lets callers pass a search result
// unchecked.
void ShowInFront(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

void ToggleDown(SpeedButton* button) { button->setPushedDown(!button->pushedDown()); }

}  // namespace

// The keyboard map's view of one radar window.
class FormKeyTarget : public radar_input::RadarKeyTarget {
 public:
  // The target only borrows the window; KeyDown makes a new one for each key, so it does not
  // outlive the call.
  explicit FormKeyTarget(TGLForm& form) : form_(form) {}

  KeyFields fields() override {
    return {form_, form_.SeparationMode, form_.LabelsOff, form_.CentreMarkOff, form_.HudOff};
  }

  // A line past the end is ignored, but there is no check for negative numbers, so the line must
  // be 0 or more.
  void toggleListLine(const char* list, int line) override {
    auto& l = RequireControl<CheckListBox>(&form_, list);
    if (line < l.count()) l.setChecked(line, !l.checked(line));
  }
  int comboIndex(const char* combo) const override {
    return RequireControl<QComboBox>(&form_, combo).currentIndex();
  }
  void setComboIndex(const char* combo, int index) override {
    RequireControl<QComboBox>(&form_, combo).setCurrentIndex(index);
  }
  void toggleButton(const char* name) override {
    // Speed buttons keep their state in pushedDown, other buttons in isChecked. The first search
    // may fail quietly; the second requires the control to exist.
    if (auto* speed = FindControl<SpeedButton>(&form_, name)) {
      ToggleDown(speed);
    } else {
      auto& button = RequireControl<QAbstractButton>(&form_, name);
      button.setChecked(!button.isChecked());
    }
  }
  int panelHeight(const char* panel) const override {
    return RequireControl<QWidget>(&form_, panel).height();
  }
  void setPanelHeight(const char* panel, int height) override {
    auto& p = RequireControl<QWidget>(&form_, panel);
    // A panel inside a layout keeps the height only as its fixed height.
    if (p.parentWidget() && p.parentWidget()->layout())
      p.setFixedHeight(height);
    else
      p.resize(p.width(), height);
  }
  void setPanelVisible(const char* panel, bool visible) override {
    RequireControl<QWidget>(&form_, panel).setVisible(visible);
  }

  void moveActiveWindowTo(int left, int top) override {
    // This is whichever window of the program is active, not necessarily this radar window; it is
    // null while another program has the focus.
    if (QWidget* active = QApplication::activeWindow()) active->move(left, top);
  }
  void toggleHelpWindow() override {
    QWidget* help = TopLevelWindow(window_names::kHelp);
    if (!help) return;
    if (help->isVisible())
      help->hide();
    else
      ShowInFront(help);
  }
  void quit() override {
    if (TForm1* main = form_.mainWindow()) main->spbquitClick();
  }
  void showOpenGLDescriptor() override {
    TOpenGL info;
    form_.getOpenGL(info);
    if (!form_.env_.dialogs) return;
    MessageBoxRequest request;
    request.text = radar_input::OpenGLDescriptorText(info.vendor, info.version, info.renderer);
    request.caption = kOpenGLCaption;
    form_.env_.dialogs->messageBox(request);
  }
  void toggleDataInterfaceConfig() override {
    if (TForm1* main = form_.mainWindow()) {
      // The button is flipped before its handler is called, so the handler already finds the new
      // state.
      ToggleDown(main->spbdctconfig);
      main->spbdctconfigClick();
    }
  }
  void toggleNoPositionList() override {
    if (TForm1* main = form_.mainWindow()) {
      ToggleDown(main->spbnonvislist);
      main->spbnonvislistClick();
    }
  }
  // Window 1's box is flipped and window 2 gets a copy, not a flip of its own. If box 1 is off and
  // box 2 is on, both end up on, whichever window received the key.
  void toggleFreeze() override {
    // Window 1's box decides for both.
    TGLForm* one = form_.Tag == 2 ? form_.otherRadarWindow() : &form_;
    if (!one) return;
    one->cbfreeze->setChecked(!one->cbfreeze->isChecked());
    if (TGLForm* two = one->otherRadarWindow()) two->cbfreeze->setChecked(one->cbfreeze->isChecked());
  }
  // No value means that the label editor does not exist at the moment, which is different from
  // both boxes being off.
  std::optional<WeatherLabelBoxes> weatherLabelBoxes() const override {
    const auto [winds, temp] = labelEditorBoxes();
    if (!winds || !temp) return std::nullopt;
    return WeatherLabelBoxes{winds->isChecked(), temp->isChecked()};
  }
  void setWeatherLabelBoxes(WeatherLabelBoxes boxes) override {
    const auto [winds, temp] = labelEditorBoxes();
    if (!winds || !temp) return;
    winds->setChecked(boxes.winds);
    temp->setChecked(boxes.temp);
  }
  void saveJpeg(bool printCopy) override { form_.busavejpgClick(printCopy); }
  void showLabelEditor() override { ShowInFront(TopLevelWindow(window_names::kLabelEditor)); }
  void showRadarWindow(int tag) override {
    // Without the lookup function null is passed on, and ShowInFront then does nothing.
    ShowInFront(form_.env_.radarWindow ? form_.env_.radarWindow(tag) : nullptr);
  }
  void redraw() override { form_.DrawScene(); }

 private:
  // Either both pointers are set or both are null: a missing editor gives an empty pair, while an
  // existing editor must have both boxes.
  std::pair<QAbstractButton*, QAbstractButton*> labelEditorBoxes() const {
    QWidget* editor = TopLevelWindow(window_names::kLabelEditor);
    if (!editor) return {};
    return {&RequireControl<QAbstractButton>(editor, label_editor_control::cbshowwinds),
            &RequireControl<QAbstractButton>(editor, label_editor_control::cbshowtemp)};
  }

  TGLForm& form_;
};

// Translates the Qt event into the key code and shift state that the keyboard map works with. The
// event is marked as accepted so that Qt does not offer it to the parent as well.
void TGLForm::FormKeyDown(QKeyEvent* event) {
  const KeyPress press = KeyPressOf(*event);
  event->accept();
  KeyDown(press.key, press.shift);
}

// Needs no Qt event, so a key can also be carried out from its code and shift state alone.
void TGLForm::KeyDown(std::uint16_t key, ShiftState shift) {
  FormKeyTarget target(*this);
  radar_input::RadarKeyDown(target, key, shift);
}

// Runs for the window and for each watched control. Returning true ends the key here; returning
// false lets the watched widget handle it as usual.
bool TGLForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return RadarWindow::eventFilter(watched, event);
  QWidget* focus = QApplication::focusWidget();
  // The focus can be in another window of the program, or nowhere; both cases count as no own
  // focus, and the window itself then takes the key.
  const bool ownFocus = focus && isAncestorOf(focus);
  // A text field keeps its keys; every other key goes to the map only.
  if (ownFocus && IsTextEntry(focus)) return false;
  // Qt passes an unhandled key up from child to parent, and the parents are watched too. Acting
  // only at the focused control, or at the window when no control of its own has the focus, keeps
  // one key press from being carried out at another level.
  if (watched != (ownFocus ? focus : this)) return false;
  FormKeyDown(static_cast<QKeyEvent*>(event));
  return true;
}

// Covers the controls that exist at the time of the call, at any depth; childEvent takes care of
// children added to the window afterwards.
void TGLForm::installKeyPreview() {
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// An added child may still be under construction when this arrives, so it is only asked whether it
// is a widget and given the filter.
void TGLForm::childEvent(QChildEvent* event) {
  RadarWindow::childEvent(event);
  // Controls made later (the settings' stand-ins among them) are watched too.
  if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
}

TForm1* TGLForm::mainWindow() const { return env_.mainWindow ? env_.mainWindow() : nullptr; }

// Window 2 asks for window 1, and any other tag asks for window 2. The result can be null, so
// callers have to check it.
TGLForm* TGLForm::otherRadarWindow() const {
  return env_.radarWindow ? env_.radarWindow(Tag == 2 ? 1 : 2) : nullptr;
}

}  // namespace torvask
