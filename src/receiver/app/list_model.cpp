/*
 * Presents the receiver's list to a view while holding nothing but the serials of its lines; text
 * and table index are looked up when the view asks. sync() compares those serials with the list's
 * and reports the difference as removed and inserted rows. Both the lookup and the comparison rely
 * on serials that rise from front to back.
 */
#include "receiver/app/list_model.h"

#include <algorithm>

#include "receiver/app/list_symbols.h"
#include "receiver/table/aircraft_list.h"

namespace pellwin {

// Starting one ahead of the list's revision makes the two differ, so the first sync() does not
// return early and loads the lines already there.
ReceiverListModel::ReceiverListModel(const ReceiverList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), revision_(list.revision() + 1) {
  sync();
}

int ReceiverListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

const ListEntry* ReceiverListModel::lineOf(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
  const std::uint64_t serial = rows_[static_cast<std::size_t>(row)];
  const auto& lines = list_.lines();
  // The lines are in the order of their serials.
  auto it = std::lower_bound(lines.begin(), lines.end(), serial,
                             [](const ListEntry& line, std::uint64_t s) { return line.serial < s; });
  // The search gives the first serial not below the wanted one; a different serial there means the
  // line has left since the last sync.
  return it != lines.end() && it->serial == serial ? &*it : nullptr;
}

QVariant ReceiverListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != kObjectRole) return {};
  const ListEntry* line = lineOf(index.row());
  if (role == kObjectRole) return line ? line->object : -1;
  return line ? ListDisplayText(DrawnText(line->text)) : QString();
}

bool ReceiverListModel::sync() {
  if (list_.revision() == revision_) return false;
  revision_ = list_.revision();
  const auto& lines = list_.lines();

  // Lines moved to the log or cleared leave from the front ...
  std::size_t gone = 0;
  while (gone < rows_.size() && (lines.empty() || rows_[gone] < lines.front().serial)) ++gone;
  if (gone > 0) {
    // Qt wants the change of rows_ between the begin and end calls, and the last row given is
    // inclusive, hence the -1.
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(gone) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(gone));
    endRemoveRows();
  }
  // ... a line taken back (a Mode A/C repeat) from the end.
  std::size_t same = 0;
  while (same < rows_.size() && same < lines.size() && rows_[same] == lines[same].serial) ++same;
  if (same < rows_.size()) {
    beginRemoveRows(QModelIndex(), static_cast<int>(same), static_cast<int>(rows_.size()) - 1);
    rows_.resize(same);
    endRemoveRows();
  }
  if (same < lines.size()) {
    beginInsertRows(QModelIndex(), static_cast<int>(same), static_cast<int>(lines.size()) - 1);
    for (std::size_t i = same; i < lines.size(); ++i) rows_.push_back(lines[i].serial);
    endInsertRows();
  }
  return true;
}

}  // namespace pellwin
