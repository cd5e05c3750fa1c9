#pragma once
// The program's windows, created once in their fixed order and kept until
// the program ends. The last one, the start trigger window, runs the
// start-up.
#include <QApplication>
#include <QString>
#include <memory>
#include <vector>

#include "traffic/shell/main_window.h"

namespace torvask {

class RadarWindow;
class TForm5;
class TForm11;

struct CreatedWindow {
  QString className;
  QString objectName;
  QString caption;
  int tag = 0;
};

class TorvaskApp {
 public:
  explicit TorvaskApp(ShellEnv& env);
  ~TorvaskApp();

  // Creates the windows in their order and runs the start-up. False when
  // another instance runs: then only the main window exists, unshown.
  bool Create();
  // The windows in creation order (tags as set after creation).
  const std::vector<CreatedWindow>& created() const { return created_; }
  TForm1* form1() const { return form1_; }
  TForm11* configWindow() const { return configWindow_; }
  const ShellWindows& windows() const { return form1_->windows(); }
  QWidget* find(const QString& objectName) const;

 private:
  template <class W>
  W* add(std::unique_ptr<W> window, const QString& className);
  QWidget* toolWindow(const QString& className, const QString& objectName,
                      const QString& caption);
  RadarWindow* radarWindow(const QString& objectName, const QString& caption);
  void recordTags();
  TForm11* createConfigWindow(const ShellWindows& w);
  QWidget* createMiniView(const ShellWindows& w);

  ShellEnv& env_;
  TForm1* form1_ = nullptr;
  TForm11* configWindow_ = nullptr;
  std::vector<std::unique_ptr<QWidget>> owned_;
  std::vector<CreatedWindow> created_;
};

}  // namespace torvask
