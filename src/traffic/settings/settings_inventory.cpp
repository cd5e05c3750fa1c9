/*
 * Fills one vector of SettingsRow, appended in the order in which the load works through it.
 * Building touches no window: screen sizes, clock readings and control states are fetched by
 * lambdas that receive the SettingsRun once a row is processed. Later rows lean on earlier ones,
 * for example positions worked out from the chat window's size and captions made from address
 * edits, so moving a row can change what its handler finds. Lambdas and targets outlive the
 * functions that make them, which is why names are captured by value and item lists are passed by
 * pointer to storage that must last.
 */
#include "traffic/settings/settings_inventory.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/regular_file.h"
#include "traffic/settings/settings_rows.h"
#include "traffic/settings/settings_run.h"

namespace torvask {

namespace settings_rows {

// Asked when a default is worked out, so the result follows the screen at load time and not at the
// time the table is built.
int ScreenW(SettingsRun& run) { return run.controls().screenWidth(); }
int ScreenH(SettingsRun& run) { return run.controls().screenHeight(); }
// Reads the width through the same target that a geometry row uses. The answer is the window's
// size at the moment of the call, so a caller sees a stored width once that row has been applied.
int WindowW(SettingsRun& run, const std::string& window) {
  return run.get(Geometry(TargetKind::Width, window)).i;
}
int WindowH(SettingsRun& run, const std::string& window) {
  return run.get(Geometry(TargetKind::Height, window)).i;
}
// Gives a constant the signature of the computed geometry defaults. The value is captured by copy
// and stays valid after the call returns.
std::function<int(SettingsRun&)> Fixed(int value) {
  return [value](SettingsRun&) { return value; };
}

namespace {

using G = SettingsGlobals;
constexpr ValueKind kText = ValueKind::Text;

// W div 2 - w div 2; H - h - 50.
void BottomCentred(Rows& r, const std::string& section, const std::string& window) {
  // On a 1920 x 1080 screen an 800 x 600 window gets left 960 - 400 = 560 and top 1080 - 600 - 50
  // = 430. Each half is rounded down on its own, since these are integer divisions.
  r.geometry(section, window,
             {{"left", [window](SettingsRun& run) { return ScreenW(run) / 2 - WindowW(run, window) / 2; }},
              {"top", [window](SettingsRun& run) { return ScreenH(run) - WindowH(run, window) - 50; }}});
}

// W div 2; H div 4; W div 2 - w div 4; H div 2 - h div 8.
void ChatRule(Rows& r, const std::string& section, const std::string& window) {
  // Width and height are listed before left and top because the position reads the window's size
  // back. On 1920 x 1080 the defaults are 960 x 270, and with that size in place left is 960 - 240
  // = 720 and top is 540 - 33 = 507. Taking off a quarter of the width instead of half puts the
  // window right of the centre.
  r.geometry(section, window,
             {{"width", [](SettingsRun& run) { return ScreenW(run) / 2; }},
              {"height", [](SettingsRun& run) { return ScreenH(run) / 4; }},
              {"left", [window](SettingsRun& run) { return ScreenW(run) / 2 - WindowW(run, window) / 4; }},
              {"top", [window](SettingsRun& run) { return ScreenH(run) / 2 - WindowH(run, window) / 8; }}});
}

// Positions taken from the chat window's size.
void ChatCentred(Rows& r, const std::string& section, const std::string& window, unsigned flags) {
  // The size comes from kChat, while the window parameter tells where the position goes. The chat
  // rows therefore have to come first in the table.
  r.geometry(section, window,
             {{"left", [](SettingsRun& run) { return ScreenW(run) / 2 - WindowW(run, kChat) / 4; }},
              {"top", [](SettingsRun& run) { return ScreenH(run) / 2 - WindowH(run, kChat) / 8; }}},
             flags);
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Rows for the receiver choice, its connection details and the data source boxes. Controls of the
// configuration window occur once, while those of the radar windows carry kBothRadars, so a state
// changed in radar 2 alone does not reach the file.
void DataSource(Rows& r) {
  const auto& sources = Items({"0", "1", "2"});
  // The reference is to a row of the vector being built. Its handler is attached before the next
  // row is added, since growth of a std::vector may move the earlier rows.
  SettingsRow& ident = r.i("datasource", "ident", 0, Radio(kConfig, "rgdatasource1", &sources));
  // sourceindex is read back from the group instead of taken from v.i, so the global and the
  // control agree even if the group does not keep the stored number. The target is built anew here
  // because the handler runs long after this function has returned.
  ident.load = [](SettingsRun& run, const SettingValue& v) {
    const SettingsTarget t = Radio(kConfig, "rgdatasource1", &Items({"0", "1", "2"}));
    run.set(t, v);
    run.globals().sourceindex = run.get(t).i;  // the index the group then holds
  };
  r.s("datasource", "usbport", "", Global(&G::usbport), kReadOnly);
  r.i("datasource", "usbspeed", 1, Index(kRadar1, "cbbaudrate"), kBothRadars);
  r.b("datasource", "rawlog", false, Check(kConfig, "cbrawlog"));
  r.b("datasource", "tcas", false, Check(kConfig, "cbtcas"));
  r.b("datasource", "rts", false, Check(kConfig, "cbrts"));
  r.b("datasource", "mirohi", false, Check(kConfig, "cbmiro"));
  const std::pair<const char*, const char*> buttons[] = {
      {"binary", "spbbeast"}, {"yaatraa", "spbyaatraa"}, {"pgr", "sbpgr"}, {"miro", "spbmiro"}};
  for (const auto& [key, button] : buttons) r.b("datasource", key, false, Down(kRadar1, button), kBothRadars);
  const char* suffix[] = {"", "1", "2"};
  // The first name has a capital B and so cannot be formed from the suffix like the port edits
  // below, which become edport, edport1 and edport2.
  const char* hosts[] = {"edBase", "edbase1", "edbase2"};
  for (int n = 0; n < 3; ++n) r.s("datasource", std::string("basestation") + suffix[n], "127.0.0.1", Edit(kConfig, hosts[n]));
  for (int n = 0; n < 3; ++n)
    r.s("datasource", std::string("rtlport") + suffix[n], "31008", Edit(kConfig, std::string("edport") + suffix[n]));
  r.s("datasource", "ip", "127.0.0.1", Edit(kConfig, "edsourceip"));
  r.s("datasource", "port", "30003", Edit(kConfig, "edsourceport"));
  // With both flags the state is written to the file but not restored from it: each load puts the
  // box back to its default.
  r.b("datasource", "planeplotter", false, Check(kConfig, config_control::cbplaneplotter), kWriteOnly | kResetOnLoad);
  r.b("datasource", "pionet", false, Check(kConfig, "cbpionet1"), kWriteOnly | kResetOnLoad);
  r.b("datasource", "1205only", false, Global(&G::flag1205only), kWriteOnly | kResetOnLoad);
}

void ControlWindow(Rows& r) {
  r.i("plots", "linecolor", 255, PanelColor(kControl, "pnplotcolor"));
  r.s("plots", "box1", "0000", Edit(kControl, "edplotpeer1"));
  r.s("plots", "box2", "0000", Edit(kControl, "edplotpeer2"));
  // Recording, display and ignore choices go back to off or index 0 at each load, whereas the two
  // peer edits above are restored.
  for (const char* n : {"1", "2"}) {
    r.b("plots", std::string("record") + n, false, Check(kControl, std::string("cbplotrec") + n), kWriteOnly | kResetOnLoad);
    r.b("plots", std::string("display") + n, false, Check(kControl, std::string("cbplotdisp") + n), kWriteOnly | kResetOnLoad);
    r.i("plots", std::string("ignore") + n, 0, Index(kControl, std::string("cbignore") + n), kWriteOnly | kResetOnLoad);
  }
  // Key and control are paired by hand because the names follow no common rule: dismsg5 belongs to
  // cbdis5 and rssi to cbrssi.
  const std::pair<const char*, const char*> tcp[] = {
      {"msg1", "cbtcpmsg1"},   {"msg5", "cbtcpmsg5"},   {"dismsg5", "cbdis5"},   {"msg7", "cbtcpmsg7"},
      {"msg8", "cbtcpmsg8"},   {"bds2", "cbtcpbds2"},   {"bds4", "cbtcpbds4"},   {"bds5", "cbtcpbds5"},
      {"bds6", "cbtcpbds6"},   {"ext1", "cbtcpext1"},   {"ext8", "cbtcpext8"},   {"ext5", "cbtcpext5"},
      {"rssi", "cbrssi"},      {"airsta", "cbairsta"},  {"selframes", "cbselframes"},
      {"modeac", "cbmodeac"},  {"addpos", "cbaddpos"},  {"udpout", "cbudpout"}};
  for (const auto& [key, box] : tcp) r.b("tcp", key, false, Check(kControl, box));
  r.b("tcp", "local", false, Down(kControl, "cblocal"));
  // The file holds the item index, not its text, so 0 stands for "12" and 1 for "20" where the
  // combo is made from this list. The change handler runs once the index is set.
  Then(r.i("tcp", "clock", 0, Index(kControl, "cbclock", &Items({"12", "20"}))), kControl, "cbclockChange");
  r.s("tcp", "udpip", "127.0.0.1", Edit(kControl, "edUDPIP"));
  r.s("tcp", "udpport", "8080", Edit(kControl, "edudpport"));

  const char* pulse[] = {"edpulserate", "edpulserate1", "edpulserate2", "edpulserate3"};
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    r.s("ssr", "ssr" + k, "unknown", Edit(kControl, "edssr" + k));
    r.s("ssr", "rot" + k, "10", Edit(kControl, "edrot" + k));
    // The edits are numbered one behind the keys and the first has no number: npr1 uses
    // edpulserate and npr4 uses edpulserate3, hence n - 1.
    r.s("ssr", "npr" + k, "12099", Edit(kControl, pulse[n - 1]));
    r.s("ssr", "lat" + k, "53.36", Edit(kControl, "edssr" + k + "lat"));
    r.s("ssr", "long" + k, "10.02", Edit(kControl, "edssr" + k + "long"));
    r.b("ssr", "40us" + k, false, Check(kControl, "cb40" + k));
    r.b("ssr", "pr" + k, false, Check(kControl, control_window_control::cbpr[n - 1]));
  }
  const std::pair<const char*, const char*> ssr[] = {
      {"draw", control_window_control::cbssrdraw}, {"sametime", "cbsametime"}, {"ignore", "cbignore"},
      {"position", "cbposition"}, {"ignore421", "cbignore421"}, {"squawk", "cbsquawk"}};
  for (const auto& [key, box] : ssr) r.b("ssr", key, false, Check(kControl, box));
  r.s("ssr", "squawk1", "0000", Edit(kControl, "edsquawk"));
  r.i("ssr", "same", 0, Index(kControl, "cbsame"));
  Then(r.i("ssr", "minhits", 10, Slider(kControl, "TrackBar1", 0, 100)), kControl, "TrackBar1Change");
}

// Values that live mostly in SettingsGlobals, followed by database and statistics controls of the
// control window that start from their defaults at each load.
void Globals(Rows& r, const InventoryParams& p) {
  r.s("Google", "imagesearch", "%6+registration", Global(&G::imagesearch));
  SettingsRow& format = r.s("Date", "Format", "dd.mm.yy", Global(&G::dateFormat));
  // A load handler replaces the plain copy, so the global has to be set here as well as the
  // locale. Rows that come earlier in the table are still handled with the previous date format.
  format.load = [](SettingsRun& run, const SettingValue& v) {
    run.globals().dateFormat = v.s;
    run.locale().dateFormat = v.s;  // every date text from here on
  };
  r.b("main", "sendnetworkstatus", false, Global(&G::sendnetworkstatus), kWriteOnly | kResetOnLoad);
  r.i("main", "deletedtimeout", 15, Global(&G::deletedtimeout));
  r.b("main", "saveposmax", false, Global(&G::saveposmax), kWriteOnly | kResetOnLoad);
  // The default is true, so the reset switches this on at each load whatever the file says.
  r.b("main", "newmsg3", true, Global(&G::newmsg3), kWriteOnly | kResetOnLoad);
  // There is no holder behind this row: the load skips it and the save writes the fixed word.
  SaveFixed(r.s("update", "2.0.0.0", "done", {}, kWriteOnly), "done");
  SaveFixed(r.s("update", "3.0.0.0", "done", {}, kWriteOnly), "done");
  // Unlike the two rows above, this one is read. The global shows what the file held before this
  // run, and the next save replaces it with "done".
  SaveFixed(r.s("update", "3.4.6.0", "", Global(&G::update346)), "done");
  r.s("sql", "dir", p.appdir, Global(&G::sqldir));
  r.s("sql", "db", "basestation.sqb", Global(&G::sqldb));
  r.b("sql", "regnohyphen", true, Global(&G::regnohyphen));
  const std::pair<const char*, const char*> sqlIndexes[] = {
      {"autopurge", "cbautopurge"}, {"newflight", "cbnewflight"}, {"purgetime", "cbpurgetime"},
      {"sqlbackup", "cbsqlbackup"}};
  for (const auto& [key, combo] : sqlIndexes) r.i("sql", key, 0, Index(kControl, combo), kWriteOnly | kResetOnLoad);
  r.s("sql", "backuppath", "", Edit(kControl, "edbackup"), kWriteOnly | kResetOnLoad);
  const std::pair<const char*, const char*> sqlBoxes[] = {
      {"recordsql", "cbrecordsql"}, {"gastosql", "cbgastosql"}, {"autopop", "cbgasautopop1"},
      {"gasdisableautoconnect", "cbautoconnect"}, {"autoairframes", "cbautoairframes1"}};
  for (const auto& [key, box] : sqlBoxes) r.b("sql", key, false, Check(kControl, box), kWriteOnly | kResetOnLoad);
  r.b("flightstats", "autopop", false, Check(kControl, "cbautopop"), kWriteOnly | kResetOnLoad);
  r.b("flightstats", "savetortefile", false, Check(kControl, "cbsavetortefile"), kWriteOnly | kResetOnLoad);
  r.b("flightstats", "marklabel", true, Check(kControl, control_window_control::cbmarklabel), kWriteOnly | kResetOnLoad);
  r.i("picture", "enable", 0, Global(&G::pictureenable), kWriteOnly | kResetOnLoad);
  SettingsRow& network = r.s("main", "networkid", "MIN", Edit(kConfig, "ednetwork"), kWriteOnly | kResetOnLoad);
  // Upper case is applied on the way to the file only, so "min" typed in the edit is stored as
  // "MIN" while the edit keeps the typed text.
  network.save = [](SettingsRun& run) {
    return SettingValue::Text(Upper(run.get(Edit(kConfig, "ednetwork")).s));
  };
  SaveFixed(r.s("main", "chatsound", "", {}, kWriteOnly), "");
}

void LabelEditorAndScript(Rows& r, const InventoryParams& p) {
  using namespace label_editor_control;
  r.i("google", "iconscale", 4, Index(kLabelEditor, cbiconscale));
  const std::pair<const char*, const char*> on[] = {
      {"flightid", goflightid}, {"altitude", goalt}, {"usealtitude", gousealt}};
  for (const auto& [key, box] : on) r.b("google", key, true, Check(kLabelEditor, box));
  const std::pair<const char*, const char*> off[] = {
      {"track", gotrack}, {"gs", gogs}, {"vrate", govrate}, {"dynamickml", cbusekml},
      {"icaotype", goicaotype}, {"reg", goreg}, {"trails", gotrails}, {"peers", gopeers},
      {"route", goroute}};
  for (const auto& [key, box] : off) r.b("google", key, false, Check(kLabelEditor, box));

  const std::string scripts = p.appdir + "skarnel-scripts";
  SettingsRow& file = r.s("script", "filename", "", Edit(kScript, "Edit1"));
  // The name goes into the edit first, so it stays visible even when the checks below stop the
  // file from being read. A name with a slash, a backslash or two dots in a row ends the handler
  // with the memo untouched, and that includes a harmless-looking "a..b".
  file.load = [](SettingsRun& run, const SettingValue& v) {
    run.set(Edit(kScript, "Edit1"), v);
    // A plain file name of the scripts folder only: the stored name must not lead elsewhere.
    if (v.s.empty() || v.s.find_first_of("/\\") != std::string::npos || v.s.find("..") != std::string::npos) return;
    const std::filesystem::path path = run.services().appdir / "skarnel-scripts" / v.s;
    const RegularFileRead read = ReadRegularFile(path, kMaxScriptFileBytes);
    // There are three outcomes: a refused file puts a message in the memo, a read file puts its
    // lines there, and a read that is neither leaves the memo as it was.
    if (read.refused()) {
      // Said in the script window, as a comment that a check passes over.
      std::string name = v.s;
      // The message is wrapped in braces as a script comment. A closing brace in the name would
      // end that comment early, so "a}b" is shown as "ab".
      std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
      const std::string why = read.status == RegularFileRead::Status::TooLarge
                                  ? "a script file may hold at most 1 MB"
                                  : read.problem;
      run.controls().setMemoLines(kScript, "Memo1", {"{ " + name + " was not loaded: " + why + " }"});
      return;
    }
    if (read) run.controls().setMemoLines(kScript, "Memo1", LinesOf(read.data));
  };
  Then(r.i("script", "execute", 120, Slider(kScript, "tbexecute", 0, 3600)), kScript, "tbexecuteChange");
  Then(r.i("script", "interval", 30, Slider(kScript, "tbrefresh", 0, 3600)), kScript, "tbrefreshChange");
  // This step has no key and takes its place in the load order, after the file name and both
  // sliders.
  r.action([](SettingsRun& run) { run.controls().setEditColorSilver(kScript, "Edit1"); });
  // Comes last of the script rows because sbrunscriptClick runs as soon as the button state is
  // set. Placed higher, it would run before the script text and the two times are loaded.
  Then(r.b("script", "active", false, Down(kScript, "sbrunscript")), kScript, "sbrunscriptClick");
}

void MiniView(Rows& r) {
  // Must precede the mini row below and the "database" position in SessionAndPositions, since both
  // are worked out from the chat window's size.
  ChatRule(r, "chat", kChat);
  ChatCentred(r, "mini", kMini, kReadOnly);
  // The default index 2 selects "3", counting from 0. The targets keep a pointer to this list, so
  // it has to live as long as the table.
  const auto& intervals = Items({"1", "2", "3", "4", "5", "7", "10", "15", "20", "30", "60"});
  for (int n = 1; n <= 3; ++n) {
    const std::string k = std::to_string(n);
    r.s("mini", "url" + k, "127.0.0.1", Edit(kMini, "edurl" + k));
    r.s("mini", "port" + k, "7988", Edit(kMini, "edport" + k));
    r.s("mini", "serial" + k, "", Edit(kMini, "edserial" + k));
    r.s("mini", "pwd" + k, "", Edit(kMini, "edpassword" + k), kProtected);
    r.b("mini", "nopos" + k, false, Check(kMini, "cbnopos" + k));
    r.b("mini", "area" + k, true, Check(kMini, "cbarea" + k));
    r.b("mini", "compress" + k, false, Check(kMini, "cbcompress" + k));
    r.i("mini", "interval" + k, 2, Index(kMini, "cbinterval" + k, &intervals));
    r.s("mini", "proxy" + k, "", Edit(kMini, "edproxy" + k));
    r.s("mini", "proxyport" + k, "", Edit(kMini, "edproxyport" + k));
    r.s("mini", "user" + k, "", Edit(kMini, "eduser" + k));
    // edpwd is the proxy password and edpassword above is the one for the set itself. Both are
    // flagged as protected.
    r.s("mini", "proxypwd" + k, "", Edit(kMini, "edpwd" + k), kProtected);
  }
  const char* pages[] = {"edserverpw", "edserverpw1", "edserverpw2"};
  const char* boxes[] = {config_control::cbsrv, config_control::cbsrv1, config_control::cbsrv2};
  const char* suffix[] = {"", "1", "2"};
  for (int n = 0; n < 3; ++n) r.s("mini", std::string("serverpwd") + suffix[n], "qbhoj0", Edit(kConfig, pages[n]));
  for (int n = 0; n < 3; ++n) r.b("mini", std::string("srv") + suffix[n], n == 0, Check(kConfig, boxes[n]));
  r.b("mini", "servercompress", false, Check(kMini, "cbservercompress"));
  r.b("mini", "cb7988", true, Check(kMini, "cb7988u"));
  r.b("mini", "cb7989", true, Check(kMini, "cb7989u"));
  const auto& sets = Items({"Set 1", "Set 2", "Set 3"});
  r.i("mini", "activeset", 0, Radio(kMini, "rgminiset", &sets));
  // Keys count from 1 and radio items from 0, so set1 names item 0 and set3 names item 2.
  for (int n = 1; n <= 3; ++n)
    r.s("mini", "set" + std::to_string(n), "Set " + std::to_string(n), RadioItem(kMini, "rgminiset", n - 1, &sets));
  r.action([&sets](SettingsRun& run) {
    // A set with a server shows its address instead of its name.
    for (int n = 1; n <= 3; ++n) {
      const std::string k = std::to_string(n);
      const std::string url = run.get(Edit(kMini, "edurl" + k)).s;
      // Without an address the caption set by the set row stays.
      if (url.empty()) continue;
      const std::string port = run.get(Edit(kMini, "edport" + k)).s;
      run.set(RadioItem(kMini, "rgminiset", n - 1, &sets), SettingValue::Text(url + ":" + port));
    }
    run.controls().showFirstPage(kMini, "tb1");
  });
}

void SessionAndPositions(Rows& r, const InventoryParams& p) {
  // Flags of 0 make this position both read and saved, while the mini window's position is only
  // read.
  ChatCentred(r, "database", kControl, 0);
  const std::pair<const char*, const char*> daisy[] = {
      {"slave", "cbslave"}, {"7933", "cb7933"}, {"master", "cbmaster"}};
  for (const auto& [key, box] : daisy) r.b("daisychain", key, false, Check(kConfig, box));
  r.s("daisychain", "slaveip", "0.0.0.0", Edit(kConfig, "edmasterip"));
  r.s("daisychain", "slaveport", "00000", Edit(kConfig, "edmasterport"));
  r.b("daisychain", "skip", false, Check(kPeers, "cbskip"), kWriteOnly | kResetOnLoad);
  r.b("daisychain", "exceptlocal", false, Check(kPeers, "cbexceptlocal"), kWriteOnly | kResetOnLoad);
  r.s("main", "canusepio", "", {}, kReadOnly);
  ChatRule(r, "flightinfo", kDetails);
  ChatRule(r, "winds", kWinds);
  SettingsRow& session = r.i("main", "session", 1, Global(&G::sessionnumber));
  // The stored number is that of the last session, so 41 in the file makes this session 42. The
  // start time is taken in the same handler because the sessionstarted row is not read by the
  // load.
  session.load = [](SettingsRun& run, const SettingValue& v) {
    // The largest number stays: a wrap would count on from below zero.
    run.globals().sessionnumber = v.i < std::numeric_limits<int>::max() ? v.i + 1 : v.i;
    run.globals().sessionstarted = run.utcNow();
  };
  SettingsRow& started = r.add("main", "sessionstarted", ValueKind::DateTime, "", {}, kWriteOnly);
  started.save = [](SettingsRun& run) { return SettingValue::Real(run.globals().sessionstarted); };
  // Added as text because the global is a string, then switched to DateTime so that the save can
  // hand over a time as a number.
  SettingsRow& ended = r.s("main", "sessionended", "", Global(&G::sessionended));
  ended.kind = ValueKind::DateTime;
  ended.load = [](SettingsRun& run, const SettingValue& v) { run.globals().sessionended = v.s; };
  // The save writes the current moment and leaves the global alone, which therefore keeps the end
  // time found at load.
  ended.save = [](SettingsRun& run) { return SettingValue::Real(run.utcNow()); };
  BottomCentred(r, "main", kMain);
  BottomCentred(r, "search", kSearch);
  r.b("search", "search1", false, Check(kSearch, "cbsearch1"));
  r.b("search", "search2", true, Check(kSearch, "cbsearch2"));
  r.b("search", "follow", false, Check(kSearch, "cbfollow"));
  BottomCentred(r, "script", kScript);
  // appdir already ends with "/", so the folder name is simply appended.
  r.s("script", "openscript", p.appdir + "skarnel-scripts", Field(kScript, "OpenDialog1.InitialDir", kText));
  r.s("script", "savescript", p.appdir + "skarnel-scripts", Field(kScript, "SaveDialog1.InitialDir", kText));
  r.s("main", "savejpg", p.appdir + "skarnel-img", Field(kMain, "SaveDialog1.InitialDir", kText));
  r.s("main", "savebst", p.appdir + "skarnel-bst", Field(kMain, "sdbstfile.InitialDir", kText));
  r.s("server", "time", "pool.ntp.org", Global(&G::timeserver));
  r.i("server", "remoteip", 7978, Global(&G::remoteip), kReadOnly);
}

}  // namespace

// The firstrun row comes first and is saved as "0", so its default of true lasts until a save has
// been made. AddRadarRows reads the flag in its last step.
void AddMainRows(Rows& r, const InventoryParams& p) {
  // First-run flag and the label editor's weather boxes.
  SaveFixed(r.b("firstrun", "firstrun", true, Global(&G::firstrun)), "0");
  r.s("main", "maxvratenocolorchange", "400", Global(&G::maxvratenocolorchange));
  r.b("main", "showwinds", false, Check(kLabelEditor, label_editor_control::cbshowwinds));
  r.b("main", "showtemp", false, Check(kLabelEditor, label_editor_control::cbshowtemp));
  DataSource(r);
  ControlWindow(r);
  Globals(r, p);
  LabelEditorAndScript(r, p);
  // Stays ahead of SessionAndPositions, whose control window position needs the chat size loaded
  // here.
  MiniView(r);
  SessionAndPositions(r, p);
}

}  // namespace settings_rows

std::vector<SettingsRow> BuildSettingsInventory(const InventoryParams& params) {
  std::vector<SettingsRow> rows;
  // r appends to rows, so the three calls below fix the overall order. The radar part goes last
  // because it ends with the closing steps of the load.
  settings_rows::Rows r(rows);
  settings_rows::AddMainRows(r, params);
  settings_rows::AddWindowRows(r, params);
  settings_rows::AddRadarRows(r, params);
  return rows;
}

// The lengths are compared first because this form of std::equal reads as many characters from b
// as a has. "UsbPort" equals "usbport", while "usbport1" does not.
bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace torvask
