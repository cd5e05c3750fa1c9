#pragma once
// The start-up check of the PC clock against a time server, with the texts
// the splash window's time label shows.
//
// One question to the server. No valid answer: "Time check failed". Our clock
// within half a second of the server's: "Time check passed", and the clock is
// left alone. Otherwise "Time offset found"; then a second question, and only
// a valid second answer sets the clock (to our time plus that answer's
// offset): "PC time adjusted", or "Time adjustment failed" when the second
// answer is missing or invalid or the clock cannot be set. Both clocks are
// compared in UTC.
#include <functional>
#include <string>

#include "platform/clock.h"
#include "traffic/timecheck/sntp_client.h"
#include "traffic/timecheck/time_setter.h"

namespace torvask {

inline constexpr char kTimeCheckFailed[] = "Time check failed";
inline constexpr char kTimeCheckPassed[] = "Time check passed";
inline constexpr char kTimeOffsetFound[] = "Time offset found";
inline constexpr char kPcTimeAdjusted[] = "PC time adjusted";
inline constexpr char kTimeAdjustmentFailed[] = "Time adjustment failed";

// Largest offset that counts as "the same time", seconds.
inline constexpr double kTimeCheckToleranceSec = 0.5;

enum class TimeCheckOutcome { failed, passed, adjusted, adjustmentFailed };

struct TimeCheckResult {
  TimeCheckOutcome outcome = TimeCheckOutcome::failed;
  SntpResult first;
  SntpResult second;  // only asked after an offset was found
  // The caller brings its stay-on-top windows back to the top after an
  // attempt to set the clock (adjusted or adjustmentFailed).
  bool clockSetAttempted() const {
    return outcome == TimeCheckOutcome::adjusted || outcome == TimeCheckOutcome::adjustmentFailed;
  }
};

// The splash status line while the check runs: "Checking time... " + host.
std::string TimeCheckStatusText(const std::string& host);
// The last label text of an outcome.
const char* TimeCheckLabel(TimeCheckOutcome outcome);
// What the first answer calls for: failed, passed, or (offset found) adjusted.
TimeCheckOutcome FirstAnswerOutcome(const SntpResult& first);

// Runs the check. `showLabel` (may be empty) receives each label text in
// order as it becomes true: the outcome's label, preceded by
// "Time offset found" when the clock is to be set. Blocks for up to two
// queries of the server's time-out each.
TimeCheckResult RunTimeCheck(const SntpClient& client, const SntpServer& server, const Clock& clock,
                             TimeSetter& setter, const std::function<void(const std::string&)>& showLabel = {});

}  // namespace torvask
