/*
 * Checks how missing driver libraries are detected and reported. The first test asks the system's
 * own loader, so it passes only where both driver libraries are installed; the second passes in a
 * predicate and needs neither.
 */
#include "receiver/device/rtlsdr_device.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pellwin;

namespace {

TEST(DriverLibraries, LoadableOnThisSystem) {
  EXPECT_TRUE(LibraryLoadable(kRtlsdrLibrary));
  EXPECT_TRUE(LibraryLoadable(kUsbLibrary));
  EXPECT_FALSE(LibraryLoadable("libnot-a-driver-at-all.so.9"));
}

TEST(DriverLibraries, FirstMissingLibraryEndsTheCheck) {
  struct Case {
    const char* name;
    std::set<std::string> missing;
    bool ok;
    std::vector<std::string> log;
  } cases[] = {
      {"BothPresent", {}, true, {}},
      {"NoRtlsdr", {kRtlsdrLibrary}, false, {"Cannot find rtlsdr.dll."}},
      {"NoUsb", {kUsbLibrary}, false, {"Cannot find libusb-1.0.dll."}},
      {"Neither", {kRtlsdrLibrary, kUsbLibrary}, false, {"Cannot find rtlsdr.dll."}},
  };
  for (const Case& c : cases) {
    // The set holds std::string, so the lookup compares the text of the name, not its pointer.
    DriverCheck check = CheckDriverLibraries([&](const char* name) { return !c.missing.count(name); });
    EXPECT_EQ(check.ok, c.ok) << c.name;
    EXPECT_EQ(check.log, c.log) << c.name;
  }
}

}  // namespace
