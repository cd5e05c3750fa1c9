#pragma once
// One tuner's three capture buffers of 2,048,000 bytes (1,024,000 I/Q pairs,
// 512 ms at 2,000,000 samples a second).
//
// Contract:
// - The writer is the tuner's reader thread (write, waitForRoom). It owns the
//   buffer being filled, fillIndex and fillCount; the consumer never reads them
//   while the reader runs.
// - The consumer is the GUI thread (acquire, release, buffer). readyIndex names
//   the buffer filled last (-1 before the first); it is published with release
//   order once the buffer is complete.
// - A buffer the consumer holds (between acquire and release) is never
//   written: when the writer comes round to it, it fills the third buffer
//   instead and counts an overrun.
// - No lock on the block path: write makes one copy and a few atomic updates;
//   the buffers are allocated once.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace pellwin {

class CaptureRing {
 public:
  static constexpr int kBufferCount = 3;
  static constexpr std::size_t kBufferSize = 2'048'000;

  CaptureRing();
  CaptureRing(const CaptureRing&) = delete;
  CaptureRing& operator=(const CaptureRing&) = delete;

  // Called on the writer's thread with the index of each buffer it has filled,
  // after publishing it. Set before reading starts; it must not block (the
  // window posts a queued notification to the GUI thread).
  void setReadyHandler(std::function<void(int index)> handler);

  // Writer: counts the callback and copies one block of any length (a short
  // block is copied as it is; a block may complete one buffer and go on in
  // the next). Returns the number of buffers completed.
  int write(const std::uint8_t* data, std::size_t length);

  // Writer, lock-step replay only, before each block: waits while the newest
  // filled buffer has not been taken by the consumer, or until stop is set
  // (then wakeWaiters must be called).
  void waitForRoom(const std::atomic<bool>& stop);
  void wakeWaiters();

  // Consumer: the newest filled buffer, -1 before the first.
  int readyIndex() const { return ready_.load(std::memory_order_acquire); }
  // Consumer: takes the newest filled buffer for reading and keeps it from
  // the writer until release. Returns its index, or -1 when none is filled.
  int acquire();
  void release();
  const std::uint8_t* buffer(int index) const { return data_.get() + index * kBufferSize; }

  // Callbacks since the last call (the statistics' per-tick count).
  std::uint32_t takeCallbackCount() { return callbacks_.exchange(0); }
  // Times the writer found the next buffer still held by the consumer.
  std::uint64_t overruns() const { return overruns_.load(std::memory_order_relaxed); }
  // Buffers completed so far.
  std::uint64_t completed() const { return published_.load(std::memory_order_acquire); }

  // Writer's state; read it on the writer's thread or while no reader runs.
  int fillIndex() const { return fill_; }
  std::size_t fillCount() const { return fillCount_; }

  // Held by the consumer while it reads a buffer.
  class Lease {
   public:
    explicit Lease(CaptureRing& ring) : ring_(ring), index_(ring.acquire()) {}
    ~Lease() {
      if (index_ >= 0) ring_.release();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    int index() const { return index_; }
    const std::uint8_t* data() const { return ring_.buffer(index_); }

   private:
    CaptureRing& ring_;
    int index_;
  };

 private:
  void completeBuffer();

  std::unique_ptr<std::uint8_t[]> data_;
  std::function<void(int)> onReady_;
  // Writer-owned.
  int fill_ = 0;
  std::size_t fillCount_ = 0;
  // Shared.
  std::atomic<int> ready_{-1};
  std::atomic<int> inUse_{-1};
  std::atomic<std::uint64_t> published_{0};
  std::atomic<std::uint64_t> taken_{0};
  std::atomic<std::uint64_t> sequence_[kBufferCount] = {};  // publish number of each buffer
  std::atomic<std::uint32_t> callbacks_{0};
  std::atomic<std::uint64_t> overruns_{0};
  std::mutex waitMutex_;
  std::condition_variable roomFreed_;
};

}  // namespace pellwin
