/*
 * Checks the way of a received frame from the tuner to the outputs: parity and address checks, the
 * flight table, the raw, UDP and SBS outputs and the receiver list. Tests feed frames with a
 * sample position and a level, then look at the returned fate, the table entry, the recorded
 * output and the last list line. BeginBuffer comes first, since sample positions are turned into
 * times relative to the buffer. The file also replaces the global operator new, to prove that
 * frames cost no allocation when nobody listens.
 */
#include "receiver/table/frame_entry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "fixtures/temp_folder.h"
#include "../frame_builders.h"
#include "../recording_sinks.h"

using namespace pellwin;

// Counts the allocations made while counting is on. ThreadSanitizer brings
// its own operator new, which a program cannot replace.
#if defined(__SANITIZE_THREAD__)
#define COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The feature test sits in an #if of its own because a compiler without __has_feature could not
// parse it in the same line as the defined() check.
#define COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef COUNTS_ALLOCATIONS
#define COUNTS_ALLOCATIONS 1
#endif

// Atomic, because the replaced operators serve the whole program and any thread may allocate.
// Their constant initial values are in place before other static objects, such as the frames
// below, are built.
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};

#if COUNTS_ALLOCATIONS
// GCC 12 takes the free() of these replacements, once inlined into a
// container's destructor, for a mismatch with new; they are a matched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCountAllocations) ++gAllocations;
  // malloc(0) may return null, but operator new must not, so a size of zero asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call the sized form instead of the plain one, so both have to lead to free().
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

const Frame kIdent = Hex("8D4840D6202CC371C32CE0576098");
const Frame kEvenPos = Hex("8D40621D58C382D690C8AC2863A7");

// A complete receiving path with recorded outputs. Both tuners have an open buffer, so a test can
// feed either one straight away. The order of the members matters, as each is built from those
// above it.
class FrameEntryTest : public testing::Test {
 protected:
  FrameEntryTest() {
    entry.BeginBuffer(Tuner::A);
    entry.BeginBuffer(Tuner::B);
  }
  FrameFate Feed(const Frame& f, int sample = 1000, int level = 45, Tuner t = Tuner::A) {
    return entry.ModeSFrame(t, f.data(), sample, level);
  }
  // Looking up is not free of effects: it restarts the aircraft's life, and for an unconfirmed
  // address it resets the position and sends an "OK" line. Count the SBS lines before calling it.
  int Find(std::uint32_t address) {
    int index = -1;
    return table.FindFlightByIcao(address, index, table.highest(), 30) ? index : -1;
  }
  std::string LastLine() const { return list.lines().empty() ? "" : list.lines().back().text; }

  RecordingSinks sinks;
  // Local time 10:20:30.456.
  FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30, 456), 3600};
  FlightTable table{sinks, clock};
  ReceiverList list{std::filesystem::temp_directory_path()};
  FrameEntry entry{table, list, clock};
};

TEST_F(FrameEntryTest, SquitterOfANewAddressIsConfirmedAtOnce) {
  EXPECT_EQ(Feed(kIdent), FrameFate::Output);
  ASSERT_EQ(sinks.sbsLines.size(), 1u);
  // The clock's one hour offset turns 09:20 UTC into 10:20 in the line, and the milliseconds are
  // written as zero although the clock stands at .456.
  EXPECT_EQ(sinks.sbsLines[0].rfind("AIR,,111,11111,4840D6,111111,2026/12/17,10:20:30.000,", 0), 0u);
  const int i = Find(0x4840D6);
  ASSERT_GE(i, 0);
  EXPECT_TRUE(table[i].valid);
  EXPECT_TRUE(table[i].wasvalid);
  EXPECT_TRUE(table[i].slotident.valid);
  EXPECT_EQ(table[i].esdf, 17);

  ASSERT_EQ(sinks.rawFrames.size(), 1u);
  // Escape byte, type '3' for a long frame, six time bytes and the level, then the 14 bytes as
  // received.
  std::vector<std::uint8_t> beast = {0x1A, 0x33, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 45};
  beast.insert(beast.end(), kIdent.begin(), kIdent.end());
  EXPECT_EQ(sinks.rawFrames[0], beast);
  // The list shows the parity remainder in place of the last three bytes: zero for an intact
  // squitter, where the raw output keeps 57 60 98.
  EXPECT_EQ(LastLine(), "A*8D 48 40 D6 20 2C C3 71 C3 2C E0 00 00 00; [ 45]");
  EXPECT_EQ(entry.acceptedCount(Tuner::A), 1u);

  // Known now: no second "AIR".
  Feed(kIdent);
  EXPECT_EQ(sinks.sbsLines.size(), 1u);
}

