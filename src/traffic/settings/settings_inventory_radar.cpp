// The settings table, last part: colours, the radar windows' filters, view,
// weather boxes, map lists and buttons, then the closing steps of the load
// (window visibility, map folders, drawing settings, `quarvex.ini` names,
// the registry entry and the disclaimer).
#include <cctype>

#include "platform/registry_store.h"
#include "traffic/settings/flight_level_lines.h"
#include "traffic/settings/settings_rows.h"
#include "traffic/settings/settings_run.h"

namespace torvask {

namespace settings_rows {

namespace {

using G = SettingsGlobals;
constexpr const char* kRegistryKey = "\\Software\\Quarvex\\Skarnel\\TavrixEdition";

// Narrows a half-open range from both ends. For "  User1 " a stops at 2 and b at 7, giving
// "User1"; text of nothing but spaces leaves a equal to b and gives an empty string.
std::string Trim(const std::string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  return text.substr(a, b - a);
}

// Filter, trail, pressure and label rows of both radar windows. Pairs of keys ending in 1 and 2
// hold separate values per window, while usertrails1 and maxtrails1 have no partner and serve
// both.
void FiltersAndTrails(Rows& r) {
  const std::vector<std::string>* levels = &FlightLevelLines();
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    // The stored numbers are positions in the shared list, not flight levels. The targets keep the
    // pointer, so that list must outlive the table.
    r.i("filter", "upper" + k, 0, Index(Radar(n), radar_control::cbupper, levels));
    r.i("filter", "lower" + k, 47, Index(Radar(n), radar_control::cblower, levels));
  }
  for (int n = 1; n <= 2; ++n) r.i("more", "trails" + std::to_string(n), 0, Index(Radar(n), "cbtrails"));
  r.b("more", "usertrails1", false, Check(kRadar1, "cbusertrails"), kBothRadars);
  Then(r.i("more", "maxtrails1", 1, Slider(kRadar1, "tbmaxtrails", 0, 100), kBothRadars), kRadar1, "tbmaxtrailsChange");
  for (int n = 1; n <= 2; ++n) r.i("more", "qnh" + std::to_string(n), 0, Index(Radar(n), "cbqnh"));
  r.b("more", "qnhx", false, Check(kConfig, "cbqnh"));
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    const char* w = Radar(n);
    // Index 1 selects "5" here and "60" in the vector row below.
    r.i("more", "trails" + k + "a", 1, Index(w, radar_control::cbtrails1, &Items({"1", "5", "6", "12"})));
    r.i("more", "vector" + k, 1, Index(w, radar_control::cbvector, &Items({"30", "60", "90", "120"})));
    r.i("more", "trailsmin" + k, 1, Index(w, "cbtrailsmin"));
    r.i("more", "circle" + k, 0, Field(w, "SeparationMode", ValueKind::Int));
    r.i("more", "labelset" + k, 1, Field(w, "labelset", ValueKind::Int));
    r.b("more", "labelauto" + k, false, Check(w, "cbAutoLabel"));
    r.i("more", "labelalt" + k, 15, Index(w, "cblblalt"));
    // Not restored from the file: each load switches this on and userstyle off.
    r.b("more", "atctrails" + k, true, Check(w, radar_control::cbatctrails), kWriteOnly | kResetOnLoad);
    r.b("more", "userstyle" + k, false, Check(w, radar_control::cbuserstyle), kWriteOnly | kResetOnLoad);
  }
}

// The view of a radar window: the camera distance, longitude and latitude
// go into the view, the target and (distance only) the pan scale; single
// precision in the window, widened when written.
void View(Rows& r) {
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    const std::string w = Radar(n);
    // The first field of each axis is the one the save reads. The others only receive the loaded
    // value, so that view and target start out equal.
    const std::pair<const char*, std::vector<std::string>> view[] = {
        {"z", {"ViewDist", "TargetDist", "PanScale"}},
        {"x", {"ViewLon", "TargetLon"}},
        {"y", {"ViewLat", "TargetLat"}}};
    // In the order of the axes above, because d steps through both together. Only the distance
    // differs between the two windows.
    const char* defaults[] = {n == 1 ? "7000" : "15000", "10", "53.6"};
    int d = 0;
    for (const auto& axisFields : view) {
      // Named copies: lambdas cannot capture structured bindings in C++20.
      const char* axis = axisFields.first;
      const std::vector<std::string>& fields = axisFields.second;
      SettingsRow& row = r.add("position", "radar" + k + axis, ValueKind::Real, defaults[d++],
                               Field(w, fields[0], ValueKind::Real));
      // Window name and field list are captured by value, as they end with the loop pass. The cast
      // to float matches what the window can hold: 53.6 becomes about 53.5999985.
      row.load = [w, fields](SettingsRun& run, const SettingValue& v) {
        for (const std::string& f : fields)
          run.set(Field(w, f, ValueKind::Real), SettingValue::Real(static_cast<float>(v.r)));
      };
    }
    // The window number leads the key and the box number ends it: box 3 of radar 2 uses 2box3 and
    // 2xxn3, held in StackName3 and StackNorth3.
    for (int box = 1; box <= 4; ++box) {
      const std::string b = std::to_string(box);
      r.s("position", k + "box" + b, "Stack" + b, Field(w, "StackName" + b, ValueKind::Text));
      const std::pair<const char*, const char*> bounds[] = {
          {"xxn", "StackNorth"}, {"xxs", "StackSouth"}, {"yye", "StackEast"}, {"yyw", "StackWest"}};
      for (const auto& [key, field] : bounds)
        r.add("position", k + key + b, ValueKind::Real, "-9999", Field(w, field + b, ValueKind::Real));
    }
  }
}

