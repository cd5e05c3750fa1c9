// The explorer's analyses: the PRT analyzer panel with its statistics file,
// and the Mode A/C read-out of the line window.
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <filesystem>

#include "platform/atomic_file.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/explorer/modeac_readout.h"
#include "receiver/explorer/page_files.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace pellwin {

void Tfoorlevo::showAnalyzer() {
  // Live and zoom go off as by their own buttons, which ignore clicks while
  // the panel is shown: so the panel comes after them.
  Panel3->hide();
  if (liveDown()) {
    sblive->setPushedDown(false);
    sbliveClick();
  }
  if (zoom()) {
    sbslow1->setPushedDown(false);
    sbslow1Click();
  }
  Panel3->show();
  Panel3->raise();
  Button5->setFocus();
}

void Tfoorlevo::hideAnalyzer() {
  if (!Panel3->isVisible()) return;
  Panel3->hide();
  redraw();
}

void Tfoorlevo::runAnalysis() {
  const int page = ring_.shownPage();
  if (zoom() || page < 0 || !ring_.hasData(Channel::A)) return;
  setStatus(7, "Analysis started");
  StatusBar1->repaint();  // no events are processed until the analysis ends
  const PageSamples samples = ring_.samples(Channel::A, page);
  std::vector<std::uint16_t> zeros;
  const std::uint16_t* data = samples.data;
  if (data == nullptr) {
    zeros.assign(kExplorerPageSamples, 0);
    data = zeros.data();
  }
  prtReport_ = BuildPrtReport(CountPulseSpacings(data, kExplorerPageSamples, squelch()));
  firstOrder_ = prtReport_.lines;
  showListLines(SortedLines(firstOrder_));
  listSorted_ = true;
  Panel3->show();
  Panel3->raise();
  setStatus(7, "Analysis done.");
}

void Tfoorlevo::showListLines(const std::vector<std::string>& lines) {
  lb1->clear();
  for (const std::string& line : lines) lb1->addItem(ToQString(line));
}

void Tfoorlevo::sortList() {
  listSorted_ = !listSorted_;
  showListLines(listSorted_ ? SortedLines(firstOrder_) : firstOrder_);
}

void Tfoorlevo::saveStatistics() {
  std::vector<std::string> shown;
  for (int row = 0; row < lb1->count(); ++row) shown.push_back(FromQString(lb1->item(row)->text()));
  const std::string name = TimeStampedFileName(clock_, "pellwin_stats_", ".txt");
  const bool saved = WriteFileAtomically(std::filesystem::path(dataFolder_ + name),
                                         StatisticsFileText(squelch(), dataFolder_, prtReport_, shown));
  setStatus(7, saved ? "Statistics file saved." : "Statistics file not saved.");
}

void Tfoorlevo::readModeAC(int x) {
  if (!white_.set) return;
  const ModeACReading reading =
      ReadModeAC(ring_.samples(Channel::A, ring_.shownPage()), white_.row(), x, squelch());
  Label13->setText(ToQString(reading.modeA));
  Label14->setText(ToQString(reading.modeC));
  if (reading.found) sbsq->setText(ToQString(reading.codeText));
  aquaX_ = x;
  DrawLine();
}

}  // namespace pellwin
