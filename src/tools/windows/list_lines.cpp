/*
 * Supplies the model, the row delegate and the view factory that the text lists share. A line goes
 * from the model to the delegate's row maker, which returns coloured pieces and frames, and paint
 * draws these at pixel offsets from the row's left edge. AircraftListRow does the common work for
 * such makers by finding the aircraft behind a line and its colour.
 */
#include "tools/windows/list_lines.h"

#include <QListView>
#include <QPainter>
#include <algorithm>

#include "tools/core/radar_actions.h"
#include "traffic/core/flight_lists.h"
#include "traffic/core/traffic_core.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kListFontPixels = 10;  // DejaVu Sans Mono's advance is 0.6 of this

// Rounds to the nearest step and clamps: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 306, cut to
// 255.
int Component(float value) { return std::clamp(int(value * 255.0f + 0.5f), 0, 255); }

}  // namespace

// A model reset makes attached views drop their selection and current row, so callers that need
// these must restore them.
void ListLinesModel::setLines(std::vector<std::string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int ListLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(lines_.size());
}

QVariant ListLinesModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return ToQString(lines_[std::size_t(index.row())]);
}

QFont ListFont(bool italic) {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(kListFontPixels);
  font.setItalic(italic);
  return font;
}

QListView* MakeLinesView(QWidget* parent, const char* name, QAbstractItemView::SelectionMode mode,
                         ListRowDelegate::RowMaker maker, int rowHeight) {
  auto* view = NewControl<QListView>(parent, name);
  // setModel and setItemDelegate don't take ownership, so both objects get the view as parent and
  // die with it.
  view->setModel(new ListLinesModel(view));
  view->setSelectionMode(mode);
  // Lets the view measure one row for all, which holds because sizeHint returns the same height
  // for each row.
  view->setUniformItemSizes(true);
  view->setItemDelegate(new ListRowDelegate(std::move(maker), rowHeight, view));
  return view;
}

std::optional<DrawnRow> AircraftListRow(AircraftRow row, const std::string& line,
                                        const TrafficCore* traffic, const ColourTables* colours,
                                        const RadarActions* radar, int tag) {
  const int i = ListLineIndex(line);
  if (i < 0 || !traffic || !colours) return std::nullopt;
  const RadarActions& colourSource = radar ? *radar : NullRadarActions();
  return row(line, traffic->table.flights[std::size_t(i)], colourSource.flightColour(tag, i), *colours);
}

QColor ToQColor(const ColorTriple& c) {
  return QColor(Component(c.red), Component(c.green), Component(c.blue));
}

ListRowDelegate::ListRowDelegate(RowMaker maker, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), maker_(std::move(maker)), rowHeight_(rowHeight) {}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const QRect r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  // Painted before the early returns, so a row without pieces still shows its selection.
  painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  const auto* model = qobject_cast<const ListLinesModel*>(index.model());
  // Checked first because line() throws on a row out of range.
  if (!model || index.row() >= model->rowCount()) return;
  const std::optional<DrawnRow> row = maker_(model->line(index.row()));
  if (!row) return;
  painter->save();
  const QFont font = ListFont(row->italic);
  painter->setFont(font);
  // Centres the text vertically: with height 12, ascent 9 and descent 3 the baseline is (12 + 9 -
  // 3) / 2 = 9 below the top.
  const int baseline = r.top() + (r.height() + QFontMetrics(font).ascent() -
                                  QFontMetrics(font).descent()) / 2;
  for (const DrawnPiece& piece : row->pieces) {
    painter->setPen(ToQColor(piece.colour));
    painter->drawText(r.left() + piece.x, baseline, ToQString(piece.text));
  }
  painter->setBrush(Qt::NoBrush);
  for (const DrawnFrame& frame : row->frames) {
    if (frame.style == RowFrame::none) continue;
    painter->setPen(QPen(ToQColor(frame.colour), 1,
                         frame.style == RowFrame::dotted ? Qt::DotLine : Qt::SolidLine));
    // A one-pixel outline covers one pixel more than the given size, hence the - 1: left 0 and
    // right 60 cover pixels 0 to 59, so right is exclusive.
    painter->drawRect(r.left() + frame.left, r.top(), frame.right - frame.left - 1, r.height() - 1);
  }
  painter->restore();
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), rowHeight_};
}

}  // namespace torvask
