// The mosaic manager against a local WMS stand-in: the request it sends,
// the files a download leaves, what a bad name or view sends (nothing), the
// mosaic list across tab changes and the hand calibration's save.
#include "tools/windows/mosaic_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/http_test_server.h"
#include "fixtures/temp_folder.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "tools/windows/calibration_window.h"

namespace torvask {
namespace {

namespace fs = std::filesystem;

// Wires the window to a local server, scripted dialog answers and a made-up radar view. Tests
// change status, reply or radar1Shown and then open the window.
class MosaicManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempFolder("mosaic-manager");
    // Reads status and reply when a request arrives, so a test can still set them after SetUp.
    server.handle("/wms.cgi", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(reply, "image/jpeg");
    });
  }
  void TearDown() override {
    // The window goes before the folder it works in and before the server and dialogs it points
    // to.
    window.reset();
    fs::remove_all(dir);
  }

  // Each call makes a fresh window over the same folder and drops the last one, which lets a loop
  // start every round from the files alone.
  Tfosat& Open() {
    MosaicManagerEnv env;
    env.dialogs = &dialogs;
    env.http = &http;
    env.appdir = dir;
    env.radarArea = [this](int tag) -> std::optional<ShownRadarArea> {
      // Only radar 1 has a view, 400 by 300 pixels at latitude 52. Those pixels return as the
      // width and height of the request and as the last grid point.
      if (tag == 1 && radar1Shown) return ShownRadarArea{{52.0f, 0.0f, 6372.5f + 190}, 400, 300};
      return std::nullopt;
    };
    env.calibrationWindow = [this] { return &calibration; };
    env.serverBase = [this] { return std::optional<std::string>("http://" + server.hostPort()); };
    env.beep = [this] { ++beeps; };
    // Fixed, so that the result does not depend on the day the tests run.
    env.month = 3;
    window = std::make_unique<Tfosat>("fosat", "Mosaic image manager", std::move(env));
    return *window;
  }

  // Presses Download and waits for the worker's end.
  void Download(Tfosat& w) {
    // The click only starts the worker. The loop must call pollDownload, which lets the window
    // take in the result, and stops after 20 seconds so that a stuck worker fails the checks
    // instead of hanging the test.
    w.buDownloadClick();
    QElapsedTimer waited;
    waited.start();
    while (w.downloading() && waited.elapsed() < 20000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      w.pollDownload();
    }
  }

  std::string Read(const fs::path& file) {
    std::string data;
    ReadWholeFile(file, data);
    return data;
  }
  fs::path Mosaic(const std::string& name) { return dir / "skarnel-mosaic" / name; }

  fs::path dir;
  HttpTestServer server;
  CurlHttpClient http;
  ScriptedDialogs dialogs;
  Tfocal calibration{"focal", "Calibration window"};
  std::unique_ptr<Tfosat> window;
  bool radar1Shown = true;
  int status = 200;
  // The length is what counts: 5000 bytes are stored as a picture, while the 2048 bytes of another
  // test are shown as text, though both arrive as image/jpeg.
  std::string reply = std::string(5000, 'j');
  int beeps = 0;
};

TEST_F(MosaicManagerTest, DownloadSendsThePinnedRequestAndStoresPictureAndGrid) {
  Tfosat& w = Open();
  w.cbformat->setCurrentIndex(9);  // "modis"
  w.cbformatChange();
  w.cbquality->setCurrentIndex(3);  // "High (8)"
  w.Edit1->setText("alps");
  // Queued before the click, because the question is asked while the click is being handled.
  dialogs.answerMessage(DialogButton::Yes);  // ready for download
  Download(w);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // Latitude 52 at e = 1: 0.3 degrees up and down, 0.4 / cos(52) to either side.
  EXPECT_EQ(requests[0].target.substr(0, requests[0].target.find("&bbox=")),
            "/wms.cgi?request=GetMap&width=400&height=300&layers=modis&styles=&srs=EPSG:4326"
            "&format=image/jpeg");
  EXPECT_EQ(Read(Mosaic("alps.jpg")), reply);
  const std::string clb = Read(Mosaic("alps.clb"));
  // One line for each point, numbered 0 to 80; the last lies at 400,300, the far corner of the
  // picture.
  EXPECT_EQ(std::count(clb.begin(), clb.end(), '\n'), 81);
  EXPECT_NE(clb.find("Point80,xy,400,300,"), std::string::npos);
  EXPECT_EQ(w.status(), "Download complete: 5 kB");
  EXPECT_EQ(w.clbmosaic->itemTexts(), std::vector<std::string>{"alps"});
}

TEST_F(MosaicManagerTest, ShortReplyIsShownAsTextAndLeavesNoFile) {
  reply = std::string(2048, 't');
  Tfosat& w = Open();
  w.Edit1->setText("alps");
  dialogs.answerMessage(DialogButton::Yes);
  Download(w);
  EXPECT_EQ(w.status(), "Text message received");
  EXPECT_FALSE(w.Memo1->isHidden());
  EXPECT_FALSE(fs::exists(Mosaic("alps.jpg")));
}

TEST_F(MosaicManagerTest, FailedDownloadKeepsTheOldPicture) {
  fs::create_directories(dir / "skarnel-mosaic");
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // window looks at it.
  std::ofstream(Mosaic("alps.jpg"), std::ios::binary) << "old";
  status = 404;
  Tfosat& w = Open();
  w.Edit1->setText("alps");
  // Answers are used in the order given. The overwrite question comes first, because alps.jpg
  // exists.
  dialogs.answerMessage(DialogButton::Yes).answerMessage(DialogButton::Yes);  // overwrite, go
  Download(w);
  EXPECT_EQ(w.status(), "Download failed");
  EXPECT_EQ(Read(Mosaic("alps.jpg")), "old");
  // A grid without its new picture would describe the old one wrongly, so neither file may change.
  EXPECT_FALSE(fs::exists(Mosaic("alps.clb")));
}

