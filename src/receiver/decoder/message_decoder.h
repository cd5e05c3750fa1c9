#pragma once
// The message decoder. Frames of confirmed aircraft are first filed into the
// slot of their kind (StoreMessage, in the decoder timers); every 2000 ms the
// decode pass replays each filled slot through DecodeAndReport, which decodes
// the frame into the entry and sends its SBS line.
//
// Frames are byte arrays, byte 0 first: 7 bytes of a 56-bit frame or 14 of a
// 112-bit one. Everything here runs on the GUI thread with the table lock held.
#include <cstdint>

#include "platform/clock.h"
#include "receiver/decoder/cpr.h"
#include "receiver/decoder/output_sinks.h"

namespace pellwin {

struct TFlight;

// What a decode needs besides the frame and the entry.
struct DecodeEnv {
  OutputSinks& sinks;
  const Clock& clock;
  const HomeLocation& home;
  std::uint64_t* cprRejected = nullptr;  // counts global positions refused as implausible
};

// Files a frame of the given DF into its slot (DF 0, 4, 5, 11: 7 bytes; DF 16
// to 21: 14 bytes).
void StoreMessage(int df, const std::uint8_t* frame, TFlight& f);
// Decodes a replayed frame as the given DF (0, 4, 5, 11, 16, 17, 20 or 21),
// marks the entry decoded and sends the SBS line when a client listens.
void DecodeAndReport(int df, const std::uint8_t* frame, TFlight& f, const DecodeEnv& env);

// The decoders, one per format or type code.
void DecodeAirAirReply(const std::uint8_t* frame, TFlight& f);     // DF0, DF16
void DecodeAltitudeReply(const std::uint8_t* frame, TFlight& f);   // DF4, DF20
void DecodeIdentityReply(const std::uint8_t* frame, TFlight& f);   // DF5, DF21
void DecodeCapability(const std::uint8_t* frame, TFlight& f);      // DF11, DF17
void DecodeExtendedSquitter(const std::uint8_t* frame, TFlight& f, const PositionEnv& pos);
void DecodeAirbornePosition(const std::uint8_t* frame, TFlight& f, int tc, const PositionEnv& pos);
void DecodeSurfacePosition(const std::uint8_t* frame, TFlight& f, const PositionEnv& pos);
void DecodeVelocity(const std::uint8_t* frame, TFlight& f);
void DecodeTc28(const std::uint8_t* frame, TFlight& f);
void DecodeTc30(const std::uint8_t* frame, TFlight& f);
void DecodeTc31(const std::uint8_t* frame, TFlight& f);

// Comm-B register of a DF20/21 reply: 0x20, 0x40, 0x50, 0x60, or 0 for none.
int InferBds(const std::uint8_t* frame);
void DecodeBds20(const std::uint8_t* frame, TFlight& f);
void DecodeBds40(const std::uint8_t* frame, TFlight& f);
void DecodeBds50(const std::uint8_t* frame, TFlight& f);
void DecodeBds60(const std::uint8_t* frame, TFlight& f);

// Stores a decoded barometric altitude (a code that gives none leaves the
// altitude unknown) and applies the altitude label rule.
void StoreAltitude(TFlight& f, int feet);
// "F" and the flight level, "F000" below 0; nothing for an unknown altitude.
void ApplyAltitudeLabel(TFlight& f);
// An aircraft on the ground: no climb, altitude 0, label "G---".
void SetOnGroundAltitude(TFlight& f);

}  // namespace pellwin
