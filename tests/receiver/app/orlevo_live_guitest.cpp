// The explorer in the real main window, live: both tuners on the replay
// device, each with a recording of its own, in lockstep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTcpSocket>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fixtures/iq_synth.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "receiver/app/main_window.h"
#include "receiver/app/orlevo_image_view.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/explorer/page_picture.h"
#include "../start_stop_test_helpers.h"
#include "ui/speed_button.h"

using namespace pellwin;
using namespace start_stop_test;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPageBytes = 2 * static_cast<std::size_t>(kExplorerPageSamples);
constexpr int kPulseRow = 1000;
constexpr int kPulseColumnA = 250;
constexpr int kPulseColumnB = 260;
constexpr int kSnapColumn = 300;

// Samples lie row by row, 500 to a row, so row 1000, column 250 is 1000 * 500 + 250 = 500250.
std::size_t At(int row, int column) { return static_cast<std::size_t>(row * kRowSamples + column); }

// Tuner A: 10 pages of noise, each with a pulse of 100 at row 1000, column 250.
// Tuner B: one page with a pulse of 90 at column 260 and, in column 300, rows
// 998 .. 1002 rising to their strongest at 1001.
void WriteRecordings(const fs::path& a, const fs::path& b) {
  std::ofstream outA(a, std::ios::binary);
  for (int page = 0; page < 10; ++page) {
    IqSynth synth(kExplorerPageSamples);
    synth.AddNoise(3, static_cast<std::uint32_t>(page + 1));
    synth.SetPulse(At(kPulseRow, kPulseColumnA), 100);
    const auto bytes = synth.Bytes();
    outA.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  IqSynth synth(kExplorerPageSamples);
  synth.AddNoise(3, 99);
  synth.SetPulse(At(kPulseRow, kPulseColumnB), 90);
  const int rising[5] = {20, 40, 60, 100, 80};
  // k = 3 puts the strongest pulse in row 1001, one below the row that gets clicked, so a marker
  // that stayed at row 1000 would be noticed.
  for (int k = 0; k < 5; ++k) synth.SetPulse(At(kPulseRow - 2 + k, kSnapColumn), rising[k]);
  synth.WriteFile(b.string());
}

// The magnitudes of the last page of a recording, straight from its bytes.
std::vector<std::uint16_t> LastPageMagnitudes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Counting back from the end finds the last page however many pages come before it; the file
  // must hold at least one whole page.
  in.seekg(-static_cast<std::streamoff>(kPageBytes), std::ios::end);
  std::vector<unsigned char> bytes(kPageBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::vector<std::uint16_t> page(static_cast<std::size_t>(kExplorerPageSamples));
  for (std::size_t k = 0; k < page.size(); ++k) {
    // Both bytes are centred on 128: 228 and 128 give 100 + 0 = 100. The largest sum is 256, which
    // no longer fits in a byte.
    page[k] = static_cast<std::uint16_t>(std::abs(bytes[2 * k] - 128) + std::abs(bytes[2 * k + 1] - 128));
  }
  return page;
}

// SetUp writes the recordings but leaves the window to make(), so a test can first put a settings
// file in the program folder. explorer() may be used only after make().
class OrlevoLive : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("orlevo_live");
    ASSERT_FALSE(folder_.empty());
    base_ = FreePortBase();
    ASSERT_NE(base_, 0u);
    WriteRecordings(folder_ / "a.bin", folder_ / "b.bin");
  }
  void TearDown() override {
    // The window goes before the folder, because its replay device was given the recordings in
    // there.
    window_.reset();
    fs::remove_all(folder_);
  }

  void make() {
    ReplayOptions replay;
    replay.files = {(folder_ / "a.bin").string(), (folder_ / "b.bin").string()};
    replay.pace = ReplayPace::Lockstep;
    // The live test expects the ring to come to rest with tuner A's tenth page as the newest, so
    // the replay has to end with the recordings.
    replay.end = ReplayEnd::Stop;
    ReceiverWindowSetup setup;
    setup.dialogs = &dialogs_;
    setup.clock = &clock_;
    setup.programFolder = folder_;
    setup.args = {"-nonag", "-http", "-portbase=" + std::to_string(base_)};
    // MakeReceiver is handed the setup, so the fields above are filled in first.
    setup.receiver = MakeReceiver(setup, std::make_unique<ReplayDevice>(std::move(replay)), QHostAddress::LocalHost);
    window_ = std::make_unique<TForm1>(std::move(setup));
    // Quitting does nothing here: the settings test closes the window and then still has to read
    // the file.
    window_->setQuit([] {});
    window_->session().setLibraryCheck([](const char*) { return true; });
    window_->InitForm();
  }
  Tfoorlevo& explorer() { return *window_->orlevoWindow(); }
  QByteArray statusPage() {
    QTcpSocket http;
    QByteArray answer;
    QObject::connect(&http, &QTcpSocket::readyRead, [&] { answer += http.readAll(); });
    http.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(base_ + 8));
    EXPECT_TRUE(WaitUntil([&] { return http.state() == QAbstractSocket::ConnectedState; }));
    http.write("GET /table4 HTTP/1.0\r\n\r\n");
    // The wait also ends when the server hangs up, so an answer without the field fails in the
    // caller's check.
    EXPECT_TRUE(WaitUntil([&] { return answer.contains("Orlevo=") || http.state() == QAbstractSocket::UnconnectedState; }));
    return answer;
  }
  // Sends a press without a release. sendEvent delivers it before returning, so the result can be
  // checked at once.
  void click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), button, button,
                      modifiers);
    QApplication::sendEvent(widget, &event);
  }

  fs::path folder_;
  std::uint32_t base_ = 0;
  ScriptedDialogs dialogs_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  std::unique_ptr<TForm1> window_;
};