TEST_F(MosaicManagerTest, BadNameOrViewSendsNothing) {
  struct Row {
    const char* name;
    bool shown;
    const char* status;
  };
  // The first four rows have a view but a bad name, the last a good name but no view, so each
  // status has one cause.
  const Row rows[] = {{"", true, "Enter an image name"},
                      {"../escape", true, "Invalid image name"},
                      {".hidden", true, "Invalid image name"},
                      {"alps ", true, "Invalid image name"},
                      {"alps", false, "Radar #1 not available"}};
  for (const Row& r : rows) {
    radar1Shown = r.shown;
    Tfosat& w = Open();
    w.Edit1->setText(r.name);
    w.buDownloadClick();
    EXPECT_EQ(w.status().toStdString(), r.status) << r.name;
    EXPECT_FALSE(w.downloading());
  }
  EXPECT_EQ(server.requestCount(), 0u);
  // Not even the folder is made, so the checks come before any work on disk.
  EXPECT_FALSE(fs::exists(dir / "skarnel-mosaic"));
}

TEST_F(MosaicManagerTest, MosaicListSurvivesTabChanges) {
  fs::create_directories(dir / "skarnel-mosaic");
  for (const char* name : {"alps", "crete"}) std::ofstream(Mosaic(std::string(name) + ".clb")) << "x";
  // The order is crete, alps, against the alphabet, so a list merely read from the folder would
  // differ. Only crete is active.
  std::ofstream(Mosaic("mosaic.ini")) << "[Mosaic]\n0=crete\n1=alps\n[Active]\n0=1\n1=0\n";
  Tfosat& w = Open();
  for (int tab : {1, 2, 3, 0, 2}) w.tn1->setCurrentIndex(tab);
  const std::string ini = Read(Mosaic("mosaic.ini"));
  EXPECT_NE(ini.find("0=crete"), std::string::npos) << ini;
  EXPECT_NE(ini.find("1=alps"), std::string::npos) << ini;
  w.clbmosaic->setItemIndex(1);
  w.buupClick();
  EXPECT_EQ(w.clbmosaic->itemTexts(), (std::vector<std::string>{"alps", "crete"}));
  // The tick moves with its entry: crete was ticked at position 0 and is still ticked at 1.
  EXPECT_TRUE(w.clbmosaic->checked(1));
  EXPECT_NE(Read(Mosaic("mosaic.ini")).find("0=alps"), std::string::npos);
}

TEST_F(MosaicManagerTest, HandCalibrationWritesOnlyTheClbFile) {
  fs::create_directories(dir / "skarnel-mosaic");
  const std::string bmp = "BM not really a bitmap";
  std::ofstream(Mosaic("coast.bmp"), std::ios::binary) << bmp;
  std::ofstream(Mosaic("ridge.JPG"), std::ios::binary) << "upper-case picture";
  // The second picture has an upper-case extension. It must be listed all the same, and its .clb
  // name comes from the stem: ridge.JPG gives ridge.clb.
  for (const char* picture : {"coast.bmp", "ridge.JPG"}) {
    Tfosat& w = Open();
    const auto found = w.FileListBox1->findItems(picture, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << picture;
    w.FileListBox1->setCurrentItem(found.front());
    dialogs.answerMessage(DialogButton::Ok);
    w.busaveClick();  // no points yet
    ASSERT_EQ(dialogs.calls().back().message.text, "All 4 points required.");
    // The four corners in slot order: north-west, north-east, south-west, south-east. Slot 3 holds
    // 51 and 11, which the saved line Point03 repeats.
    const char* degrees[][2] = {{"52.", "10."}, {"52.", "11."}, {"51.", "10."}, {"51.", "11."}};
    for (int slot = 0; slot < 4; ++slot) {
      w.melatdeg->setText(degrees[slot][0]);
      w.melongdeg->setText(degrees[slot][1]);
      w.buacceptClick(slot);
    }
    dialogs.answerMessage(DialogButton::Ok);  // "File save completed."
    w.busaveClick();
    const fs::path clb = Mosaic(fs::path(picture).stem().string() + ".clb");
    const std::string text = Read(clb);
    EXPECT_NE(text.find("Point03,xy,0,0,in,deg,51,0,N,11,0,E"), std::string::npos) << text;
  }
  // Compared byte for byte: saving the calibration must not write the picture back.
  EXPECT_EQ(Read(Mosaic("coast.bmp")), bmp);
  EXPECT_EQ(Read(Mosaic("ridge.JPG")), "upper-case picture");
}

TEST_F(MosaicManagerTest, ManualPointOutOfRangeIsRefused) {
  Tfosat& w = Open();
  // Latitude ends at 90, while the longitude is valid, so only the latitude can cause the refusal.
  w.melatdeg->setText("95.");
  w.melongdeg->setText("10.");
  dialogs.answerMessage(DialogButton::Ok);
  w.buacceptClick(0);
  // rfind with start 0 finds the text only at the very beginning, so the rest of the message is
  // left open.
  EXPECT_EQ(dialogs.calls().back().message.text.rfind("Data incomplete or error. Lat: 95", 0), 0u);
  // The slot still shows its mark for no point, so the refused values were not taken over.
  EXPECT_EQ(w.lbcals->item(0)->text(), "?");
}

}  // namespace
}  // namespace torvask
