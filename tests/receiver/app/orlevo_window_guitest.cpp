// The explorer window on its own, offline: a page set loaded from files, the
// keys, the markers, the files, the folder panel, screenshots, the PRT
// analyzer and the Mode A/C read-out.
#include "receiver/app/orlevo_image_view.h"
#include "receiver/app/orlevo_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fixtures/iq_synth.h"
#include "fixtures/pulse_page.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "receiver/demod/magnitude.h"
#include "receiver/explorer/page_picture.h"
#include "ui/speed_button.h"

using namespace pellwin;
namespace fs = std::filesystem;

namespace {

// Writes bare 16-bit values, low byte first on every machine and without a header: 300 (0x012C)
// becomes 2C 01.
void WritePage(const fs::path& file, const std::vector<std::uint16_t>& page) {
  std::ofstream out(file, std::ios::binary);
  for (std::uint16_t v : page) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  }
}

// Runs the explorer without a main window or receiver; its pages come from files in a temporary
// folder. Dialog answers are scripted and the clock stands at 2026-12-17 04:00:00, which fixes the
// names of screenshots and statistics files.
class OrlevoWindow : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("orlevo_window");
    ASSERT_FALSE(folder_.empty());
    window_ = std::make_unique<Tfoorlevo>(dialogs_, clock_);
    window_->SetOrlevoCaption("pellwin", true);
    // The data folder is passed with its closing slash, the form in which the title and the
    // statistics file show it.
    window_->setDataFolder(folder_.string() + "/");
  }
  void TearDown() override {
    // The window was built on dialogs_ and clock_, so it is destroyed while both still exist, and
    // before its folder is removed.
    window_.reset();
    fs::remove_all(folder_);
  }

  // Page n holds a pulse of level n + 20 at row 1000, column 250, and, on
  // page 2, a clean 7700 reply at row 400, column 100 at 2,000,000 samples/s.
  void WriteSet() {
    for (int n = 0; n < kExplorerPages; ++n) {
      std::vector<std::uint16_t> page(kExplorerPageSamples, 0);
      if (n == 2) {
        IqSynth synth(kExplorerPageSamples);
        synth.PlaceModeACAt2MHz(7, 7, 0, 0, 400 * kRowSamples + 100, 200);
        const auto iq = synth.Bytes();
        // The files hold magnitudes, not I/Q bytes, so the synthesized reply is converted before
        // it is written.
        ComputeMagnitudes(iq.data(), kExplorerPageSamples, page.data());
      }
      if (n == 3) page = MakePulsePage(PulsePageOptions{});
      // This comes after pages 2 and 3 are filled, because both fill the page anew and would wipe
      // out the pulse. The levels run from 20 on page 0 to 39 on page 19, so the brightness tells
      // which page is drawn.
      page[1000 * kRowSamples + 250] = static_cast<std::uint16_t>(n + 20);
      WritePage(folder_ / (std::to_string(n) + ".biw"), page);
    }
  }
  // Shows the window, since visibility and focus are checked later, and loads the twenty files. A
  // failed assertion in here leaves only this helper, not the test that called it.
  void loadSet() {
    WriteSet();
    window_->show();
    window_->sbopen->click();
    ASSERT_EQ(window_->statusText(7), "RAW FILES LOADED");
  }
  // A key where the user's key arrives: at the control with the focus.
  void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // When no control has the focus, the window itself gets the key.
    QWidget* target = window_->focusWidget() ? window_->focusWidget() : window_.get();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &event);
  }
  void click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), button, button,
                      modifiers);
    QApplication::sendEvent(widget, &event);
  }
  void setZoom(bool on) {
    // The button toggles, so it is clicked only when its state differs from the one wanted.
    if (window_->sbslow1->pushedDown() != on) window_->sbslow1->click();
  }

  fs::path folder_;
  ScriptedDialogs dialogs_;
  FakeClock clock_{UtcTimePoint(2026, 12, 17, 4, 0, 0)};
  std::unique_ptr<Tfoorlevo> window_;
};

