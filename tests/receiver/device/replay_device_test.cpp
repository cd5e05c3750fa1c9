/*
 * Runs the file replay of the SDR device interface against real files and named pipes in a
 * temporary folder. The fixture writes a file and remembers its bytes, a device is built from
 * options naming it, and a read pushes blocks into a collecting sink whose bytes and block sizes
 * are then compared with what was written. A read ends only by a cancel, sent either by the sink
 * from within its callback or by the test thread. Where a reader thread is used, it is joined
 * before the collected data is compared. The last part checks how environment variables become
 * replay options.
 */
#include "fixtures/temp_folder.h"
#include "receiver/device/replay_device.h"
#include "../cpu_time.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace pellwin;

namespace {

namespace fs = std::filesystem;

// A temporary folder with I/Q files whose bytes count up, so order is visible.
class ReplayFiles : public testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty folder
  // path.
  void SetUp() override {
    dir_ = MakeTempFolder("replay_test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the file, keeps a copy of its bytes and returns its path. The term i * 7 alone repeats
  // every 256 bytes, which would make all 8192-byte blocks equal; i / 251 shifts them apart. With
  // seed 0, byte 0 is 0, while byte 8192 is 57344 + 32, which is 32 modulo 256. A second call with
  // the same name replaces both the file and the copy.
  std::string file(const std::string& name, std::size_t size, std::uint8_t seed = 0) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
    contents_[name] = bytes;
    std::string path = (dir_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a device can open the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), size);
    return path;
  }
  // A name that was never written gives an empty vector, since the map creates the entry on
  // lookup.
  const std::vector<std::uint8_t>& contents(const std::string& name) { return contents_[name]; }

  // Full pace and stopping at the end keep a read short and its bytes finite; tests that need
  // another pace, device count or frequency range change the returned copy.
  ReplayOptions options(std::vector<std::string> files, ReplayEnd end = ReplayEnd::Stop) {
    ReplayOptions o;
    o.files = std::move(files);
    o.pace = ReplayPace::Full;
    o.end = end;
    return o;
  }

  fs::path dir_;
  std::map<std::string, std::vector<std::uint8_t>> contents_;
};

// Collects blocks; cancels the read itself once it has a given number of bytes.
class Collector : public SdrBlockSink {
 public:
  // With cancelAfter 0 the sink never cancels, and the test has to end the read itself.
  Collector(SdrDevice& device, SdrHandle handle, std::size_t cancelAfter)
      : device_(device), handle_(handle), cancelAfter_(cancelAfter) {}
  // Runs on the thread that is inside readAsync. The cancel is sent from there with the mutex
  // held, so cancelAsync must neither wait for the read to end nor call back into this sink.
  void onBlock(const std::uint8_t* data, std::size_t length) override {
    std::lock_guard lock(mutex_);
    bytes.insert(bytes.end(), data, data + length);
    sizes.push_back(length);
    if (cancelAfter_ && bytes.size() >= cancelAfter_) device_.cancelAsync(handle_);
    changed_.notify_all();
  }
  // Returns at once and only counts. The counter is atomic because it is changed without the
  // mutex.
  void waitForRoom() override { ++roomWaits; }
  // Waits (bounded, so a fault fails instead of hanging) for at least n bytes.
  bool waitForBytes(std::size_t n) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so blocks that came earlier count, and a wait for 0
    // bytes succeeds immediately.
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return bytes.size() >= n; });
  }
  // Both vectors are guarded by the mutex while a read runs. Tests access them directly without
  // it, which is valid only after readAsync has returned or its thread is joined.
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> sizes;
  std::atomic<int> roomWaits{0};

 private:
  SdrDevice& device_;
  SdrHandle handle_;
  std::size_t cancelAfter_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

