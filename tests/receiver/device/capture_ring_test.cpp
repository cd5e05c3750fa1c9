#include "receiver/device/capture_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

using namespace pellwin;

namespace {

constexpr std::size_t kBlock = 8192;
constexpr std::size_t kBlocksPerBuffer = CaptureRing::kBufferSize / kBlock;  // 250

std::vector<std::uint8_t> Block(std::uint8_t value, std::size_t length = kBlock) {
  return std::vector<std::uint8_t>(length, value);
}

// Writes whole buffers, each filled with one value.
void WriteBuffers(CaptureRing& ring, int count, std::uint8_t firstValue) {
  for (int b = 0; b < count; ++b) {
    auto block = Block(static_cast<std::uint8_t>(firstValue + b));
    for (std::size_t i = 0; i < kBlocksPerBuffer; ++i) ring.write(block.data(), block.size());
  }
}

bool Uniform(const std::uint8_t* data, std::uint8_t value) {
  return std::all_of(data, data + CaptureRing::kBufferSize,
                     [value](std::uint8_t b) { return b == value; });
}

TEST(CaptureRing, HandsOverAfter250BlocksAndCyclesThroughThreeBuffers) {
  CaptureRing ring;
  std::vector<int> handed;
  ring.setReadyHandler([&](int index) { handed.push_back(index); });
  EXPECT_EQ(ring.readyIndex(), -1);
  EXPECT_EQ(ring.acquire(), -1);

  auto block = Block(7);
  for (std::size_t i = 0; i + 1 < kBlocksPerBuffer; ++i) ring.write(block.data(), block.size());
  EXPECT_EQ(ring.readyIndex(), -1);
  EXPECT_EQ(ring.fillCount(), CaptureRing::kBufferSize - kBlock);
  EXPECT_EQ(ring.write(block.data(), block.size()), 1);
  EXPECT_EQ(ring.readyIndex(), 0);
  EXPECT_EQ(ring.fillIndex(), 1);
  EXPECT_EQ(ring.fillCount(), 0u);

  for (std::size_t i = 0; i < 2 * kBlocksPerBuffer; ++i) ring.write(block.data(), block.size());
  EXPECT_EQ(ring.fillIndex(), 0);  // after 750 callbacks
  EXPECT_EQ(ring.readyIndex(), 2);
  EXPECT_EQ(handed, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ring.completed(), 3u);
  EXPECT_EQ(ring.takeCallbackCount(), 3 * kBlocksPerBuffer);
  EXPECT_EQ(ring.takeCallbackCount(), 0u);
  EXPECT_EQ(ring.overruns(), 0u);
}

TEST(CaptureRing, ShortBlocksAreCopiedAsTheyAreAndMayStraddleBuffers) {
  CaptureRing ring;
  // 1000-byte blocks numbered by their position: 2048 of them fill one buffer.
  std::size_t written = 0;
  std::uint8_t value = 0;
  while (written < CaptureRing::kBufferSize + 5000) {
    auto block = Block(value++, 1000);
    ring.write(block.data(), block.size());
    written += block.size();
  }
  ASSERT_EQ(ring.readyIndex(), 0);
  EXPECT_EQ(ring.fillCount(), 5000u);
  const std::uint8_t* data = ring.buffer(0);
  for (std::size_t offset = 0; offset < CaptureRing::kBufferSize; offset += 1000) {
    ASSERT_EQ(data[offset], static_cast<std::uint8_t>(offset / 1000)) << "offset " << offset;
  }

  // A block that runs over the end of a buffer completes it and goes on in the next.
  CaptureRing straddle;
  auto big = Block(1, CaptureRing::kBufferSize - 1000);
  straddle.write(big.data(), big.size());
  auto over = Block(2, kBlock);
  EXPECT_EQ(straddle.write(over.data(), over.size()), 1);
  EXPECT_EQ(straddle.readyIndex(), 0);
  EXPECT_EQ(straddle.fillIndex(), 1);
  EXPECT_EQ(straddle.fillCount(), kBlock - 1000);
  EXPECT_EQ(straddle.buffer(0)[CaptureRing::kBufferSize - 1], 2);
  EXPECT_EQ(straddle.buffer(1)[0], 2);
  EXPECT_EQ(straddle.buffer(0)[CaptureRing::kBufferSize - 1001], 1);
}

TEST(CaptureRing, HeldBufferIsNeverOverwrittenAndEachDetourCountsAnOverrun) {
  CaptureRing ring;
  WriteBuffers(ring, 1, 10);
  CaptureRing::Lease lease(ring);
  ASSERT_EQ(lease.index(), 0);

  WriteBuffers(ring, 4, 11);  // the writer comes back to buffer 0 twice
  EXPECT_TRUE(Uniform(lease.data(), 10));
  EXPECT_EQ(ring.overruns(), 2u);
  EXPECT_NE(ring.readyIndex(), 0);
  // The newest buffer holds the newest data.
  EXPECT_TRUE(Uniform(ring.buffer(ring.readyIndex()), 14));
}

TEST(CaptureRing, ReleasedBufferIsReusedAndAcquireTakesTheNewest) {
  CaptureRing ring;
  WriteBuffers(ring, 2, 20);
  {
    CaptureRing::Lease lease(ring);
    EXPECT_EQ(lease.index(), 1);
    EXPECT_TRUE(Uniform(lease.data(), 21));
  }
  WriteBuffers(ring, 3, 22);
  EXPECT_EQ(ring.overruns(), 0u);
  EXPECT_EQ(ring.readyIndex(), 1);
  EXPECT_TRUE(Uniform(ring.buffer(1), 24));
}

// A writer and a consumer on two threads: the consumer must never see a
// buffer change under it, however long it holds one.
TEST(CaptureRing, ConcurrentConsumerNeverSeesATornBuffer) {
  CaptureRing ring;
  constexpr int kBuffers = 120;
  std::atomic<bool> done{false};
  std::atomic<int> checked{0};
  std::thread writer([&] {
    std::vector<std::uint8_t> block(kBlock);
    for (int b = 1; b <= kBuffers; ++b) {
      // The writer could fill every buffer before the consumer runs at all;
      // it goes on only once the consumer has looked at one.
      while (b == 4 && checked.load() == 0) std::this_thread::yield();
      std::fill(block.begin(), block.end(), static_cast<std::uint8_t>(b));
      for (std::size_t i = 0; i < kBlocksPerBuffer; ++i) ring.write(block.data(), block.size());
    }
    done = true;
  });
  std::mt19937 random(1);
  int torn = 0;
  while (!done.load()) {
    CaptureRing::Lease lease(ring);
    if (lease.index() < 0) continue;
    std::uint8_t first = lease.data()[0];
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    if (!Uniform(lease.data(), first)) ++torn;
    ++checked;
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(checked.load(), 0);
  EXPECT_EQ(ring.completed(), static_cast<std::uint64_t>(kBuffers));
}

// Lock-step: the writer waits before each new buffer until the consumer has
// taken the one filled before, so no buffer is skipped.
TEST(CaptureRing, LockStepWriterSkipsNoBufferAndStopWakesIt) {
  CaptureRing ring;
  constexpr int kBuffers = 20;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::vector<std::uint8_t> block(kBlock);
    for (int b = 1; b <= kBuffers; ++b) {
      std::fill(block.begin(), block.end(), static_cast<std::uint8_t>(b));
      for (std::size_t i = 0; i < kBlocksPerBuffer; ++i) {
        ring.waitForRoom(stop);
        ring.write(block.data(), block.size());
      }
    }
    ring.waitForRoom(stop);  // waits for the last hand-over, then for stop
    ring.waitForRoom(stop);
  });
  std::vector<int> seen;
  while (static_cast<int>(seen.size()) < kBuffers) {
    CaptureRing::Lease lease(ring);
    if (lease.index() < 0) continue;
    int value = lease.data()[0];
    if (seen.empty() || seen.back() != value) seen.push_back(value);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop = true;
  ring.wakeWaiters();
  writer.join();
  for (int i = 0; i < kBuffers; ++i) EXPECT_EQ(seen[i], i + 1);
  EXPECT_EQ(ring.overruns(), 0u);
}

}  // namespace