TEST_F(FrameEntryTest, FailedParityIsDropped) {
  Frame bad = kIdent;
  // A single flipped bit leaves a remainder, and for a squitter that alone is enough to drop the
  // frame before it reaches the table or an output.
  bad[5] ^= 0x01;
  EXPECT_EQ(Feed(bad), FrameFate::Dropped);
  EXPECT_EQ(Find(0x4840D6), -1);
  EXPECT_TRUE(sinks.rawFrames.empty());
  EXPECT_TRUE(list.lines().empty());
}

TEST_F(FrameEntryTest, UnhandledFormatIsDropped) {
  Frame f = kIdent;
  SetBits(f, 1, 5, 24);
  EXPECT_EQ(Feed(f), FrameFate::Dropped);
}

// Here the parity also hides the address, so a damaged reply looks like a good one from another
// aircraft. Only repeated sightings of the same address make it credible: four are dropped and the
// fifth is passed on.
TEST_F(FrameEntryTest, AddressParityReplyNeedsFiveSightings) {
  Frame reply{};
  SetBits(reply, 1, 5, 4);
  SetBits(reply, 20, 32, 0x0C38);
  reply = SealShort(reply, 0xABCDEF);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Feed(reply), FrameFate::Dropped) << n;
    // The first sighting only creates the entry. Each later one finds it unconfirmed, which sends
    // one line, hence n - 1.
    EXPECT_EQ(sinks.sbsLines.size(), static_cast<std::size_t>(n - 1)) << n;  // "STA ... OK" from the second on
  }
  EXPECT_TRUE(sinks.sbsLines.back().find(",ABCDEF,") != std::string::npos);
  EXPECT_TRUE(sinks.sbsLines.back().ends_with(",OK\r\n"));
  EXPECT_EQ(Feed(reply), FrameFate::Output);
  EXPECT_EQ(sinks.sbsLines.back().rfind("AIR,,111,11111,ABCDEF,", 0), 0u);
  const int i = Find(0xABCDEF);
  EXPECT_TRUE(table[i].slotdf4.valid);
  ASSERT_EQ(sinks.rawFrames.size(), 1u);
  // Nine bytes of header and seven of frame, with type '2' for the short form.
  EXPECT_EQ(sinks.rawFrames[0].size(), 9u + 7u);
  EXPECT_EQ(sinks.rawFrames[0][1], '2');
  // The list shows the syndrome: the address.
  EXPECT_EQ(LastLine(), "A*20 00 0C 38 AB CD EF; [ 45]");
}

TEST_F(FrameEntryTest, AllCallReplyInterrogatorCodes) {
  const std::pair<std::uint32_t, FrameFate> cases[] = {
      {0x000005, FrameFate::Output}, {0x000085, FrameFate::Dropped}, {0x000100, FrameFate::Dropped}};
  for (const auto& [ic, fate] : cases) {
    const Frame f = SealShort(Squitter(0x3C6586, 11, 5), ic);
    EXPECT_EQ(Feed(f), fate) << ic;
  }
  // Still the first reply: the two that were dropped did not reach the list.
  EXPECT_EQ(LastLine(), "A*5D 3C 65 86 00 00 05; [ 45]");
}

