#pragma once
// The Orlevo signal explorer: the last 20 magnitude pages of both tuners as
// an intensity picture (512 ms or, zoomed, 64 ms per screen), the line
// window with the amplitude curve of the markers' rows, markers, contrast,
// squelch, page jumps and the Mode A reply pattern; offline the page files,
// the data folder, screenshots, the PRT analyzer and the Mode A/C read-out.
//
// The ring, the pictures, the files and the analyses are plain code
// (receiver/explorer); this window holds the controls by their names and
// calls it. The pictures are composed only while the window is shown, and
// the ring takes memory only once pages arrive, so an explorer that is never
// opened costs nothing.
//
// GUI thread only: the main window calls FeedPageA/FeedPageB from the
// tuners' decoder runs while the window is shown and "Live" is down.
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "receiver/explorer/live_ring.h"
#include "receiver/explorer/picture.h"
#include "receiver/explorer/prt_analysis.h"
#include "receiver/explorer/view_markers.h"

class Dialogs;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QTreeView;
class SpeedButton;

namespace pellwin {

class OrlevoImageView;

// The [orlevo] values the window keeps in its controls.
struct OrlevoSettings {
  int contrast = 4, threshold = 12;    // zoom off
  int contrastz = 4, thresholdz = 12;  // zoom on
  int ytspan = 8;
  std::string lastdir;
};

class Tfoorlevo : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeightWithLine = 672;
  static constexpr int kHeightWithoutLine = 572;

  Tfoorlevo(Dialogs& dialogs, const Clock& clock, QWidget* parent = nullptr);
  ~Tfoorlevo() override;

  // Caption: program name + " - Orlevo" (the caption base) + " - " + folder.
  void SetOrlevoCaption(const std::string& programName, bool format16);
  // The data folder, ending in a path separator.
  void setDataFolder(const std::string& folder);
  const std::string& dataFolder() const { return dataFolder_; }
  void applySettings(const OrlevoSettings& s);
  OrlevoSettings collectSettings() const;

  // One decoder page of tuner A or B (count samples); only while live.
  void FeedPageA(const std::uint16_t* samples, int count);
  void FeedPageB(const std::uint16_t* samples, int count);
  bool liveDown() const;
  // The window wants the decoder pages: shown with "Live" down.
  bool wantsLiveFeed() const;
  // "Orlevo>>" went down: zoom released, live pressed.
  void StartFromMainWindow();
  // "Orlevo>>" went up or the window closed: the ring's memory goes.
  void ReleaseRing();

  // Keys of the whole window; true when consumed.
  bool FormKeyDown(int key);

  const LiveRing& ring() const { return ring_; }
  const Picture& pagePicture() const { return pagePicture_; }
  const Picture& linePicture() const { return linePicture_; }
  const Marker& whiteMarker() const { return white_; }
  const Marker& redMarker() const { return red_; }
  int aquaMarker() const { return aquaX_; }
  int magentaMarker() const { return magentaX_; }
  std::string statusText(int panel) const;
  const std::string& captionBase() const { return captionBase_; }
  const PrtReport& prtReport() const { return prtReport_; }

