/*
 * Holds the lines of a list that is refilled as a whole, and keeps its scroll position and
 * selection across the refill. An update runs beginUpdate, add for the lines, restoreView if the
 * old view is wanted, then endUpdate, which calls the listeners. Restoring before endUpdate lets
 * the listeners see the final view. Strings are reused between updates to save allocations.
 */
#include "traffic/core/stack_list_model.h"

#include <algorithm>

#include "traffic/core/flight_table.h"

namespace torvask {

namespace {

unsigned char AsciiLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// The first eight bytes without case, the first byte highest; shorter lines
// fill with zeros, so they come first among lines they begin.
std::uint64_t SortPrefix(std::string_view line) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < line.size() ? AsciiLower(line[i]) : 0u);
  return key;
}

}  // namespace

// The digits after the first "@" are the index: "ABC@12" gives 12. Anything else after it gives
// -1.
int StackLineFlightIndex(std::string_view line) {
  const std::size_t at = line.find('@');
  if (at == std::string_view::npos || at + 1 >= line.size()) return -1;
  int index = 0;
  for (const char c : line.substr(at + 1)) {
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
    // Tested at each digit, so a long number stops here before it can overflow.
    if (index >= kMaxFlights) return -1;
  }
  return index;
}

bool StackLineLess(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Lines that differ only in case are ordered by their bytes, so their order does not depend on
  // how they were added.
  return a < b;
}

void StackListModel::beginUpdate() {
  rememberedTop_ = topRow_;
  // Must be read before the count and selection are reset, since it looks at the selected line.
  rememberedFlight_ = selectedFlight();
  updating_ = true;
  count_ = 0;
  sorted_ = true;
  topRow_ = 0;
  selectedRow_ = -1;
}

void StackListModel::add(std::string_view line) {
  if (count_ == int(lines_.size())) lines_.emplace_back();
  lines_[std::size_t(count_)].assign(line);
  ++count_;
  sorted_ = false;
}

void StackListModel::sortLines() {
  if (sorted_) return;
  // The sort key fills the first eight bytes of every line, so most
  // comparisons end on these numbers.
  order_.resize(std::size_t(count_));
  for (int row = 0; row < count_; ++row)
    order_[std::size_t(row)] = {SortPrefix(lines_[std::size_t(row)]), row};
  std::sort(order_.begin(), order_.end(), [this](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return StackLineLess(lines_[std::size_t(a.second)], lines_[std::size_t(b.second)]);
  });
  // Lines are swapped into place rather than copied, so both vectors need the same size.
  sortedLines_.resize(lines_.size());
  for (int row = 0; row < count_; ++row)
    sortedLines_[std::size_t(row)].swap(lines_[std::size_t(order_[std::size_t(row)].second)]);
  // The spare strings past count_ keep their storage too.
  for (std::size_t row = std::size_t(count_); row < lines_.size(); ++row)
    sortedLines_[row].swap(lines_[row]);
  lines_.swap(sortedLines_);
  sorted_ = true;
}

// The selection follows the flight, not the row, as sorting may have moved it. If the flight is
// gone, nothing is selected.
void StackListModel::restoreView() {
  sortLines();
  setTopRow(rememberedTop_);
  if (rememberedFlight_ < 0) return;
  for (int row = 0; row < count_; ++row)
    if (StackLineFlightIndex(lines_[std::size_t(row)]) == rememberedFlight_) {
      selectedRow_ = row;
      return;
    }
}

void StackListModel::endUpdate() {
  sortLines();
  updating_ = false;
  for (const auto& listener : listeners_) listener();
}

const std::string& StackListModel::line(int row) const {
  // Static because a reference is returned, which must outlive the call.
  static const std::string none;
  return row >= 0 && row < count_ ? lines_[std::size_t(row)] : none;
}

// The inner max keeps the upper bound at 0 for an empty list; clamp requires it not to fall below
// the lower one.
void StackListModel::setTopRow(int row) { topRow_ = std::clamp(row, 0, std::max(0, count_ - 1)); }

void StackListModel::select(int row) { selectedRow_ = row >= 0 && row < count_ ? row : -1; }

int StackListModel::selectedFlight() const {
  return selectedRow_ < 0 ? -1 : StackLineFlightIndex(lines_[std::size_t(selectedRow_)]);
}

}  // namespace torvask
