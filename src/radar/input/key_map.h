#pragma once
// The keyboard map of a radar window: a key press (virtual-key code and the
// held modifiers) steps the view, switches the window's layers, filters and
// overlays, or reaches other windows. It works on RadarKeyTarget, which the
// window implements, so the map runs without any window in tests. Every key
// that reaches the map is swallowed, whether a row matches or not.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/virtual_keys.h"
#include "radar/frame/globe.h"

namespace torvask {

namespace radar_input {

// The window fields the keys change.
struct KeyFields {
  RadarCamera& camera;
  int& SeparationMode;
  bool& LabelsOff;
  bool& CentreMarkOff;
  bool& HudOff;
};

// The label editor's wind and temperature switches.
struct WeatherLabelBoxes {
  bool winds = false, temp = false;
  friend bool operator==(const WeatherLabelBoxes&, const WeatherLabelBoxes&) = default;
};
// Both off, winds alone, both on, both off; temperature alone stays.
WeatherLabelBoxes NextWeatherLabelBoxes(WeatherLabelBoxes boxes);

// "OEM: ", "Version: " and "Renderer: " lines of the OpenGL in use.
std::string OpenGLDescriptorText(const std::string& vendor, const std::string& version,
                                 const std::string& renderer);

class RadarKeyTarget {
 public:
  virtual ~RadarKeyTarget() = default;
  virtual KeyFields fields() = 0;

  // Controls of the window by control name; a missing control ignores the
  // call and reads as -1.
  virtual void toggleListLine(const char* list, int line) = 0;
  virtual int comboIndex(const char* combo) const = 0;
  virtual void setComboIndex(const char* combo, int index) = 0;
  virtual void toggleButton(const char* button) = 0;
  virtual int panelHeight(const char* panel) const = 0;
  virtual void setPanelHeight(const char* panel, int height) = 0;
  virtual void setPanelVisible(const char* panel, bool visible) = 0;

  // Other windows.
  virtual void moveActiveWindowTo(int left, int top) = 0;
  virtual void toggleHelpWindow() = 0;
  virtual void quit() = 0;
  virtual void showOpenGLDescriptor() = 0;
  virtual void toggleDataInterfaceConfig() = 0;  // main window's "CF" button
  virtual void toggleNoPositionList() = 0;       // main window's "NP" button
  virtual void toggleFreeze() = 0;               // window 1's, copied to window 2
  // None while the label editor does not exist.
  virtual std::optional<WeatherLabelBoxes> weatherLabelBoxes() const = 0;
  virtual void setWeatherLabelBoxes(WeatherLabelBoxes boxes) = 0;
  virtual void saveJpeg(bool printCopy) = 0;
  virtual void showLabelEditor() = 0;
  virtual void showRadarWindow(int tag) = 0;

  // A new frame of this window.
  virtual void redraw() = 0;
};

void RadarKeyDown(RadarKeyTarget& target, std::uint16_t key, ShiftState shift);

}  // namespace radar_input

}  // namespace torvask
