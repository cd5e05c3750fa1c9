#include "receiver/device/reader_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>

#include "receiver/device/replay_device.h"

using namespace pellwin;

namespace {

const std::string kSample = SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin";

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts hand-overs as the GUI thread's notification would.
class HandOvers {
 public:
  explicit HandOvers(CaptureRing& ring) {
    ring.setReadyHandler([this, &ring](int index) {
      std::lock_guard lock(mutex_);
      if (holdFirst_ && indexes_.empty()) held_ = ring.acquire();
      indexes_.push_back(index);
      changed_.notify_all();
    });
  }
  // The first filled buffer is taken at once and kept.
  void holdFirst() { holdFirst_ = true; }
  int held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  // Bounded wait, so a fault fails the test instead of hanging it.
  bool waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30),
                             [&] { return indexes_.size() >= count; });
  }
  std::vector<int> indexes() {
    std::lock_guard lock(mutex_);
    return indexes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> indexes_;
  bool holdFirst_ = false;
  int held_ = -1;
};

ReplayOptions Options(ReplayPace pace, ReplayEnd end) {
  ReplayOptions o;
  o.files = {kSample};
  o.pace = pace;
  o.end = end;
  return o;
}

TEST(ReaderThread, FillsTheRingFromARecordingAndJoinsAtStop) {
  std::vector<std::uint8_t> sample = ReadFile(kSample);
  ASSERT_FALSE(sample.empty()) << kSample;
  ReplayDevice device(Options(ReplayPace::Full, ReplayEnd::Loop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  HandOvers handOvers(ring);
  // At full speed the writer laps the ring within milliseconds; holding the
  // first buffer as the GUI thread would keeps it as it was filled.
  handOvers.holdFirst();
  ReaderThread reader(device, handle, ring);
  reader.start();
  ASSERT_TRUE(handOvers.waitFor(2));
  reader.stop();
  EXPECT_FALSE(reader.running());
  EXPECT_EQ(reader.result(), 0);

  // The first buffer starts with the recording, then starts it over.
  ASSERT_EQ(handOvers.held(), 0);
  const std::uint8_t* first = ring.buffer(0);
  ASSERT_LT(2 * sample.size(), CaptureRing::kBufferSize);
  EXPECT_TRUE(std::equal(sample.begin(), sample.end(), first));
  EXPECT_TRUE(std::equal(sample.begin(), sample.end(), first + sample.size()));
  EXPECT_EQ(handOvers.indexes()[0], 0);
  EXPECT_EQ(handOvers.indexes()[1], 1);

  // Nothing more arrives after stop.
  std::uint64_t completed = ring.completed();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ring.completed(), completed);
  EXPECT_EQ(device.cancelAsync(handle), -2) << "no read is left running";
}

// A device that went quiet never calls back, so the terminate request alone
// would never be seen: stop must still end the read and join.
TEST(ReaderThread, StopEndsAReadThatDeliversNothing) {
  ReplayDevice device(Options(ReplayPace::Full, ReplayEnd::Stop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  ReaderThread reader(device, handle, ring);
  reader.start();
  // The whole recording is shorter than one buffer: no hand-over ever comes.
  // 87 full blocks and a short one, then silence.
  std::uint32_t callbacks = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (callbacks < 88 && std::chrono::steady_clock::now() < deadline) {
    callbacks += ring.takeCallbackCount();
    std::this_thread::yield();
  }
  EXPECT_EQ(callbacks, 88u);
  reader.stop();
  EXPECT_FALSE(reader.running());
  EXPECT_EQ(ring.readyIndex(), -1);
  EXPECT_EQ(ring.fillCount(), ReadFile(kSample).size());
}

// Stop right after start: the first cancel may come before the read has begun.
TEST(ReaderThread, StopRightAfterStartAndRestart) {
  ReplayDevice device(Options(ReplayPace::Realtime, ReplayEnd::Loop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  ReaderThread reader(device, handle, ring);
  for (int i = 0; i < 20; ++i) {
    reader.start();
    reader.stop();
    EXPECT_FALSE(reader.running()) << "round " << i;
  }
}

TEST(ReaderThread, RequestStopEndsTheReadAtTheNextBlock) {
  ReplayDevice device(Options(ReplayPace::Full, ReplayEnd::Loop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  HandOvers handOvers(ring);
  ReaderThread reader(device, handle, ring);
  reader.start();
  ASSERT_TRUE(handOvers.waitFor(1));
  reader.requestStop();
  while (reader.running()) std::this_thread::yield();
  reader.stop();  // joins
  EXPECT_EQ(reader.result(), 0);
}

// Lock-step replay with a consumer that takes its time: every buffer is
// handed over and read, none is skipped or overwritten.
TEST(ReaderThread, LockStepReplayFeedsEveryBufferToASlowConsumer) {
  ReplayDevice device(Options(ReplayPace::Lockstep, ReplayEnd::Loop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  HandOvers handOvers(ring);
  ReaderThread reader(device, handle, ring);
  reader.start();
  // Buffer k of the looped recording starts at (k - 1) * 2,048,000 in the
  // endless stream; each one read must be the one after the last.
  std::vector<std::uint8_t> sample = ReadFile(kSample);
  auto startsAs = [&](const std::uint8_t* data, std::uint64_t k) {
    std::size_t offset = static_cast<std::size_t>(((k - 1) * CaptureRing::kBufferSize) % sample.size());
    for (std::size_t i = 0; i < 4096; ++i) {
      if (data[i] != sample[(offset + i) % sample.size()]) return false;
    }
    return true;
  };
  std::uint64_t last = 0;
  bool skipped = false;
  while (last < 6 && !skipped) {
    CaptureRing::Lease lease(ring);
    if (lease.index() < 0 || (last > 0 && startsAs(lease.data(), last))) continue;
    skipped = !startsAs(lease.data(), last + 1);
    ++last;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  reader.stop();
  EXPECT_FALSE(skipped) << "buffer " << last << " was not the next one";
  EXPECT_EQ(ring.overruns(), 0u);
}

// A device whose read fails at once: the thread ends by itself with the code.
class FailingDevice : public ReplayDevice {
 public:
  FailingDevice() : ReplayDevice(ReplayOptions{}) {}
  int readAsync(SdrHandle, SdrBlockSink&, std::uint32_t, std::uint32_t) override { return -5; }
};

TEST(ReaderThread, ReadFailureEndsTheThread) {
  FailingDevice device;
  CaptureRing ring;
  ReaderThread reader(device, nullptr, ring);
  reader.start();
  while (reader.running()) std::this_thread::yield();
  reader.stop();
  EXPECT_EQ(reader.result(), -5);
}

TEST(ReaderThread, DestructorStopsARunningThread) {
  ReplayDevice device(Options(ReplayPace::Realtime, ReplayEnd::Loop));
  SdrHandle handle = nullptr;
  ASSERT_EQ(device.open(handle, 0), 0);
  CaptureRing ring;
  {
    ReaderThread reader(device, handle, ring);
    reader.start();
    while (ring.takeCallbackCount() == 0) std::this_thread::yield();
  }
  EXPECT_EQ(device.cancelAsync(handle), -2);
}

}  // namespace
