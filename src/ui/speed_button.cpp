/*
 * Adds group rules to a checkable tool button. A click reaches nextCheckState first, which applies
 * them through setPushedDown, and then emits onClick. Groups have no object of their own: siblings
 * are searched under the parent on each call, and each button holds a copy of the shared
 * allowance.
 */
#include "ui/speed_button.h"

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
  connect(this, &QAbstractButton::clicked, this, [this] { emit onClick(); });
}

template <class Visit>
void SpeedButton::forEachGroupSibling(Visit visit) {
  if (groupIndex_ == 0 || !parentWidget()) return;
  const auto siblings = parentWidget()->findChildren<SpeedButton*>(Qt::FindDirectChildrenOnly);
  for (SpeedButton* other : siblings)
    if (other != this && other->groupIndex_ == groupIndex_) visit(*other);
}

void SpeedButton::setGroupIndex(int index) {
  groupIndex_ = index;
  setCheckable(index != 0);
  if (index == 0) {
    setChecked(false);
    return;
  }
  // Joining a group: take its allowance, and do not add a second down button.
  bool otherDown = false;
  forEachGroupSibling([&](SpeedButton& other) {
    allowAllUp_ = other.allowAllUp_;
    otherDown = otherDown || other.isChecked();
  });
  // Uses setChecked directly, since setPushedDown refuses to release a button when allowAllUp_ is
  // false.
  if (otherDown && isChecked()) setChecked(false);
}

void SpeedButton::setAllowAllUp(bool allow) {
  allowAllUp_ = allow;
  forEachGroupSibling([&](SpeedButton& other) { other.allowAllUp_ = allow; });
}

void SpeedButton::setPushedDown(bool down) {
  if (groupIndex_ == 0) down = false;
  if (down == isChecked()) return;
  if (!down && !allowAllUp_) return;
  setChecked(down);
  // The new button is already down here, so the group is never without one.
  if (down) forEachGroupSibling([](SpeedButton& other) { other.setChecked(false); });
}

void SpeedButton::nextCheckState() { setPushedDown(!isChecked()); }
