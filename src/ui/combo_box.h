#pragma once
// A combo box whose change event runs only for the user: picking an item
// (also the item already shown) or typing into an editable box. Setting the
// item index or the text from code runs nothing, which the settings load
// relies on.
#include <QComboBox>
#include <string>
#include <string_view>
#include <vector>

class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  // An editable box takes typed text that is not an item, and does not add
  // it to the items. Make a box editable here, not with setEditable(), so
  // that typing reaches the change event.
  explicit ComboBox(QWidget* parent = nullptr, bool editable = false);

  int itemIndex() const { return currentIndex(); }
  // An index outside the items leaves no item selected (-1). Runs nothing.
  void setItemIndex(int index);

  // Items as Windows-1252 texts.
  void setItems(const std::vector<std::string>& items);
  void appendItem(std::string_view text);
  std::string itemText(int index) const;
  std::string text() const;                // the shown text
  void setText(std::string_view text);     // editable box: its text; else the matching item

 signals:
  void onChange();
};
