/*
 * Keeps a column of radio buttons in step with one item index. A button's place in buttons_ is
 * also its id in group_, so a click arrives as an item index. Code changes the index through
 * setItemIndex and users through buttonClicked; both store itemIndex_ before emitting, so handlers
 * read the new value.
 */
#include "ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"

RadioGroup::RadioGroup(QWidget* parent) : RadioGroup(QString(), parent) {}

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::buttonClicked);
}

void RadioGroup::setItems(const std::vector<std::string>& items) {
  for (QRadioButton* b : buttons_) {
    group_->removeButton(b);
    delete b;
  }
  buttons_.clear();
  for (const std::string& item : items) appendItem(item);
  // With index 2 and only two new items, the index becomes -1.
  if (itemIndex_ >= count()) itemIndex_ = -1;
  showIndex(itemIndex_);
}

void RadioGroup::appendItem(std::string_view text) {
  auto* b = new QRadioButton(ToQString(text), this);
  // Taken before push_back, so the id equals the button's position.
  const int id = count();
  group_->addButton(b, id);
  layout_->addWidget(b);
  buttons_.push_back(b);
}

std::string RadioGroup::itemText(int index) const {
  const QRadioButton* b = button(index);
  return b ? FromQString(b->text()) : std::string();
}

void RadioGroup::setItemText(int index, std::string_view text) {
  if (QRadioButton* b = button(index)) b->setText(ToQString(text));
}

QRadioButton* RadioGroup::button(int index) const {
  return index >= 0 && index < count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

void RadioGroup::setItemIndex(int index) {
  if (index < -1) index = -1;
  // With no items this gives -1, so nothing is chosen.
  if (index >= count()) index = count() - 1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  showIndex(index);
  if (index >= 0) emit onClick();
}

void RadioGroup::showIndex(int index) {
  // An exclusive group cannot uncheck its last button; lift that for a moment.
  group_->setExclusive(false);
  // setChecked does not emit idClicked, so this never comes back through buttonClicked.
  for (int i = 0; i < count(); ++i) buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
  group_->setExclusive(true);
}

void RadioGroup::buttonClicked(int index) {
  if (index == itemIndex_) return;
  itemIndex_ = index;
  emit clickedByUser();
  // If item 0 was chosen, 2 is clicked and the handler sets 0 again, setItemIndex has already
  // emitted onClick for 0.
  if (itemIndex_ == index) emit onClick();  // not refused
}
