#pragma once
// Small widgets of the radar window's panels.
#include <QColor>
#include <QFrame>
#include <QStyledItemDelegate>
#include <QEvent>
#include <functional>
#include <initializer_list>
#include <vector>
#include <utility>

#include "ui/speed_button.h"

namespace torvask {

// A panel that reports a press on its free area (not on a control), and a
// press on a watched child such as a memo's text.
class SidePanel : public QFrame {
  Q_OBJECT
 public:
  explicit SidePanel(QWidget* parent = nullptr);

 signals:
  void freeAreaClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs a call after each event of the given kinds on the watched object.
class EventWatcher : public QObject {
 public:
  EventWatcher(QObject* watched, std::initializer_list<QEvent::Type> types,
               std::function<void()> call);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QEvent::Type> types_;
  std::function<void()> call_;
};

// A tool-bar speed button; a toggle stays down until pressed again.
SpeedButton* ToolBarButton(QWidget* parent, const char* name, const char* hint, const char* text,
                           bool toggle);

// Draws each line of a list in its own text and background colours.
class LineColourDelegate : public QStyledItemDelegate {
 public:
  using Colours = std::function<std::pair<QColor, QColor>(int line)>;  // text, background
  LineColourDelegate(QObject* parent, Colours colours);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Colours colours_;
};

}  // namespace torvask
