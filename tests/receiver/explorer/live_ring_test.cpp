/*
 * Feeds sample pages for two channels into a ring of 20 page slots and checks which slot each
 * lands in. The first channel to arrive after a redraw moves the ring on, the second fills the
 * same slot and asks for the redraw, and ClearArrivals starts the next round. StartLive comes
 * before feeding, and EndLive reorders the slots so that the newest is last.
 */
#include "receiver/explorer/live_ring.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

// A page whose every sample holds the tag, so a page can be told by its content.
std::vector<std::uint16_t> Tagged(int tag) { return std::vector<std::uint16_t>(kExplorerPageSamples, static_cast<std::uint16_t>(tag)); }

// Plays one full round: A opens a page, B joins it, and ClearArrivals does what follows a redraw.
// Without that last call the next A would count as a repeat.
void FeedBoth(LiveRing& ring, int tag) {
  auto page = Tagged(tag);
  ring.Feed(Channel::A, page.data(), kExplorerPageSamples);
  ring.Feed(Channel::B, page.data(), kExplorerPageSamples);
  ring.ClearArrivals();
}

TEST(LiveRing, AllocatesPagesOnlyWhenWrittenAndFreesThemOnRelease) {
  LiveRing ring;
  EXPECT_EQ(ring.allocatedPages(), 0);
  EXPECT_FALSE(ring.hasData(Channel::A));
  EXPECT_EQ(ring.samples(Channel::A, 0).at(0), 0);
  ring.StartLive();
  FeedBoth(ring, 1);
  FeedBoth(ring, 2);
  // Two rounds with two channels make four pages; the slots not reached take no memory.
  EXPECT_EQ(ring.allocatedPages(), 4);
  ring.Release();
  EXPECT_EQ(ring.allocatedPages(), 0);
  EXPECT_FALSE(ring.hasData(Channel::A));
  EXPECT_FALSE(ring.hasData(Channel::B));
}

TEST(LiveRing, APageBelongsToTheFirstChannelAfterARedrawAndTheSecondAsksForTheRedraw) {
  LiveRing ring;
  ring.StartLive();
  auto a = Tagged(5), b = Tagged(6);
  LiveRing::FeedResult r = ring.Feed(Channel::A, a.data(), kExplorerPageSamples);
  EXPECT_TRUE(r.advanced);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(ring.shownPage(), 0);
  r = ring.Feed(Channel::B, b.data(), kExplorerPageSamples);
  EXPECT_FALSE(r.advanced);
  EXPECT_TRUE(r.redraw);
  EXPECT_EQ(ring.samples(Channel::B, 0).at(7), 6);
  ring.ClearArrivals();

  // B first this time; A twice in a row moves on without B.
  r = ring.Feed(Channel::B, b.data(), kExplorerPageSamples);
  EXPECT_TRUE(r.advanced);
  EXPECT_EQ(ring.shownPage(), 1);
  r = ring.Feed(Channel::A, a.data(), kExplorerPageSamples);
  EXPECT_TRUE(r.redraw);
  ring.ClearArrivals();
  // This A opens page 2, and the next one opens page 3 because A has already arrived in this
  // round. B gets no data on either.
  ring.Feed(Channel::A, a.data(), kExplorerPageSamples);
  r = ring.Feed(Channel::A, a.data(), kExplorerPageSamples);
  EXPECT_TRUE(r.advanced);
  EXPECT_FALSE(r.redraw);
  EXPECT_EQ(ring.shownPage(), 3);
  EXPECT_FALSE(ring.hasData(Channel::B, 3));
}

TEST(LiveRing, AShortPageReadsZerosAfterItsEndAndThePageWraps) {
  LiveRing ring;
  ring.StartLive();
  for (int k = 0; k < kExplorerPages; ++k) FeedBoth(ring, 9);
  EXPECT_EQ(ring.shownPage(), 19);
  std::vector<std::uint16_t> shortPage(100, 3);
  // Twenty rounds filled slots 0 to 19, so this page lands on slot 0, where 9s were stored.
  // Reading 0 at sample 100 shows that the old tail does not come through.
  ring.Feed(Channel::A, shortPage.data(), 100);
  EXPECT_EQ(ring.shownPage(), 0);
  EXPECT_EQ(ring.samples(Channel::A, 0).at(99), 3);
  EXPECT_EQ(ring.samples(Channel::A, 0).at(100), 0);
}

// After 27 rounds the newest page is in slot 26 % 20 = 6 with tag 126. Slot i then takes the page
// from (6 + 1 + i) % 20, so slot 0 gets the oldest, from 7, and slot 19 gets the one from 6. After
// 10 rounds only slots 10 to 19 have data.
TEST(LiveRing, EndingLiveTurnsTheNewestPageToNineteenWithItsFlags) {
  for (int pagesFed : {1, 10, 19, 20, 27}) {
    LiveRing ring;
    ring.StartLive();
    for (int k = 0; k < pagesFed; ++k) FeedBoth(ring, 100 + k);
    const int newest = ring.shownPage();
    // The tags are copied first because EndLive changes which page each slot shows.
    std::vector<int> before(kExplorerPages);
    for (int p = 0; p < kExplorerPages; ++p) before[static_cast<std::size_t>(p)] = ring.samples(Channel::A, p).at(0);
    ring.EndLive();
    EXPECT_EQ(ring.shownPage(), 19) << pagesFed;
    EXPECT_EQ(ring.samples(Channel::A, 19).at(0), 100 + pagesFed - 1) << pagesFed;
    for (int i = 0; i < kExplorerPages; ++i) {
      const int from = (newest + 1 + i) % kExplorerPages;
      EXPECT_EQ(ring.samples(Channel::A, i).at(0), before[static_cast<std::size_t>(from)]) << pagesFed << " page " << i;
      EXPECT_EQ(ring.hasData(Channel::B, i), i >= kExplorerPages - std::min(pagesFed, kExplorerPages))
          << pagesFed << " page " << i;
    }
  }
}

TEST(LiveRing, LiveStartForgetsTheDataOfEarlierRunsButKeepsTheMemory) {
  LiveRing ring;
  ring.StartLive();
  FeedBoth(ring, 1);
  ring.StartLive();
  EXPECT_EQ(ring.shownPage(), -1);
  EXPECT_FALSE(ring.hasData(Channel::A));
  EXPECT_FALSE(ring.pageHasData(0));
  // One page for each channel stays allocated for reuse, although the data flags are cleared and
  // no page is shown.
  EXPECT_EQ(ring.allocatedPages(), 2);
}

}  // namespace
