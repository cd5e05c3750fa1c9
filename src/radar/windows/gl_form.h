#pragma once
// The radar window: a globe view drawn with OpenGL on its panel `pnradar`.
// Two instances exist, GLForm (tag 1) and GLForm2 (tag 2); their contexts
// share the display lists (fonts, glyphs, grid, maps), which are compiled in
// the global share context and so exist while a window is hidden.
//
// The program must call PrepareSharedOpenGL() (gl/shared_context.h) before
// it creates the QApplication.
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gl/gl_canvas.h"
#include "platform/dialogs.h"
#include "platform/unset_links.h"
#include "platform/virtual_keys.h"
#include "radar/frame/globe.h"
#include "radar/frame/map_lists.h"
#include "radar/frame/radar_caches.h"
#include "radar/input/pointer_rules.h"
#include "radar/frame/stack_lines.h"
#include "radar/windows/radar_panel.h"
#include "traffic/shell/placeholder_windows.h"
#include "ui/check_box.h"
#include "ui/speed_button.h"

class Clock;
class Dialogs;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSlider;
class CheckListBox;
class ComboBox;

namespace torvask {

struct AppFlags;
struct ColourTables;
class FlightTable;
class TForm1;
class TGLForm;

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
  // The main tool-bar window and the radar window with a tag; null while
  // there is none.
  std::function<TForm1*()> mainWindow;
  std::function<TGLForm*(int tag)> radarWindow;
  // The aircraft table and the caches of the window with a tag, for the
  // pointer: hovering reads them, a click selects, places a label or
  // fetches a route.
  std::vector<Tflight>* flights = nullptr;
  std::function<radar_frame::RadarCaches*(int tag)> caches;
  std::function<std::string(const std::string& callsign, Tflight& entry)> lookupRoute;
  // Replaces what keys J and P do with the picture; unset, J saves a JPEG
  // (what the program wants: only tests replace it).
  std::function<void(TGLForm& form, bool printCopy)> savePicture;
  // The password window, shown while the display lock is closed; true when
  // it was answered with OK. Unset: the lock stays closed.
  std::function<bool()> askPassword;
  // The side panels: the aircraft table (ring centres, time-outs, trails),
  // the colour tables the colour editor changes, the list windows' colours
  // applied after a change, the search string editor for a user colour line
  // (colour and text in and out; false when cancelled) and the map folders
  // listed anew.
  FlightTable* table = nullptr;
  ColourTables* colours = nullptr;
  const Clock* clock = nullptr;  // the JPEG's proposed name
  std::function<void()> applyListColours;
  std::function<bool(ColorValue& colour, std::string& text)> editUserLine;
  std::function<void()> reloadMapFolders;

