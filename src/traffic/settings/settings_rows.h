#pragma once
// Helpers that keep the settings table short: targets by kind and rows by
// value kind. Used by the files that build the table.
#include <string>
#include <vector>

#include "traffic/settings/control_names.h"
#include "traffic/settings/settings_inventory.h"

namespace torvask {

namespace settings_rows {

using namespace window_names;

inline const char* Radar(int n) { return n == 1 ? kRadar1 : kRadar2; }

// Item lists of controls the settings may have to make.
const std::vector<std::string>& Numbered(int count, int digits = 0, int first = 0);
const std::vector<std::string>& Items(std::initializer_list<const char*> items);

SettingsTarget Check(const std::string& w, const std::string& c);
SettingsTarget Down(const std::string& w, const std::string& c);
SettingsTarget Index(const std::string& w, const std::string& c,
                     const std::vector<std::string>* items = nullptr);
SettingsTarget Radio(const std::string& w, const std::string& c, const std::vector<std::string>* items);
SettingsTarget RadioItem(const std::string& w, const std::string& c, int item,
                         const std::vector<std::string>* items);
SettingsTarget Slider(const std::string& w, const std::string& c, int minimum, int maximum);
SettingsTarget Edit(const std::string& w, const std::string& c);
SettingsTarget Caption(const std::string& w, const std::string& c);
SettingsTarget Visible(const std::string& w, const std::string& c);
SettingsTarget PanelHeight(const std::string& w, const std::string& c);
SettingsTarget PanelColor(const std::string& w, const std::string& c);
SettingsTarget Mark(const std::string& w, const std::string& c, int item, int count);
SettingsTarget ListText(const std::string& w, const std::string& c, int item, int count);
SettingsTarget Field(const std::string& w, const std::string& name, ValueKind kind);
SettingsTarget Geometry(TargetKind kind, const std::string& w);
SettingsTarget Global(GlobalMember member);

class Rows {
 public:
  explicit Rows(std::vector<SettingsRow>& rows) : rows_(rows) {}
  SettingsRow& add(const std::string& section, const std::string& key, ValueKind kind,
                   std::string def, SettingsTarget target, unsigned flags = 0);
  SettingsRow& b(const std::string& section, const std::string& key, bool def,
                 SettingsTarget target, unsigned flags = 0);
  SettingsRow& i(const std::string& section, const std::string& key, int def,
                 SettingsTarget target, unsigned flags = 0);
  SettingsRow& s(const std::string& section, const std::string& key, std::string def,
                 SettingsTarget target, unsigned flags = 0);
  // A step of the load without a key.
  SettingsRow& action(std::function<void(SettingsRun&)> fn);
  // Window geometry keys, in the order given (sizes before positions, so a
  // position's default sees the size just read).
  void geometry(const std::string& section, const std::string& window,
                std::initializer_list<std::pair<const char*, std::function<int(SettingsRun&)>>> keys,
                unsigned flags = 0);

 private:
  std::vector<SettingsRow>& rows_;
};

// Sets a row to run a window handler after its value is in place.
inline SettingsRow& Then(SettingsRow& row, const std::string& window, const std::string& handler) {
  row.thenWindow = window;
  row.thenHandler = handler;
  return row;
}
inline SettingsRow& SaveFixed(SettingsRow& row, std::string text) {
  row.fixedSave = std::move(text);
  row.hasFixedSave = true;
  return row;
}

}  // namespace settings_rows

class SettingsRun;

namespace settings_rows {

// Screen width and height, and a window's current size.
int ScreenW(SettingsRun& run);
int ScreenH(SettingsRun& run);
int WindowW(SettingsRun& run, const std::string& window);
int WindowH(SettingsRun& run, const std::string& window);

// Geometry defaults that recur: centred near the bottom (main, search and
// script windows); the chat window's rule; fixed values.
std::function<int(SettingsRun&)> Fixed(int value);

// The parts of the table, in load order.
void AddMainRows(Rows& rows, const InventoryParams& params);
void AddWindowRows(Rows& rows, const InventoryParams& params);
void AddRadarRows(Rows& rows, const InventoryParams& params);

}  // namespace settings_rows

}  // namespace torvask
