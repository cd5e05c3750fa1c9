// The settings table, second part: the radar windows' geometry and panels,
// the other windows' positions, the look-up count, the console, weather,
// mosaic, list and control-window keys.
#include <cmath>

#include "traffic/settings/settings_rows.h"
#include "platform/text_helpers.h"
#include "traffic/settings/settings_run.h"

namespace torvask {

namespace settings_rows {

namespace {

using G = SettingsGlobals;

// Both radar windows run through this one routine, so a key added here lands in "radar1" and
// "radar2" alike. The differences hang on n: dailylog exists only for window 1, the start position
// is 20 or 30, and the panels' default differs.
void RadarGeometryAndPanels(Rows& r, int n) {
  const std::string w = Radar(n);
  const std::string sec = "radar" + std::to_string(n);
  if (n == 1) r.b(sec, "dailylog", false, Check(kControl, "cbdailylog1"), kWriteOnly | kResetOnLoad);
  r.b(sec, "sbsonly", false, Check(w, "cbsbsonly"), kWriteOnly | kResetOnLoad);
  r.b(sec, "aisonly", false, Check(w, "cbaisonly"), kWriteOnly | kResetOnLoad);
  const int at = n == 1 ? 20 : 30;
  // The size defaults are functions because the screen is known only once a run exists, not while
  // the table is built. On a 1920 by 1080 screen they give 1870 by 1000.
  r.geometry(sec, w,
             {{"left", Fixed(at)},
              {"top", Fixed(at)},
              {"width", [](SettingsRun& run) { return ScreenW(run) - 50; }},
              {"height", [](SettingsRun& run) { return ScreenH(run) - 80; }}});
  // The key is the panel's name with a small first letter: "Panel2" is stored as "panel2", while
  // the target keeps the control's own spelling. By default the three panels are hidden in window
  // 1 and shown in window 2.
  for (const char* panel : {"Panel2", "Panel3", "Panel4"}) {
    std::string key = panel;
    key[0] = 'p';
    r.b(sec, key, n == 2, Visible(w, panel));
  }
  // The rows keep plain pointers to these lists. That works because Items and Numbered return
  // references to interned lists that stay for the whole program, so nothing dangles when this
  // function returns.
  const auto& ns = Items({"N", "S"});
  const auto& ew = Items({"E", "W"});
  const auto& hundred = Numbered(100, 2);
  // What is stored is the position in the list, not its text: lat0 = 0 means "N" and 1 means "S",
  // and long0 = 0 means "E". Reordering a list would therefore change the meaning of existing
  // files.
  r.i(sec, "lat0", 0, Index(w, radar_control::cblat[0], &ns));
  r.i(sec, "lat1", 53, Index(w, radar_control::cblat[1], &Numbered(90, 2)));
  r.i(sec, "lat2", 53, Index(w, radar_control::cblat[2], &hundred));
  r.i(sec, "lat3", 0, Index(w, radar_control::cblat[3], &hundred));
  r.i(sec, "long0", 0, Index(w, radar_control::cblong[0], &ew));
  r.i(sec, "long1", 10, Index(w, radar_control::cblong[1], &Numbered(180, 2)));
  r.i(sec, "long2", 16, Index(w, radar_control::cblong[2], &hundred));
  r.i(sec, "long3", 0, Index(w, radar_control::cblong[3], &hundred));
  for (const auto& [key, field] : {std::pair{"dbllat", "RingOverrideLat"}, std::pair{"dbllong", "RingOverrideLon"}}) {
    // The row is text while the field behind it is a real, so the load hook has to convert. It
    // parses with StrToFloatDot, which makes these two keys independent of the locale's decimal
    // separator.
    SettingsRow& row = r.s(sec, key, "-9999", Field(w, field, ValueKind::Real), kReadOnly);
    // C++17 lambdas cannot capture a structured binding, and the hook outlives this loop. It
    // therefore takes its own copies of the field name and the window name.
    const std::string f = field;
    row.load = [w, f](SettingsRun& run, const SettingValue& v) {
      run.set(Field(w, f, ValueKind::Real), SettingValue::Real(StrToFloatDot(v.s)));
    };
  }
  r.i(sec, "label", 0, Field(w, "DefaultLabelPos", ValueKind::Int));
  // Default 5 is the sixth entry, "60".
  r.i(sec, "rings", 5, Index(w, radar_control::cbrings, &Items({"10", "20", "30", "40", "50", "60", "80", "100"})));
  // No list is given here, so Index falls back to 100 numbered lines, which leaves room for the
  // default position 20.
  r.i(sec, "vari", 20, Index(w, "cbvari"));
  r.i(sec, "font", 0, Index(w, radar_control::cbfont, &Items({"8", "10"})));
  r.b(sec, "inner", true, Check(w, radar_control::cbinner));
  r.b(sec, "gps", false, Check(w, "cbgps"));
  // The change handler hangs on the ctrgps row, which stands behind this window's lat, long and
  // rings rows in the table.
  Then(r.b(sec, "ctrgps", false, Check(w, "cbctrgps")), w, "cblat0Change");
  r.i(sec, "controlpanel", 30, PanelHeight(w, "pncp"));
}

// Adds the places of the remaining windows. The defaults are fixed numbers, the window's own
// measured size, or a centred position, and the small helpers below build the functions for the
// last two.
void WindowPositions(Rows& r) {
  // Gives a default that measures the window when it is asked for, not when the table is built.
  // The inner lambda holds its window and flag by value, so the stored function does not refer to
  // this routine's locals.
  auto own = [](const char* window, bool width) {
    return std::function<int(SettingsRun&)>([window, width](SettingsRun& run) {
      return width ? WindowW(run, window) : WindowH(run, window);
    });
  };
  auto listed = [&](const char* sec, const char* window, int at) {
    r.geometry(sec, window, {{"left", Fixed(at)}, {"top", Fixed(at)},
                             {"width", own(window, true)}, {"height", own(window, false)}});
  };
  listed("stack1", kStack1, 20);
  r.b("stack1", "visible", false, Down(kRadar1, radar_control::spbstacklist), kWriteOnly);
  // Each half is rounded down by itself, so the result can differ by one from halving the
  // difference. A screen of 1366 and a window of 401 give 683 - 200 = 483, while (1366 - 401) / 2
  // would be 482.
  auto centred = [](const char* window, bool horizontal) {
    return std::function<int(SettingsRun&)>([window, horizontal](SettingsRun& run) {
      return horizontal ? ScreenW(run) / 2 - WindowW(run, window) / 2
                        : ScreenH(run) / 2 - WindowH(run, window) / 2;
    });
  };
  // The centred defaults depend on the window's current size, and here the width and height rows
  // stand ahead of left and top, the other way round from the stack windows.
  r.geometry("help", kHelp, {{"width", own(kHelp, true)}, {"height", own(kHelp, false)},
                             {"left", centred(kHelp, true)}, {"top", centred(kHelp, false)}});
  r.geometry("ftp", kAlerts, {{"left", centred(kAlerts, true)}, {"top", centred(kAlerts, false)}});
  SettingsRow& active = r.b("ftp", "active", false, Global(&G::ftpactive));
  // Loading goes to the ftpactive global, but saving looks at the button: the value is true
  // exactly when its caption reads "Stop". Changing that caption's wording or case would make the
  // key save as false.
  active.save = [](SettingsRun& run) {
    return SettingValue::Bool(run.get(Caption(kAlerts, "bustartftp")).s == "Stop");
  };
  listed("stack2", kStack2, 80);
  r.b("stack2", "visible", false, Down(kRadar2, radar_control::spbstacklist), kWriteOnly);
  listed("nonpos", kNonpos, 80);
  r.geometry("peers", kPeers, {{"left", Fixed(80)}, {"top", Fixed(80)}});
  // Flags passed to geometry apply to every key of the call, so the peers window needs two calls:
  // the position with the default flags and the size with kWriteOnly.
  r.geometry("peers", kPeers, {{"width", own(kPeers, true)}, {"height", own(kPeers, false)}}, kWriteOnly);
  r.geometry("sbsinit", kConfig, {{"left", Fixed(80)}, {"top", Fixed(80)}});
  r.geometry("wxlist", kWxList, {{"left", Fixed(80)}, {"top", Fixed(80)}, {"width", Fixed(531)}, {"height", Fixed(368)}});
}

// The order of the two rows matters. The datum hook tests and may clear dailycount, so the count
// has to be loaded first; loaded afterwards, it would bring back an old day's number.
void Airframes(Rows& r) {
  SettingsRow& count = r.i("airframes", "dailycount", 0, Global(&G::dailycount));
  count.load = [](SettingsRun& run, const SettingValue& v) { run.globals().dailycount = v.i; };
  SettingsRow& datum = r.i("airframes", "datum", 0, Global(&G::dailydatum));
  // Day numbers are whole UTC days, the floor of utcNow. A stored count of 180 with yesterday's
  // datum becomes 0 and leaves lookupLimit alone, while with today's datum it stays 180 and sets
  // lookupLimit. Exactly 150 does not set it, and a datum of 0, the default, counts as an earlier
  // day.
  datum.load = [](SettingsRun& run, const SettingValue& v) {
    SettingsGlobals& g = run.globals();
    const int today = static_cast<int>(std::floor(run.utcNow()));
    g.dailydatum = v.i;
    if (v.i < today) g.dailycount = 0;  // a count of an earlier day
    if (g.dailycount > 150) g.lookupLimit = true;
  };
  // Writes the day of saving instead of the dailydatum that was loaded, so the saved count belongs
  // to that day.
  datum.save = [](SettingsRun& run) {
    return SettingValue::Int(static_cast<int>(std::floor(run.utcNow())));
  };
}

void Console(Rows& r) {
  const char* w = kConsole;
  r.b("atcconsole", "panel", true, Visible(w, "Panel1"));
  r.b("atcconsole", "squawk", false, Down(w, "sbsq"));
  r.b("atcconsole", "filter", false, Down(w, "spbfilsq"));
  r.b("atcconsole", "ong", false, Down(w, "spbONG"));
  r.geometry("atcconsole", w, {{"left", Fixed(80)}, {"top", Fixed(80)}, {"width", Fixed(319)}, {"height", Fixed(439)}});
  r.i("atcconsole", "localheight", 60, PanelHeight(w, "Panel2"));
  r.i("atcconsole", "arrsheight", 60, PanelHeight(w, "Panel3"));
  SettingsRow& route = r.s("atcconsole", "route", "HAM", Edit(w, "edroute"));
  // The edit box keeps the text as stored, while Button4 shows a copy in capitals: "ham" stays
  // "ham" in the box and reads "HAM" on the button. Only a to z are changed; other bytes, such as
  // those of umlauts, pass through.
  route.load = [w](SettingsRun& run, const SettingValue& v) {
    run.set(Edit(w, "edroute"), v);
    SettingValue shown = v;
    for (char& c : shown.s)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    run.set(Caption(w, "Button4"), shown);
  };
  // Defaults for sq1 to sq4 in that order. Keys and controls count from 1 and the array from 0,
  // hence the n - 1 below.
  const char* squawks[] = {"7000", "631", "464", "00"};
  for (int n = 1; n <= 4; ++n)
    r.s("atcconsole", "sq" + std::to_string(n), squawks[n - 1], Edit(w, "edsq" + std::to_string(n)));
  r.b("atcconsole", "arrs", true, Down(w, "sbarrs"));
  r.b("atcconsole", "deps", true, Down(w, "sbdeps"));
  SettingsRow& visible = r.b("atcconsole", "visible", false, Down(kMain, "sbatc"));
  // The button is read back after it is set, and the window opens only if it is really down. A
  // false value releases the button but does not hide a window that is already open.
  visible.load = [w](SettingsRun& run, const SettingValue& v) {
    run.set(Down(kMain, "sbatc"), v);
    if (run.get(Down(kMain, "sbatc")).b) run.controls().showWindow(w, true);
  };
  const auto& hundred = Numbered(100, 2);
  r.i("atcconsole", "lat0", 0, Index(w, "cblat0", &Items({"N", "S"})));
  r.i("atcconsole", "lat1", 53, Index(w, "cblat1", &Numbered(90, 2)));
  r.i("atcconsole", "lat2", 64, Index(w, "cblat2", &hundred));
  r.i("atcconsole", "long0", 0, Index(w, "cblong0", &Items({"E", "W"})));
  // The lines are padded to three digits here and to two in the radar windows. Only the shown text
  // differs; the stored position means the same entry.
  r.i("atcconsole", "long1", 10, Index(w, "cblong1", &Numbered(180, 3)));
  r.i("atcconsole", "long2", 0, Index(w, "cblong2", &hundred));
}

void WeatherManager(Rows& r) {
  const char* w = kWxForm;
  r.geometry("wxform", w, {{"left", Fixed(80)}, {"top", Fixed(80)}});
  r.b("wxform", "blitz", false, Check(w, "cbblitz"));
  // Default 3 is the last entry, "10 min".
  r.i("wxform", "intervalblitz", 3, Index(w, "clbblitz", &Items({"1 min", "2 min", "5 min", "10 min"})));
  // Each pair is the key in the file and the check box behind it. The names do not follow one
  // pattern ("prepnr111" belongs to "cbnr11"), so they are spelled out. The table a pair stands in
  // decides its default and flags: `off` starts false, `on` starts true, and `written` starts
  // false with kWriteOnly.
  const std::pair<const char*, const char*> off[] = {
      {"prepceur", "cbwx"}, {"prepwx1", "cbwxdisp1"}, {"prepwx2", "cbwxdisp2"},
      {"prepcb1", "CheckBox1"}, {"prepcb2", "CheckBox2"}, {"prepcb3", "CheckBox3"},
      {"prepcb4", "CheckBox4"}, {"prepcb5", "CheckBox5"}, {"prepcb6", "CheckBox6"},
      {"prepbe", "cbbe"}, {"prepbe1", "cbbedisp1"}, {"prepbe2", "cbbedisp2"},
      {"prepnr1", "cbnr1"}, {"prepnr11", "cbdispnr11"}, {"prepnr12", "cbdispnr12"},
      {"prepnr111", "cbnr11"}, {"prepnr1111", "cb11disp1"}, {"prepnr1112", "cb11disp2"}};
  const std::pair<const char*, const char*> on[] = {
      {"prepuk", "cbwxuk"}, {"prepuk1", "cbukdisp1"}, {"prepuk2", "cbukdisp2"}};
  for (const auto& [key, box] : on) r.b("wxform", key, true, Check(w, box));
  for (const auto& [key, box] : off) r.b("wxform", key, false, Check(w, box));
  r.i("wxform", "reload", 36, Global(&G::wxreload));
  r.b("wxform", "wxtrim", false, Global(&G::wxtrim));
  r.s("wxform", "urlpl", "p024.gif", Global(&G::urlpl), kReadOnly);
  const std::pair<const char*, const char*> written[] = {
      {"prepgc", "cbgccc"}, {"prepgc1", "cbdispgc1"}, {"prepgc2", "cbdispgc2"},
      {"prepesp", "cbesp"}, {"prepesp1", "cbdispesp1"}, {"prepesp2", "cbdispesp2"}};
  for (const auto& [key, box] : written) r.b("wxform", key, false, Check(w, box), kWriteOnly);
  r.s("wxform", "urluk", "", Edit(w, "edwxuk"), kWriteOnly);
  r.i("wxform", "nrregion", 0, Index(w, "cbregion"), kWriteOnly | kResetOnLoad);
  // This row has no section or key; it is a step carried out at its place in the table. It also
  // puts a fixed text into edit1a, replacing whatever the box held.
  r.action([w](SettingsRun& run) {
    // The chart boxes are fixed; only nr1 keeps its initial values.
    SettingsGlobals& g = run.globals();
    // A default-built object supplies the initial chart values, so they are defined in one place
    // only. Boxes 0 to 3 are copied from it.
    const SettingsGlobals fresh;
    for (int box = 0; box < 4; ++box) g.charts[box] = fresh.charts[box];
    run.set(Edit(w, "edit1a"), SettingValue::Text("http://strikes.invalid/strikes/strikes.txt"));
  });
  // The order must match the indexes of the charts array, since the loop counter selects both the
  // key's first part and the box. Index 4, nr1, is the one that the action above leaves alone.
  const char* boxes[] = {"uk", "nl", "pl", "ceur", "nr1"};
  for (int box = 0; box < 5; ++box) {
    // This order and that of `values` in the save hook belong together. Box 4 with side 2 gives
    // the key "nr1west" and reads charts[4].west; swapping entries in one list alone would store
    // values under the wrong key.
    const char* sides[] = {"north", "east", "west", "south"};
    for (int side = 0; side < 4; ++side) {
      // The target is empty because no control holds these numbers; the save hook fetches them
      // from the chart boxes.
      SettingsRow& row = r.add("wxform", std::string(boxes[box]) + sides[side], ValueKind::Real, "0", {}, kWriteOnly);
      row.save = [box, side](SettingsRun& run) {
        const ChartBox& c = run.globals().charts[static_cast<std::size_t>(box)];
        const double values[] = {c.north, c.east, c.west, c.south};
        return SettingValue::Real(values[side]);
      };
    }
  }
}

void Mosaic(Rows& r) {
  // The calibration window shares the section "onearth" with the mosaic window, so its keys carry
  // the prefix "cal". Without it, its left and top would collide with those added further down.
  r.geometry("onearth", kCalibration, {{"calleft", Fixed(260)}, {"caltop", Fixed(160)},
                                       {"calwidth", Fixed(660)}, {"calheight", Fixed(477)}});
  // Default 2 is the third entry, "Medium (4)".
  r.i("onearth", "quality", 2, Index(kMosaic, "cbquality", &Items({"Flat (1)", "Low (2)", "Medium (4)", "High (8)"})));
  r.i("onearth", "red", 255, Slider(kMosaic, "tbred", 0, 255));
  r.i("onearth", "green", 255, Slider(kMosaic, "tbgreen", 0, 255));
  // One change handler serves the three colours. It is attached to the last of them, behind red
  // and green in the table.
  Then(r.i("onearth", "blue", 255, Slider(kMosaic, "tbblue", 0, 255)), kMosaic, "tbblueChange");
  r.geometry("onearth", kMosaic, {{"left", Fixed(160)}, {"top", Fixed(160)}});
  for (int n = 1; n <= 2; ++n) {
    const std::string k = std::to_string(n);
    // These keys sit in the mosaic's section, but the check boxes belong to the radar windows:
    // "world2" is a box of the second one.
    r.b("onearth", "world" + k, false, Check(Radar(n), radar_control::cbworld));
    r.b("onearth", "auto" + k, true, Check(Radar(n), radar_control::cbautoheight));
  }
  // The file holds a plain whole number, while the global holds it with 6372.5 added: 750 becomes
  // 7122.5 on loading and 750 again on saving. Both hooks must use the same offset, or the value
  // would drift with each load and save.
  SettingsRow& height = r.i("onearth", "autoheight", 750, Global(&G::autoheightdist));
  height.load = [](SettingsRun& run, const SettingValue& v) {
    run.globals().autoheightdist = static_cast<float>(v.i + 6372.5);
  };
  height.save = [](SettingsRun& run) {
    // RoundToInt may return no value, and then the default 750 is written.
    return SettingValue::Int(RoundToInt(static_cast<double>(run.globals().autoheightdist) - 6372.5).value_or(750));
  };
  r.b("onearth", "radar1", false, Check(kMosaic, "cbradar1"), kWriteOnly);
  r.b("onearth", "radar2", false, Check(kMosaic, "cbradar2"), kWriteOnly);
  r.b("screen", "solid", true, Global(&G::screensolid));
  r.i("atc", "level1", 300, Field(kRadar1, "OutlineLayer", ValueKind::Int));
  r.i("atc", "level2", 240, Field(kRadar2, "OutlineLayer", ValueKind::Int));
  r.b("atc", "freq1", false, Field(kRadar1, "LayerFlag", ValueKind::Bool), kWriteOnly | kResetOnLoad);
  r.b("atc", "freq2", false, Field(kRadar2, "LayerFlag", ValueKind::Bool), kWriteOnly | kResetOnLoad);
}

void Lists(Rows& r) {
  using namespace list_control;
  using namespace log_control;
  const unsigned cleared = kWriteOnly | kResetOnLoad;
  r.b("control", "noposlocalonly", false, Down(kNonpos, bunoposlocalonly), cleared);
  r.b("control", "chimeonly", false, Check(kMain, "cbchimeonly"), cleared);
  r.b("control", "psync", false, Check(kConfig, "cbpsync"), cleared);
  r.b("control", "alertonly", false, Check(kControl, "cbalertonly"), cleared);
  r.b("control", "localonly", false, Check(kMain, "cblocalonly"), cleared);
  r.b("control", "selectedflight", false, Check(kControl, cbselectedflight));
  r.b("control", "savenopos", false, Check(kControl, cbsavenopos));
  // The suffix tells the windows apart: none for kNonpos, "6" for kStack1 and "61" for kStack2, so
  // "sortalt61" is the altitude button of the second stack. Only sortid starts pressed, which
  // gives each window one chosen order by default.
  auto sortButtons = [&](const std::string& suffix, const char* window) {
    r.b("control", "sortid" + suffix, true, Down(window, spbsortid));
    r.b("control", "sortalt" + suffix, false, Down(window, spbsortalt));
    r.b("control", "sortreg" + suffix, false, Down(window, spbsortreg));
    r.b("control", "sortsq" + suffix, false, Down(window, spbsortsq));
  };
  sortButtons("", kNonpos);
  r.b("control", "nocaption", false, Down(kNonpos, spbcap));
  r.b("control", "ontop", false, Down(kNonpos, spbtop));
  SettingsRow& all = r.b("control", "showall", true, Down(kNonpos, spbnopos));
  // The nocaption and ontop rows stand above this one, so with the rows taken in table order
  // spbcap and spbtop already have their values when the two click handlers run. Moving this row
  // up would run the handlers too early.
  all.load = [](SettingsRun& run, const SettingValue& v) {
    run.set(Down(kNonpos, spbnopos), v);
    run.controls().invoke(kNonpos, "spbtopClick");
    run.controls().invoke(kNonpos, "spbcapClick");
  };
  sortButtons("6", kStack1);
  sortButtons("61", kStack2);
  r.b("control", "uconly", false, Down(kNonpos, buuconly));
  r.b("control", "altfilter", false, Down(kNonpos, sbfilter));
  // The filter button has two rows: altfilter keeps whether it is pressed, and this one keeps its
  // caption.
  r.s("control", "altfiltertext", "Fi1", Caption(kNonpos, sbfilter));
  r.b("control", "uconly6", false, Check(kStack1, cbuconly));
  r.b("control", "uconly61", false, Check(kStack2, cbuconly));
}

void TimesAndDatabase(Rows& r) {
  // Flights and peers share both lists. The inactive default 5 is the entry "6" and the deleted
  // default 0 is "0.5", so the stored numbers are positions, not times.
  const auto& inactive = Items({"1", "2", "3", "4", "5", "6", "10", "15", "20", "30", "45", "60"});
  const auto& deleted = Items({"0.5", "1", "2", "3", "4", "5"});
  r.i("times", "flightinactive", 5, Index(kRadar1, "cbflightinactive", &inactive));
  r.i("times", "flightdeleted", 0, Index(kRadar1, "cbflightdelete", &deleted));
  r.i("times", "peerinactive", 5, Index(kRadar1, "cbpeerinactive", &inactive));
  // The handler is attached to the last of the four times, after the other three have their rows.
  Then(r.i("times", "peerdeleted", 0, Index(kRadar1, "cbpeerdelete", &deleted)), kRadar1, "cbflightinactiveChange");
  r.b("database", "createxml", false, Check(kControl, "cbsavexml"));
  r.b("database", "createsql", true, Check(kControl, control_window_control::cbsavesql));
  r.b("database", "createtextlog", true, Check(kControl, control_window_control::cbsavetextlog));
  r.b("database", "restartbst", false, Check(kControl, "cbrestartBST1"));
  r.b("database", "savepeer", false, Check(kControl, "cbsavepeer"));
  r.s("database", "peer", "0000", Edit(kControl, "edpeer"));
  r.b("database", "activebst", false, Down(kControl, log_control::spbbstfile), kWriteOnly);
}

}  // namespace

// The call order is the table order, because each routine appends its rows at the end. The
// parameters are left unnamed as none of these rows depends on them.
void AddWindowRows(Rows& r, const InventoryParams&) {
  RadarGeometryAndPanels(r, 1);
  RadarGeometryAndPanels(r, 2);
  WindowPositions(r);
  Airframes(r);
  Console(r);
  WeatherManager(r);
  Mosaic(r);
  Lists(r);
  TimesAndDatabase(r);
}

}  // namespace settings_rows

}  // namespace torvask
