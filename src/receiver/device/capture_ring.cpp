/*
 * Hands capture bytes from one writer to one consumer through a ring of fixed-size buffers,
 * without the writer waiting for a slow reader. write publishes each buffer as it fills; acquire
 * pins the newest published one until release, so older ones can go unread. A writer that must not
 * outrun the consumer calls waitForRoom, which blocks until the newest buffer has been acquired.
 */
#include "receiver/device/capture_ring.h"

#include <algorithm>
#include <cstring>

namespace pellwin {

CaptureRing::CaptureRing()
    : data_(std::make_unique<std::uint8_t[]>(kBufferCount * kBufferSize)) {}

void CaptureRing::setReadyHandler(std::function<void(int index)> handler) {
  onReady_ = std::move(handler);
}

int CaptureRing::write(const std::uint8_t* data, std::size_t length) {
  callbacks_.fetch_add(1, std::memory_order_relaxed);
  int completed = 0;
  while (length > 0) {
    std::size_t room = kBufferSize - fillCount_;
    std::size_t part = std::min(room, length);
    std::memcpy(data_.get() + fill_ * kBufferSize + fillCount_, data, part);
    fillCount_ += part;
    data += part;
    length -= part;
    if (fillCount_ == kBufferSize) {
      completeBuffer();
      ++completed;
    }
  }
  return completed;
}

void CaptureRing::completeBuffer() {
  int filled = fill_;
  std::uint64_t number = published_.load(std::memory_order_relaxed) + 1;
  sequence_[filled].store(number, std::memory_order_relaxed);
  // Publish, then look at what the consumer holds; the consumer stores its
  // choice before it checks the published index again (see acquire), so one
  // of the two always sees the other.
  ready_.store(filled, std::memory_order_seq_cst);
  published_.store(number, std::memory_order_release);

  int next = (filled + 1) % kBufferCount;
  // The held buffer is stepped over, not overwritten: with 4 buffers, 2 just filled and 3 held,
  // filling goes on at 0.
  if (next == inUse_.load(std::memory_order_seq_cst)) {
    next = (next + 1) % kBufferCount;
    overruns_.fetch_add(1, std::memory_order_relaxed);
  }
  fill_ = next;
  fillCount_ = 0;
  // Runs on the writer's thread, so a slow handler delays write.
  if (onReady_) onReady_(filled);
}

int CaptureRing::acquire() {
  int index = ready_.load(std::memory_order_acquire);
  while (index >= 0) {
    inUse_.store(index, std::memory_order_seq_cst);
    int again = ready_.load(std::memory_order_seq_cst);
    if (again == index) break;
    index = again;  // a newer buffer was published meanwhile
  }
  if (index < 0) return -1;
  std::uint64_t number = sequence_[index].load(std::memory_order_relaxed);
  {
    std::lock_guard lock(waitMutex_);
    // ready_ is not cleared by acquire, so the same buffer can come back with an equal number;
    // taken_ only grows. Storing under the mutex keeps a waiter from testing the old value and
    // then missing the notification.
    if (number > taken_.load(std::memory_order_relaxed)) taken_.store(number);
  }
  roomFreed_.notify_all();
  return index;
}

void CaptureRing::release() { inUse_.store(-1, std::memory_order_release); }

void CaptureRing::waitForRoom(const std::atomic<bool>& stop) {
  std::unique_lock lock(waitMutex_);
  roomFreed_.wait(lock, [&] {
    return stop.load() || taken_.load() >= published_.load(std::memory_order_acquire);
  });
}

void CaptureRing::wakeWaiters() {
  std::lock_guard lock(waitMutex_);
  roomFreed_.notify_all();
}

}  // namespace pellwin
