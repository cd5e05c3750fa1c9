#pragma once
// A speed button. With group index 0 it is a plain button that never stays
// down. Buttons of one parent with the same group index above 0 form a
// radio group: pushing one down pulls the others up. A click on the down
// button pulls it up only when the group allows all buttons up; a button
// alone in its group with that allowance is a toggle. The click event runs
// for user clicks (also when the state does not change); changing the down
// state from code runs nothing.
#include <QToolButton>

class SpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit SpeedButton(QWidget* parent = nullptr);

  int groupIndex() const { return groupIndex_; }
  void setGroupIndex(int index);
  bool allowAllUp() const { return allowAllUp_; }
  // Shared by the whole group: setting it on one button sets it on all.
  void setAllowAllUp(bool allow);

  bool pushedDown() const { return isChecked(); }
  // Down pulls the other buttons of the group up. Up is refused for the down
  // button of a group that does not allow all up, and a button of group 0
  // never goes down.
  void setPushedDown(bool down);

 signals:
  void onClick();

 protected:
  void nextCheckState() override;

 private:
  template <class Visit>
  void forEachGroupSibling(Visit visit);

  int groupIndex_ = 0;
  bool allowAllUp_ = false;
};
