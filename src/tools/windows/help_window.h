#pragma once
// The help window: the keyboard and mouse summary and the build. While it
// is shown the radar windows' help buttons stay down; a click on its bottom
// panel hides it, and its keys go to the radar windows' keyboard map.
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/unset_links.h"

class QKeyEvent;

namespace torvask {

struct HelpWindowEnv {
  std::string buildtext;
  std::function<void(QKeyEvent*)> forwardKey;
  // Shown (true) or hidden: the radar windows' `spbhelp` follow.
  std::function<void(bool)> shown;

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("HelpWindowEnv", {{"forwardKey", bool(forwardKey)},
                                        {"shown", bool(shown)}});
  }
};

class TForm7 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm7(HelpWindowEnv env);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  QLabel* StaticText1;
  QLabel* StaticText2;  // "Version/Build: " + the build
  QPlainTextEdit* Memo1;
  QLabel* Panel1;       // the bottom panel: a click hides the window

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HelpWindowEnv env_;
};

}  // namespace torvask
