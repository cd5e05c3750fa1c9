/*
 * Runs the clock check as one or two queries and turns their results into an outcome and label
 * texts. The first answer only decides whether the clock needs setting; the offset applied comes
 * from the second.
 */
#include "traffic/timecheck/sntp_time_check.h"

#include <chrono>
#include <cmath>

namespace torvask {

std::string TimeCheckStatusText(const std::string& host) { return "Checking time... " + host; }

const char* TimeCheckLabel(TimeCheckOutcome outcome) {
  switch (outcome) {
    case TimeCheckOutcome::failed: return kTimeCheckFailed;
    case TimeCheckOutcome::passed: return kTimeCheckPassed;
    case TimeCheckOutcome::adjusted: return kPcTimeAdjusted;
    case TimeCheckOutcome::adjustmentFailed: return kTimeAdjustmentFailed;
  }
  return kTimeCheckFailed;
}

TimeCheckOutcome FirstAnswerOutcome(const SntpResult& first) {
  if (!first.ok()) return TimeCheckOutcome::failed;
  // The limit is inclusive and ignores the sign: 0.5 and -0.5 both pass.
  if (std::fabs(first.offsetSec) <= kTimeCheckToleranceSec) return TimeCheckOutcome::passed;
  return TimeCheckOutcome::adjusted;
}

TimeCheckResult RunTimeCheck(const SntpClient& client, const SntpServer& server, const Clock& clock,
                             TimeSetter& setter, const std::function<void(const std::string&)>& showLabel) {
  const auto show = [&showLabel](const char* text) {
    if (showLabel) showLabel(text);
  };
  TimeCheckResult result;
  result.first = client.query(server);
  result.outcome = FirstAnswerOutcome(result.first);
  if (result.outcome == TimeCheckOutcome::adjusted) {
    show(kTimeOffsetFound);
    result.second = client.query(server);
    // Failure is assumed first, so only a valid second answer and a successful set can change it
    // to adjusted.
    result.outcome = TimeCheckOutcome::adjustmentFailed;
    if (result.second.ok()) {
      const auto offset = std::chrono::duration_cast<Clock::TimePoint::duration>(
          std::chrono::duration<double>(result.second.offsetSec));
      // The clock is read afresh, so time spent since the second reply is not lost from the new
      // setting.
      if (setter.setUtc(clock.nowUtc() + offset)) result.outcome = TimeCheckOutcome::adjusted;
    }
  }
  show(TimeCheckLabel(result.outcome));
  return result;
}

}  // namespace torvask