TEST_F(FrameEntryTest, LongReplyWithZeroParityTakesTheShortPath) {
  Feed(kIdent);  // confirms 4840D6
  Frame df20{};
  SetBits(df20, 1, 5, 20);
  SetBits(df20, 20, 32, 0x0C38);
  SetBits(df20, 60, 70, 0x5A5);  // sliced noise after the short frame
  // Seals only the first 56 bits, so the frame is a correct short reply inside a long one.
  df20 = SealShort(df20, 0x4840D6);
  // Stops before byte 11. The last three bytes stay zero, and this empty long parity is what sends
  // the frame down the short path.
  for (int k = 7; k < 11; ++k) df20[static_cast<std::size_t>(k)] = 0x77;
  EXPECT_EQ(Feed(df20), FrameFate::Output);
  ASSERT_EQ(sinks.rawFrames.size(), 2u);
  EXPECT_EQ(sinks.rawFrames[1].size(), 9u + 7u);
  EXPECT_EQ(sinks.rawFrames[1][1], '2');
  const TFlight& f = table[Find(0x4840D6)];
  // Filed as a short altitude reply; the long slot stays empty, as the bytes behind the short
  // frame are noise.
  EXPECT_TRUE(f.slotdf4.valid);
  EXPECT_FALSE(f.slotdf20bds20.valid);
}

TEST_F(FrameEntryTest, OffsetSwitchPassesOnlyAirbornePositions) {
  Feed(kIdent);
  const std::size_t raw = sinks.rawFrames.size();
  entry.switches.offset = true;
  Frame df20 = Squitter(0, 20);
  SetBits(df20, 6, 32, 0x0C38);
  SetMe(df20, 1, 8, 0x20);
  df20 = SealLong(df20, 0x4840D6);
  // Filed means that the frame was kept for decoding but not sent on; the short reply below is not
  // even kept. The count of raw frames is the same after both.
  EXPECT_EQ(Feed(df20), FrameFate::Filed);
  Frame df4{};
  SetBits(df4, 1, 5, 4);
  df4 = SealShort(df4, 0x4840D6);
  EXPECT_EQ(Feed(df4), FrameFate::Dropped);
  EXPECT_EQ(sinks.rawFrames.size(), raw);
  EXPECT_EQ(Feed(kEvenPos), FrameFate::Output);
  EXPECT_EQ(sinks.rawFrames.size(), raw + 1);
}

TEST_F(FrameEntryTest, OffsetBetweenTunersIsMeasured) {
  entry.switches.offset = true;
  std::string text;
  entry.onOffsetText = [&](const std::string& t) { text = t; };
  Feed(kEvenPos, 1000, 45, Tuner::A);
  EXPECT_EQ(text, "");
  // The same frame heard by the other tuner completes the measurement. 2468 samples at half a
  // microsecond each make 1234 us.
  Feed(kEvenPos, 1000 + 2468, 45, Tuner::B);  // 1.234 ms later
  EXPECT_EQ(text, "Offset: A-B: 1.234 ms [B]");
}

TEST_F(FrameEntryTest, TimeStampsAndGapsInTheList) {
  entry.switches.timeDisplay = true;
  Feed(kIdent, 0);  // sample 1,024,000: 512,000 us after the time base
  EXPECT_EQ(LastLine(), "A:10:20:30.968.000 [     ] *8D 48 40 D6 20 2C C3 71 C3 2C E0 00 00 00; [ 45]");
  Feed(kIdent, 160000);  // 80 ms later
  EXPECT_EQ(LastLine().substr(0, 28), "A:10:20:31.048.000 [80000] *");
  // 200,001 samples are just over 100 ms, and from there on the gap is left blank. The time itself
  // goes on: .968 plus 180 ms gives 31.148.
  Feed(kIdent, 160000 + 200001);  // 100.0005 ms later
  EXPECT_EQ(LastLine().substr(0, 28), "A:10:20:31.148.000 [     ] *");
}

