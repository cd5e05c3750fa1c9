// The mosaic picture fetched against a local WMS stand-in: only a whole 2xx
// picture replaces the file (with its calibration file), a short reply is a
// text message that leaves no file, and every failed request leaves the old
// picture byte for byte.
#include "tools/core/mosaic_download.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "fixtures/http_test_server.h"
#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "platform/http_client.h"

namespace torvask {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, server and client. Server and client are members, so they
// outlive a MosaicDownload that a test creates on its stack and whose worker uses them.
class MosaicDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempFolder("mosaic-download"); }
  void TearDown() override { fs::remove_all(dir); }

  // The folder skarnel-mosaic is not created here, so storing a picture also shows that the job
  // creates it. With grid 1 the calibration file has four points, the corners of the picture.
  MosaicJob Job(const std::string& url) {
    MosaicJob job;
    job.url = url;
    job.picture = dir / "skarnel-mosaic" / "alps.jpg";
    job.calibration = dir / "skarnel-mosaic" / "alps.clb";
    job.extents = {52.5, 51.5, -1.25, 0.75, 800, 600};
    job.grid = 1;
    return job;
  }
  void Serve(int status, const std::string& body) {
    // Status and body are captured by value because the handler runs after Serve has returned.
    server.handle("/wms.cgi", [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "image/jpeg");
    });
  }
  std::string Read(const fs::path& file) {
    std::string data;
    ReadWholeFile(file, data);
    return data;
  }
  void OldPicture() {
    fs::create_directories(dir / "skarnel-mosaic");
    std::ofstream(dir / "skarnel-mosaic" / "alps.jpg", std::ios::binary) << kOld;
  }

  static constexpr const char* kOld = "old picture bytes";
  fs::path dir;
  HttpTestServer server;
  CurlHttpClient http;
};

TEST_F(MosaicDownloadTest, PictureIsStoredWithItsCalibrationFile) {
  // One byte more than the largest reply that counts as a text message. The next test sends
  // exactly 2048 bytes to pin the other side of the limit.
  const std::string picture(2049, 'p');
  Serve(200, picture);
  const MosaicResult r = RunMosaicJob(http, Job(server.url("/wms.cgi?x=1")), {});
  EXPECT_EQ(r.outcome, MosaicResult::Outcome::Picture);
  EXPECT_EQ(r.bytes, 2049u);
  EXPECT_EQ(Read(dir / "skarnel-mosaic" / "alps.jpg"), picture);
  const std::string clb = Read(dir / "skarnel-mosaic" / "alps.clb");
  // One line for each of the four points.
  EXPECT_EQ(std::count(clb.begin(), clb.end(), '\n'), 4);
  EXPECT_NE(clb.find("Point03,xy,800,600,"), std::string::npos);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(requests[0].header("Accept"), "text/html, */*");
}

TEST_F(MosaicDownloadTest, ShortReplyIsATextMessageAndLeavesNoFile) {
  // The seven bytes of "bad\nbox" and 2041 more make 2048. The status is 200, so it is the size
  // alone that makes this a message, although the server labels it as a JPEG.
  Serve(200, std::string("bad\nbox") + std::string(2048 - 7, 'x'));
  const MosaicResult r = RunMosaicJob(http, Job(server.url("/wms.cgi")), {});
  EXPECT_EQ(r.outcome, MosaicResult::Outcome::TextMessage);
  EXPECT_EQ(r.text.substr(0, 8), "bad\r\nbox");
  EXPECT_EQ(r.text.size(), 256u);  // 255 bytes, one LF widened
  EXPECT_FALSE(fs::exists(dir / "skarnel-mosaic" / "alps.jpg"));
  EXPECT_FALSE(fs::exists(dir / "skarnel-mosaic" / "alps.clb"));
  // The length is passed because the literal would otherwise end at its zero byte. The message has
  // to stop there, so "cd" is lost.
  EXPECT_EQ(TextMessageOf(std::string("ab\0cd", 5)), "ab");
}

TEST_F(MosaicDownloadTest, FailedRequestsLeaveTheOldPicture) {
  OldPicture();
  // With 5000 bytes the body is large enough for a picture, so it can be rejected just for its
  // status.
  Serve(404, std::string(5000, 'e'));
  EXPECT_EQ(RunMosaicJob(http, Job(server.url("/wms.cgi")), {}).outcome,
            MosaicResult::Outcome::Failed);
  EXPECT_EQ(Read(dir / "skarnel-mosaic" / "alps.jpg"), kOld);
  // Nothing listens on this port, so the request fails before any reply arrives.
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedLocalPort()) + "/wms.cgi";
  EXPECT_EQ(RunMosaicJob(http, Job(refused), {}).outcome, MosaicResult::Outcome::Failed);
  EXPECT_EQ(Read(dir / "skarnel-mosaic" / "alps.jpg"), kOld);
  EXPECT_FALSE(fs::exists(dir / "skarnel-mosaic" / "alps.clb"));
}

TEST_F(MosaicDownloadTest, StalledRequestIsAbortedAndJoined) {
  OldPicture();
  // The server takes the request but holds back its reply, which keeps the worker busy for as long
  // as the test needs.
  server.setStall(true);
  {
    // Waiting until the server has counted the request makes sure that abort meets a transfer
    // under way and not a worker that has yet to begin. After abort the download is no longer
    // busy, and the block destroys it before the server is released.
    MosaicDownload download(http);
    ASSERT_TRUE(download.start(Job(server.url("/wms.cgi"))));
    EXPECT_FALSE(download.start(Job(server.url("/wms.cgi"))));  // one at a time
    while (server.requestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(download.busy());
    EXPECT_FALSE(download.takeResult());
    download.abort();
    EXPECT_FALSE(download.busy());
  }
  server.setStall(false);
  EXPECT_EQ(Read(dir / "skarnel-mosaic" / "alps.jpg"), kOld);
}

TEST_F(MosaicDownloadTest, WorkerResultIsTakenOnceItHasFinished) {
  Serve(200, std::string(3000, 'p'));
  MosaicDownload download(http);
  ASSERT_TRUE(download.start(Job(server.url("/wms.cgi"))));
  // Stays empty while the worker runs, so takeResult can be polled without blocking. Taking the
  // result also ends the busy state, while the byte count can still be read afterwards.
  std::optional<MosaicResult> r;
  while (!(r = download.takeResult())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(r->outcome, MosaicResult::Outcome::Picture);
  EXPECT_EQ(download.receivedBytes(), 3000u);
  EXPECT_FALSE(download.busy());
}

}  // namespace
}  // namespace torvask