  // Controls, named as in the settings and tests.
  QFrame* Panel1;            // the page view's frame
  OrlevoImageView* Image1;   // the page view, 1000 x 512
  QFrame* ytpanel;           // the line window's frame
  OrlevoImageView* ytimage;  // the line window, 1006 x 101
  QStatusBar* StatusBar1;
  std::array<QPushButton*, kExplorerPages> jumpButtons{};  // bu0, bu5 ... bu95
  QSlider* TrackBar1;  // position 0..28
  QSlider* TrackBar2;  // contrast 1..30
  QSlider* TrackBar3;  // squelch 0..255
  QSlider* TrackBar4;  // Y span 5..8
  QLabel* Label3;
  QLabel* Label4;
  std::array<QLabel*, 4> scaleLabels{};  // Label8 .. Label11
  QLabel* Label13;
  QLabel* Label14;
  SpeedButton* sbcha;
  SpeedButton* sbchb;
  SpeedButton* sblive;
  SpeedButton* sbslow1;
  SpeedButton* sbsq;
  SpeedButton* sbclear;
  SpeedButton* sbhelp;
  SpeedButton* sbdisk;
  SpeedButton* sbopen;
  SpeedButton* sbscreen;
  // Help panel.
  QFrame* Panel4;
  QPlainTextEdit* helpMemo;
  QPushButton* Button8;
  // Folder panel.
  QFrame* Panel2;
  QTreeView* dlb1;
  QLineEdit* eddir;
  QPushButton* Button1;  // OK
  QPushButton* Button2;  // Cancel
  QPushButton* Button7;  // New
  // PRT analyzer panel.
  QFrame* Panel3;
  QListWidget* lb1;
  QPushButton* Button5;  // Run
  QPushButton* Button6;  // Sort
  QPushButton* Button4;  // Save
  QPushButton* Button3;  // Close
  QMenu* PopupMenu1;

 signals:
  // The window closed: the main window releases "Orlevo>>".
  void closed();
  // wantsLiveFeed() changed.
  void liveFeedChanged(bool wanted);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildSidePanel();
  void buildHelpPanel();
  void buildFolderPanel();
  void buildAnalyzerPanel();
  void connectHandlers();
  void placeStatusBar();
  void setStatus(int panel, const std::string& text);
  void updateCaption();
  void reportFeed();

  // Live and zoom.
  void sbliveClick();
  void releaseLive();  // without turning the ring
  void endLiveByUser();
  void sbslow1Click();
  std::string modeText() const;
  bool zoom() const;
  int position() const;
  int contrast() const;
  int squelch() const;
  void setTrackBar(QSlider* bar, int value);

  // Pages and drawing.
  void Feed(Channel c, const std::uint16_t* samples, int count);
  void ShowPageButtons(int page);
  void jumpClick(int page);
  void goToPage(int page, int position);
  void redraw();
  void DrawPages();
  void DrawLine();
  void TrackBar2Change();
  void TrackBar3Change();
  void TrackBar4Change();
  void showLineWindow(bool shown);
  void sbclearClick();

  // Mouse on the views.
  void pageMouseMove(QPoint at);
  void pageMouseDown(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void setMarker(bool white, QPoint at, Channel c);
  void lineMouseDown(QPoint at, Qt::MouseButton button);

  // Files (orlevo_window_files.cpp).
  void sbdiskClick();
  void sbopenClick();
  void finishLoading();
  void showFolderPanel();
  void folderOk();
  void folderNew();
  void takeScreenshot(bool jpeg);

  // Analysis and read-out (orlevo_window_analysis.cpp).
  void showAnalyzer();
  void hideAnalyzer();
  void runAnalysis();
  void sortList();
  void saveStatistics();
  void showListLines(const std::vector<std::string>& lines);
  void readModeAC(int x);

  Dialogs& dialogs_;
  const Clock& clock_;
  LiveRing ring_;
  Picture pagePicture_;
  Picture linePicture_;
  Marker white_;
  Marker red_;
  int cursor_ = 0;
  int aquaX_ = -1;
  int magentaX_ = -1;
  std::array<int, 2> storedContrast_{4, 4};  // zoom off, zoom on
  std::array<int, 2> storedSquelch_{12, 12};
  std::string captionBase_;
  std::string dataFolder_;
  bool format16_ = true;
  bool settingControls_ = false;
  bool lineShown_ = true;
  bool feedReported_ = false;
  PrtReport prtReport_;
  std::vector<std::string> firstOrder_;
  bool listSorted_ = false;
  QFileSystemModel* folderModel_ = nullptr;
  std::array<QLabel*, 8> statusPanels_{};
};

}  // namespace pellwin
