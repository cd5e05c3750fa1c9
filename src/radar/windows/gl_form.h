#pragma once
// The radar window: a globe view drawn with OpenGL on its panel `pnradar`.
// Two instances exist, GLForm (tag 1) and GLForm2 (tag 2); their contexts
// share the display lists (fonts, glyphs, grid, maps), which are compiled in
// the global share context and so exist while a window is hidden.
//
// The program must call PrepareSharedOpenGL() (gl/shared_context.h) before
// it creates the QApplication.
#include <QOpenGLWidget>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gl/gl_canvas.h"
#include "radar/frame/globe.h"
#include "radar/frame/map_lists.h"
#include "traffic/shell/placeholder_windows.h"
#include "ui/check_box.h"
#include "ui/speed_button.h"

class Dialogs;
class QKeyEvent;
class QLineEdit;

namespace torvask {

struct AppFlags;

// What OpenGL says about the context: vendor, renderer, version, extensions.
struct TOpenGL {
  std::string vendor, renderer, version, extensions;
};

struct RadarWindowEnv {
  AppFlags* flags = nullptr;       // quitting: the view timer is not started
  Dialogs* dialogs = nullptr;      // message boxes
  std::filesystem::path programFolder;  // map folders lie below it
  std::function<void(const std::string&)> splashStatus;  // status line during map loads
  // The main window's weather refresh: started to run in two seconds, and
  // run at once.
  std::function<void()> armWeatherRefresh;
  std::function<void()> runWeatherRefresh;
};

class TGLForm;

// The drawing panel: a compatibility-profile OpenGL widget whose frames the
// window draws through a canvas.
class RadarPanel : public QOpenGLWidget {
 public:
  explicit RadarPanel(TGLForm& form);
  // False when this context does not share the display lists.
  bool sharesLists() const { return sharesLists_; }
  // Draws a frame into the panel's buffer now and has it shown; only
  // schedules a paint while the panel has no context yet.
  void drawNow();

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void renderFrame();
  TGLForm& form_;
  bool sharesLists_ = true;
  bool freshFrame_ = false;
};

// The settings file reaches the view and the window's own values by their
// property names.
class TGLForm : public RadarWindow, public RadarCamera {
  Q_OBJECT
  Q_PROPERTY(float ViewLat MEMBER ViewLat)
  Q_PROPERTY(float ViewLon MEMBER ViewLon)
  Q_PROPERTY(float ViewDist MEMBER ViewDist)
  Q_PROPERTY(float TargetLat MEMBER TargetLat)
  Q_PROPERTY(float TargetLon MEMBER TargetLon)
  Q_PROPERTY(float TargetDist MEMBER TargetDist)
  Q_PROPERTY(float PanScale MEMBER PanScale)
  Q_PROPERTY(int SeparationMode MEMBER SeparationMode)
  Q_PROPERTY(int OutlineLayer MEMBER OutlineLayer)
  Q_PROPERTY(bool LayerFlag MEMBER LayerFlag)
  Q_PROPERTY(int WeatherBoxMode MEMBER WeatherBoxMode)
  Q_PROPERTY(int DefaultLabelPos MEMBER DefaultLabelPos)
  Q_PROPERTY(int labelset MEMBER labelset)
  Q_PROPERTY(double RingOverrideLat MEMBER RingOverrideLat)
  Q_PROPERTY(double RingOverrideLon MEMBER RingOverrideLon)
  Q_PROPERTY(QString StackName1 READ stackName1 WRITE setStackName1)
  Q_PROPERTY(QString StackName2 READ stackName2 WRITE setStackName2)
  Q_PROPERTY(QString StackName3 READ stackName3 WRITE setStackName3)
  Q_PROPERTY(QString StackName4 READ stackName4 WRITE setStackName4)

 public:
  TGLForm(const QString& objectName, const QString& caption, RadarWindowEnv env = {});
  ~TGLForm() override;

  RadarPanel* pnradar;      // also the shell's picturePanel

  // Window state the drawing reads (other handlers change it).
  bool CentreMarkOff = true;
  int PickedFlight = -1, PickedFlight2 = -1, FollowedFlight = -1;
  bool DragMode = false;
  float AisVectorDivisor = 6.0f;
  int SeparationMode = 0;
  int OutlineLayer = 300;       // flight level whose outline category shows anyway
  bool LayerFlag = false;
  int WeatherBoxMode = 0;       // 0..4, what the weather box shows
  int DefaultLabelPos = 0;
  int labelset = 1;
  double RingOverrideLat = -9999, RingOverrideLon = -9999;  // -9999: none
  std::array<std::string, 4> StackBoxName{"Stack1", "Stack2", "Stack3", "Stack4"};
  std::string MetarText, TafText, ShortTafText;

  // Weather station: its code (upper-cased on leaving the edit), "Auto"
  // (checking it starts the weather refresh) and "TAF"; "Reload" runs the
  // refresh at once.
  QLineEdit* edicao = nullptr;
  CheckBox* cbmetauto = nullptr;
  CheckBox* cbtaf = nullptr;
  SpeedButton* SpeedButton4 = nullptr;
  void cbmetautoClick();
  // Also run by name after a named configuration load.
  Q_INVOKABLE void SpeedButton4Click();

  // The one saved view both windows share.
  static GlobeView SavedView;
  void SaveView();
  void RestoreView();

  // Strings of the OpenGL in use; empty when no context can be had.
  void getOpenGL(TOpenGL& info);

  // Display lists, compiled once and used by both windows (call on GLForm).
  void BuildGridList();
  // Reads the *.wpt and *.out files of the checked map folders, in order.
  void LoadMapFolders(bool firstTime, const std::vector<std::string>& checkedFolders);
  const MapDisplayLists& mapLists() const;
  const WaypointNameTable& waypointnames() const;

  // Redraws the picture now: not while the settings are busy (picture and
  // timer stay as they are); the view timer is stopped meanwhile and started
  // again unless the program is quitting.
  void DrawScene() override;
  // The view timer: the view jumps to the targets (pointer moves and double
  // clicks write them) and the picture redraws; nothing while they agree.
  void Timer1Timer();

  // Draws one frame on the panel's context; the default clears to black.
  // The panel calls it from its paint handler with its size in pixels.
  std::function<void(Canvas& canvas, int width, int height)> drawFrame;
  // Canvas of the panel's context, with the shared fonts and glyphs.
  GlCanvas& canvas() { return canvas_; }

  // The window's keyboard map; other windows pass their keys to it.
  void FormKeyDown(QKeyEvent* event) override;

 private:
  QString stackName(int box) const;
  void setStackName(int box, const QString& name);
  QString stackName1() const { return stackName(0); }
  QString stackName2() const { return stackName(1); }
  QString stackName3() const { return stackName(2); }
  QString stackName4() const { return stackName(3); }
  void setStackName1(const QString& n) { setStackName(0, n); }
  void setStackName2(const QString& n) { setStackName(1, n); }
  void setStackName3(const QString& n) { setStackName(2, n); }
  void setStackName4(const QString& n) { setStackName(3, n); }

  friend class RadarPanel;
  void buildWeatherStation();
  void FormCreate();
  void panelInitialised(bool sharing);
  void showMessage(const std::string& text);

  RadarWindowEnv env_;
  GlCanvas canvas_;
};

}  // namespace torvask
