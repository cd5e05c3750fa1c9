/*
 * Brings the program up in a fixed order in which later steps use what earlier ones left in the
 * context. The settings load supplies the time server, the session number and the picture flag,
 * which the time check, the database log and the picture panel then read. Messages are pumped
 * along the way, so event handlers can run before start-up is complete; settingsbusy, quitting and
 * startupdone are the flags that tie them to its progress.
 */
#include "traffic/shell/startup.h"

#include <cstdio>
#include <system_error>

#include "platform/regular_file.h"
#include "traffic/timecheck/sntp_time_check.h"

namespace torvask {

namespace {

void TimeZone(const StartupDeps& d) {
  d.ctx.timeZoneBiasMin = TimeZoneBiasMinutes(d.clock);
}

void Settings(const StartupDeps& d) {
  d.view.clearConfigCombo();
  d.hooks.Settings().chooseAndLoad();
}

void TimeCheck(const StartupDeps& d) {
  d.view.setSplashStatus("Checking time... " + d.ctx.timeserver);
  d.view.processMessages();
  bool adjusted = false;
  d.hooks.TimeCheck().run(d.ctx.timeserver, [&](const std::string& text) {
    d.view.setSplashTimeLabel(text);
    // Stays true once set, whatever texts follow, and a failed adjustment counts like a successful
    // one. The match is on the exact wording, so these two strings must agree with what the time
    // check sends.
    adjusted = adjusted || text == "PC time adjusted" || text == "Time adjustment failed";
  });
  // Setting the clock may have lifted other windows over the stay-on-top ones.
  if (adjusted) d.view.restoreTopMost();
  d.view.processMessages();
}

// Messages are pumped after each of the four calls so the windows can repaint. Handlers may
// therefore run while only part of the radar data is loaded.
void RadarData(const StartupDeps& d) {
  ShellRadar& radar = d.hooks.Radar();
  radar.buildGridList();
  d.view.processMessages();
  radar.initTexture();
  d.view.processMessages();
  radar.initMosaics();
  d.view.processMessages();
  radar.loadMapFolders();
  d.view.processMessages();
}

void DayLogs(const StartupDeps& d) {
  // The day is the UTC day, so around midnight the files can belong to another date than the local
  // one.
  const std::string stem = DayLogStem(UtcDateTime(d.clock));
  const std::filesystem::path bst = d.ctx.appdir / "skarnel-bst";
  d.hooks.Tools().setLabelEditorDayLogs(ReadTextLines(bst / "log" / (stem + ".log")),
                                        ReadTextLines(bst / "ais-log" / (stem + ".log")));
  d.view.setNewLogLines(ReadTextLines(bst / "log" / (stem + ".new.log")));
}

void Database(const StartupDeps& d) {
  d.ctx.flags.sqlactive = false;
  std::error_code ec;
  const std::filesystem::path file = DatabasePath(d.ctx);
  // A missing file, a folder or a failed lookup all end here with sqlactive still false, so the
  // program runs on without a database and none is opened.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  ShellTools& tools = d.hooks.Tools();
  d.ctx.flags.sqlactive = tools.openAircraftDatabase(file);
  if (!d.ctx.flags.sqlactive) return;
  // Logged only after a successful open; CloseDatabase() writes the matching termination entry
  // under the same title.
  tools.logSessionEvent(std::string(shell_text::kMainCaption) + " " + d.ctx.buildtext,
                        "Session started: " + std::to_string(d.ctx.sessionnumber));
  tools.storeLocationRecord();
}

}  // namespace

// The server is put together anew on each call, so a host changed in the settings counts from the
// next run.
void SntpShellTimeCheck::run(const std::string& host,
                             const std::function<void(const std::string&)>& show) {
  SntpServer server;
  server.host = host;
  server.port = port_;
  server.timeoutMs = timeoutMs_;
  RunTimeCheck(SntpClient(clock_), server, clock_, setter_, show);
}

std::string DayLogStem(TDateTime utc) {
  const DateTimeParts p = DecodeDateTime(utc);
  char text[16];
  // Zero padding keeps the stem at eight characters for four-digit years: month 3 and day 7 end it
  // with "0307". The buffer has room for that and the closing null.
  std::snprintf(text, sizeof text, "%04d%02d%02d", p.year, p.month, p.day);
  return text;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& file) {
  return ReadRegularFileLines(file, kMaxTextFileBytes);
}

void RunStartup(const StartupDeps& d) {
  AppContext& ctx = d.ctx;
  ShellView& view = d.view;
  const ShellHooks& hooks = d.hooks;

  ctx.step("failure filter");
  // Comes first so that the filter is in place for all the steps below.
  view.installFailureFilter();
  ctx.step("time zone");
  TimeZone(d);
  ctx.step("data-source drivers");
  hooks.Tools().loadSbsDrivers();
  ctx.step("map folders");
  hooks.Radar().listMapFolders(ctx.appdir, "*.*");
  ctx.step("settings");
  Settings(d);
  ctx.step("tables");
  hooks.Traffic().resetTables();
  ctx.step("countries");
  hooks.Traffic().loadCountries();
  ctx.step("time check");
  TimeCheck(d);
  ctx.step("radar display data");
  RadarData(d);
  ctx.step("label editor");
  hooks.Tools().labelEditorReload();
  ctx.step("splash");
  // If the splash time has not elapsed yet, the splash stays up past this step.
  if (ctx.flags.splashelapsed) view.closeSplash();
  ctx.step("cursors");
  view.setRadarCrossCursor();
  ctx.step("list colours");
  hooks.Tools().applyListColours();
  ctx.step("settings ready");
  // Events still queued from the steps above are handled before settingsbusy drops, so their
  // handlers see the settings as busy.
  view.processMessages();
  ctx.flags.settingsbusy = false;
  ctx.step("day logs");
  DayLogs(d);
  ctx.step("aircraft database");
  Database(d);
  ctx.step("caption");
  view.setMainCaption(std::string(shell_text::kMainCaption) + " V" + ctx.versiontext);
  ctx.step("route fetch timer");
  hooks.Tools().startRouteFetchTimer();
  ctx.step("picture panel");
  if (!ctx.pictureenable) hooks.Tools().hideDetailsPicturePanel();
  ctx.step("feed timer");
  // The user may have quit while messages were pumped. QueryClose() has then stopped the timers,
  // and the feed timer must not start again.
  if (!ctx.flags.quitting) view.enableFeedTimer();
  ctx.step("scripts folder");
  ctx.scriptsdir = ctx.appdir / "skarnel-scripts";
  // Set before the last pumping, so handlers run there find start-up finished.
  ctx.flags.startupdone = true;
  view.processMessages();
}

}  // namespace torvask
