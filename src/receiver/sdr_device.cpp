/*
 * Picks the sample source: a replay when the environment supplies options, otherwise an RTL-SDR
 * dongle.
 */
#include "receiver/sdr_device.h"

#include "receiver/replay_device.h"
#include "receiver/rtlsdr_device.h"

std::unique_ptr<SdrDevice> MakeSdrDevice() {
  if (auto replay = ReplayOptionsFromEnvironment()) {
    return std::make_unique<ReplayDevice>(std::move(*replay));
  }
  return std::make_unique<RtlsdrDevice>();
}
