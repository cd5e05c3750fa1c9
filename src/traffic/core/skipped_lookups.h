#pragma once
// New aircraft whose database look-up was skipped (the feed tick had no
// time left for it, or the file was locked) wait here for their look-up,
// oldest first, by their index in the aircraft table. A slot waits at most
// once: a new aircraft in the slot ends the wait of the one before.
#include <cstdint>
#include <deque>
#include <vector>

namespace torvask {

class SkippedLookups {
 public:
  explicit SkippedLookups(int slots);

  // The aircraft in slot `index` waits, behind every other.
  void add(int index);
  // The slot's wait ends.
  void forget(int index);
  // The slot that waits longest, or -1.
  int oldest();
  void clear();

 private:
  struct Wait {
    int index;
    std::uint64_t ticket;
  };
  bool waiting(const Wait& w) const { return tickets_[static_cast<std::size_t>(w.index)] == w.ticket; }
  std::deque<Wait> queue_;
  std::vector<std::uint64_t> tickets_;  // per slot: its wait's ticket, 0 when none
  std::uint64_t nextTicket_ = 1;
};

}  // namespace torvask