TEST_F(OrlevoLive, OrlevoShowsTheLivePagesOfBothTunersAndReleasingLiveKeepsThemInOrder) {
  make();
  EXPECT_EQ(explorer().ring().allocatedPages(), 0);
  window_->sborlevo->click();
  ASSERT_TRUE(explorer().isVisible());
  EXPECT_TRUE(explorer().sblive->pushedDown());
  EXPECT_FALSE(explorer().sbslow1->pushedDown());
  EXPECT_EQ(explorer().statusText(7), "LIVE!");
  // Reception starts after the explorer is open and live, so the first pages already find it
  // waiting.
  window_->BitBtn1Click(false);
  ASSERT_TRUE(window_->started());

  // Tuner A delivers ten pages, tuner B one, which pairs with one of them.
  ASSERT_TRUE(WaitUntil([&] { return explorer().ring().hasData(Channel::A, 9) && explorer().ring().hasData(Channel::B); },
                        60000));
  EXPECT_FALSE(explorer().pagePicture().pixels.empty());  // drawn when both had delivered
  EXPECT_TRUE(statusPage().contains("Orlevo=1:1\n"));

  explorer().sblive->click();
  EXPECT_EQ(explorer().statusText(7), "OFFLINE");
  // Releasing Live renumbers the pages so that the newest is 19: the ten that filled 0 .. 9 become
  // 10 .. 19. A page lasts 512 ms, and 19 * 512 = 9728.
  EXPECT_EQ(explorer().ring().shownPage(), 19);
  EXPECT_EQ(explorer().statusText(0), "PAGE offset: 9728 ms");
  for (int page = 0; page < kExplorerPages; ++page) {
    EXPECT_EQ(explorer().jumpButtons[static_cast<std::size_t>(page)]->isEnabled(), page >= 10) << page;
  }
  const std::vector<std::uint16_t> last = LastPageMagnitudes(folder_ / "a.bin");
  const PageSamples page19 = explorer().ring().samples(Channel::A, 19);
  ASSERT_NE(page19.data, nullptr);
  // All ten pages carry the same pulse, so only a comparison of the noise as well can tell the
  // last page from its neighbours.
  EXPECT_TRUE(std::equal(last.begin(), last.end(), page19.data));

  // Zoom off, contrast 4: A's pulse (100 +- noise) in cell row 125 is full green.
  EXPECT_EQ(explorer().pagePicture().at(2 * kPulseColumnA, 250), MakeRgb(0, 255, 0));
  EXPECT_EQ(explorer().pagePicture().at(2 * kPulseColumnA + 1, 251), MakeRgb(0, 255, 0));
  // The page that tuner B's only page was paired with is looked up, not assumed. If there is none,
  // -1 stops at the assertion below before it can index the buttons.
  int pageB = -1;
  for (int page = 0; page < kExplorerPages; ++page) {
    if (explorer().ring().hasData(Channel::B, page)) pageB = page;
  }
  ASSERT_GE(pageB, 10);
  explorer().jumpButtons[static_cast<std::size_t>(pageB)]->click();
  EXPECT_EQ(explorer().pagePicture().at(2 * kPulseColumnB, 250), MakeRgb(170, 170, 0));  // (255 div 3) * 2
  EXPECT_EQ(explorer().pagePicture().at(2 * kPulseColumnA, 250), MakeRgb(0, 255, 0));

  explorer().TrackBar3->setValue(255);
  const Picture& quiet = explorer().pagePicture();
  for (Rgb pixel : quiet.pixels) {
    ASSERT_TRUE(pixel == kPageBackground || pixel == kGridColour);
  }
  explorer().TrackBar3->setValue(12);

  // Zoom on at position 15 (rows 960 ..): a Ctrl-click on row 1000 of column
  // 300 snaps to tuner B's strongest row, 1001.
  explorer().sbslow1->click();
  explorer().TrackBar1->setValue(15);
  // Position 15 starts at row 15 * 64 = 960, so row 1000 is view row 40 and the click lands on
  // pixel (600, 80).
  const int viewRow = kPulseRow - 15 * kPositionRows;
  click(explorer().Image1, QPoint(2 * kSnapColumn, 2 * viewRow), Qt::LeftButton, Qt::ControlModifier);
  const Marker& white = explorer().whiteMarker();
  ASSERT_TRUE(white.set);
  EXPECT_EQ(white.channel, Channel::B);
  EXPECT_EQ(white.row(), kPulseRow + 1);
  // Row 1001 at 0.25 ms a row is 250.25 ms, and column 300 at 0.5 us a sample adds 0.15 ms.
  EXPECT_EQ(explorer().statusText(1), "B-WHT: 250.400 ms");
  const Rgb paleGreen = MakeRgb(155, 255, 155);
  // The cross is centred on the snapped row, y = 82, not on the click at 80. One pixel is tested
  // on its upper arm and one on its left arm.
  EXPECT_EQ(explorer().pagePicture().at(2 * kSnapColumn + 1, 2 * (viewRow + 1) - 5), paleGreen);
  EXPECT_EQ(explorer().pagePicture().at(2 * kSnapColumn - 5, 2 * (viewRow + 1)), paleGreen);

  // "Orlevo>>" released: the window goes and so does the ring.
  window_->sborlevo->click();
  EXPECT_FALSE(explorer().isVisible());
  EXPECT_EQ(explorer().ring().allocatedPages(), 0);
  EXPECT_TRUE(explorer().pagePicture().pixels.empty());
  EXPECT_FALSE(explorer().wantsLiveFeed());
  // No page handler may stay behind at the demodulator once the ring is released.
  EXPECT_FALSE(window_->demodulators().demodulator(Tuner::A).onPage);
  EXPECT_TRUE(statusPage().contains("Orlevo=0:0\n"));
}