// Each radar window has its own station, boxes and display mode, while the symbol choice and the
// interval are shared globals.
void Weather(Rows& r) {
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    r.s("metar", "loc" + k, n == 1 ? "EDDH" : "EDDF", Edit(Radar(n), radar_control::edicao));
    r.b("metar", "auto" + k, false, Check(Radar(n), radar_control::cbmetauto));
    r.b("metar", "taf" + k, false, Check(Radar(n), radar_control::cbtaf));
    r.i("metar", "wxshow" + k, 0, Field(Radar(n), "WeatherBoxMode", ValueKind::Int));
  }
  r.b("metar", "showshortwxsymbols", false, Global(&G::showshortwxsymbols));
  r.i("metar", "interval", 10, Global(&G::metarinterval));
}

void MapLists(Rows& r) {
  // The comparison goes through std::string because comparing two const char pointers would
  // compare addresses, not text.
  for (const char* sec : {"outlines", "waypoints"}) {
    const char* list = sec == std::string("outlines") ? radar_control::cboutlines
                                                      : radar_control::cbwaypoints;
    for (int n = 1; n <= 2; ++n)
      for (int item = 0; item <= 30; ++item)
        r.b(sec, "enabled-radar" + std::to_string(n) + "-" + std::to_string(item), true,
            Mark(Radar(n), list, item, 31));
  }
  // Starts at 1, so item 0 of this list of 52 gets no row, unlike the lists above, where items 0
  // to 30 are covered.
  for (int n = 1; n <= 2; ++n)
    for (int item = 1; item <= 51; ++item)
      r.b("colors", "enabled-radar" + std::to_string(n) + "-" + std::to_string(item), true,
          Mark(Radar(n), radar_control::cbcolors, item, 52));
  // Keys keep the item number while the default names count from 1: item 30 is "User1" and item 42
  // is "User13".
  for (int n = 1; n <= 2; ++n)
    for (int item = 30; item <= 42; ++item)
      r.s("colors", "text-radar" + std::to_string(n) + "-" + std::to_string(item),
          "User" + std::to_string(item - 29), ListText(Radar(n), radar_control::cbcolors, item, 52));
  // The colour service is optional, so it is tested when the step runs and the step does nothing
  // without it.
  r.action([](SettingsRun& run) {
    if (run.services().colours) run.services().colours->loadUserColours(run.ini());
  });
}

void Buttons(Rows& r) {
  using namespace radar_control;
  const std::pair<const char*, const char*> targets[] = {
      {"oksymbol", oksymbol}, {"oksymbol2", "ok2symbol"}, {"xsymbol", xsymbol},
      {"gndsymbol", gndsymbol}, {"oktrails", oktrails}, {"oktrails2", "ok2trails"},
      {"xtrails", xtrails}, {"gndtrails", gndtrails}, {"okvectors", okvector},
      {"okvectors2", "ok2vector"}, {"xvectors", xvector}, {"gndvectors", gndvector}};
  // Both windows use the same keys and are told apart by the section, button1 or button2.
  for (int n = 1; n <= 2; ++n) {
    const std::string sec = "button" + std::to_string(n);
    const char* w = Radar(n);
    r.b(sec, "usercoloronly", false, Down(w, radar_control::usercolorshowonly), kWriteOnly | kResetOnLoad);
    r.b(sec, "diamonds", true, Down(w, radar_control::spbdiamonds));
    r.b(sec, "showregs", false, Down(w, radar_control::spbshowregs));
    for (const auto& [key, button] : targets) r.b(sec, key, true, Down(w, button));
  }
}

