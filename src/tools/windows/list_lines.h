#pragma once
// The view of the flight lists: a model of their lines (Windows-1252 bytes,
// as the list builders make them, in list order) and a delegate that paints
// each row from its drawn pieces (tools/core/list_line_pieces.h).
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/core/list_line_pieces.h"

class QListView;

namespace torvask {

class RadarActions;
class TrafficCore;

// The lines of a list, in the order given.
class ListLinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  // Replaces every line.
  void setLines(std::vector<std::string> lines);
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& line(int row) const { return lines_.at(std::size_t(row)); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> lines_;
};

// The lists' monospaced font: DejaVu Sans Mono, kListCharAdvance pixels a character.
QFont ListFont(bool italic = false);

// Paints a row of a ListLinesModel from its drawn pieces, on the view's
// base colour (the highlight colour when selected). A line the row maker
// gives nothing for stays empty.
class ListRowDelegate : public QStyledItemDelegate {
 public:
  using RowMaker = std::function<std::optional<DrawnRow>(const std::string& line)>;
  ListRowDelegate(RowMaker maker, int rowHeight, QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  RowMaker maker_;
  int rowHeight_;
};

// A list view of a ListLinesModel in rows of `rowHeight` pixels, each
// painted by `maker`.
QListView* MakeLinesView(QWidget* parent, const char* name, QAbstractItemView::SelectionMode mode,
                         ListRowDelegate::RowMaker maker, int rowHeight);

// A row of a list whose lines end in their aircraft's "@" index: `row` draws
// it from that aircraft and its list colour in radar window `tag` (white
// without a radar window). Nothing without an index, a table or colours.
using AircraftRow = DrawnRow (*)(std::string_view line, const Tflight& entry,
                                 const ColorTriple& listColour, const ColourTables& colours);
std::optional<DrawnRow> AircraftListRow(AircraftRow row, const std::string& line,
                                        const TrafficCore* traffic, const ColourTables* colours,
                                        const RadarActions* radar, int tag);

// A colour triple as Qt draws it.
QColor ToQColor(const ColorTriple& c);

}  // namespace torvask