// Index 2 is the first one past the default two devices: the strings call must give a negative
// code and the name must be empty. One file is given, so both device names contain it.
TEST_F(ReplayFiles, ReportsTwoDevicesWithTunerDetails) {
  ReplayDevice device(options({file("a.bin", 100)}));
  ASSERT_EQ(device.deviceCount(), 2u);
  for (std::uint32_t index : {0u, 1u}) {
    SdrUsbStrings strings;
    EXPECT_EQ(device.deviceUsbStrings(index, strings), 0);
    EXPECT_EQ(strings.serial, "0000000" + std::to_string(index + 1));
    EXPECT_NE(device.deviceName(index).find("a.bin"), std::string::npos);
  }
  SdrUsbStrings none;
  EXPECT_LT(device.deviceUsbStrings(2, none), 0);
  EXPECT_EQ(device.deviceName(2), "");

  SdrHandle a = nullptr;
  ASSERT_EQ(device.open(a, 0), 0);
  EXPECT_EQ(device.tunerType(a), 5);
  std::uint32_t rtl = 0, tuner = 0;
  EXPECT_EQ(device.xtalFreq(a, rtl, tuner), 0);
  EXPECT_EQ(rtl, 28'800'000u);
  std::vector<int> gains;
  // The return value is the number of gains and must agree with the length of the filled vector.
  EXPECT_EQ(device.tunerGains(a, gains), 29);
  ASSERT_EQ(gains.size(), 29u);
  EXPECT_EQ(gains.front(), 0);
  EXPECT_EQ(gains.back(), 496);
  EXPECT_EQ(device.setSampleRate(a, 2'000'000), 0);
  EXPECT_EQ(device.sampleRate(a), 2'000'000u);
  EXPECT_EQ(device.setTunerGain(a, 229), 0);
  EXPECT_EQ(device.tunerGain(a), 229);
  EXPECT_EQ(device.close(a), 0);
}