TEST_F(OrlevoWindow, NeverOpenedItHoldsNoPagesAndNoPictures) {
  // The values go by position: contrast 5 and threshold 20 for zoom off, 6 and 30 for zoom on,
  // then ytspan 6 and the folder. Four neighbouring numbers would still compile if their fields
  // changed places.
  window_->applySettings({5, 20, 6, 30, 6, "/x/"});
  EXPECT_EQ(window_->ring().allocatedPages(), 0);
  EXPECT_TRUE(window_->pagePicture().pixels.empty());
  EXPECT_TRUE(window_->linePicture().pixels.empty());
  EXPECT_EQ(window_->windowTitle(), "pellwin - Orlevo - /x/");
  EXPECT_EQ(window_->Label3->text(), "5");
  EXPECT_EQ(window_->Label4->text(), "20");
  EXPECT_EQ(window_->scaleLabels[0]->text(), "49");
  EXPECT_EQ(window_->scaleLabels[3]->text(), "12");
  EXPECT_EQ(window_->height(), Tfoorlevo::kHeightWithLine);
  OrlevoSettings back = window_->collectSettings();
  // The zoom pair was never on the sliders, as zoom stayed off, and must still come back
  // unchanged.
  EXPECT_EQ(back.contrastz, 6);
  EXPECT_EQ(back.thresholdz, 30);
  EXPECT_EQ(back.ytspan, 6);
}

TEST_F(OrlevoWindow, ALoadedSetIsDrawnWithoutTunerBAndEveryJumpButtonWorks) {
  loadSet();
  EXPECT_EQ(window_->ring().shownPage(), 0);
  EXPECT_TRUE(window_->ring().hasData(Channel::A));
  // A .biw file carries one channel, so a loaded set leaves tuner B empty, and the picture has to
  // be drawn from tuner A alone.
  EXPECT_FALSE(window_->ring().hasData(Channel::B));
  EXPECT_EQ(window_->statusText(6), "X:  Y: ");
  EXPECT_EQ(window_->statusText(0), "PAGE offset: 0 ms");
  for (QPushButton* b : window_->jumpButtons) EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(window_->jumpButtons[0]->font().bold());
  // Zoom off: row 1000 is in cell row 125; 20 * 4 = 80.
  EXPECT_EQ(window_->pagePicture().at(500, 250), MakeRgb(0, 80, 0));
  window_->jumpButtons[7]->click();
  // Page 7 starts 7 * 512 = 3584 ms into the ring.
  EXPECT_EQ(window_->statusText(0), "PAGE offset: 3584 ms");
  // Page 7 has level 27, and 27 * 4 = 108. This is the opposite corner of the 2 x 2 cell tested
  // above, so the whole cell is known to be filled.
  EXPECT_EQ(window_->pagePicture().at(501, 251), MakeRgb(0, 108, 0));
  EXPECT_FALSE(window_->jumpButtons[0]->font().bold());
}

