#include "traffic/core/skipped_lookups.h"

#include <algorithm>

namespace torvask {

SkippedLookups::SkippedLookups(int slots) : tickets_(static_cast<std::size_t>(slots), 0) {}

void SkippedLookups::add(int index) {
  const std::uint64_t ticket = nextTicket_++;
  tickets_.at(static_cast<std::size_t>(index)) = ticket;
  queue_.push_back({index, ticket});
  // Ended waits behind one that lasts (a file locked all day) are dropped
  // here, so the queue holds at most two entries a slot.
  if (queue_.size() > 2 * tickets_.size())
    std::erase_if(queue_, [this](const Wait& w) { return !waiting(w); });
}

void SkippedLookups::forget(int index) { tickets_.at(static_cast<std::size_t>(index)) = 0; }

int SkippedLookups::oldest() {
  // Waits that ended stay queued until they come to the front.
  while (!queue_.empty() && !waiting(queue_.front())) queue_.pop_front();
  return queue_.empty() ? -1 : queue_.front().index;
}

void SkippedLookups::clear() {
  queue_.clear();
  std::fill(tickets_.begin(), tickets_.end(), 0);
}

}  // namespace torvask
