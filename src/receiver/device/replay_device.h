#pragma once
// A recorded file as a dongle: plays files of 8-bit unsigned I/Q pairs
// (I first) through the SdrDevice calls, so the receiver, its tests and demos
// run without hardware.
//
// Environment (read by ReplayOptionsFromEnvironment):
//   PELLWIN_REPLAY=fileA[,fileB]      one file means both tuners play it
//   PELLWIN_REPLAY_PACE=realtime|lockstep|full   (default realtime)
//       realtime: blocks come at the pace of the sample rate set;
//       lockstep: a block waits until the consumer has taken every filled
//                 capture buffer, so no buffer is ever skipped;
//       full:     as fast as the reader takes them.
//   PELLWIN_REPLAY_END=loop|stop      (default loop) at the end of the file
//       start again, or deliver nothing more (as a dongle that went quiet;
//       the read still ends only when cancelled). Loop is the default
//       because a dongle never runs dry, and a recording shorter than one
//       capture buffer would otherwise never reach the decoder. A named
//       pipe or another stream cannot start again: it is played once.
//   PELLWIN_REPLAY_DEVICES=N          devices reported (default 2)
//   PELLWIN_REPLAY_FREQ=min-max       tunable range in Hz; other
//                                     frequencies are refused (default: all)
//   PELLWIN_REPLAY_TUNER=code         tuner type code, 1 (E4000) or 5 (R820T, default)
//
// Blocks are the block length asked for, cut from chunks of about 64 KiB read
// from the file; the last block of the file is shorter when the file length is
// no multiple of it. A pipe without a writer is an empty recording; one whose
// writer gives nothing leaves the reader waiting for data, idle, until a
// cancel ends the read.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "receiver/device/sdr_device.h"

namespace pellwin {

enum class ReplayPace { Realtime, Lockstep, Full };
enum class ReplayEnd { Loop, Stop };

struct ReplayOptions {
  std::vector<std::string> files;  // by device index; the last one serves the rest
  ReplayPace pace = ReplayPace::Realtime;
  ReplayEnd end = ReplayEnd::Loop;
  std::uint32_t devices = 2;
  int tunerType = 5;
  std::uint32_t minFreqHz = 0;
  std::uint32_t maxFreqHz = UINT32_MAX;
};

// The options from the environment variables above; none when PELLWIN_REPLAY
// is unset or empty. Values that cannot be read keep their defaults.
using EnvironmentLookup = std::function<const char*(const char*)>;
std::optional<ReplayOptions> ReplayOptionsFromEnvironment(const EnvironmentLookup& lookup);
std::optional<ReplayOptions> ReplayOptionsFromEnvironment();

class ReplayDevice : public SdrDevice {
 public:
  explicit ReplayDevice(ReplayOptions options);
  ~ReplayDevice() override;

  // None while a file of the devices cannot be read: a dongle that is not
  // there, rather than one that fails to open.
  std::uint32_t deviceCount() override;
  // The file and the system's reason, after a count of none.
  std::string whyNoDevice() override;
  std::string deviceName(std::uint32_t index) override;
  int deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) override;
  // Fails (-1) for an index beyond the count or a device already open, and
  // (-3) for a file that cannot be read.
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
  // Refuses (-1) a frequency outside the configured range.
  int setCenterFreq(SdrHandle handle, std::uint32_t hz) override;
  int setTestMode(SdrHandle handle, bool on) override;
  int resetBuffer(SdrHandle handle) override;
  int readAsync(SdrHandle handle, SdrBlockSink& sink, std::uint32_t bufferCount,
                std::uint32_t blockLength) override;
  int cancelAsync(SdrHandle handle) override;

  // The frequency last set on a device (for tests of callers).
  std::uint32_t centerFreq(SdrHandle handle) const;

  struct Tuner;

 private:
  Tuner* find(SdrHandle handle) const;
  std::size_t readChunk(Tuner& tuner, std::vector<std::uint8_t>& chunk, bool& atEnd) const;
  std::string fileFor(std::uint32_t index) const;

  ReplayOptions options_;
  std::string whyNoDevice_;
  mutable std::mutex mutex_;  // guards tuners_ (open/close against lookups)
  std::vector<std::unique_ptr<Tuner>> tuners_;
};

}  // namespace pellwin
