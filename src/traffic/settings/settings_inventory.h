#pragma once
// The keys of the settings file as one table: one row per key with its
// section, kind, default and the control, window field or global that holds
// its value, in the order the load reads them. Rows that do more than copy a
// value carry a small handler; rows without a key are steps of the load
// (letting window messages run, the registry entry, ...).
//
// Plain C++: controls are named by window and control objectName and reached
// through SettingsControls, which the Qt side implements.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "traffic/settings/settings_globals.h"

namespace torvask {

// A larger script file named by [script] `filename` is not loaded; the
// script window says so instead.
inline constexpr std::uintmax_t kMaxScriptFileBytes = 1u << 20;

enum class ValueKind { Bool, Int, Real, Text, DateTime };

// One value on its way between the file and its holder.
struct SettingValue {
  bool b = false;
  int i = 0;
  double r = 0.0;
  std::string s;

  static SettingValue Bool(bool v) { SettingValue x; x.b = v; return x; }
  static SettingValue Int(int v) { SettingValue x; x.i = v; return x; }
  static SettingValue Real(double v) { SettingValue x; x.r = v; return x; }
  static SettingValue Text(std::string v) { SettingValue x; x.s = std::move(v); return x; }
};

// What holds a value.
enum class TargetKind {
  None,
  Check,        // check box: checked
  Down,         // speed button: down
  ComboIndex,   // combo box: item index
  RadioIndex,   // radio group: item index
  RadioItem,    // radio group: caption of item `item`
  Slider,       // track bar: position
  Edit,         // edit: text
  Caption,      // caption of a button or label
  Visible,      // panel: visible
  PanelHeight,  // panel: height
  PanelColor,   // panel: colour value
  ListMark,     // check list: mark of item `item`
  ListText,     // check list: text of item `item`
  Field,        // a field of the window (a property of its object)
  Left, Top, Width, Height,  // window geometry
  Global,       // a member of SettingsGlobals
};

using GlobalMember = std::variant<std::monostate, bool SettingsGlobals::*, int SettingsGlobals::*,
                                  float SettingsGlobals::*, double SettingsGlobals::*,
                                  std::string SettingsGlobals::*>;

struct SettingsTarget {
  TargetKind kind = TargetKind::None;
  std::string window;   // objectName of the top-level window
  std::string control;  // objectName of the control, or the field's name
  int item = -1;        // RadioItem, ListMark, ListText
  // For a control the settings create when the window does not have it yet:
  // combo, radio group and check list items; slider range.
  const std::vector<std::string>* items = nullptr;
  int minimum = 0, maximum = 0;
  GlobalMember global;
  ValueKind fieldKind = ValueKind::Int;  // Field: how the window keeps it
};

// The window side of the settings: controls found (or made) by name.
class SettingsControls {
 public:
  virtual ~SettingsControls() = default;
  // A control that its window does not have yet is made there, hidden, of
  // the kind the target implies; a missing window likewise.
  virtual SettingValue get(const SettingsTarget& target) = 0;
  virtual void set(const SettingsTarget& target, const SettingValue& value) = 0;
  // Runs the window's handler of that name when the window has one.
  virtual void invoke(const std::string& window, const std::string& handler) = 0;
  virtual void showWindow(const std::string& window, bool shown) = 0;
  virtual bool windowVisible(const std::string& window) = 0;
  virtual void setWindowCaption(const std::string& window, const std::string& caption) = 0;
  virtual void raiseWindow(const std::string& window) = 0;
  virtual void showFirstPage(const std::string& window, const std::string& notebook) = 0;
  virtual void setEditColorSilver(const std::string& window, const std::string& edit) = 0;
  virtual void setMemoLines(const std::string& window, const std::string& memo,
                            const std::vector<std::string>& lines) = 0;
  virtual void processMessages() = 0;
  // The lines of a check list (empty when the window has no such list).
  virtual std::vector<std::string> listItems(const std::string& window, const std::string& list) = 0;
  struct Monitor {
    int left = 0, top = 0, width = 0, height = 0;
    bool primary = false;
  };
  // Screen width and height (W, H) and the monitors, primary first.
  virtual int screenWidth() = 0;
  virtual int screenHeight() = 0;
  virtual std::vector<Monitor> monitors() = 0;
};

class SettingsRun;

enum RowFlag : unsigned {
  kReadOnly = 1,       // the save does not write it
  kWriteOnly = 2,      // the load does not read it
  kResetOnLoad = 4,    // written only: the load sets the holder to the default
  kBothRadars = 8,     // loaded into radar windows 1 and 2, saved from 1
  kProtected = 16,     // a password: stored protected
};

struct SettingsRow {
  std::string section;
  std::string key;  // empty: a step of the load without a key
  ValueKind kind = ValueKind::Text;
  std::string def;  // the default as file text
  SettingsTarget target;
  unsigned flags = 0;
  // The default when it depends on the moment (window sizes, screen).
  std::function<SettingValue(SettingsRun&)> defaultFn;
  // Replace the plain copy into / out of the holder.
  std::function<void(SettingsRun&, const SettingValue&)> load;
  std::function<SettingValue(SettingsRun&)> save;
  // The window handler that runs after the value is in place.
  std::string thenWindow, thenHandler;
  // Steps without a key.
  std::function<void(SettingsRun&)> action;
  std::string fixedSave;  // when set, the save writes this text
  bool hasFixedSave = false;
};

struct InventoryParams {
  std::string appdir;  // with its trailing "/"
};

std::vector<SettingsRow> BuildSettingsInventory(const InventoryParams& params);

// The same key spelled differently compares equal.
bool SameKey(const std::string& a, const std::string& b);

}  // namespace torvask
