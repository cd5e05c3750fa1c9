#pragma once
// One mosaic picture fetched on a worker thread of its own, so the manager
// window stays responsive without running messages inside a handler.
//
// Contract: start(), poll calls and abort() belong to one thread (the GUI
// thread). The worker only reads its job and writes the result; the picture
// is written (atomically, with its calibration file) only after a 2xx reply
// longer than a text message, so a failed, refused, stalled or aborted
// request leaves an older picture as it was. The destructor aborts and joins.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "tools/core/mosaic_request.h"

class HttpClient;

namespace torvask {

// A reply of at most this many bytes is the service's error text, not a picture.
inline constexpr std::size_t kMosaicTextReplyBytes = 2048;

struct MosaicJob {
  std::string url;
  std::filesystem::path picture;      // skarnel-mosaic/<name>.jpg
  std::filesystem::path calibration;  // skarnel-mosaic/<name>.clb
  ViewExtents extents;
  int grid = 4;  // subtiles per side of the calibration grid
};

struct MosaicResult {
  enum class Outcome { Failed, TextMessage, Picture, CalibrationError };
  Outcome outcome = Outcome::Failed;
  std::size_t bytes = 0;
  // A text reply's first bytes, at most 255 and up to a NUL, LF widened to CR LF.
  std::string text;
};

// The text reply as the manager shows it.
std::string TextMessageOf(const std::string& body);

// The job run to its end on the calling thread; `keepGoing` is asked as the
// body arrives, and `received` gets the bytes so far.
MosaicResult RunMosaicJob(HttpClient& http, const MosaicJob& job,
                          const std::function<bool(std::size_t received)>& keepGoing);

class MosaicDownload {
 public:
  explicit MosaicDownload(HttpClient& http);
  ~MosaicDownload();
  MosaicDownload(const MosaicDownload&) = delete;
  MosaicDownload& operator=(const MosaicDownload&) = delete;

  // False while one is running.
  bool start(MosaicJob job);
  bool busy() const { return thread_.joinable(); }
  std::size_t receivedBytes() const { return received_.load(); }
  // The result once the worker has finished (the worker is then joined);
  // none while it runs or when nothing ran.
  std::optional<MosaicResult> takeResult();
  // Ends a running request and waits for the worker; its result is dropped.
  void abort();

 private:
  HttpClient& http_;
  std::thread thread_;
  std::atomic<bool> aborting_{false};
  std::atomic<bool> finished_{false};
  std::atomic<std::size_t> received_{0};
  std::mutex mutex_;
  std::optional<MosaicResult> result_;
};

}  // namespace torvask