TEST_F(OrlevoLive, TheExplorerSettingsComeFromTheFileAndGoBackWhenTheProgramCloses) {
  {
    // The inner block closes the stream, so the settings are on disk before make() builds the
    // window that reads them.
    std::ofstream out(folder_ / "pellwin.ini");
    out << "[orlevo]\ncontrast=7\nthreshold=30\ncontrastz=9\nthresholdz=50\nytspan=5\nlastdir=/data/runs/\n";
  }
  make();
  Tfoorlevo& e = explorer();
  EXPECT_EQ(e.TrackBar2->value(), 7);
  EXPECT_EQ(e.TrackBar3->value(), 30);
  EXPECT_EQ(e.TrackBar4->value(), 5);
  EXPECT_EQ(e.scaleLabels[0]->text(), "64");
  EXPECT_EQ(e.windowTitle(), "pellwin - Orlevo - /data/runs/");
  window_->sborlevo->click();
  e.sbslow1->click();  // zoom on: the zoom pair
  EXPECT_EQ(e.TrackBar2->value(), 9);
  EXPECT_EQ(e.TrackBar3->value(), 50);
  // With zoom on the slider belongs to the zoom pair, so 60 must end up in thresholdz while
  // threshold keeps its 30.
  e.TrackBar3->setValue(60);
  window_->close();
  // The window object still exists here, so it is the closing that must have written the file, not
  // the destructor.
  IniFile ini(window_->settingsPath());
  EXPECT_EQ(ini.readInteger("orlevo", "thresholdz", 0), 60);
  EXPECT_EQ(ini.readInteger("orlevo", "threshold", 0), 30);
  EXPECT_EQ(ini.readInteger("orlevo", "ytspan", 0), 5);
  EXPECT_EQ(ini.readString("orlevo", "lastdir"), "/data/runs/");
}

}  // namespace
