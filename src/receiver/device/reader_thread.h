#pragma once
// The reader thread of one tuner: blocks in the device's asynchronous read
// and copies every block into the tuner's CaptureRing.
//
// start, requestStop and stop are called on the GUI thread. stop cancels the
// read and joins the thread, so nothing is left inside the driver after it
// returns; the destructor stops a thread still running.
#include <atomic>
#include <thread>

#include "receiver/device/capture_ring.h"
#include "receiver/device/sdr_device.h"

namespace pellwin {

class ReaderThread : private SdrBlockSink {
 public:
  ReaderThread(SdrDevice& device, SdrHandle handle, CaptureRing& ring);
  ~ReaderThread() override;
  ReaderThread(const ReaderThread&) = delete;
  ReaderThread& operator=(const ReaderThread&) = delete;

  // Starts the thread; it calls readAsync once and ends when that returns.
  // Does nothing while a thread is running.
  void start();
  // Sets the terminate request; the next block cancels the read. Never blocks.
  void requestStop();
  // Terminate request, cancel and join. Blocks until the read has returned.
  void stop();

  bool running() const { return thread_.joinable() && !finished_.load(); }
  // Result of the last readAsync (0 after a cancel).
  int result() const { return result_.load(); }

 private:
  void onBlock(const std::uint8_t* data, std::size_t length) override;
  void waitForRoom() override;
  void run();

  SdrDevice& device_;
  SdrHandle handle_;
  CaptureRing& ring_;
  std::thread thread_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> result_{0};
};

}  // namespace pellwin
