#pragma once
// The Qt side of the settings: controls found by (window objectName,
// control objectName) among the program's top-level windows. A control that
// a placeholder or partly built window does not have yet is made there,
// hidden, of the kind its key implies (check box, speed button, combo box
// with its lines, radio group, track bar, edit, panel, check list), so every
// key loads and saves before the window's own layout exists; a missing
// window is made as a hidden stand-in. A built window that lacks a control
// is an error. Window fields are properties of the window object.
//
// Window handlers ("cblat0Change") run when the window declares them as
// invokable methods (Q_INVOKABLE or slots) without arguments.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "traffic/settings/settings_inventory.h"
#include "ui/controls.h"

namespace torvask {

// A window that is still partly built sets this property to true: the
// settings may make stand-ins for the controls it lacks. In any other
// existing window a missing control is an error: its name is one that
// nothing shows or reads.
inline constexpr const char* kAcceptsStandIns = "acceptsSettingsStandIns";

// The control of that name and type in `window`. A partly built window (one
// that accepts stand-ins) may lack it: nullptr; in any other window a
// missing control throws std::logic_error naming it.
template <class Control>
Control* ControlOfWindow(QWidget& window, const char* name) {
  if (window.property(kAcceptsStandIns).toBool()) return FindControl<Control>(&window, name);
  return &RequireControl<Control>(&window, name);
}

class QtSettingsControls : public SettingsControls {
 public:
  // `windows` lists the windows to search; by default every top-level widget.
  explicit QtSettingsControls(std::function<std::vector<QWidget*>()> windows = {});
  ~QtSettingsControls() override;

  SettingValue get(const SettingsTarget& target) override;
  void set(const SettingsTarget& target, const SettingValue& value) override;
  void invoke(const std::string& window, const std::string& handler) override;
  void showWindow(const std::string& window, bool shown) override;
  bool windowVisible(const std::string& window) override;
  void setWindowCaption(const std::string& window, const std::string& caption) override;
  void raiseWindow(const std::string& window) override;
  void showFirstPage(const std::string& window, const std::string& notebook) override;
  void setEditColorSilver(const std::string& window, const std::string& edit) override;
  void setMemoLines(const std::string& window, const std::string& memo,
                    const std::vector<std::string>& lines) override;
  void processMessages() override;
  std::vector<std::string> listItems(const std::string& window, const std::string& list) override;
  int screenWidth() override;
  int screenHeight() override;
  std::vector<Monitor> monitors() override;

  QWidget* window(const std::string& name);
  // The control of that name, made when missing where stand-ins are
  // allowed; a built window's missing control throws std::logic_error
  // naming "window.control".
  QWidget* control(const SettingsTarget& target);

 private:
  QWidget* make(QWidget* window, const SettingsTarget& target);
  // Throws unless `window` is a stand-in or accepts stand-ins.
  void requireStandInAllowed(const QWidget* window, const std::string& windowName,
                             const std::string& control) const;

  std::function<std::vector<QWidget*>()> windows_;
  std::vector<std::unique_ptr<QWidget>> madeWindows_;
  int nextGroupIndex_ = 10000;
};

}  // namespace torvask
