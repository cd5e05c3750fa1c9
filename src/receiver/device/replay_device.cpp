#include "receiver/device/replay_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace pellwin {

namespace {

constexpr std::uint32_t kXtalHz = 28'800'000;
constexpr std::uint32_t kDefaultBlockLength = 16 * 32 * 512;  // the library's default
constexpr std::uint32_t kPacingRate = 2'000'000;  // when no sample rate was set
// The file is read this many bytes at a time (rounded down to whole blocks)
// and handed over block by block: a read call per block cost the reader
// thread more than its copies. Larger chunks were slower again where two
// readers share a core's caches (256 KiB took three times the CPU of 64 KiB).
constexpr std::size_t kReadChunkBytes = 64 * 1024;

// Gain steps in tenths of dB, as the two common tuners report them.
const std::vector<int> kE4000Gains = {-10, 15, 40, 65, 90, 115, 140, 165, 190, 215, 240, 290, 340, 420};
const std::vector<int> kR820tGains = {0,   9,   14,  27,  37,  77,  87,  125, 144, 157,
                                      166, 197, 207, 229, 254, 280, 297, 328, 338, 364,
                                      372, 386, 402, 421, 434, 439, 445, 480, 496};

SdrUsbStrings StringsFor(std::uint32_t index) {
  return {"Pellwin", "I/Q replay", "0000000" + std::to_string(index + 1)};
}

// USB string descriptor: length, type 3, the text as UTF-16LE.
void PutDescriptor(std::vector<std::uint8_t>& image, std::size_t& pos, const std::string& text) {
  image[pos] = static_cast<std::uint8_t>(2 + 2 * text.size());
  image[pos + 1] = 3;
  std::size_t j = pos + 2;
  for (char c : text) {
    image[j] = static_cast<std::uint8_t>(c);
    image[j + 1] = 0;
    j += 2;
  }
  pos = j;
}

std::vector<std::uint8_t> EepromImage(std::uint32_t index) {
  std::vector<std::uint8_t> image(SdrDevice::kEepromSize, 0xFF);
  const std::uint8_t header[9] = {0x28, 0x32, 0xDA, 0x0B, 0x38, 0x28, 0xA5, 0x16, 0x02};
  std::copy(std::begin(header), std::end(header), image.begin());
  SdrUsbStrings s = StringsFor(index);
  std::size_t pos = 9;
  PutDescriptor(image, pos, s.manufacturer);
  PutDescriptor(image, pos, s.product);
  PutDescriptor(image, pos, s.serial);
  return image;
}

bool ParseUint32(std::string_view text, std::uint32_t& value) {
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = v;
  return true;
}

std::vector<std::string> SplitFiles(std::string_view list) {
  std::vector<std::string> files;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view part = list.substr(0, comma);
    if (!part.empty()) files.emplace_back(part);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return files;
}

// A recording may also be a named pipe or a device that another program
// feeds; the open must not wait for that writer, as it happens on the GUI
// thread. A pipe that nobody writes into reads as an empty recording. The
// descriptor stays non-blocking: a read that would wait returns at once and
// the reader waits in poll, which a cancel can end.
int OpenWithoutWaiting(const std::string& name) {
  return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The errno that keeps the file from being a recording; 0 when it can be read.
int ReplayFileProblem(const std::string& name) {
  const int fd = OpenWithoutWaiting(name);
  if (fd < 0) return errno;
  struct stat info {};
  const int problem = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  ::close(fd);
  return problem;
}

// Waits until the recording has data or has ended (true) or the wake-up
// descriptor is signalled (false).
bool WaitForData(int fd, int wakeFd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  while (::poll(fds, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return (fds[1].revents & POLLIN) == 0;
}

void DrainWakeUps(int wakeFd) {
  std::uint64_t count = 0;
  while (::read(wakeFd, &count, sizeof count) > 0) {
  }
}

}  // namespace

struct ReplayDevice::Tuner {
  Tuner(std::uint32_t index, int fd)
      : index(index), fd(fd), seekable(::lseek(fd, 0, SEEK_CUR) >= 0),
        wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~Tuner() {
    ::close(fd);
    if (wakeFd >= 0) ::close(wakeFd);
  }
  Tuner(const Tuner&) = delete;
  Tuner& operator=(const Tuner&) = delete;

  std::uint32_t index = 0;
  int fd = -1;
  // A pipe or another stream cannot start again: it is played once.
  bool seekable = false;
  std::uint64_t playedBytes = 0;  // since the recording (last) started
  int wakeFd = -1;                // signalled by a cancel: ends a wait for data
  std::uint32_t rate = 0;
  std::uint32_t freq = 0;
  int gain = 0;
  bool manualGain = false;
  bool agc = false;
  bool testMode = false;

  std::mutex mutex;  // guards reading/cancel with the wake-up below
  std::condition_variable wake;
  bool reading = false;
  bool cancel = false;
  bool wakeSignalled = false;  // wakeFd holds a cancel's wake-up
};

std::optional<ReplayOptions> ReplayOptionsFromEnvironment(const EnvironmentLookup& lookup) {
  const char* replay = lookup("PELLWIN_REPLAY");
  if (!replay || !*replay) return std::nullopt;
  ReplayOptions options;
  options.files = SplitFiles(replay);
  if (options.files.empty()) return std::nullopt;

  if (const char* pace = lookup("PELLWIN_REPLAY_PACE")) {
    std::string_view p = pace;
    if (p == "lockstep") options.pace = ReplayPace::Lockstep;
    else if (p == "full") options.pace = ReplayPace::Full;
  }
  if (const char* end = lookup("PELLWIN_REPLAY_END")) {
    if (std::string_view(end) == "stop") options.end = ReplayEnd::Stop;
  }
  if (const char* devices = lookup("PELLWIN_REPLAY_DEVICES")) {
    ParseUint32(devices, options.devices);
  }
  if (const char* tuner = lookup("PELLWIN_REPLAY_TUNER")) {
    std::uint32_t code = 0;
    if (ParseUint32(tuner, code) && code > 0 && code < 100) options.tunerType = static_cast<int>(code);
  }
  if (const char* range = lookup("PELLWIN_REPLAY_FREQ")) {
    std::string_view r = range;
    std::size_t dash = r.find('-');
    std::uint32_t lo = 0, hi = 0;
    if (dash != std::string_view::npos && ParseUint32(r.substr(0, dash), lo) &&
        ParseUint32(r.substr(dash + 1), hi) && lo <= hi) {
      options.minFreqHz = lo;
      options.maxFreqHz = hi;
    }
  }
  return options;
}

std::optional<ReplayOptions> ReplayOptionsFromEnvironment() {
  return ReplayOptionsFromEnvironment([](const char* name) { return std::getenv(name); });
}

ReplayDevice::ReplayDevice(ReplayOptions options) : options_(std::move(options)) {}

ReplayDevice::~ReplayDevice() = default;

std::string ReplayDevice::fileFor(std::uint32_t index) const {
  if (options_.files.empty()) return {};
  return options_.files[std::min<std::size_t>(index, options_.files.size() - 1)];
}

ReplayDevice::Tuner* ReplayDevice::find(SdrHandle handle) const {
  std::lock_guard lock(mutex_);
  for (const auto& tuner : tuners_) {
    if (reinterpret_cast<SdrHandle>(tuner.get()) == handle) return tuner.get();
  }
  return nullptr;
}

std::uint32_t ReplayDevice::deviceCount() {
  whyNoDevice_.clear();
  for (std::uint32_t index = 0; index < options_.devices; ++index) {
    const std::string name = fileFor(index);
    if (const int reason = ReplayFileProblem(name)) {
      whyNoDevice_ = "Cannot read replay file " + name + ": " + std::strerror(reason);
      return 0;
    }
  }
  return options_.devices;
}

std::string ReplayDevice::whyNoDevice() { return whyNoDevice_; }

std::string ReplayDevice::deviceName(std::uint32_t index) {
  if (index >= options_.devices) return {};
  return "I/Q replay " + std::filesystem::path(fileFor(index)).filename().string();
}

int ReplayDevice::deviceUsbStrings(std::uint32_t index, SdrUsbStrings& strings) {
  if (index >= options_.devices) return -2;
  strings = StringsFor(index);
  return 0;
}

int ReplayDevice::open(SdrHandle& handle, std::uint32_t index) {
  handle = nullptr;
  if (index >= options_.devices) return -1;
  std::lock_guard lock(mutex_);
  for (const auto& tuner : tuners_) {
    if (tuner->index == index) return -1;
  }
  const int fd = OpenWithoutWaiting(fileFor(index));
  if (fd < 0) return -3;
  auto tuner = std::make_unique<Tuner>(index, fd);
  if (tuner->wakeFd < 0) return -3;
  handle = reinterpret_cast<SdrHandle>(tuner.get());
  tuners_.push_back(std::move(tuner));
  return 0;
}

int ReplayDevice::close(SdrHandle handle) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(tuners_.begin(), tuners_.end(), [&](const auto& t) {
    return reinterpret_cast<SdrHandle>(t.get()) == handle;
  });
  if (it == tuners_.end()) return -1;
  tuners_.erase(it);
  return 0;
}

int ReplayDevice::tunerType(SdrHandle handle) { return find(handle) ? options_.tunerType : 0; }

int ReplayDevice::xtalFreq(SdrHandle handle, std::uint32_t& rtlHz, std::uint32_t& tunerHz) {
  if (!find(handle)) return -1;
  rtlHz = kXtalHz;
  tunerHz = kXtalHz;
  return 0;
}

int ReplayDevice::readEeprom(SdrHandle handle, std::uint8_t* data, std::uint8_t offset,
                             std::uint16_t length) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  if (offset + length > kEepromSize) return -1;
  std::vector<std::uint8_t> image = EepromImage(tuner->index);
  std::copy_n(image.begin() + offset, length, data);
  return 0;
}

int ReplayDevice::tunerGains(SdrHandle handle, std::vector<int>& gainsTenthDb) {
  gainsTenthDb.clear();
  if (!find(handle)) return -1;
  gainsTenthDb = options_.tunerType == 1 ? kE4000Gains : kR820tGains;
  return static_cast<int>(gainsTenthDb.size());
}

int ReplayDevice::setSampleRate(SdrHandle handle, std::uint32_t rate) {
  Tuner* tuner = find(handle);
  if (!tuner || rate == 0) return -1;
  tuner->rate = rate;
  return 0;
}

std::uint32_t ReplayDevice::sampleRate(SdrHandle handle) {
  Tuner* tuner = find(handle);
  return tuner ? tuner->rate : 0;
}

int ReplayDevice::setAgcMode(SdrHandle handle, bool on) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  tuner->agc = on;
  return 0;
}

