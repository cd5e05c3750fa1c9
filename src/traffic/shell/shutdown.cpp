/*
 * Asks whether to quit, then takes the program down stage by stage. Stage() pumps messages so that
 * each caption is painted before the work behind it starts, which also means that event handlers
 * can run between stages. The context's flags tell such handlers what is going on: they are set
 * before the first stage, and a refusal clears the quit flags instead. Settings are saved before
 * the aircraft are expired, and the database closes after the radar windows.
 */
#include "traffic/shell/shutdown.h"

#include <system_error>

#include "platform/dialogs.h"
#include "platform/registry_store.h"

namespace torvask {

namespace {

// Each stage shows its caption on the main window and lets it repaint.
void Stage(const ShutdownDeps& d, const std::string& caption) {
  d.ctx.step(caption);
  d.view.setMainCaption(caption);
  d.view.processMessages();
}

bool AskQuit(const ShutdownDeps& d) {
  MessageBoxRequest ask;
  ask.text = shell_text::kQuitQuestion;
  ask.caption = shell_text::kMainCaption;
  ask.icon = DialogIcon::Question;
  ask.buttons = {DialogButton::Yes, DialogButton::No};
  return d.dialogs.messageBox(ask) == DialogButton::Yes;
}

void CloseDatabase(const ShutdownDeps& d) {
  if (!d.ctx.flags.sqlactive) return;
  // Cleared before Stage() pumps messages, so handlers run from there already see the database as
  // inactive. A second call returns at the test above.
  d.ctx.flags.sqlactive = false;
  Stage(d, "Closing SQL database ...");
  ShellTools& tools = d.hooks.Tools();
  tools.logSessionEvent(std::string(shell_text::kMainCaption) + " " + d.ctx.buildtext,
                        "Session terminated: " + std::to_string(d.ctx.sessionnumber));
  tools.closeSessionRecord();
  tools.closeAircraftDatabase();
}

void MarkRegistryInactive(const ShutdownDeps& d) {
  if (!d.registry) return;
  // A key that cannot be opened or written is skipped.
  if (auto key = d.registry->openKey(shell_text::kRegistryKey, true)) key->writeBool("Active", false);
}

}  // namespace

bool QueryClose(const ShutdownDeps& d) {
  AppContext& ctx = d.ctx;
  ctx.step("quit question");
  if (d.ask && !AskQuit(d)) {
    // The program goes on as before: a quit button press is taken back.
    ctx.flags.quitting = false;
    ctx.flags.quitrequested = false;
    return false;
  }
  // These flags come before the first Stage(), whose message pumping may run handlers that look at
  // them.
  ctx.flags.settingsbusy = true;
  ctx.flags.quitting = true;
  d.view.setBusyCursor();

  Stage(d, "Shutdown internet connections...");
  d.view.stopTimers();
  d.view.hideSquawkPopup();
  Stage(d, "Saving to skarnel.ini...");
  d.hooks.Settings().save(ctx.appdir / "skarnel.ini");
  Stage(d, "Saving to " + d.view.configName() + ".ini");
  d.hooks.Settings().saveNamedConfiguration();
  Stage(d, "Saving to skarnel.sbs.ini");
  d.hooks.Settings().saveSbsConfig(ctx.appdir / "skarnel.sbs.ini");
  Stage(d, "Shutdown log files...");
  d.hooks.Traffic().expireAll();
  ctx.step("close radar windows");
  d.view.closeVisibleRadarWindows();
  Stage(d, "Shutdown serial interface...");
  d.hooks.Tools().switchOffPcrMonitor();
  std::error_code ec;
  // With the error code a missing or locked file does not throw, so the remaining stages still
  // run.
  std::filesystem::remove(ctx.appdir / "~peerinfo.tmp.htm", ec);
  CloseDatabase(d);
  Stage(d, "Clean up registry...");
  MarkRegistryInactive(d);
  Stage(d, "Shutdown completed.");
  return true;
}

}  // namespace torvask
