#pragma once
// The mosaic image manager ("MO"): fetches a WMS picture of the area a
// radar window shows into skarnel-mosaic with its calibration file, keeps
// the mosaic list (mosaic.ini), calibrates other pictures by hand with the
// calibration window, and holds the mosaic tint. The radar windows draw no
// mosaics, so "Apply" has nothing to load.
//
// The download runs on a worker thread (tools/core/mosaic_download.h): the
// window polls it, "Download" is disabled meanwhile, and closing the window
// or quitting aborts and joins it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/unset_links.h"
#include "tools/core/mosaic_download.h"
#include "tools/core/mosaic_list.h"
#include "ui/check_list_box.h"
#include "ui/color_panel.h"
#include "ui/combo_box.h"

class Dialogs;
class HttpClient;

namespace torvask {

class Tfocal;

// What a radar window shows: its view and its picture's size; none while
// the window is hidden.
struct ShownRadarArea {
  RadarView view;
  int width = 0, height = 0;
};

struct MosaicManagerEnv {
  Dialogs* dialogs = nullptr;
  HttpClient* http = nullptr;          // the picture request, on the worker thread
  std::filesystem::path appdir;        // skarnel-mosaic lies below it
  std::function<std::optional<ShownRadarArea>(int tag)> radarArea;
  std::function<Tfocal*()> calibrationWindow;
  // The imagery server's base, read at every download; none when invalid.
  std::function<std::optional<std::string>()> serverBase;
  std::function<void(const QUrl&)> openUrl;  // "?": the service's home page
  std::function<void()> beep;
  int month = 1;                             // selects the month of "BMNG"
  std::function<void()> closed;              // the main window's button goes up

  // The links that nothing has set. The window's own tests leave some unset,
  // which then do nothing; the program sets every one and checks that before
  // its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("MosaicManagerEnv", {{"radarArea", bool(radarArea)},
                                           {"calibrationWindow", bool(calibrationWindow)},
                                           {"serverBase", bool(serverBase)},
                                           {"openUrl", bool(openUrl)},
                                           {"beep", bool(beep)},
                                           {"closed", bool(closed)}});
  }
};

class Tfosat : public QWidget {
  Q_OBJECT
 public:
  Tfosat(const QString& objectName, const QString& caption, MosaicManagerEnv env);
  std::vector<std::string> unsetLinks() const { return env_.unset(); }
  ~Tfosat() override;

  QTabWidget* tn1;
  QPushButton* Button2;  // "Close"
  // Mosaic tab
  CheckListBox* clbmosaic;
  QPushButton *buup, *budown, *burefresh, *buapply;
  QCheckBox *cbradar1, *cbradar2;
  QLabel* stinfo;
  // Download tab
  QLabel *lbnorth, *lbsouth, *lbwest, *lbeast, *lbheight, *lbwidth;
  ComboBox *cbformat, *cbstyle;
  QRadioButton *rbradar1, *rbradar2;
  QLineEdit* Edit1;  // image name
  QLabel* Image1;    // preview
  QPlainTextEdit* Memo1;
  QPushButton *Button1, *buDownload, *Button5;
  QStatusBar* sb1;
  // Calibration tab
  QListWidget* FileListBox1;
  QLabel* Image2;
  ComboBox *cblat, *cblong;
  QLineEdit *melatdeg, *melatmin, *melongdeg, *melongmin;
  QLabel *lbx, *lby;
  QPushButton *buul, *buur, *budl, *budr, *buimage, *busave;
  QListWidget* lbcals;
  // Settings tab
  QSlider *tbred, *tbgreen, *tbblue;
  ColorPanel* pncolor;
  ComboBox* cbquality;

  // The mosaic tint, 0..1 each.
  float tintRed = 1, tintGreen = 1, tintBlue = 1;

  void buDownloadClick();
  void Button1Click();
  void Button5Click();
  void cbformatChange();
  void buupClick();
  void budownClick();
  void clbmosaicClickCheck();
  void burefreshClick();
  void buapplyClick();
  void tn1Change(int index);
  void FileListBox1Click();
  void buimageClick();
  void buacceptClick(int slot);
  void busaveClick();
  // Also run by the settings load after it has set the sliders.
  Q_INVOKABLE void tbblueChange();

  // The status bar's text.
  QString status() const;
  // True while a picture is being fetched.
  bool downloading() const { return download_.busy(); }
  // Ends a running download and waits for its thread.
  void abortDownload();
  // Runs the download poll once (the timer does it every 100 ms).
  void pollDownload();
  void SaveMosaicList();
  std::filesystem::path mosaicFolder() const { return env_.appdir / "skarnel-mosaic"; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMosaicTab();
  void buildDownloadTab();
  void buildCalibrationTab();
  void buildSettingsTab();
  void setStatus(const QString& text);
  void fail(const QString& text);
  bool radarAvailable(QRadioButton* button, int tag);
  void showExtents(const std::optional<ShownRadarArea>& area,
                   const std::optional<ViewExtents>& extents);
  bool ask(const std::string& text, const std::string& caption, bool beepFirst);
  void moveLine(int from, int to);
  void listPictures();
  std::filesystem::path selectedPicture() const;
  void finishDownload(const MosaicResult& result);

  MosaicManagerEnv env_;
  std::unique_ptr<HttpClient> ownHttp_;
  MosaicDownload download_;
  QTimer* downloadPoll_;
  std::filesystem::path picture_;  // of the running download
  bool listLoaded_ = false;
};

class ToolWindowFactory;
struct ToolWindowDeps;
// Registers "Tfosat" and "Tfocal".
void RegisterMosaicWindows(ToolWindowFactory& factory, const ToolWindowDeps& deps);

}  // namespace torvask