// The EEPROM holds the three USB strings as string descriptors from byte 9.
TEST_F(ReplayFiles, EepromHoldsStringDescriptors) {
  ReplayDevice device(options({file("a.bin", 100)}));
  SdrHandle b = nullptr;
  ASSERT_EQ(device.open(b, 1), 0);
  std::uint8_t image[128] = {};
  ASSERT_GE(device.readEeprom(b, image, 0, 128), 0);
  std::vector<std::string> texts;
  std::size_t pos = 9;
  // Each descriptor is a length byte that counts itself, a type byte 3, then two bytes per
  // character, of which the low one is taken. "Pellwin" takes 2 + 14 = 16 bytes, so the next
  // descriptors start at 25 and 47, and the last one ends before 65.
  while (texts.size() < 3 && image[pos + 1] == 3) {
    std::string text;
    for (std::size_t j = pos + 2; j < pos + image[pos]; j += 2) text += static_cast<char>(image[j]);
    texts.push_back(text);
    pos += image[pos];
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Pellwin", "I/Q replay", "00000002"}));
}

TEST_F(ReplayFiles, OpenFailures) {
  ReplayOptions o = options({file("a.bin", 100)});
  // With a single device index 1 no longer exists, so open must refuse it and leave the handle
  // null.
  o.devices = 1;
  ReplayDevice one(o);
  EXPECT_EQ(one.deviceCount(), 1u);
  SdrHandle h = nullptr;
  EXPECT_LT(one.open(h, 1), 0);
  EXPECT_EQ(h, nullptr);
  ASSERT_EQ(one.open(h, 0), 0);
  SdrHandle again = nullptr;
  EXPECT_LT(one.open(again, 0), 0) << "a device opens once";

  ReplayDevice missing(options({(dir_ / "none.bin").string()}));
  // The constructor accepts a missing file; it is open that reports it, with -3.
  EXPECT_EQ(missing.open(h, 0), -3);
}

// The second row shows that one bad file among two leaves no device at all, not one. The directory
// row needs more than a successful open, because Linux opens a directory for reading and fails
// only when it is read.
TEST_F(ReplayFiles, UnreadableFileIsNoDeviceAndSaysWhy) {
  const std::string none = (dir_ / "none.bin").string();
  const struct {
    std::vector<std::string> files;
    std::string why;
  } rows[] = {
      {{none}, "Cannot read replay file " + none + ": No such file or directory"},
      {{file("a.bin", 100), none}, "Cannot read replay file " + none + ": No such file or directory"},
      {{dir_.string()}, "Cannot read replay file " + dir_.string() + ": Is a directory"},
      {{file("a.bin", 100)}, ""},
  };
  for (const auto& row : rows) {
    // The file at fault stands last in its row, so it names the row in a failure message.
    SCOPED_TRACE(row.files.back());
    ReplayDevice device(options(row.files));
    EXPECT_EQ(device.deviceCount(), row.why.empty() ? 2u : 0u);
    EXPECT_EQ(device.whyNoDevice(), row.why);
  }
}

TEST_F(ReplayFiles, NamedPipeIsARecordingThatOpensWithoutWaitingForItsWriter) {
  const fs::path pipe = dir_ / "live.iq";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ReplayDevice device(options({pipe.string()}));
  SdrHandle handle = nullptr;
  // On a thread of its own: a call that waits for a writer fails the test,
  // and a writer that comes and goes then lets it end.
  auto opened = std::async(std::launch::async, [&] {
    // C++ leaves the order of these two calls open, so neither may depend on the other having run,
    // and neither may block on the pipe.
    return std::make_pair(device.deviceCount(), device.open(handle, 0));
  });
  if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "the device waits for a writer of the pipe";
    // A blocking open for writing pairs up with a reader stuck in its own open, and the close then
    // gives that reader its end of input. There are two rounds because both calls above could get
    // stuck. Without this the test would hang in get() below, or in the destructor of the future.
    for (int i = 0; i < 2; ++i) {
      const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
  }
  const auto [count, result] = opened.get();
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(device.whyNoDevice(), "");
  EXPECT_EQ(result, 0);
  if (handle) device.close(handle);
}

// readAsync on a thread of its own, for reads that may wait for input.
// Before it is joined the read is cancelled, and when that does not end it,
// `unblock` ends its input, so a fault fails the test instead of hanging it.
class ReadOnThread {
 public:
  // The device, the sink and whatever unblock refers to must outlive this object, since the thread
  // uses them until the destructor has joined it.
  ReadOnThread(SdrDevice& device, SdrHandle handle, SdrBlockSink& sink, std::function<void()> unblock)
      : device_(device), handle_(handle), unblock_(std::move(unblock)), thread_([this, &sink] {
          const int result = device_.readAsync(handle_, sink, 0, SdrDevice::kBlockLength);
          // The lock is taken only after the read has returned. Held during the read, it would
          // block cancelAndWait, which needs it to send the cancel.
          std::lock_guard lock(mutex_);
          result_ = result;
          ended_.notify_all();
        }) {}
  // After an earlier cancelAndWait has succeeded the result is already set, so this second call
  // sends no cancel and returns at once.
  ~ReadOnThread() {
    if (!cancelAndWait()) unblock_();
    thread_.join();
  }
  pthread_t thread() { return thread_.native_handle(); }
  // Cancels (again while the read has not begun: a cancel before it is
  // refused) and waits, bounded so that a fault fails instead of hanging,
  // for the read to end; false when it did not.
  bool cancelAndWait() {
    // The loop also stops once a result is there, because a read that ended by itself would refuse
    // every cancel. The lock is dropped between tries so that the reader can store its result.
    std::unique_lock lock(mutex_);
    while (!result_ && device_.cancelAsync(handle_) != 0) {
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
    return ended_.wait_for(lock, std::chrono::seconds(20), [&] { return result_.has_value(); });
  }
  // Empty as long as the read is still running.
  std::optional<int> result() {
    std::lock_guard lock(mutex_);
    return result_;
  }

 private:
  SdrDevice& device_;
  SdrHandle handle_;
  std::function<void()> unblock_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> result_;
  // Declared last so that it is constructed last: the thread starts in the initializer list and
  // uses the mutex, the condition and the result at once.
  std::thread thread_;
};

// A named pipe as the recording, with the replay looping as by default: what
// its writer gives is played once in whole blocks (a pipe cannot start
// again), and while nothing comes the reader waits without using the CPU
// until a cancel ends the read.
TEST_F(ReplayFiles, NamedPipeIsPlayedOnceAndWaitsIdleUntilCancelled) {
  enum class Writer { Silent, None, DataThenClose };
  const struct {
    const char* name;
    Writer writer;
    std::size_t bytes;
  } rows[] = {
      {"a writer that holds the pipe and never writes", Writer::Silent, 0},
      {"no writer at all", Writer::None, 0},
      {"a writer that writes in pieces and closes", Writer::DataThenClose, 3 * 8192 + 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path pipe = dir_ / "live.iq";
    // The pipe of the row before is still there, and mkfifo fails on an existing path.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    file("data.bin", row.bytes);
    const std::vector<std::uint8_t> data = contents("data.bin");
    ReplayDevice device(options({pipe.string()}, ReplayEnd::Loop));
    SdrHandle h = nullptr;
    ASSERT_EQ(device.open(h, 0), 0);
    EXPECT_EQ(device.resetBuffer(h), 0) << "a stream keeps nothing to clear";
    // A non-blocking open for writing fails while no one has the pipe open for reading, so it must
    // come after device.open, and its success shows that the device already holds the reading end.
    int writer = row.writer == Writer::None ? -1 : ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_EQ(writer < 0, row.writer == Writer::None);
    // Can be called repeatedly: the descriptor becomes -1 after the first close. It serves as the
    // unblock step of the reader and runs again after it.
    const auto closeWriter = [&writer] {
      if (writer >= 0) ::close(writer);
      writer = -1;
    };
    Collector sink(device, h, 0);
    {
      ReadOnThread read(device, h, sink, closeWriter);
      if (row.writer == Writer::DataThenClose) {
        for (std::size_t at = 0; at < data.size(); at += 1000) {
          // 24,676 bytes go out as 24 pieces of 1000 and one of 676. No piece fills a block of
          // 8192, so the reader has to gather several.
          const std::size_t piece = std::min<std::size_t>(1000, data.size() - at);
          ASSERT_EQ(::write(writer, data.data() + at, piece), static_cast<ssize_t>(piece));
        }
        // While a writer is open, more bytes could still come to fill the last block; the close
        // tells the reader that the remaining 100 are the end.
        closeWriter();
      }
      ASSERT_TRUE(sink.waitForBytes(data.size()));
      // Measures the CPU time of the reader thread alone while this thread does the reference
      // work. The data has been delivered by now, so a reader that truly waits adds next to
      // nothing.
      const double before = cpu_time::ThreadMs(read.thread());
      cpu_time::RunBusyReference();
      EXPECT_LT(cpu_time::ThreadMs(read.thread()) - before, cpu_time::kReferenceMs / 3)
          << "the reader spins while the pipe gives nothing";
      EXPECT_TRUE(read.cancelAndWait()) << "a cancel did not end a read waiting for the pipe";
      EXPECT_EQ(read.result(), std::optional<int>(0));
    }
    closeWriter();
    EXPECT_EQ(sink.bytes, data);
    // 24,676 bytes give three blocks of 8192 and one of 100; the rows without data expect no block
    // at all, not an empty one.
    std::vector<std::size_t> whole(data.size() / 8192, 8192);
    if (data.size() % 8192) whole.push_back(data.size() % 8192);
    EXPECT_EQ(sink.sizes, whole);
  }
}

struct FreqCase {
  std::uint32_t min, max, hz;
  bool ok;
};

// Both limits belong to the range: 1,766,000,000 is accepted and one hertz more is refused.
// 2,300,000,000 would be negative as a signed 32-bit number.
TEST_F(ReplayFiles, FrequenciesAreUnsignedAndLimitsRefuse) {
  const FreqCase cases[] = {
      {0, UINT32_MAX, 1'090'000'000, true},
      {0, UINT32_MAX, 2'300'000'000u, true},  // above 2^31
      {24'000'000, 1'766'000'000, 1'766'000'000, true},
      {24'000'000, 1'766'000'000, 1'766'000'001, false},
      {24'000'000, 1'766'000'000, 23'999'999, false},
      {24'000'000, 1'766'000'000, 2'300'000'000u, false},
  };
  for (const FreqCase& c : cases) {
    ReplayOptions o = options({file("a.bin", 100)});
    o.minFreqHz = c.min;
    o.maxFreqHz = c.max;
    ReplayDevice device(o);
    SdrHandle h = nullptr;
    ASSERT_EQ(device.open(h, 0), 0);
    int result = device.setCenterFreq(h, c.hz);
    EXPECT_EQ(result == 0, c.ok) << c.hz << " in " << c.min << ".." << c.max;
    // After a refused call the frequency still reads 0, as on a device that was never tuned.
    EXPECT_EQ(device.centerFreq(h), c.ok ? c.hz : 0u);
  }
}

TEST_F(ReplayFiles, StopAtEndDeliversTheFileOnceInBlocksWithAShortLastBlock) {
  std::string path = file("a.bin", 3 * 8192 + 100);
  ReplayDevice device(options({path}, ReplayEnd::Stop));
  SdrHandle h = nullptr;
  ASSERT_EQ(device.open(h, 0), 0);
  Collector sink(device, h, 0);
  // A value no read is expected to return, so the check for 0 below proves that readAsync set it.
  int result = -99;
  std::thread reader([&] { result = device.readAsync(h, sink, 0, SdrDevice::kBlockLength); });
  ASSERT_TRUE(sink.waitForBytes(3 * 8192 + 100));
  // At its end the device stays quiet until cancelled.
  while (device.cancelAsync(h) != 0) std::this_thread::yield();
  reader.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(sink.sizes, (std::vector<std::size_t>{8192, 8192, 8192, 100}));
  EXPECT_EQ(sink.bytes, contents("a.bin"));
  EXPECT_EQ(sink.roomWaits, 0) << "full pace never waits for the consumer";
}

// Read calls of this process so far (every thread), from the kernel's count.
std::uint64_t ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  // The kernel's lines have the form "name: number", so each round takes one whole line. When the
  // counter cannot be read the function gives 0.
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return 0;
}

// The file is read in chunks of 64 KiB and still handed over in blocks of
// the length asked for.
TEST_F(ReplayFiles, ReadsTheFileInLargeChunksAndHandsOverBlocks) {
  constexpr std::size_t kSize = 64 * 8192 + 100;  // 512 KiB and a short last block
  std::string path = file("a.bin", kSize);
  ReplayDevice device(options({path}, ReplayEnd::Stop));
  SdrHandle h = nullptr;
  ASSERT_EQ(device.open(h, 0), 0);
  Collector sink(device, h, 0);
  // Taken after open, so reads made while opening the file stay out of the difference.
  const std::uint64_t callsBefore = ReadCalls();
  int result = -99;
  std::thread reader([&] { result = device.readAsync(h, sink, 0, SdrDevice::kBlockLength); });
  ASSERT_TRUE(sink.waitForBytes(kSize));
  while (device.cancelAsync(h) != 0) std::this_thread::yield();
  reader.join();
  // Counted after the join, when the reader can add no more calls. A chunk of 64 KiB holds eight
  // blocks, so 524,388 bytes need eight full chunks and one of 100 bytes.
  const std::uint64_t calls = ReadCalls() - callsBefore;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(sink.bytes, contents("a.bin"));
  ASSERT_EQ(sink.sizes.size(), 65u);
  EXPECT_EQ(sink.sizes.back(), 100u);
  sink.sizes.pop_back();
  EXPECT_EQ(sink.sizes, std::vector<std::size_t>(64, 8192));
  // 9 chunks (the last one short) and this test's own reads of the count;
  // block by block it would take 65.
  EXPECT_LE(calls, 9u + 4u);
}

TEST_F(ReplayFiles, LoopStartsAgainAfterTheShortBlock) {
  std::string path = file("a.bin", 8192 + 50);
  ReplayDevice device(options({path}, ReplayEnd::Loop));
  SdrHandle h = nullptr;
  ASSERT_EQ(device.open(h, 0), 0);
  // The limit of 24,726 bytes is reached exactly with the sixth block. The read runs on this
  // thread and returns only because the sink cancels, and no seventh block may follow.
  Collector sink(device, h, 3 * (8192 + 50));
  EXPECT_EQ(device.readAsync(h, sink, 0, SdrDevice::kBlockLength), 0);  // cancelled by the sink
  EXPECT_EQ(sink.sizes, (std::vector<std::size_t>{8192, 50, 8192, 50, 8192, 50}));
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), contents("a.bin").begin(), contents("a.bin").end());
  EXPECT_EQ(sink.bytes, expected);
}

TEST_F(ReplayFiles, OneFileServesBothTunersAndTwoFilesOneEach) {
  // Different seeds make the files differ from their first byte, so a tuner playing the wrong one
  // is noticed.
  std::string a = file("a.bin", 9000, 1), b = file("b.bin", 9000, 99);
  struct Case {
    std::vector<std::string> files;
    const char* expectA;
    const char* expectB;
  } cases[] = {{{a}, "a.bin", "a.bin"}, {{a, b}, "a.bin", "b.bin"}};
  for (const Case& c : cases) {
    ReplayDevice device(options(c.files, ReplayEnd::Loop));
    SdrHandle ha = nullptr, hb = nullptr;
    ASSERT_EQ(device.open(ha, 0), 0);
    ASSERT_EQ(device.open(hb, 1), 0);
    Collector sinkA(device, ha, 9000), sinkB(device, hb, 9000);
    std::thread readerB([&] { device.readAsync(hb, sinkB, 0, SdrDevice::kBlockLength); });
    // Both tuners read at the same time, one on this thread, so a position in the file shared
    // between them would mix up their bytes.
    device.readAsync(ha, sinkA, 0, SdrDevice::kBlockLength);
    readerB.join();
    // Cuts off anything past one pass of the file; a read that came up short would be padded with
    // zeros and fail the comparison.
    sinkA.bytes.resize(9000);
    sinkB.bytes.resize(9000);
    EXPECT_EQ(sinkA.bytes, contents(c.expectA));
    EXPECT_EQ(sinkB.bytes, contents(c.expectB));
  }
}

TEST_F(ReplayFiles, LockStepAsksForRoomBeforeEveryBlock) {
  ReplayOptions o = options({file("a.bin", 5 * 8192)}, ReplayEnd::Loop);
  o.pace = ReplayPace::Lockstep;
  ReplayDevice device(o);
  SdrHandle h = nullptr;
  ASSERT_EQ(device.open(h, 0), 0);
  // The cancel comes during the fourth of five blocks, so four waits are expected: one ahead of
  // each block delivered and none for a fifth.
  Collector sink(device, h, 4 * 8192);
  device.readAsync(h, sink, 0, SdrDevice::kBlockLength);
  EXPECT_EQ(sink.roomWaits, 4);
}

// A real-time replay at a tiny rate sleeps for hours after its first block;
// a cancel must still end the read at once.
TEST_F(ReplayFiles, CancelWakesARealTimeReplayBetweenBlocks) {
  ReplayOptions o = options({file("a.bin", 4 * 8192)}, ReplayEnd::Loop);
  o.pace = ReplayPace::Realtime;
  ReplayDevice device(o);
  SdrHandle h = nullptr;
  ASSERT_EQ(device.open(h, 0), 0);
  // A block of 8192 bytes is 4096 I/Q pairs, which at one pair a second lasts more than an hour.
  ASSERT_EQ(device.setSampleRate(h, 1), 0);
  Collector sink(device, h, 0);
  std::thread reader([&] { device.readAsync(h, sink, 0, SdrDevice::kBlockLength); });
  ASSERT_TRUE(sink.waitForBytes(8192));
  while (device.cancelAsync(h) != 0) std::this_thread::yield();
  reader.join();
  // A second block would mean that the cancel let the pending one through or that the pace was not
  // kept.
  EXPECT_EQ(sink.sizes.size(), 1u);
  EXPECT_LT(device.cancelAsync(h), 0) << "nothing to cancel once the read has ended";
}

struct EnvCase {
  const char* name;
  std::map<std::string, std::string> env;
  // When false, the fields below are not compared, so such rows fill them with placeholders.
  bool present;
  std::vector<std::string> files;
  ReplayPace pace;
  ReplayEnd end;
  std::uint32_t devices;
  std::uint32_t minHz, maxHz;
  int tuner;
};

class ReplayEnvironment : public testing::TestWithParam<EnvCase> {};

TEST_P(ReplayEnvironment, ReadsOptions) {
  const EnvCase& c = GetParam();
  // Takes the place of getenv with the same contract: null for a variable that is not set. The
  // returned pointers stay valid because the map belongs to the test parameter.
  auto options = ReplayOptionsFromEnvironment([&](const char* name) -> const char* {
    auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  });
  ASSERT_EQ(options.has_value(), c.present);
  if (!options) return;
  EXPECT_EQ(options->files, c.files);
  EXPECT_EQ(options->pace, c.pace);
  EXPECT_EQ(options->end, c.end);
  EXPECT_EQ(options->devices, c.devices);
  EXPECT_EQ(options->minFreqHz, c.minHz);
  EXPECT_EQ(options->maxFreqHz, c.maxHz);
  EXPECT_EQ(options->tunerType, c.tuner);
}

// An empty file list counts as unset. In the last row each unusable value, such as the reversed
// range 9-1, falls back to its own default without discarding the recording. The closing lambda
// turns the row name into the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Env, ReplayEnvironment,
    testing::Values(
        EnvCase{"Unset", {}, false, {}, {}, {}, 0, 0, 0, 0},
        EnvCase{"Empty", {{"PELLWIN_REPLAY", ""}}, false, {}, {}, {}, 0, 0, 0, 0},
        EnvCase{"Defaults", {{"PELLWIN_REPLAY", "x.bin"}}, true, {"x.bin"},
                ReplayPace::Realtime, ReplayEnd::Loop, 2, 0, UINT32_MAX, 5},
        EnvCase{"Everything",
                {{"PELLWIN_REPLAY", "x.bin,y.bin"},
                 {"PELLWIN_REPLAY_PACE", "lockstep"},
                 {"PELLWIN_REPLAY_END", "stop"},
                 {"PELLWIN_REPLAY_DEVICES", "1"},
                 {"PELLWIN_REPLAY_FREQ", "24000000-1766000000"},
                 {"PELLWIN_REPLAY_TUNER", "1"}},
                true, {"x.bin", "y.bin"}, ReplayPace::Lockstep, ReplayEnd::Stop, 1,
                24'000'000, 1'766'000'000, 1},
        EnvCase{"FullPace", {{"PELLWIN_REPLAY", "x.bin"}, {"PELLWIN_REPLAY_PACE", "full"}}, true,
                {"x.bin"}, ReplayPace::Full, ReplayEnd::Loop, 2, 0, UINT32_MAX, 5},
        EnvCase{"UnreadableValuesKeepDefaults",
                {{"PELLWIN_REPLAY", "x.bin"},
                 {"PELLWIN_REPLAY_PACE", "fast"},
                 {"PELLWIN_REPLAY_DEVICES", "two"},
                 {"PELLWIN_REPLAY_FREQ", "9-1"}},
                true, {"x.bin"}, ReplayPace::Realtime, ReplayEnd::Loop, 2, 0, UINT32_MAX, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
