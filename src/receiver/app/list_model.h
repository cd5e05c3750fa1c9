#pragma once
// The receiver's list as the rows of a view. A row is one line of the list:
// the text as drawn (without a sort key, flag characters as symbols) and the
// table index of an aircraft line. The view asks only for the rows on screen,
// so a line that scrolls past unseen costs no layout.
//
// GUI thread only. The rows follow the list at each sync, not before: a line
// that left the list meanwhile shows as an empty row until then.
#include <QAbstractListModel>
#include <cstdint>
#include <deque>

#include "receiver/table/list_log.h"

namespace pellwin {

class ReceiverListModel : public QAbstractListModel {
 public:
  // The table index of an aircraft line (-1 for other lines).
  static constexpr int kObjectRole = Qt::UserRole;

  explicit ReceiverListModel(const ReceiverList& list, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Brings the rows up to the list's lines: rows whose lines left the front
  // or the end of the list go, new lines come in as rows. False when the list
  // did not change since the last sync.
  bool sync();

 private:
  const ListEntry* lineOf(int row) const;

  const ReceiverList& list_;
  std::deque<std::uint64_t> rows_;  // the serial of each row's line
  std::uint64_t revision_ = 0;
};

}  // namespace pellwin
