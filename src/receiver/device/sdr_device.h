#pragma once
// The dongle calls the receiver makes, as one interface with two
// implementations: the RTL-SDR library (RtlsdrDevice) and a file replay
// (ReplayDevice). The calls follow the library one to one: the receiver logs
// their result codes, so a result of 0 means success unless a call says
// otherwise, and a negative result is the library's error code.
//
// Threads: every call except readAsync and cancelAsync is made on the GUI
// thread. readAsync blocks the reader thread that calls it; cancelAsync may
// be called from any thread, also from inside a block callback.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pellwin {

// Opaque handle of an opened device; its value is only logged.
struct SdrDeviceTag;
using SdrHandle = SdrDeviceTag*;

// The USB strings of a device (the library fills three 256-byte buffers).
struct SdrUsbStrings {
  std::string manufacturer;
  std::string product;
  std::string serial;
};

// Receiver of the sample blocks of readAsync. Both calls run on the reader
// thread.
class SdrBlockSink {
 public:
  virtual ~SdrBlockSink() = default;
  // One block of 8-bit unsigned I/Q pairs, I first. The bytes are valid only
  // during the call. A block may be shorter than the block length asked for.
  virtual void onBlock(const std::uint8_t* data, std::size_t length) = 0;
  // Called by devices that can wait (a replay in lock-step) before each block:
  // returns once the consumer has room for it or reading should end.
  virtual void waitForRoom() {}
};

class SdrDevice {
 public:
  // Block length the receiver reads with; 250 blocks fill a capture buffer.
  static constexpr std::uint32_t kBlockLength = 8192;
  // Size of the EEPROM image the receiver reads.
  static constexpr std::uint16_t kEepromSize = 128;

  virtual ~SdrDevice() = default;

  // Enumeration, by 0-based device index.
  virtual std::uint32_t deviceCount() = 0;
  virtual std::string deviceName(std::uint32_t index) = 0;
  virtual int deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) = 0;
  // Why the last deviceCount() found no device, when the device can tell
  // (a recording that cannot be read); empty otherwise.
  virtual std::string whyNoDevice() { return {}; }

  virtual int open(SdrHandle& handle, std::uint32_t index) = 0;
  // Closes an opened device; no read may be running on it.
  virtual int close(SdrHandle handle) = 0;

  // Tuner type code (1 E4000 ... 5 R820T), 0 or less when unknown.
  virtual int tunerType(SdrHandle handle) = 0;
  virtual int xtalFreq(SdrHandle handle, std::uint32_t& rtlHz, std::uint32_t& tunerHz) = 0;
  // Fills data[0..length) from the EEPROM at offset; 0 or more = success.
  virtual int readEeprom(SdrHandle handle, std::uint8_t* data, std::uint8_t offset,
                         std::uint16_t length) = 0;
  // Gains in tenths of dB; the list is sized from the count the library
  // reports, which is returned (0 or less = failure, list left empty).
  virtual int tunerGains(SdrHandle handle, std::vector<int>& gainsTenthDb) = 0;

  virtual int setSampleRate(SdrHandle handle, std::uint32_t rate) = 0;
  // The rate in effect; 0 = failure.
  virtual std::uint32_t sampleRate(SdrHandle handle) = 0;
  virtual int setAgcMode(SdrHandle handle, bool on) = 0;
  virtual int setTunerGainMode(SdrHandle handle, bool manual) = 0;
  virtual int setTunerGain(SdrHandle handle, int gainTenthDb) = 0;
  virtual int tunerGain(SdrHandle handle) = 0;
  // Frequencies are unsigned 32-bit: the range search probes above 2^31 Hz.
  virtual int setCenterFreq(SdrHandle handle, std::uint32_t hz) = 0;
  virtual int setTestMode(SdrHandle handle, bool on) = 0;
  virtual int resetBuffer(SdrHandle handle) = 0;

  // Blocks the calling thread, handing each block to the sink, until
  // cancelAsync is called (or the device fails); returns 0 after a cancel.
  // bufferCount 0 takes the library's default.
  virtual int readAsync(SdrHandle handle, SdrBlockSink& sink, std::uint32_t bufferCount,
                        std::uint32_t blockLength) = 0;
  // Makes a running readAsync return; a device that is not reading is left
  // as it is and a negative code is returned.
  virtual int cancelAsync(SdrHandle handle) = 0;
};

// The device the program uses: a ReplayDevice when PELLWIN_REPLAY is set
// (see replay_device.h), else the RTL-SDR library.
std::unique_ptr<SdrDevice> MakeSdrDevice();

}  // namespace pellwin