int ReplayDevice::setTunerGainMode(SdrHandle handle, bool manual) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  tuner->manualGain = manual;
  return 0;
}

int ReplayDevice::setTunerGain(SdrHandle handle, int gainTenthDb) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  tuner->gain = gainTenthDb;
  return 0;
}

int ReplayDevice::tunerGain(SdrHandle handle) {
  Tuner* tuner = find(handle);
  return tuner ? tuner->gain : 0;
}

int ReplayDevice::setCenterFreq(SdrHandle handle, std::uint32_t hz) {
  Tuner* tuner = find(handle);
  if (!tuner || hz < options_.minFreqHz || hz > options_.maxFreqHz) return -1;
  tuner->freq = hz;
  return 0;
}

std::uint32_t ReplayDevice::centerFreq(SdrHandle handle) const {
  Tuner* tuner = find(handle);
  return tuner ? tuner->freq : 0;
}

int ReplayDevice::setTestMode(SdrHandle handle, bool on) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  tuner->testMode = on;
  return 0;
}

int ReplayDevice::resetBuffer(SdrHandle handle) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  // A stream goes on where it stands: none of it was kept to be cleared.
  if (!tuner->seekable) return 0;
  if (::lseek(tuner->fd, 0, SEEK_SET) != 0) return -1;
  tuner->playedBytes = 0;
  return 0;
}