TEST_F(OrlevoWindow, OneTableCoversTheKeys) {
  loadSet();
  // zoom, page and position are the state before the key; the fields ending in 2, with code and
  // height, are what it must leave. Contrast and squelch start at 10 and 20 in each case.
  struct Case {
    const char* name;
    bool zoom;
    int page, position;
    int key;
    Qt::KeyboardModifiers modifiers;
    int page2, position2, contrast2, squelch2;
    const char* code;
    int height;
  };
  const int full = Tfoorlevo::kHeightWithLine, slim = Tfoorlevo::kHeightWithoutLine;
  // With zoom off a page key changes the page and puts the position at the near end, 0 going up
  // and 28 going down; at the first or last page nothing moves. With zoom on it steps the position
  // and crosses to the next page only at an end. Position 28 is the last because 28 * 64 + 256
  // rows reach the page's 2048. F3 must stand before F2: the loop does not reset the height, so F2
  // needs a hidden line window to bring back.
  const Case cases[] = {
      {"zoom off: Page Up", false, 7, 3, Qt::Key_PageUp, {}, 6, 0, 10, 20, "0000", full},
      {"zoom off: Page Up at page 0", false, 0, 3, Qt::Key_PageUp, {}, 0, 3, 10, 20, "0000", full},
      {"zoom off: Page Down", false, 7, 3, Qt::Key_PageDown, {}, 8, 28, 10, 20, "0000", full},
      {"zoom off: Page Down at page 19", false, 19, 3, Qt::Key_PageDown, {}, 19, 3, 10, 20, "0000", full},
      {"zoom on: Page Up", true, 7, 3, Qt::Key_PageUp, {}, 7, 2, 10, 20, "0000", full},
      {"zoom on: Page Up at position 0", true, 7, 0, Qt::Key_PageUp, {}, 6, 28, 10, 20, "0000", full},
      {"zoom on: Page Up at page 0, position 0", true, 0, 0, Qt::Key_PageUp, {}, 0, 0, 10, 20, "0000", full},
      {"zoom on: Page Down", true, 7, 27, Qt::Key_PageDown, {}, 7, 28, 10, 20, "0000", full},
      {"zoom on: Page Down at position 28", true, 7, 28, Qt::Key_PageDown, {}, 8, 0, 10, 20, "0000", full},
      {"zoom on: Page Down at page 19, position 28", true, 19, 28, Qt::Key_PageDown, {}, 19, 28, 10, 20, "0000",
       full},
      {"Left: contrast down", false, 7, 0, Qt::Key_Left, {}, 7, 0, 9, 20, "0000", full},
      {"Right: contrast up", true, 7, 0, Qt::Key_Right, {}, 7, 0, 11, 20, "0000", full},
      {"Up: squelch down", false, 7, 0, Qt::Key_Up, {}, 7, 0, 10, 19, "0000", full},
      {"Down: squelch up", false, 7, 0, Qt::Key_Down, {}, 7, 0, 10, 21, "0000", full},
      {"digit after four digits starts anew", false, 7, 0, Qt::Key_5, {}, 7, 0, 10, 20, "5", full},
      {"keypad digit", false, 7, 0, Qt::Key_7, Qt::KeypadModifier, 7, 0, 10, 20, "7", full},
      {"8 is no octal digit", false, 7, 0, Qt::Key_8, {}, 7, 0, 10, 20, "0000", full},
      {"F3 hides the line window", false, 7, 0, Qt::Key_F3, {}, 7, 0, 10, 20, "0000", slim},
      {"F2 shows it", false, 7, 0, Qt::Key_F2, {}, 7, 0, 10, 20, "0000", full},
  };
  for (const Case& c : cases) {
    // Zoom comes first, because each zoom state has its own contrast and squelch, and switching
    // later would replace the values set below. The position is set after the jump for the same
    // reason: nothing that follows may change it before the key.
    setZoom(c.zoom);
    window_->jumpButtons[static_cast<std::size_t>(c.page)]->click();
    window_->TrackBar1->setValue(c.position);
    window_->TrackBar2->setValue(10);
    window_->TrackBar3->setValue(20);
    // Four digits are a full code, so the next digit has to begin a new one.
    window_->sbsq->setText("0000");
    // The position slider has arrow and page keys of its own. With the focus on it, the cases also
    // show that the window's meaning of a key wins, such as Left lowering the contrast and leaving
    // the position alone.
    window_->TrackBar1->setFocus();
    press(c.key, c.modifiers);
    EXPECT_EQ(window_->ring().shownPage(), c.page2) << c.name;
    EXPECT_EQ(window_->TrackBar1->value(), c.position2) << c.name;
    EXPECT_EQ(window_->TrackBar2->value(), c.contrast2) << c.name;
    EXPECT_EQ(window_->Label3->text().toInt(), c.contrast2) << c.name;
    EXPECT_EQ(window_->TrackBar3->value(), c.squelch2) << c.name;
    EXPECT_EQ(window_->Label4->text().toInt(), c.squelch2) << c.name;
    EXPECT_EQ(window_->sbsq->text().toStdString(), c.code) << c.name;
    EXPECT_EQ(window_->height(), c.height) << c.name;
    EXPECT_EQ(window_->ytpanel->isVisible(), c.height == full) << c.name;
  }
  // Digits collect up to four.
  window_->sbsq->setText("");
  for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_0, Qt::Key_0}) press(key);
  EXPECT_EQ(window_->sbsq->text(), "1200");
}