  // The calls that nothing has set (savePicture is optional). The window's
  // own tests leave some unset, which then do nothing; the program sets
  // every one and checks that before its start-up.
  std::vector<std::string> unset() const {
    return UnsetLinks("RadarWindowEnv", {{"splashStatus", bool(splashStatus)},
                                         {"armWeatherRefresh", bool(armWeatherRefresh)},
                                         {"runWeatherRefresh", bool(runWeatherRefresh)},
                                         {"mainWindow", bool(mainWindow)},
                                         {"radarWindow", bool(radarWindow)},
                                         {"caches", bool(caches)},
                                         {"lookupRoute", bool(lookupRoute)},
                                         {"askPassword", bool(askPassword)},
                                         {"applyListColours", bool(applyListColours)},
                                         {"editUserLine", bool(editUserLine)},
                                         {"reloadMapFolders", bool(reloadMapFolders)}});
  }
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
  Q_PROPERTY(int DefaultLabelPos READ defaultLabelPos WRITE setDefaultLabelPos)
  Q_PROPERTY(int labelset MEMBER labelset)
  Q_PROPERTY(double RingOverrideLat MEMBER RingOverrideLat)
  Q_PROPERTY(double RingOverrideLon MEMBER RingOverrideLon)
  Q_PROPERTY(QString StackName1 READ stackName1 WRITE setStackName1)
  Q_PROPERTY(QString StackName2 READ stackName2 WRITE setStackName2)
  Q_PROPERTY(QString StackName3 READ stackName3 WRITE setStackName3)
  Q_PROPERTY(QString StackName4 READ stackName4 WRITE setStackName4)
  Q_PROPERTY(float StackNorth1 MEMBER StackNorth1)
  Q_PROPERTY(float StackNorth2 MEMBER StackNorth2)
  Q_PROPERTY(float StackNorth3 MEMBER StackNorth3)
  Q_PROPERTY(float StackNorth4 MEMBER StackNorth4)
  Q_PROPERTY(float StackSouth1 MEMBER StackSouth1)
  Q_PROPERTY(float StackSouth2 MEMBER StackSouth2)
  Q_PROPERTY(float StackSouth3 MEMBER StackSouth3)
  Q_PROPERTY(float StackSouth4 MEMBER StackSouth4)
  Q_PROPERTY(float StackEast1 MEMBER StackEast1)
  Q_PROPERTY(float StackEast2 MEMBER StackEast2)
  Q_PROPERTY(float StackEast3 MEMBER StackEast3)
  Q_PROPERTY(float StackEast4 MEMBER StackEast4)
  Q_PROPERTY(float StackWest1 MEMBER StackWest1)
  Q_PROPERTY(float StackWest2 MEMBER StackWest2)
  Q_PROPERTY(float StackWest3 MEMBER StackWest3)
  Q_PROPERTY(float StackWest4 MEMBER StackWest4)

 public:
  TGLForm(const QString& objectName, const QString& caption, RadarWindowEnv env = {});
  ~TGLForm() override;
  // The calls of the window's environment that nothing has set.
  std::vector<std::string> unsetLinks() const { return env_.unset(); }

  RadarPanel* pnradar;      // also the shell's picturePanel
  // Down ("SL" on the tool bar): every frame fills the window's stack list,
  // which it shows; closing the stack list releases it.
  SpeedButton* spbstacklist = nullptr;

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
  // Bounds of the stack boxes in degrees, east positive; -9999 while unset.
  float StackNorth1 = -9999, StackNorth2 = -9999, StackNorth3 = -9999, StackNorth4 = -9999;
  float StackSouth1 = -9999, StackSouth2 = -9999, StackSouth3 = -9999, StackSouth4 = -9999;
  float StackEast1 = -9999, StackEast2 = -9999, StackEast3 = -9999, StackEast4 = -9999;
  float StackWest1 = -9999, StackWest2 = -9999, StackWest3 = -9999, StackWest4 = -9999;
  // Names and bounds of the four stack boxes.
  radar_frame::StackBoxes stackBoxes() const;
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
  // The map itself: a virtual-key code and the held modifiers. The wheel
  // and clicks on the head-up filter fields send it the digits 6 to 9.
  void KeyDown(std::uint16_t key, ShiftState shift);

  // Switches the frame reads: labels, the head-up display, and Ctrl at the
  // last pointer move.
  bool LabelsOff = false;
  bool HudOff = false;
  bool MouseShiftCtrl = false;
  // The pointer's last position over the picture (device pixels) and its
  // screen position at the last move, from which a drag is measured.
  int MouseX = 0, MouseY = 0;
  int PanCursorX = 0, PanCursorY = 0;
  // Trail recording paused; no part reads it yet.
  CheckBox* cbfreeze;
  // "Show globe": the world picture under the traffic. Greyed out when
  // there is no picture.
  CheckBox* cbworld;
  void disableGlobe();