// Fills the chunk from the recording until it is full, the recording ends or
// the read is cancelled. At the end a file starts again (loop) or atEnd is
// set; a stream, a file that holds nothing and a recording that fails are
// at their end for good. Returns the bytes read.
std::size_t ReplayDevice::readChunk(Tuner& tuner, std::vector<std::uint8_t>& chunk, bool& atEnd) const {
  std::size_t got = 0;
  while (got < chunk.size()) {
    const ssize_t n = ::read(tuner.fd, chunk.data() + got, chunk.size() - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      tuner.playedBytes += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitForData(tuner.fd, tuner.wakeFd)) break;  // cancelled
    } else {
      const bool again = n == 0 && options_.end == ReplayEnd::Loop && tuner.seekable &&
                         tuner.playedBytes > 0 && ::lseek(tuner.fd, 0, SEEK_SET) == 0;
      if (again) tuner.playedBytes = 0;
      atEnd = !again;
      break;
    }
  }
  return got;
}

int ReplayDevice::readAsync(SdrHandle handle, SdrBlockSink& sink, std::uint32_t bufferCount,
                            std::uint32_t blockLength) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  {
    std::lock_guard lock(tuner->mutex);
    if (tuner->reading) return -2;
    tuner->reading = true;
    tuner->cancel = false;
    if (tuner->wakeSignalled) DrainWakeUps(tuner->wakeFd);  // the last read's cancel
    tuner->wakeSignalled = false;
  }
  if (blockLength == 0) blockLength = kDefaultBlockLength;
  std::vector<std::uint8_t> chunk(std::max<std::size_t>(1, kReadChunkBytes / blockLength) * blockLength);
  std::size_t chunkBytes = 0;  // read into the chunk
  std::size_t handedOver = 0;  // of those, handed to the sink
  using SteadyClock = std::chrono::steady_clock;
  auto due = SteadyClock::now();
  bool atEnd = false;  // the file is read to its end and does not loop

  std::unique_lock lock(tuner->mutex);
  while (!tuner->cancel) {
    if (atEnd && handedOver == chunkBytes) {  // a quiet dongle: nothing until cancelled
      tuner->wake.wait(lock, [&] { return tuner->cancel; });
      break;
    }
    lock.unlock();
    if (options_.pace == ReplayPace::Lockstep) sink.waitForRoom();
    if (handedOver == chunkBytes) {
      chunkBytes = readChunk(*tuner, chunk, atEnd);
      handedOver = 0;
    }
    // Whole blocks, and a shorter last one where the file ends.
    const std::size_t got = std::min<std::size_t>(blockLength, chunkBytes - handedOver);
    const std::uint8_t* block = chunk.data() + handedOver;
    handedOver += got;
    lock.lock();
    if (got == 0 || tuner->cancel) continue;
    lock.unlock();
    sink.onBlock(block, got);
    lock.lock();
    if (options_.pace == ReplayPace::Realtime) {
      std::uint32_t rate = tuner->rate ? tuner->rate : kPacingRate;
      due += std::chrono::nanoseconds(static_cast<std::int64_t>(got / 2) * 1'000'000'000 / rate);
      auto now = SteadyClock::now();
      if (due < now - std::chrono::seconds(1)) due = now;  // do not race to catch up
      tuner->wake.wait_until(lock, due, [&] { return tuner->cancel; });
    }
  }
  tuner->reading = false;
  tuner->cancel = false;
  return 0;
}

int ReplayDevice::cancelAsync(SdrHandle handle) {
  Tuner* tuner = find(handle);
  if (!tuner) return -1;
  std::lock_guard lock(tuner->mutex);
  if (!tuner->reading) return -2;
  tuner->cancel = true;
  tuner->wake.notify_all();
  if (!tuner->wakeSignalled) {
    const std::uint64_t one = 1;
    tuner->wakeSignalled = ::write(tuner->wakeFd, &one, sizeof one) == sizeof one;
  }
  return 0;
}

}  // namespace pellwin
