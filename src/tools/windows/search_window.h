#pragma once
// The search window: created with the others and kept until the end, but
// nothing shows it, so its searches never run. The settings keep its
// position and its three switches.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace torvask {

class Tfosearch : public QWidget {
  Q_OBJECT
 public:
  Tfosearch();

  QLineEdit* Edit1;
  QPushButton* Button1;  // "Flights"
  QPushButton* Button2;  // "Waypoints"
  QPushButton* Button3;  // "<<<"
  QPushButton* Button6;  // ">>>"
  QPushButton* Button5;  // "Entry screen"
  QPushButton* Button4;  // "Entry screen + exit"
  QListWidget* ListBox1;
  // Radio buttons of one choice that may also both be off, as a settings
  // file can say: they exclude each other only when the user picks one.
  QRadioButton* cbsearch1;  // "Display #1"
  QRadioButton* cbsearch2;  // "Display #2"
  QCheckBox* cbfollow;
};

}  // namespace torvask
