/*
 * Shows that MakeSdrDevice goes by the environment at the time of the call: a replay while
 * PELLWIN_REPLAY is set, the library device once it is gone. The variables belong to the whole
 * process, so they are unset before the second call.
 */
#include "receiver/device/sdr_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "receiver/device/replay_device.h"
#include "receiver/device/rtlsdr_device.h"

using namespace pellwin;

namespace {

TEST(MakeSdrDevice, ReplayWhenTheEnvironmentNamesAFileElseTheLibrary) {
  ::setenv("PELLWIN_REPLAY", SUITE_SOURCE_DIR "/tests/fixtures/samples/modes1.bin", 1);
  ::setenv("PELLWIN_REPLAY_DEVICES", "1", 1);
  std::unique_ptr<SdrDevice> replay = MakeSdrDevice();
  ASSERT_NE(dynamic_cast<ReplayDevice*>(replay.get()), nullptr);
  EXPECT_EQ(replay->deviceCount(), 1u);

  ::unsetenv("PELLWIN_REPLAY");
  ::unsetenv("PELLWIN_REPLAY_DEVICES");
  std::unique_ptr<SdrDevice> library = MakeSdrDevice();
  EXPECT_NE(dynamic_cast<RtlsdrDevice*>(library.get()), nullptr);
}

}  // namespace
