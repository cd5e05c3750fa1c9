#pragma once
// A list of lines with check marks. The check event runs when the user
// toggles a mark (mouse or space bar) and the click event when the user moves
// to another line; changing marks, lines or the item index through the
// methods below runs neither. Use these methods rather than the items'
// own setters, which the box would take for the user's.
#include <QListWidget>
#include <string>
#include <string_view>
#include <vector>

class CheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  // Lines as Windows-1252 texts.
  int appendItem(std::string_view text, bool checked = false);  // its index
  void clearItems();
  std::string itemText(int index) const;
  void setItemText(int index, std::string_view text);
  std::vector<std::string> itemTexts() const;

  bool checked(int index) const;  // false outside the lines
  void setChecked(int index, bool checked);

  int itemIndex() const { return currentRow(); }
  // An index outside the lines leaves no line selected (-1).
  void setItemIndex(int index);

 signals:
  void onClickCheck(int index);
  void onClick();

 private:
  class Quiet;  // marks changes made by code
  void itemChangedByView(QListWidgetItem* item);

  int quiet_ = 0;
};
