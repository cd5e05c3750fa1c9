/*
 * Implements the SdrDevice calls on librtlsdr and tests whether the driver libraries can be
 * loaded. A handle is the library's own device pointer recast, so it is usable only from a
 * successful open until close. The library's result codes go back to the caller unchanged. Sample
 * blocks come from rtlsdr_read_async through a C callback to the sink, on the thread that called
 * readAsync, which stays blocked there until the read ends.
 */
#include "receiver/device/rtlsdr_device.h"

#include <dlfcn.h>
#include <rtl-sdr.h>

namespace pellwin {

namespace {

rtlsdr_dev_t* Dev(SdrHandle handle) { return reinterpret_cast<rtlsdr_dev_t*>(handle); }

// Trampoline from the library's C callback to the sink.
void BlockCallback(unsigned char* buf, uint32_t len, void* ctx) {
  // The library reuses buf for later transfers, so the sink must copy what it needs before
  // returning.
  static_cast<SdrBlockSink*>(ctx)->onBlock(buf, len);
}

}  // namespace

std::uint32_t RtlsdrDevice::deviceCount() { return rtlsdr_get_device_count(); }

std::string RtlsdrDevice::deviceName(std::uint32_t index) {
  const char* name = rtlsdr_get_device_name(index);
  // Constructing a std::string from a null pointer is undefined, so null becomes an empty name.
  return name ? std::string(name) : std::string();
}

int RtlsdrDevice::deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) {
  // The library call takes no buffer sizes; its interface expects room for 256 bytes in each.
  char manufacturer[256] = {}, product[256] = {}, serial[256] = {};
  int result = rtlsdr_get_device_usb_strings(index, manufacturer, product, serial);
  if (result == 0) {
    strings.manufacturer = manufacturer;
    strings.product = product;
    strings.serial = serial;
  }
  return result;
}

int RtlsdrDevice::open(SdrHandle& handle, std::uint32_t index) {
  rtlsdr_dev_t* dev = nullptr;
  int result = rtlsdr_open(&dev, index);
  // A failed open leaves the caller with a null handle, whatever the library did to dev.
  handle = result == 0 ? reinterpret_cast<SdrHandle>(dev) : nullptr;
  return result;
}

int RtlsdrDevice::close(SdrHandle handle) { return rtlsdr_close(Dev(handle)); }

int RtlsdrDevice::tunerType(SdrHandle handle) {
  return static_cast<int>(rtlsdr_get_tuner_type(Dev(handle)));
}

int RtlsdrDevice::xtalFreq(SdrHandle handle, std::uint32_t& rtlHz, std::uint32_t& tunerHz) {
  return rtlsdr_get_xtal_freq(Dev(handle), &rtlHz, &tunerHz);
}

int RtlsdrDevice::readEeprom(SdrHandle handle, std::uint8_t* data, std::uint8_t offset,
                             std::uint16_t length) {
  return rtlsdr_read_eeprom(Dev(handle), data, offset, length);
}

int RtlsdrDevice::tunerGains(SdrHandle handle, std::vector<int>& gainsTenthDb) {
  gainsTenthDb.clear();
  // With a null array the library only reports how many gains there are; the second call fills the
  // vector sized from that.
  int count = rtlsdr_get_tuner_gains(Dev(handle), nullptr);
  if (count <= 0) return count;
  gainsTenthDb.resize(static_cast<std::size_t>(count));
  int filled = rtlsdr_get_tuner_gains(Dev(handle), gainsTenthDb.data());
  if (filled <= 0) {
    gainsTenthDb.clear();
    return filled;
  }
  // Drops the zeros left by resize: with count 29 and filled 27, the last two entries go.
  if (filled < count) gainsTenthDb.resize(static_cast<std::size_t>(filled));
  return static_cast<int>(gainsTenthDb.size());
}

int RtlsdrDevice::setSampleRate(SdrHandle handle, std::uint32_t rate) {
  return rtlsdr_set_sample_rate(Dev(handle), rate);
}

std::uint32_t RtlsdrDevice::sampleRate(SdrHandle handle) {
  return rtlsdr_get_sample_rate(Dev(handle));
}

int RtlsdrDevice::setAgcMode(SdrHandle handle, bool on) {
  return rtlsdr_set_agc_mode(Dev(handle), on ? 1 : 0);
}

int RtlsdrDevice::setTunerGainMode(SdrHandle handle, bool manual) {
  return rtlsdr_set_tuner_gain_mode(Dev(handle), manual ? 1 : 0);
}

int RtlsdrDevice::setTunerGain(SdrHandle handle, int gainTenthDb) {
  return rtlsdr_set_tuner_gain(Dev(handle), gainTenthDb);
}

int RtlsdrDevice::tunerGain(SdrHandle handle) { return rtlsdr_get_tuner_gain(Dev(handle)); }

int RtlsdrDevice::setCenterFreq(SdrHandle handle, std::uint32_t hz) {
  return rtlsdr_set_center_freq(Dev(handle), hz);
}

int RtlsdrDevice::setTestMode(SdrHandle handle, bool on) {
  return rtlsdr_set_testmode(Dev(handle), on ? 1 : 0);
}

int RtlsdrDevice::resetBuffer(SdrHandle handle) { return rtlsdr_reset_buffer(Dev(handle)); }

int RtlsdrDevice::readAsync(SdrHandle handle, SdrBlockSink& sink, std::uint32_t bufferCount,
                            std::uint32_t blockLength) {
  // ctx must be exactly an SdrBlockSink pointer, since BlockCallback casts it back from void. A
  // bufferCount of 0, as ReaderThread passes, selects the library's default.
  return rtlsdr_read_async(Dev(handle), BlockCallback, &sink, bufferCount, blockLength);
}

int RtlsdrDevice::cancelAsync(SdrHandle handle) { return rtlsdr_cancel_async(Dev(handle)); }

bool LibraryLoadable(const char* fileName) {
  // RTLD_NOW resolves symbols during the load, so a library with unresolved functions fails here,
  // not at a later call.
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  dlclose(library);
  return true;
}

// Stops at the first library that fails to load, so the log gains at most one line: with both
// absent, only the kRtlsdrLibrary text appears.
DriverCheck CheckDriverLibraries(const std::function<bool(const char*)>& loadable) {
  // The texts name the libraries the way the receiver always has.
  static const struct {
    const char* fileName;
    const char* missing;
  } kLibraries[] = {
      {kRtlsdrLibrary, "Cannot find rtlsdr.dll."},
      {kUsbLibrary, "Cannot find libusb-1.0.dll."},
  };
  DriverCheck check;
  for (const auto& library : kLibraries) {
    if (!loadable(library.fileName)) {
      check.ok = false;
      check.log.emplace_back(library.missing);
      break;
    }
  }
  return check;
}

}  // namespace pellwin