TEST_F(OrlevoWindow, MarkersSnapWriteTheStatusAndFeedTheLineWindowAndTheReadout) {
  loadSet();
  window_->jumpButtons[2]->click();
  setZoom(true);
  // 40 lies above the set's own pulse, which is only 22 on page 2, and below the reply, which
  // reads 90 and more where it is checked.
  window_->TrackBar3->setValue(40);
  window_->TrackBar1->setValue(6);  // rows 384 .. 639: the reply's row 400 is view row 16
  // The read-out needs the white marker first.
  click(window_->ytimage, QPoint(198, 50), Qt::LeftButton);
  // Without a white marker there is no row to read from, so the click leaves the read-out empty
  // and sets no aqua marker.
  EXPECT_EQ(window_->Label13->text(), "Mode A:");
  EXPECT_EQ(window_->aquaMarker(), -1);

  // Pixel (200, 32) is column 100, view row 16, so row 384 + 16 = 400. A click without a modifier
  // key works on tuner A.
  click(window_->Image1, QPoint(200, 32), Qt::LeftButton);
  ASSERT_TRUE(window_->whiteMarker().set);
  EXPECT_EQ(window_->whiteMarker().row(), 400);
  EXPECT_EQ(window_->whiteMarker().channel, Channel::A);
  EXPECT_EQ(window_->statusText(1), "A-WHT: 100.050 ms");  // row 400 = 100 ms, column 100 = 0.05 ms
  EXPECT_EQ(window_->pagePicture().at(201, 27), MakeRgb(255, 255, 255));  // the cross, 5 above

  // Shift selects tuner B. Pixel (240, 36) is column 120, view row 18, so the click falls on row
  // 402, and 120 samples of 0.5 us make the 0.060 ms.
  click(window_->Image1, QPoint(240, 36), Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(window_->redMarker().channel, Channel::B);
  EXPECT_EQ(window_->statusText(2), "B-RED: 100.060 ms");  // tuner B reads zeros: the top row moves up two
  EXPECT_EQ(window_->redMarker().row(), 400);
  EXPECT_EQ(window_->statusText(3), "RED-WHT: 0.010 ms");

  // The white marker's curve: F1 of the reply is 110 high at column 100 (pixel 200), scale 25.
  EXPECT_EQ(window_->linePicture().at(200, 10), MakeRgb(255, 255, 255));
  EXPECT_EQ(window_->linePicture().at(200, 0), MakeRgb(0, 255, 255));  // the squelch level over it, clipped
  // Pixel 198 is column 99 while the reply starts at column 100, so the read-out has to tolerate a
  // click slightly off the first pulse.
  click(window_->ytimage, QPoint(198, 50), Qt::LeftButton);  // one sample early
  EXPECT_EQ(window_->Label13->text(), "Mode A: 7700");
  // 7700 has no C pulse, and a Mode C altitude needs at least one, so only dashes can be shown.
  EXPECT_EQ(window_->Label14->text(), "Mode C: ---");
  EXPECT_EQ(window_->sbsq->text(), "7700");
  EXPECT_EQ(window_->aquaMarker(), 198);
  click(window_->ytimage, QPoint(238, 50), Qt::RightButton);
  EXPECT_EQ(window_->magentaMarker(), 238);
  // The markers are 238 - 198 = 40 pixels apart, which is 20 samples of 0.5 us, or 0.01 ms.
  EXPECT_EQ(window_->ytimage->overlayText(), "0.01 ms");
  window_->sbclear->click();
  EXPECT_EQ(window_->aquaMarker(), -1);
  EXPECT_EQ(window_->magentaMarker(), -1);
  EXPECT_EQ(window_->Label13->text(), "Mode A:");

  // Mouse moves report the cursor against the markers.
  QMouseEvent move(QEvent::MouseMove, QPointF(202, 32), QPointF(202, 32), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window_->Image1, &move);
  // Pixel 202 is column 101: 100 ms + 0.0505 ms, rounded up to 100.051. Page 2 adds 2 * 512 = 1024
  // ms.
  EXPECT_EQ(window_->statusText(0), "CUR: 100.051 ms + 1024 = 1124.051 ms");
  // The true distance is one sample, 0.0005 ms, which three decimals round to 0.001.
  EXPECT_EQ(window_->statusText(4), "WHT-CUR: 0.001 ms");
  // The value under the cursor is given in decimal and in hexadecimal: 90 is 5A.
  EXPECT_EQ(window_->statusText(6), "X: 202 Y:32 =>90 [5A]");

  // The pattern of the code read: 7700.
  window_->sbsq->click();
  EXPECT_EQ(window_->pagePicture().at(22, 505), kPatternColour);
}

TEST_F(OrlevoWindow, SavingAsksBeforeOverwritingAndReportsAFolderThatCannotBeWritten) {
  window_->show();
  window_->sbdisk->click();
  EXPECT_EQ(window_->statusText(7), "No DATA to SAVE.");
  loadSet();
  // Answers are queued before the click that asks for them, since the dialog is answered while the
  // click is still being handled.
  dialogs_.answerMessage(DialogButton::No);
  // An unchanged file time shows that No left the file alone, which the message text could not
  // show.
  const auto before = fs::last_write_time(folder_ / "0.biw");
  window_->sbdisk->click();
  EXPECT_EQ(dialogs_.calls().back().message.text, "Attention! You will be overwriting the current file set. OK?");
  EXPECT_EQ(fs::last_write_time(folder_ / "0.biw"), before);
  dialogs_.answerMessage(DialogButton::Yes);
  window_->sbdisk->click();
  EXPECT_EQ(window_->statusText(7), "RAW DATA FILE SAVED");

  window_->setDataFolder((folder_ / "missing" / "").string());
  window_->sbdisk->click();
  // The message names the first file of the set, the one on which the writing failed.
  EXPECT_EQ(window_->statusText(7), "WRITE ERROR: 0.biw");

  // Loading over data asks too; No keeps the ring.
  dialogs_.answerMessage(DialogButton::No);
  window_->sbopen->click();
  EXPECT_EQ(dialogs_.calls().back().message.text, "Attention! You will be overwriting the current ringbuffer. OK?");
  // Three answers were queued in this test; none left over means that each question was really
  // asked.
  EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
}

TEST_F(OrlevoWindow, FolderPanelSelectsAndCreatesFolders) {
  window_->show();
  // The right button on Open brings up the folder panel, while the left button loads a set.
  click(window_->sbopen, QPoint(5, 5), Qt::RightButton);
  ASSERT_TRUE(window_->Panel2->isVisible());
  window_->eddir->setText("runs");
  window_->Button7->click();
  EXPECT_EQ(window_->statusText(7), "Folder created.");
  EXPECT_TRUE(fs::is_directory(folder_ / "runs"));
  // Creating a folder also selects it, with the closing slash added, and empties the edit field.
  EXPECT_EQ(window_->dataFolder(), folder_.string() + "/runs/");
  EXPECT_EQ(window_->windowTitle().toStdString(), "pellwin - Orlevo - " + folder_.string() + "/runs/");
  EXPECT_TRUE(window_->eddir->text().isEmpty());

  // Names are taken relative to the current data folder, so without this step the second "runs"
  // would be looked for inside the first.
  window_->setDataFolder(folder_.string() + "/");
  window_->eddir->setText("runs");
  window_->Button7->click();
  EXPECT_EQ(window_->statusText(7), "Folder existant.");
  EXPECT_EQ(window_->dataFolder(), folder_.string() + "/runs/");

  window_->eddir->setText("a/b");  // a does not exist
  // Only one level is created at a time, so a missing parent makes it fail, and the folder
  // selected before must stay in force.
  window_->Button7->click();
  EXPECT_EQ(window_->statusText(7), "Creation failed.");
  EXPECT_EQ(window_->dataFolder(), folder_.string() + "/runs/");

  window_->Button1->click();  // OK: the folder chosen in the list
  EXPECT_FALSE(window_->Panel2->isVisible());
  EXPECT_EQ(window_->dataFolder(), folder_.string() + "/runs/");
}

TEST_F(OrlevoWindow, ScreenshotsAsBmpAndJpeg) {
  loadSet();
  click(window_->sbscreen, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(window_->statusText(7), "BMP file saved");
  // The name is built from the caption and the fixed clock, to the second.
  QImage bmp(QString::fromStdString((folder_ / "pellwin_2026-12-17-040000.bmp").string()));
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(bmp.size(), window_->size());
  // The clock has not moved, so only the extension keeps the JPEG apart from the bitmap.
  click(window_->sbscreen, QPoint(5, 5), Qt::RightButton);
  EXPECT_EQ(window_->statusText(7), "JPG file saved");
  EXPECT_TRUE(fs::exists(folder_ / "pellwin_2026-12-17-040000.jpg"));

  window_->setDataFolder((folder_ / "missing" / "").string());
  click(window_->sbscreen, QPoint(5, 5), Qt::LeftButton);
  EXPECT_EQ(window_->statusText(7), "BMP file not saved");
}

TEST_F(OrlevoWindow, AnalyzerRunsOnThePageShownSortsAndSavesItsStatistics) {
  loadSet();
  // Page 3 is the one filled with the regular pulses the analyzer is meant to measure.
  window_->jumpButtons[3]->click();
  setZoom(true);
  click(window_->sbslow1, QPoint(5, 5), Qt::RightButton);
  ASSERT_TRUE(window_->Panel3->isVisible());
  // setZoom(true) above gives this check its meaning: opening the panel has to release a zoom that
  // was on.
  EXPECT_FALSE(window_->sbslow1->pushedDown());  // zoom switched off first
  window_->sbslow1->click();                     // ignored while the panel is shown
  EXPECT_FALSE(window_->sbslow1->pushedDown());

  window_->Button5->click();
  EXPECT_EQ(window_->statusText(7), "Analysis done.");
  // 4000 us is 8000 samples, or exactly 16 rows of 0.25 ms.
  EXPECT_EQ(window_->prtReport().bestMicros, 4000);
  const int rows = window_->lb1->count();
  // With fewer lines the check for sorted order would prove next to nothing.
  ASSERT_GT(rows, 2);
  std::vector<std::string> shown;
  for (int r = 0; r < rows; ++r) shown.push_back(window_->lb1->item(r)->text().toStdString());
  // The list is compared as text, character by character, not by the numbers in it.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  window_->Button6->click();  // back to the first order
  EXPECT_EQ(window_->lb1->item(0)->text().toStdString(), window_->prtReport().lines.front());

  window_->Button4->click();
  EXPECT_EQ(window_->statusText(7), "Statistics file saved.");
  // Opened as binary so that the CR LF line ends arrive unchanged on every platform.
  std::ifstream in(folder_ / "pellwin_stats_2026-12-17-040000.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // rfind with position 0 can match only at the very start, so the text must begin with this
  // header. 12 is the squelch the window starts with, as this test never moves the slider.
  EXPECT_EQ(text.rfind("Orlevo statistic analysis .... Squelch position : 12\r\nDirectory: " + folder_.string() +
                           "/\r\n",
                       0),
            0u);
  // The line ends on both sides make sure that a whole line is matched, not part of a longer one.
  EXPECT_NE(text.find("\r\n" + window_->prtReport().lines.front() + "\r\n"), std::string::npos);

  window_->setDataFolder((folder_ / "missing" / "").string());
  window_->Button4->click();
  EXPECT_EQ(window_->statusText(7), "Statistics file not saved.");

  window_->Button3->click();
  EXPECT_FALSE(window_->Panel3->isVisible());
}

TEST_F(OrlevoWindow, ClosingReleasesTheRingAndTellsTheMainWindow) {
  loadSet();
  int closed = 0;
  // The signal is counted, not just noted, so that telling the main window twice would fail as
  // well.
  QObject::connect(window_.get(), &Tfoorlevo::closed, [&] { ++closed; });
  window_->close();
  EXPECT_EQ(closed, 1);
  // The window object still exists here: closing alone has to give the pages back, without waiting
  // for the destructor.
  EXPECT_EQ(window_->ring().allocatedPages(), 0);
}

}  // namespace
