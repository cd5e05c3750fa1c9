#include "receiver/decoder/modes_crc.h"

#include <gtest/gtest.h>

#include <random>

#include "../frame_builders.h"

using namespace pellwin;

namespace {

// The register form of the parity, bit by bit, as the frame format defines it.
std::uint32_t ReferenceParity(const std::uint8_t* data, int bytes) {
  const int bits = bytes * 8;
  std::uint8_t buf[18] = {};
  for (int i = 0; i < bytes; ++i) buf[i] = data[i];
  std::uint32_t reg = (std::uint32_t{buf[0]} << 24) | (std::uint32_t{buf[1]} << 16) | (std::uint32_t{buf[2]} << 8) | buf[3];
  for (int i = 0; i < bits; ++i) {
    if (reg & 0x80000000u) reg ^= 0xFFFA0480u;
    const int next = i + 32;  // the bit that enters the register
    const int bit = next < bits ? (buf[next >> 3] >> (7 - (next & 7))) & 1 : 0;
    reg = (reg << 1) | static_cast<std::uint32_t>(bit);
  }
  return reg >> 8;
}

TEST(ModeSParity, PublishedSquittersHaveZeroSyndrome) {
  for (const char* hex : {"8D4840D6202CC371C32CE0576098", "8D40621D58C382D690C8AC2863A7",
                          "8D40621D58C386435CC412692AD6", "8D485020994409940838175B284F",
                          "8DA05F219B06B6AF189400CBC33F"}) {
    const Frame f = Hex(hex);
    EXPECT_EQ(ModeSParity(f.data()) ^ Bytes24(f.data() + 11), 0u) << hex;
  }
}

TEST(ModeSParity, CorruptedBitGivesNonZeroSyndrome) {
  Frame f = Hex("8D4840D6202CC371C32CE0576098");
  f[6] ^= 0x10;
  EXPECT_NE(ModeSParity(f.data()) ^ Bytes24(f.data() + 11), 0u);
}

TEST(ModeSParity, TableFormEqualsRegisterForm) {
  std::mt19937 rng(7);
  for (int n = 0; n < 500; ++n) {
    std::uint8_t data[11];
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    EXPECT_EQ(ModeSParity(data), ReferenceParity(data, 11));
    EXPECT_EQ(ModeSParityShort(data), ReferenceParity(data, 4));
  }
}

// The parity field of a frame built here := the reference parity XOR a value,
// so the frame does not depend on the function under test.
Frame SealedByReference(Frame f, int bytes, std::uint32_t value) {
  const std::uint32_t p = ReferenceParity(f.data(), bytes - 3) ^ value;
  for (int i = 0; i < 3; ++i) f[static_cast<std::size_t>(bytes - 3 + i)] = static_cast<std::uint8_t>(p >> (16 - 8 * i));
  return f;
}

// Comm-B altitude replies as published with the addresses of their senders.
TEST(ModeSParity, PublishedRepliesGiveTheirAddressBack) {
  const struct {
    const char* hex;
    std::uint32_t address;
  } replies[] = {
      {"A0001839CA3800315800007448D9", 0x400940},
      {"A000139381951536E024D4CCF6B5", 0x3C4DD2},
      {"A000029CFFBAA11E2004727281F1", 0x4243D0},
  };
  for (const auto& r : replies) {
    const Frame f = Hex(r.hex);
    EXPECT_EQ(ModeSParity(f.data()) ^ Bytes24(f.data() + 11), r.address) << r.hex;
  }
}

// Address/parity replies of each accepted short and long format: the syndrome is the address.
TEST(ModeSParity, AddressParityRepliesGiveTheAddressBack) {
  const std::uint32_t address = 0x4840D6;
  for (int df : {0, 4, 5}) {
    Frame f{};
    SetBits(f, 1, 5, static_cast<std::uint32_t>(df));
    SetBits(f, 20, 32, 0x0C3A);
    f = SealedByReference(f, 7, address);
    EXPECT_EQ(ModeSParityShort(f.data()) ^ Bytes24(f.data() + 4), address) << "DF" << df;
  }
  for (int df : {16, 20, 21}) {
    Frame f{};
    SetBits(f, 1, 5, static_cast<std::uint32_t>(df));
    SetMe(f, 1, 8, 0x20);
    f = SealedByReference(f, 14, address);
    EXPECT_EQ(ModeSParity(f.data()) ^ Bytes24(f.data() + 11), address) << "DF" << df;
  }
}

TEST(ModeSParity, AllCallReplyKeepsTheInterrogatorCode) {
  const Frame f = SealedByReference(Squitter(0x4840D6, 11, 5), 7, 0x000005);
  EXPECT_EQ(ModeSParityShort(f.data()) ^ Bytes24(f.data() + 4), 0x000005u);
}

}  // namespace
