/*
 * Checks how received bytes are wrapped for output in the binary Beast format and the AVR text
 * format. Both builders return a fixed buffer with a used size, so the tests compare only that
 * leading part. Beast doubles each 0x1A in the payload, since that byte also starts a frame, while
 * AVR writes plain hex and needs no escape.
 */
#include "receiver/decoder/raw_frames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pellwin;

namespace {

std::vector<std::uint8_t> Bytes(const RawFrame& f) { return {f.bytes.begin(), f.bytes.begin() + f.size}; }

TEST(RawFrames, BeastModeSFrameWithEscapedMarker) {
  const std::uint8_t frame[7] = {0x5D, 0x1A, 0x40, 0xD6, 0x1A, 0x00, 0x01};
  // Marker, type, six timestamp bytes and the 45 (0x2D) make nine bytes; the seven payload bytes
  // grow to nine because two of them are 0x1A.
  const std::vector<std::uint8_t> expected = {0x1A, 0x32, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x2D,
                                              0x5D, 0x1A, 0x1A, 0x40, 0xD6, 0x1A, 0x1A, 0x00, 0x01};
  EXPECT_EQ(Bytes(BeastFrame(kTypeShort, 45, frame, 7)), expected);
}

// The worst case for the buffer: each of the 14 bytes doubles, giving 37 in all.
TEST(RawFrames, BeastLongFrameOfAllMarkersFits) {
  std::uint8_t frame[14];
  std::fill(std::begin(frame), std::end(frame), 0x1A);
  const RawFrame f = BeastFrame(kTypeLong, 27, frame, 14);
  EXPECT_EQ(f.size, 9 + 28);
  EXPECT_EQ(f.bytes[1], 0x33);
}

TEST(RawFrames, AvrShowsTheMarkerOnce) {
  const std::uint8_t frame[7] = {0x5D, 0x1A, 0x40, 0xD6, 0x1A, 0x00, 0x01};
  const RawFrame f = AvrFrame(frame, 7);
  EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.begin() + f.size), "*5D1A40D61A0001;\r\n");
}

TEST(RawFrames, ModeACReply) {
  const auto payload = ModeACPayload(1, 2, 0, 0);
  const std::vector<std::uint8_t> beast = {0x1A, 0x31, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x2D, 0x12, 0x00};
  EXPECT_EQ(Bytes(BeastFrame(kTypeModeAC, 45, payload.data(), 2)), beast);
  const RawFrame avr = AvrFrame(payload.data(), 2);
  EXPECT_EQ(std::string(avr.bytes.begin(), avr.bytes.begin() + avr.size), "*1200;\r\n");
}

TEST(RawFrames, HexAndEscapeHelpers) {
  const std::uint8_t bytes[3] = {0x00, 0xAB, 0x1A};
  EXPECT_EQ(BytesToHex(bytes, 3), "00AB1A");
  // Twice the input length, the most that escaping can produce.
  std::uint8_t out[6];
  EXPECT_EQ(EscapeFrameBytes(bytes, 3, out), 4);
  EXPECT_EQ(out[3], 0x1A);
  for (auto b : BeastTimestamp()) EXPECT_EQ(b, 0xFF);
}

}  // namespace
