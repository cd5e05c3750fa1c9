/*
 * Reads the environment on each call and gives any replay options found there precedence over the
 * library device.
 */
#include "receiver/device/sdr_device.h"

#include "receiver/device/replay_device.h"
#include "receiver/device/rtlsdr_device.h"

namespace pellwin {

std::unique_ptr<SdrDevice> MakeSdrDevice() {
  if (auto replay = ReplayOptionsFromEnvironment()) {
    return std::make_unique<ReplayDevice>(std::move(*replay));
  }
  return std::make_unique<RtlsdrDevice>();
}

}  // namespace pellwin
