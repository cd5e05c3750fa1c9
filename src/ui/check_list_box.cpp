/*
 * Tells a user's toggles and line changes from those made by code. Each item stores its last seen
 * check state, and a counter raised during changes by code silences the signals. Qt's own change
 * signals still arrive then, so the stored state keeps up.
 */
#include "ui/check_list_box.h"

#include "ui/qt_text.h"

namespace {

// The last check state the box has seen, so a change of text or colour is
// not taken for a toggled mark.
constexpr int kSeenCheckRole = Qt::UserRole + 0x5CB;

Qt::CheckState ToState(bool checked) { return checked ? Qt::Checked : Qt::Unchecked; }

}  // namespace

// A counter rather than a flag, so that guards can nest: the box speaks again only when the
// outermost one ends.
class CheckListBox::Quiet {
 public:
  explicit Quiet(CheckListBox& box) : box_(box) { ++box_.quiet_; }
  ~Quiet() { --box_.quiet_; }

 private:
  CheckListBox& box_;
};

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemChanged, this, &CheckListBox::itemChangedByView);
  connect(this, &QListWidget::currentRowChanged, this, [this] {
    if (quiet_ == 0) emit onClick();
  });
}

// Qt reports every kind of item change through this one signal, so the stored state decides
// whether the mark changed.
void CheckListBox::itemChangedByView(QListWidgetItem* item) {
  const Qt::CheckState state = item->checkState();
  const QVariant seen = item->data(kSeenCheckRole);
  if (seen.isValid() && seen.toInt() == state) return;
  {
    // Storing the state changes the item and re-enters this method; the inner call finds equal
    // states and returns.
    Quiet quiet(*this);
    item->setData(kSeenCheckRole, static_cast<int>(state));
  }
  if (quiet_ == 0) emit onClickCheck(row(item));
}

int CheckListBox::appendItem(std::string_view text, bool checked) {
  Quiet quiet(*this);
  auto* item = new QListWidgetItem(ToQString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(ToState(checked));
  // Stored before the item joins the list, so a later text change is not taken for a toggle.
  item->setData(kSeenCheckRole, static_cast<int>(ToState(checked)));
  addItem(item);
  return row(item);
}

void CheckListBox::clearItems() {
  // Clearing can change the current row, which would otherwise run the click event.
  Quiet quiet(*this);
  clear();
}

std::string CheckListBox::itemText(int index) const {
  const QListWidgetItem* line = item(index);
  return line ? FromQString(line->text()) : std::string();
}

void CheckListBox::setItemText(int index, std::string_view text) {
  if (QListWidgetItem* line = item(index)) {
    Quiet quiet(*this);
    line->setText(ToQString(text));
  }
}

std::vector<std::string> CheckListBox::itemTexts() const {
  std::vector<std::string> texts;
  for (int i = 0; i < count(); ++i) texts.push_back(itemText(i));
  return texts;
}

bool CheckListBox::checked(int index) const {
  const QListWidgetItem* line = item(index);
  return line && line->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked) {
  if (QListWidgetItem* line = item(index)) {
    Quiet quiet(*this);
    line->setCheckState(ToState(checked));
  }
}

void CheckListBox::setItemIndex(int index) {
  Quiet quiet(*this);
  setCurrentRow(index >= 0 && index < count() ? index : -1);
}
