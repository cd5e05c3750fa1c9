#pragma once
// A framed group of radio buttons chosen by item index. Its click event runs
// whenever the item index changes to an item, by a user click or from code
// (settings loads rely on that); a click on the item already chosen, or
// setting the index to -1, runs nothing. Setting an index beyond the items
// chooses the last item. A user's click is announced first on its own, so a
// handler can refuse the choice by setting the index back; the click event
// then runs for that change alone.
#include <QGroupBox>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit RadioGroup(QWidget* parent = nullptr);
  explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

  // Items as Windows-1252 texts. Replacing the items keeps the index when it
  // is still an item (without a click event), else leaves none chosen.
  void setItems(const std::vector<std::string>& items);
  void appendItem(std::string_view text);
  int count() const { return static_cast<int>(buttons_.size()); }
  std::string itemText(int index) const;
  void setItemText(int index, std::string_view text);
  QRadioButton* button(int index) const;

  int itemIndex() const { return itemIndex_; }
  void setItemIndex(int index);

 signals:
  void onClick();
  // Only a user's click, before onClick(); itemIndex() is the chosen item.
  void clickedByUser();

 private:
  void showIndex(int index);
  void buttonClicked(int index);

  QButtonGroup* group_;
  QVBoxLayout* layout_;
  std::vector<QRadioButton*> buttons_;
  int itemIndex_ = -1;
};
