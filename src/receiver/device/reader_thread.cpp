#include "receiver/device/reader_thread.h"

#include <chrono>

namespace pellwin {

ReaderThread::ReaderThread(SdrDevice& device, SdrHandle handle, CaptureRing& ring)
    : device_(device), handle_(handle), ring_(ring) {}

ReaderThread::~ReaderThread() { stop(); }

void ReaderThread::start() {
  if (running()) return;
  if (thread_.joinable()) thread_.join();
  stopRequested_ = false;
  finished_ = false;
  thread_ = std::thread([this] { run(); });
}

void ReaderThread::run() {
  result_ = device_.readAsync(handle_, *this, 0, SdrDevice::kBlockLength);
  finished_ = true;
}

void ReaderThread::requestStop() {
  stopRequested_ = true;
  ring_.wakeWaiters();
}

void ReaderThread::stop() {
  if (!thread_.joinable()) return;
  requestStop();
  // The read may not have begun when the first cancel comes, or the device
  // may deliver no block that would see the request: cancel until it ends.
  while (!finished_.load()) {
    device_.cancelAsync(handle_);
    ring_.wakeWaiters();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread_.join();
}

void ReaderThread::onBlock(const std::uint8_t* data, std::size_t length) {
  if (stopRequested_.load(std::memory_order_relaxed)) {
    device_.cancelAsync(handle_);
    return;
  }
  ring_.write(data, length);
}

void ReaderThread::waitForRoom() { ring_.waitForRoom(stopRequested_); }

}  // namespace pellwin
