/*
 * Forwards each ShellTools call to a std::function member and supplies a fallback while that
 * member is empty. Plain calls go through Run(), which skips an empty one; calls with a result
 * return a fixed neutral value or their own argument. Because of these fallbacks a forgotten link
 * causes no error by itself, and unsetCalls() is the way to find it. A new call needs a member, an
 * override and a row in the unsetCalls() table.
 */
#pragma once
// The shell's calls into the tool windows as one settable function each, so
// every tool window wires the calls it answers. The program sets every one
// (a call that is meant to do nothing is set to a named do-nothing) and
// checks that with unsetCalls() before its start-up.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "traffic/shell/app_hooks.h"

namespace torvask {

// An override looks at its member at the moment of the call, so a function may be set or replaced
// later and the newest one counts. Whatever a stored function captures must live as long as it can
// be called.
class ShellToolHooks : public ShellTools {
 public:
  // Starts empty, like the members below. Calling an empty std::function throws
  // std::bad_function_call, so callers should use the overrides, which test first.
  std::function<void()> loadSbsDriversCall;
  std::function<void()> labelEditorReloadCall;
  std::function<void()> applyListColoursCall;
  // The day log's lines come first and the AIS log's second; both have the same type, so swapped
  // arguments would still compile.
  std::function<void(const std::vector<std::string>&, const std::vector<std::string>&)>
      setLabelEditorDayLogsCall;
  // Returns whether the database is now open; start-up stores the answer in sqlactive, which also
  // decides whether shut-down closes anything.
  std::function<bool(const std::filesystem::path&)> openAircraftDatabaseCall;
  // Title first, then message.
  std::function<void(const std::string&, const std::string&)> logSessionEventCall;
  std::function<void()> storeLocationRecordCall;
  // Configuration name, latitude and longitude, in that order and all as text.
  std::function<int(const std::string&, const std::string&, const std::string&)>
      storeLocationRecordOfCall;
  // Shut-down calls this before closeAircraftDatabaseCall.
  std::function<void()> closeSessionRecordCall;
  std::function<void()> closeAircraftDatabaseCall;
  std::function<void()> startRouteFetchTimerCall;
  std::function<void()> hideDetailsPicturePanelCall;
  std::function<void()> switchOffPcrMonitorCall;
  std::function<void()> weatherTimerCall;
  std::function<std::string(const std::string&, const std::string&)> weatherTextCall;
  std::function<int(int)> notifySbsPositionCall;
  // An empty optional means that no position came of the texts.
  std::function<std::optional<ReceiverPosition>(const ReceiverPositionTexts&)> applySbsPositionCall;

  void loadSbsDrivers() override { Run(loadSbsDriversCall); }
  void labelEditorReload() override { Run(labelEditorReloadCall); }
  void applyListColours() override { Run(applyListColoursCall); }
  void setLabelEditorDayLogs(const std::vector<std::string>& log,
                             const std::vector<std::string>& aisLog) override {
    if (setLabelEditorDayLogsCall) setLabelEditorDayLogsCall(log, aisLog);
  }
  bool openAircraftDatabase(const std::filesystem::path& file) override {
    // Unset reads as "not opened", so start-up goes on without a database and logs no session.
    return openAircraftDatabaseCall && openAircraftDatabaseCall(file);
  }
  void logSessionEvent(const std::string& title, const std::string& message) override {
    if (logSessionEventCall) logSessionEventCall(title, message);
  }
  void storeLocationRecord() override { Run(storeLocationRecordCall); }
  int storeLocationRecordOf(const std::string& config, const std::string& lat,
                            const std::string& lon) override {
    // -1 stands for an unset call; a caller cannot tell it from a -1 returned by the function
    // itself.
    return storeLocationRecordOfCall ? storeLocationRecordOfCall(config, lat, lon) : -1;
  }
  void closeSessionRecord() override { Run(closeSessionRecordCall); }
  void closeAircraftDatabase() override { Run(closeAircraftDatabaseCall); }
  void startRouteFetchTimer() override { Run(startRouteFetchTimerCall); }
  void hideDetailsPicturePanel() override { Run(hideDetailsPicturePanelCall); }
  void switchOffPcrMonitor() override { Run(switchOffPcrMonitorCall); }
  void weatherTimer() override { Run(weatherTimerCall); }
  std::string weatherText(const std::string& kind, const std::string& station) override {
    return weatherTextCall ? weatherTextCall(kind, station) : std::string();
  }
  int notifySbsPosition(int n) override {
    // Unset hands the argument back unchanged, so 3 gives 3.
    return notifySbsPositionCall ? notifySbsPositionCall(n) : n;
  }
  std::optional<ReceiverPosition> applySbsPosition(const ReceiverPositionTexts& texts) override {
    return applySbsPositionCall ? applySbsPositionCall(texts) : std::nullopt;
  }

 // The names of the calls that nothing has set.
  std::vector<std::string> unsetCalls() const {
    // The names are typed by hand and must match the members. A member left out of this table is
    // never reported as unset. The conversion to bool has to be written out because that of
    // std::function is explicit.
    const std::pair<const char*, bool> calls[] = {
        {"loadSbsDriversCall", bool(loadSbsDriversCall)},
        {"labelEditorReloadCall", bool(labelEditorReloadCall)},
        {"applyListColoursCall", bool(applyListColoursCall)},
        {"setLabelEditorDayLogsCall", bool(setLabelEditorDayLogsCall)},
        {"openAircraftDatabaseCall", bool(openAircraftDatabaseCall)},
        {"logSessionEventCall", bool(logSessionEventCall)},
        {"storeLocationRecordCall", bool(storeLocationRecordCall)},
        {"storeLocationRecordOfCall", bool(storeLocationRecordOfCall)},
        {"closeSessionRecordCall", bool(closeSessionRecordCall)},
        {"closeAircraftDatabaseCall", bool(closeAircraftDatabaseCall)},
        {"startRouteFetchTimerCall", bool(startRouteFetchTimerCall)},
        {"hideDetailsPicturePanelCall", bool(hideDetailsPicturePanelCall)},
        {"switchOffPcrMonitorCall", bool(switchOffPcrMonitorCall)},
        {"weatherTimerCall", bool(weatherTimerCall)},
        {"weatherTextCall", bool(weatherTextCall)},
        {"notifySbsPositionCall", bool(notifySbsPositionCall)},
        {"applySbsPositionCall", bool(applySbsPositionCall)}};
    // Keeps the table's order and adds the class name, as in "ShellToolHooks::weatherTimerCall";
    // the list is empty when all are set.
    std::vector<std::string> unset;
    for (const auto& [name, set] : calls)
      if (!set) unset.push_back(std::string("ShellToolHooks::") + name);
    return unset;
  }

 private:
  // Serves only calls without arguments or result; the other overrides make the same test
  // themselves. Exceptions from the function pass through to the caller.
  static void Run(const std::function<void()>& call) {
    if (call) call();
  }
};

}  // namespace torvask
