#pragma once
// The explorer's ring: per channel (tuner A, tuner B) 20 pages of magnitude
// samples, the page being shown, and the live feed that fills them.
//
// A page's memory is allocated at its first write (live or load) and kept
// until Release, so an explorer that is never opened costs nothing, and a
// full ring costs 2 x 20 x 2,048,000 bytes. Each page of each channel has a
// flag "holds data": a page that was never written in this run reads as
// zeros, whatever its memory still holds.
//
// Live feed: each decoder run hands over its page. A page index belongs to
// the first channel to deliver after a redraw; the second channel writes to
// the same index and its arrival asks for the redraw. A channel that delivers
// twice in a row moves on to the next index (wrapping 19 -> 0).
//
// GUI thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "receiver/explorer/page_layout.h"

namespace pellwin {

class LiveRing {
 public:
  LiveRing() = default;
  LiveRing(const LiveRing&) = delete;
  LiveRing& operator=(const LiveRing&) = delete;

  // The page shown: 0..19, or -1 while live mode waits for its first page.
  int shownPage() const { return shownPage_; }
  void setShownPage(int page) { shownPage_ = page; }

  bool hasData(Channel c, int page) const;
  // Any page of the channel holds data.
  bool hasData(Channel c) const;
  // Either channel's page holds data.
  bool pageHasData(int page) const;
  // The samples of a page; a page without data reads zeros.
  PageSamples samples(Channel c, int page) const;
  // Pages with memory (for the memory budget's tests).
  int allocatedPages() const;

  // Live mode starts: no page is shown and no page holds data of this run.
  void StartLive();
  struct FeedResult {
    bool advanced = false;  // the shown page moved on
    bool redraw = false;    // both channels have delivered this page
  };
  // One decoder page of a channel (count samples; missing ones read 0).
  FeedResult Feed(Channel c, const std::uint16_t* samples, int count);
  // A redraw took place: the page waits for both channels again.
  void ClearArrivals() { arrived_ = {false, false}; }

  // Live mode ends: the ring turns so that the shown (newest) page becomes
  // page 19 and the older ones lie before it in order; page 19 is shown.
  // The flags travel with their pages.
  void EndLive();

  // A page to be filled from a file: allocated, and empty until MarkLoaded.
  std::uint16_t* PageForLoading(Channel c, int page);
  void MarkLoaded(Channel c, int page);
  // Every page of a channel counts as empty (a loaded set replaces tuner A,
  // so tuner B's pages no longer belong to it).
  void ForgetData(Channel c);
  // Frees every page.
  void Release();

 private:
  struct Page {
    std::unique_ptr<std::uint16_t[]> samples;
    bool hasData = false;
  };
  using Pages = std::array<Page, kExplorerPages>;
  Page& page(Channel c, int index) { return pages_[ChannelIndex(c)][static_cast<std::size_t>(index)]; }
  const Page& page(Channel c, int index) const {
    return pages_[ChannelIndex(c)][static_cast<std::size_t>(index)];
  }
  std::uint16_t* Allocate(Channel c, int index);

  std::array<Pages, 2> pages_;
  std::array<bool, 2> arrived_{false, false};
  int shownPage_ = 0;
};

}  // namespace pellwin