void Visibility(Rows& r) {
  for (int n = 1; n <= 2; ++n) {
    const std::string sec = "radar" + std::to_string(n);
    const std::string w = Radar(n);
    const std::string button = "spbradar" + std::to_string(n);
    SettingsRow& visible = r.b(sec, "visible", true, Down(kMain, button));
    // The button sits in the main window and the radar window follows it. The state is read back
    // after being set, so the window matches what the button shows.
    visible.load = [w, button](SettingsRun& run, const SettingValue& v) {
      run.set(Down(kMain, button), v);
      run.controls().showWindow(w, run.get(Down(kMain, button)).b);
    };
    // The click handlers run after the visible row has shown or hidden the window.
    Then(r.b(sec, "ontop", false, Down(w, "spbtop")), w, "spbtopClick");
    Then(r.b(sec, "nocaption", false, Down(w, "spbcap")), w, "spbcapClick");
  }
  r.action([](SettingsRun& run) { run.controls().processMessages(); });
  r.b("pcr1000", "enabled", false, Down(kMain, "sbpcr1000"), kWriteOnly | kResetOnLoad);
  // Placed after the radar windows are shown, since these can come to lie in front of the splash
  // window.
  r.action([](SettingsRun& run) { run.controls().raiseWindow(kSplash); });
}

void DrawingAndProcess(Rows& r) {
  r.action([](SettingsRun& run) {
    if (run.services().colours) run.services().colours->loadMapFolderMarks(run.ini());
  });
  // Two files feed this step: the settings file and basestation.ini from the program folder, which
  // is opened only if there is a colour service to use it.
  r.action([](SettingsRun& run) {
    if (!run.services().colours) return;
    const IniFile basestation(run.services().appdir / "basestation.ini");
    run.services().colours->loadDrawingSettings(run.ini(), basestation);
  });
  SettingsRow& radars = r.b("process", "radars", false, Global(&G::radars), kReadOnly);
  // The caption is changed only for false. With true, the page field is set and the caption stays
  // as it is.
  radars.load = [](SettingsRun& run, const SettingValue& v) {
    run.globals().radars = v.b;
    // The control window shows its pages and caption for it.
    run.set(Field(kControl, control_window_control::RadarsPage, ValueKind::Bool), v);
    if (!v.b) run.controls().setWindowCaption(kControl, "BST and TCP control");
  };
  r.action([](SettingsRun& run) { run.controls().processMessages(); });
  Then(r.b("nonpos", "visible", false, Down(kRadar1, "spbnonvislist"), kBothRadars), kRadar1, "spbnonvislistClick");
  r.b("nonpos", "controlpanel", true, Visible(kNonpos, "Panel1"));
  r.action([](SettingsRun& run) { run.controls().processMessages(); });
}

// Category names of an outside program, added once per run.
void QuarvexNames(SettingsRun& run) {
  SettingsGlobals& g = run.globals();
  // The names are appended to the captions, so a second load in the same run would turn "A [x]"
  // into "A [x] [x]". The flag is set before reading and also holds when the file brings no names.
  if (g.quarvexNamesRead) return;
  g.quarvexNamesRead = true;
  const IniFile names(run.services().appdir / "quarvex.ini");
  for (const char* sec : {"outlines", "waypoints"}) {
    const char* list = sec == std::string("outlines") ? radar_control::cboutlines
                                                      : radar_control::cbwaypoints;
    for (int i = 1; i <= 30; ++i) {
      // The default "***" marks a number without an entry, and its caption is then left alone.
      const std::string value = names.readString(sec, std::to_string(i), "***");
      if (value == "***") continue;
      for (int n = 1; n <= 2; ++n) {
        const SettingsTarget item = ListText(Radar(n), list, i, 31);
        // Trimming keeps a single space before the bracket: "Lakes " with the value "North"
        // becomes "Lakes [North]". Each window's own caption is read, so the two may differ.
        run.set(item, SettingValue::Text(Trim(run.get(item).s) + " [" + value + "]"));
      }
    }
  }
}

void RegistryEntry(SettingsRun& run) {
  RegistryStore* store = run.services().registry;
  // No registry service means no entry, and the load goes on.
  if (!store) return;
  // Without the right to the key the step is skipped.
  auto key = store->openKey(kRegistryKey, true);
  if (!key) return;
  std::string folder = run.services().appdir.string();
  // Makes sure the written folder ends in a slash: "/opt/app" becomes "/opt/app/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  key->writeInteger("Active", 1);
  key->writeString("Version", run.services().buildtext);
  key->writeString("Folder", folder);
}

}  // namespace

// Named colours are loaded before the radar rows. The quarvex names, the registry entry and the
// disclaimer come at the end, after the window states and drawing settings.
void AddRadarRows(Rows& r, const InventoryParams&) {
  r.action([](SettingsRun& run) {
    if (run.services().colours) run.services().colours->loadNamedColours(run.ini());
  });
  FiltersAndTrails(r);
  View(r);
  Weather(r);
  MapLists(r);
  Buttons(r);
  Visibility(r);
  DrawingAndProcess(r);
  r.action(QuarvexNames);
  r.action(RegistryEntry);
  // firstrun is tested when the step runs, long after the first row of the table has loaded it. If
  // set, the disclaimer panel appears in both radar windows.
  r.action([](SettingsRun& run) {
    if (!run.globals().firstrun) return;
    for (int n = 1; n <= 2; ++n) run.set(Visible(Radar(n), "pndisclaimer"), SettingValue::Bool(true));
  });
}

}  // namespace settings_rows

}  // namespace torvask
