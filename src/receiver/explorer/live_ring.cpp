/*
 * Buffers and their hasData flags are kept apart, so a new live run clears flags and reuses the
 * memory. Feed picks the index from arrived_ and shownPage_, fills the page, then sets its flag;
 * samples checks that flag before it hands out a pointer. After a requested redraw the caller must
 * call ClearArrivals: while both arrivals are set, Feed stays on the same index and overwrites it.
 */
#include "receiver/explorer/live_ring.h"

#include <algorithm>

namespace pellwin {

bool LiveRing::hasData(Channel c, int index) const {
  return index >= 0 && index < kExplorerPages && page(c, index).hasData;
}

bool LiveRing::hasData(Channel c) const {
  const Pages& pages = pages_[ChannelIndex(c)];
  return std::any_of(pages.begin(), pages.end(), [](const Page& p) { return p.hasData; });
}

bool LiveRing::pageHasData(int index) const {
  return hasData(Channel::A, index) || hasData(Channel::B, index);
}

PageSamples LiveRing::samples(Channel c, int index) const {
  if (!hasData(c, index)) return {};
  return {page(c, index).samples.get(), kExplorerPageSamples};
}

int LiveRing::allocatedPages() const {
  int n = 0;
  for (const Pages& pages : pages_) {
    for (const Page& p : pages) n += p.samples != nullptr;
  }
  return n;
}

std::uint16_t* LiveRing::Allocate(Channel c, int index) {
  Page& p = page(c, index);
  // Left uninitialised: every caller writes the whole page at once.
  if (!p.samples) p.samples.reset(new std::uint16_t[kExplorerPageSamples]);
  return p.samples.get();
}

void LiveRing::StartLive() {
  shownPage_ = -1;
  arrived_ = {false, false};
  for (Pages& pages : pages_) {
    for (Page& p : pages) p.hasData = false;
  }
}

LiveRing::FeedResult LiveRing::Feed(Channel c, const std::uint16_t* samples, int count) {
  FeedResult result;
  const std::size_t self = static_cast<std::size_t>(ChannelIndex(c));
  const std::size_t other = 1 - self;
  // With page 4 shown and no arrivals, A moves to 5 and B then joins it there; a second A before B
  // would move to 6. The -1 set by StartLive makes the first page 0.
  if (!arrived_[other] || shownPage_ < 0) {
    shownPage_ = (shownPage_ + 1) % kExplorerPages;
    result.advanced = true;
  }
  std::uint16_t* target = Allocate(c, shownPage_);
  // A negative count becomes 0 and an overlong one is cut, so the copy stays inside the page. The
  // fill below overwrites whatever an earlier lap left in the rest.
  const int n = std::clamp(count, 0, kExplorerPageSamples);
  if (samples != nullptr) std::copy(samples, samples + n, target);
  std::fill(target + (samples != nullptr ? n : 0), target + kExplorerPageSamples, std::uint16_t{0});
  page(c, shownPage_).hasData = true;
  arrived_[self] = true;
  result.redraw = arrived_[other];
  return result;
}

void LiveRing::EndLive() {
  const int newest = shownPage_;
  shownPage_ = kExplorerPages - 1;
  if (newest < 0 || newest == kExplorerPages - 1) return;
  // new[i] = old[(newest + 1 + i) mod 20]: a turn of the page pointers.
  for (Pages& pages : pages_) {
    // With newest 4, old page 5 moves to 0 and old page 4 to 19. Both channels turn by the same
    // amount, so an index still pairs their pages.
    std::rotate(pages.begin(), pages.begin() + newest + 1, pages.end());
  }
}

std::uint16_t* LiveRing::PageForLoading(Channel c, int index) {
  // Cleared before the pointer goes out, so a page that is half filled still reads as zeros.
  page(c, index).hasData = false;
  return Allocate(c, index);
}

void LiveRing::MarkLoaded(Channel c, int index) { page(c, index).hasData = true; }

void LiveRing::ForgetData(Channel c) {
  for (Page& p : pages_[ChannelIndex(c)]) p.hasData = false;
}

void LiveRing::Release() {
  for (Pages& pages : pages_) {
    for (Page& p : pages) p = Page{};
  }
  arrived_ = {false, false};
}

}  // namespace pellwin