TEST_F(FrameEntryTest, NothingIsBuiltWhenNobodyListens) {
  sinks.sbsClient = sinks.rawClient = false;
  entry.switches.mainVisible = false;
  // The fate does not depend on listeners: the frame is accepted and tracked, and only the
  // building of output is skipped.
  EXPECT_EQ(Feed(kIdent), FrameFate::Output);
  EXPECT_TRUE(sinks.sbsLines.empty());
  EXPECT_TRUE(sinks.rawFrames.empty());
  EXPECT_TRUE(list.lines().empty());
  // Hiding the list has to be enough on its own, even with the window visible.
  list.setListDown(false);
  entry.switches.mainVisible = true;
  Feed(kIdent);
  EXPECT_TRUE(list.lines().empty());
}

TEST_F(FrameEntryTest, NoAllocationPerFrameWhenNobodyListens) {
  if (!COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
  NullSinks nobody;
  FlightTable quiet{nobody, clock};
  FrameEntry quietEntry{quiet, list, clock};
  quietEntry.switches.mainVisible = false;
  // Everything that may allocate during set-up happens before counting starts.
  quietEntry.BeginBuffer(Tuner::A);
  Frame reply{};
  SetBits(reply, 1, 5, 4);
  SetBits(reply, 20, 32, 0x0C38);
  gAllocations = 0;
  gCountAllocations = true;
  for (std::uint32_t n = 0; n < 200; ++n) {
    quietEntry.ModeSFrame(Tuner::A, kIdent.data(), 0, 45);
    quietEntry.ModeSFrame(Tuner::A, kEvenPos.data(), 0, 45);
    // Each of these takes over the unconfirmed entry of the one before, so even a stream of new
    // addresses must work without allocating.
    const Frame r = SealShort(reply, 0x100000 + n);  // a new unconfirmed address each time
    quietEntry.ModeSFrame(Tuner::A, r.data(), 0, 45);
  }
  // Counting ends before the check, so nothing the test framework allocates is included.
  gCountAllocations = false;
  EXPECT_EQ(gAllocations, 0);
  // The count does see the list line once the window is shown.
  quietEntry.switches.mainVisible = true;
  gCountAllocations = true;
  quietEntry.ModeSFrame(Tuner::A, kIdent.data(), 0, 45);
  gCountAllocations = false;
  EXPECT_GT(gAllocations, 0);
}

TEST_F(FrameEntryTest, AvrAndUdpOutput) {
  entry.switches.avr = true;
  sinks.udp = true;
  Feed(kIdent);
  ASSERT_EQ(sinks.udpFrames.size(), 1u);
  const std::string avr(sinks.udpFrames[0].begin(), sinks.udpFrames[0].end());
  EXPECT_EQ(avr, "*8D4840D6202CC371C32CE0576098;\r\n");
  // With AVR on, the raw client gets the same text as UDP instead of the binary form. It carries
  // the parity bytes as received, not the remainder shown in the list.
  EXPECT_EQ(sinks.rawFrames[0], sinks.udpFrames[0]);
}

TEST_F(FrameEntryTest, FullTableDropsNewAddresses) {
  for (int k = 0; k < FlightTable::kSize; ++k) {
    const int i = table.NewFlight(table.highest(), 30);
    table.SetAddress(i, static_cast<std::uint32_t>(0x100000 + k));
    table[i].valid = true;
  }
  // No entry is left for a new address, so even an intact squitter is refused.
  EXPECT_EQ(Feed(kIdent), FrameFate::Dropped);
}

TEST_F(FrameEntryTest, ModeACRepliesAndRepeats) {
  // The four digits of the code follow the sample position, then come the level and the altitude,
  // where -1 means none. Code 1200 is packed two digits to a byte, as 0x12 0x00.
  entry.ModeACReply(Tuner::A, 100, 1, 2, 0, 0, 45, -1);
  const std::vector<std::uint8_t> beast = {0x1A, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x2D, 0x12, 0x00};
  ASSERT_EQ(sinks.rawFrames.size(), 1u);
  EXPECT_EQ(sinks.rawFrames[0], beast);
  EXPECT_EQ(LastLine(), "A*1200; [ 45]        ");
  entry.ModeACReply(Tuner::A, 200, 1, 2, 0, 0, 45, -1);
  entry.ModeACReply(Tuner::A, 300, 1, 2, 0, 0, 45, -1);
  ASSERT_EQ(list.lines().size(), 1u);
  // Repeats of the same code add a dot each to the existing line instead of filling the list with
  // copies.
  EXPECT_EQ(LastLine(), "A*1200; [ 45]        ..");
  entry.ModeACReply(Tuner::B, 300, 3, 1, 2, 0, 60, 123);
  EXPECT_EQ(LastLine(), "B*3120; [ 60] (F123) ");
  // Repeats count as accepted replies, and the reply of tuner B does not count for A.
  EXPECT_EQ(entry.acceptedCount(Tuner::A), 3u);
}

// A reply that was not listed (window hidden, log on, no altitude) must not
// count as listed: the next reply of its code would extend another line.
TEST(FrameEntryModeAC, ReplyLeftOutOfTheListIsNoRepeatLater) {
  const std::filesystem::path folder = MakeTempFolder("pellwin_entry");
  ASSERT_FALSE(folder.empty());
  RecordingSinks sinks;
  FakeClock clock{UtcTimePoint(2026, 12, 17, 9, 20, 30, 456), 3600};
  FlightTable table{sinks, clock};
  ReceiverList list{folder};
  FrameEntry entry{table, list, clock};
  entry.BeginBuffer(Tuner::A);
  ASSERT_TRUE(list.StartLog(clock));
  entry.switches.mainVisible = false;
  entry.ModeACReply(Tuner::A, 100, 1, 2, 0, 0, 45, -1);
  EXPECT_TRUE(list.lines().empty());
  // Becomes the last line of the list. If the hidden reply counted as listed, the next one would
  // put its dot behind this text.
  list.AddLogLine("another line");
  entry.switches.mainVisible = true;
  entry.ModeACReply(Tuner::A, 200, 1, 2, 0, 0, 45, -1);
  ASSERT_EQ(list.lines().size(), 2u);
  EXPECT_EQ(list.lines()[0].text, "another line");
  EXPECT_EQ(list.lines()[1].text, "A*1200; [ 45]        ");
  std::filesystem::remove_all(folder);
}

// With times shown, a repeat adds the gap since the last reply in microseconds instead of a dot.
TEST_F(FrameEntryTest, ModeACRepeatWithTimeDisplayAddsTheGap) {
  entry.switches.timeDisplay = true;
  entry.ModeACReply(Tuner::A, 0, 7, 7, 0, 0, 45, -1);
  // 20,689 samples at 0.48333333 us are 10,000 us.
  entry.ModeACReply(Tuner::A, 20689, 7, 7, 0, 0, 45, -1);
  ASSERT_EQ(list.lines().size(), 1u);
  EXPECT_TRUE(LastLine().ends_with("        10000")) << LastLine();
}

TEST_F(FrameEntryTest, PacketRateLights) {
  for (int n = 0; n < 242; ++n) Feed(kIdent);
  // 242 packets are the first to reach step 6, as the 241 below still give 5. Taking the rate also
  // sets the count back to zero, so the second run starts afresh.
  EXPECT_EQ(entry.TakePacketRate(Tuner::A), 6);
  EXPECT_EQ(entry.acceptedCount(Tuner::A), 0u);
  for (int n = 0; n < 241; ++n) Feed(kIdent);
  EXPECT_EQ(entry.TakePacketRate(Tuner::A), 5);
  EXPECT_EQ(entry.TakePacketRate(Tuner::B), 0);
}

}  // namespace
