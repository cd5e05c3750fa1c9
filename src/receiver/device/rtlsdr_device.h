#pragma once
// SdrDevice over the RTL-SDR library (linked directly), plus the START check
// that the driver libraries can be loaded.
#include <functional>
#include <string>
#include <vector>

#include "receiver/device/sdr_device.h"

namespace pellwin {

class RtlsdrDevice : public SdrDevice {
 public:
  std::uint32_t deviceCount() override;
  std::string deviceName(std::uint32_t index) override;
  int deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) override;
  int open(SdrHandle& handle, std::uint32_t index) override;
  int close(SdrHandle handle) override;
  int tunerType(SdrHandle handle) override;
  int xtalFreq(SdrHandle handle, std::uint32_t& rtlHz, std::uint32_t& tunerHz) override;
  int readEeprom(SdrHandle handle, std::uint8_t* data, std::uint8_t offset,
                 std::uint16_t length) override;
  int tunerGains(SdrHandle handle, std::vector<int>& gainsTenthDb) override;
  int setSampleRate(SdrHandle handle, std::uint32_t rate) override;
  std::uint32_t sampleRate(SdrHandle handle) override;
  int setAgcMode(SdrHandle handle, bool on) override;
  int setTunerGainMode(SdrHandle handle, bool manual) override;
  int setTunerGain(SdrHandle handle, int gainTenthDb) override;
  int tunerGain(SdrHandle handle) override;
  int setCenterFreq(SdrHandle handle, std::uint32_t hz) override;
  int setTestMode(SdrHandle handle, bool on) override;
  int resetBuffer(SdrHandle handle) override;
  int readAsync(SdrHandle handle, SdrBlockSink& sink, std::uint32_t bufferCount,
                std::uint32_t blockLength) override;
  int cancelAsync(SdrHandle handle) override;
};

// File names of the driver libraries as the loader knows them.
inline constexpr const char* kRtlsdrLibrary = "librtlsdr.so.0";
inline constexpr const char* kUsbLibrary = "libusb-1.0.so.0";

// True when the shared library can be loaded (it is loaded and freed at once).
bool LibraryLoadable(const char* fileName);

// START's check of the driver libraries: the lines to log, and whether START
// may go on. The first missing library ends the check.
struct DriverCheck {
  bool ok = true;
  std::vector<std::string> log;
};
DriverCheck CheckDriverLibraries(
    const std::function<bool(const char*)>& loadable = LibraryLoadable);

}  // namespace pellwin