  // Pointer handlers of the picture. Positions are the panel's own
  // (logical) pixels; the wheel takes a screen position, as the search
  // window passes one.
  void pnradarMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF pos);
  void pnradarMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF pos,
                        QPoint screenPos);
  void pnradarDblClick();
  void FormMouseWheel(ShiftState shift, int wheelDelta, QPoint screenPos);
  // J: the picture as a JPEG file the user names; P (a print copy for a
  // print window this program does not have) makes nothing.
  void busavejpgClick(bool printCopy);

  // The side panels and the tool bar (gl_form_panels.cpp): flight targets
  // (Panel2), colours and map folders (Panel3), ring centre, weather station
  // and time-outs (Panel4), and the bottom tool bar pncp.
  QWidget *pncp, *Panel2, *Panel3, *Panel4;
  CheckListBox *cbcolors, *cbwaypoints, *cboutlines;
  CheckBox* cbautoheight;
  SpeedButton* sbapply;  // "Apply files": loads the checked map folders
  // The ring centre as text with "." (cblat0Change sets them).
  std::string RingLat, RingLon;
  // Handlers the settings load and other windows call by name.
  Q_INVOKABLE void cblat0Change();
  Q_INVOKABLE void cbflightinactiveChange();
  Q_INVOKABLE void tbmaxtrailsChange();
  Q_INVOKABLE void spbnonvislistClick();
  Q_INVOKABLE void spbtopClick();
  Q_INVOKABLE void spbcapClick();
  void bucenterClick();
  void sbpasteClick();
  void sbapplyClick();
  void spbradarClick(int windowTag);
  void colourLineDoubleClicked(CheckListBox* list, int line);
  void colourMarksChanged();
  // The picture as a 32-bit bitmap file; false when it cannot be written.
  bool ScreenShot(const std::filesystem::path& file);
  // A speed button, check box or combo of the window by control name.
  SpeedButton* speedButton(const char* name) const;
  // The window with the other tag; null while it does not exist.
  TGLForm* otherWindow() const { return otherRadarWindow(); }

  // Window behaviour: the main window's show button follows the window; one
  // radar window stays visible; nothing closes while the display is locked.
  void FormShow();
  bool FormClose();
  bool FormCloseQuery();

 protected:
  void showEvent(QShowEvent* event) override;
  // Hidden by the main window's button: the tool bars' buttons follow.
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A press on the window outside the picture drags the window.
  void mousePressEvent(QMouseEvent* event) override;
  // Key preview: the keys of the window and its controls go to the map,
  // except those typed into a text field.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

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
  friend class FormKeyTarget;
  int defaultLabelPos() const { return DefaultLabelPos; }
  void setDefaultLabelPos(int pos) { DefaultLabelPos = pos >= 0 && pos <= 7 ? pos : 0; }
  // Device pixels of the picture: the frame draws in them.
  QPoint picturePoint(QPointF pos) const;
  QSize pictureSize() const;
  radar_frame::RadarCaches* caches() const;
  TForm1* mainWindow() const;
  TGLForm* otherRadarWindow() const;
  bool unlocked() const;
  bool quitting() const;
  void carryOut(const radar_input::PressOutcome& outcome);
  // The window's show button, in the main window and in both radar windows.
  void setShowButtonDown(bool down);
  void installKeyPreview();
  void stepWheelField(radar_input::HudField field, int notches);
  void buildWeatherStation();
  void buildPanels();
  void buildToolBar();
  void buildTargetPanel();
  void buildColourPanel();
  void buildConfigPanel();
  void buildHiddenControls();
  void wirePanelButtons();
  void setRadarButtons(int windowTag, bool down);
  void repaintColourLists();
  void installColourDelegates();
  void layOutColourPanel();
  void applyCaptionAndTop();
  // Gives the native window the widget's flags: a shown window takes them
  // where it stands.
  void carryFlagsToNativeWindow();
  // Before the window shows: the flags changed while it was hidden, and the
  // picture kept through a making anew of the native window.
  void prepareNativeWindowForShow();
  void FormCreate();
  void panelInitialised(bool sharing);
  void showMessage(const std::string& text);

  RadarWindowEnv env_;
  GlCanvas canvas_;
  radar_input::WheelNotches wheelNotches_;
  // The on-top flag changed since the native window was made: X makes it
  // anew as it next shows.
  bool nativeRemakePending_ = false;
};

}  // namespace torvask
