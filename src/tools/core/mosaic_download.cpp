/*
 * Fetches one picture over HTTP and stores it with a calibration file computed from the same job.
 * RunMosaicJob does the whole work synchronously; MosaicDownload runs it on a thread and shares
 * progress, an abort request and a finished mark through atomics, the result under a mutex. After
 * start() the owner polls takeResult(), which joins the finished worker and so makes the next
 * start() possible.
 */
#include "tools/core/mosaic_download.h"

#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/http_client.h"
#include "tools/core/mosaic_calibration.h"

namespace torvask {

namespace {

constexpr std::size_t kTextShownBytes = 255;
constexpr std::size_t kMaxPictureBytes = 64u << 20;
constexpr int kConnectTimeoutMs = 10000;
constexpr int kReadTimeoutMs = 30000;

HttpRequest RequestOf(const MosaicJob& job) {
  HttpRequest request;
  request.url = job.url;
  request.accept = "text/html, */*";
  request.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
  request.connectTimeoutMs = kConnectTimeoutMs;
  request.readTimeoutMs = kReadTimeoutMs;
  request.maxBodyBytes = kMaxPictureBytes;
  return request;
}

}  // namespace

std::string TextMessageOf(const std::string& body) {
  std::string shown = body.substr(0, kTextShownBytes);
  if (const auto nul = shown.find('\0'); nul != std::string::npos) shown.resize(nul);
  std::string text;
  for (char c : shown) {
    // A line feed already preceded by a carriage return is left alone, so "a\nb" and "a\r\nb" both
    // come out as "a\r\nb". The added characters can take the text past kTextShownBytes.
    if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
    text += c;
  }
  return text;
}

MosaicResult RunMosaicJob(HttpClient& http, const MosaicJob& job,
                          const std::function<bool(std::size_t received)>& keepGoing) {
  HttpRequest request = RequestOf(job);
  request.progress = keepGoing;
  const HttpResponse response = http.get(request);
  MosaicResult result;
  if (!response.ok()) return result;
  result.bytes = response.body.size();
  if (response.body.size() <= kMosaicTextReplyBytes) {
    result.outcome = MosaicResult::Outcome::TextMessage;
    result.text = TextMessageOf(response.body);
    return result;
  }
  std::error_code ec;
  // The error is not examined, since a folder that could not be made shows up as a failed write
  // below.
  std::filesystem::create_directories(job.picture.parent_path(), ec);
  if (!WriteFileAtomically(job.picture, response.body)) return result;
  const ViewExtents& x = job.extents;
  const std::string calibration =
      AutoCalibrationText(float(x.north), float(x.south), float(x.west), float(x.east), x.width,
                          x.height, job.grid);
  // The picture is already in place here, so CalibrationError means a new picture without its new
  // calibration.
  result.outcome = WriteFileAtomically(job.calibration, calibration)
                       ? MosaicResult::Outcome::Picture
                       : MosaicResult::Outcome::CalibrationError;
  return result;
}

MosaicDownload::MosaicDownload(HttpClient& http) : http_(http) {}

MosaicDownload::~MosaicDownload() { abort(); }

bool MosaicDownload::start(MosaicJob job) {
  if (busy()) return false;
  // No worker exists at this point, so the flags and the result can be reset without the lock.
  aborting_ = false;
  finished_ = false;
  received_ = 0;
  result_.reset();
  // The closure owns the job but only points to this object, which is why the destructor has to
  // join.
  thread_ = std::thread([this, job = std::move(job)] {
    MosaicResult result = RunMosaicJob(http_, job, [this](std::size_t received) {
      received_ = received;
      return !aborting_.load();
    });
    {
      std::lock_guard lock(mutex_);
      result_ = std::move(result);
    }
    // Set last, so whoever sees it true finds the result stored.
    finished_ = true;
  });
  return true;
}

std::optional<MosaicResult> MosaicDownload::takeResult() {
  // busy() stays true after the worker finishes, until a join here or in abort().
  if (!busy() || !finished_) return std::nullopt;
  thread_.join();
  std::lock_guard lock(mutex_);
  return std::exchange(result_, std::nullopt);
}

void MosaicDownload::abort() {
  if (!busy()) return;
  // The worker reads this only in the progress callback, so the join lasts until the next callback
  // or the end of the job.
  aborting_ = true;
  thread_.join();
  std::lock_guard lock(mutex_);
  result_.reset();
}

}  // namespace torvask
