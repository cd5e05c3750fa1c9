/*
 * Files incoming Mode-S frames in an aircraft's slots and later decodes a replayed frame into the
 * entry's fields. StoreMessage chooses the slot by downlink format, type code or inferred
 * register, and a newer frame of the same kind overwrites the older one. DecodeAndReport runs the
 * matching decoder and then, if an SBS client is connected, sends the line that fits the frame.
 * Both stages work on the same TFlight, whose ground state, altitude and label are shared by
 * several decoders, so the order of replays affects the outcome.
 */
#include "receiver/decoder/message_decoder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "receiver/decoder/aircraft.h"
#include "receiver/decoder/frame_bits.h"
#include "receiver/decoder/mode_s_codes.h"
#include "receiver/decoder/raw_frames.h"
#include "receiver/decoder/sbs_lines.h"

namespace pellwin {

namespace {

PositionEnv PositionEnvOf(const DecodeEnv& env) {
  const auto now = env.clock.nowUtc().time_since_epoch();
  // The time is in seconds since the clock's epoch; the position check uses differences between
  // two such times.
  return {env.home, std::chrono::duration<double>(now).count(), env.cprRejected};
}

template <std::size_t N>
void File(std::array<std::uint8_t, N>& slotBytes, bool& slotValid, const std::uint8_t* frame) {
  // The slot's size sets the length, so the frame must hold at least that many bytes, and a
  // 14-byte frame put into a short slot keeps its first 7.
  std::memcpy(slotBytes.data(), frame, N);
  slotValid = true;
}

void FileShort(ShortSlot& slot, const std::uint8_t* frame) { File(slot.bytes, slot.valid, frame); }
void FileLong(LongSlot& slot, const std::uint8_t* frame) { File(slot.bytes, slot.valid, frame); }

int TypeCode(const std::uint8_t* frame) { return static_cast<int>(MeBits(frame, 1, 5)); }

void StoreExtendedSquitter(int df, const std::uint8_t* frame, TFlight& f) {
  // A DF19 frame with a non-zero application field is no extended squitter.
  if (df == 19 && FrameBits(frame, 6, 8) != 0) {
    f.rawdf19 = BytesToHex(frame, 14);
    return;
  }
  f.esdf = df;
  const int tc = TypeCode(frame);
  // Even and odd positions have separate slots so that one half does not overwrite the other
  // before the decode pass can pair them.
  const bool odd = MeBit(frame, 22);
  if (tc == 0 || (tc >= 9 && tc <= 18)) {
    FileLong(odd ? f.slotoddpos : f.slotevenpos, frame);
  } else if (tc >= 1 && tc <= 4) {
    FileLong(f.slotident, frame);
  } else if (tc >= 5 && tc <= 8) {
    FileLong(odd ? f.slotoddsfc : f.slotevensfc, frame);
  } else if (tc == 19) {
    FileLong(f.slotvelocity, frame);
  } else if (tc == 28) {
    FileLong(f.slottc28, frame);
  } else if (tc == 30) {
    FileLong(f.slottc30, frame);
  } else if (tc == 31) {
    FileLong(f.slottc31, frame);
  }
}

void StoreCommB(const std::uint8_t* frame, TFlight& f, LongSlot& bds20, LongSlot& bds40, LongSlot& bds50,
                LongSlot& bds60) {
  // The same inference runs again in CommBStep at replay, so a filed frame reaches the decoder of
  // the slot it was put in. Replies that match no register are not filed.
  switch (InferBds(frame)) {
    case 0x20: FileLong(bds20, frame); f.bds20seen = 1; break;
    case 0x40: FileLong(bds40, frame); f.bds40seen = 1; break;
    case 0x50: FileLong(bds50, frame); f.bds50seen = 1; break;
    case 0x60: FileLong(bds60, frame); f.bds60seen = 1; break;
    default: break;
  }
}

// FS, DR and UM of DF4, 5, 20 and 21, with the ground state and the marks they signal.
void DecodeStatusFields(const std::uint8_t* frame, TFlight& f) {
  f.fs = static_cast<int>(FrameBits(frame, 6, 8));
  f.dr = static_cast<int>(FrameBits(frame, 9, 13));
  f.um = static_cast<int>(FrameBits(frame, 14, 19));
  // Status 1 and 3 mean on the ground, 0 and 2 airborne. Values 4 and 5 do not tell, so the
  // earlier ground state stays.
  if (f.fs == 1 || f.fs == 3) {
    f.onground = 1;
    f.altitude = 0;
    f.altlabel = "G---";
  } else if (f.fs == 0 || f.fs == 2) {
    f.onground = 0;
  }
  if (f.fs == 4 || f.fs == 5) f.spimark = 6;
  // The ranges overlap: status 4 raises both the ident and the alert mark.
  if (f.fs >= 2 && f.fs <= 4) f.alertmark = 6;
  // Starts at 60 against 6 for the others, so this mark outlasts them by 54 passes.
  if (f.dr == 2 || f.dr == 3 || f.dr == 6 || f.dr == 7) f.acasmark = 60;
}

void CommBStep(const std::uint8_t* frame, TFlight& f) {
  switch (InferBds(frame)) {
    case 0x20: DecodeBds20(frame, f); break;
    case 0x40: DecodeBds40(frame, f); break;
    case 0x50: DecodeBds50(frame, f); break;
    case 0x60: DecodeBds60(frame, f); break;
    default: f.rawbds = BytesToHex(frame, 14); break;
  }
}

void Send(const DecodeEnv& env, int type, const TFlight& f) {
  env.sinks.SendToSbsClients(MsgLine(type, f, SbsDateTime(env.clock)));
}

// The SBS line of a replayed extended squitter, by its type code.
void ReportExtendedSquitter(const std::uint8_t* frame, const TFlight& f, const std::string& callsignBefore,
                            const DecodeEnv& env) {
  const int tc = TypeCode(frame);
  const bool hasPosition = f.lat != kUnknownPos;
  if (tc >= 1 && tc <= 4) {
    // An ID line goes out first, and only when this frame changed the callsign; the type 1 line
    // follows either way.
    if (f.callsign != callsignBefore) {
      env.sinks.SendToSbsClients(IdLine(f.icao, SbsDateTime(env.clock), f.callsign));
    }
    Send(env, 1, f);
  } else if (tc >= 5 && tc <= 8) {
    // A position frame can be decoded without yielding a position, for lack of a pair or
    // reference; no line is sent until the entry has one.
    if (hasPosition) Send(env, 2, f);
  } else if (tc == 0 || (tc >= 9 && tc <= 18)) {
    if (hasPosition) Send(env, 3, f);
  } else if (tc == 19) {
    Send(env, 4, f);
  }
}

}  // namespace

void ApplyAltitudeLabel(TFlight& f) {
  // An unknown altitude leaves the previous label in place.
  if (f.altitude <= kUnknown) return;
  // Small negative altitudes are shown as zero, and the stored number is changed along with the
  // label.
  if (f.altitude < 0) {
    f.altitude = 0;
    f.altlabel = "F000";
    return;
  }
  char label[16];
  // Hundreds of feet with at least three digits: 4520 gives "F045".
  std::snprintf(label, sizeof label, "F%03d", static_cast<int>(std::nearbyint(f.altitude / 100.0)));
  f.altlabel = label;
}

void SetOnGroundAltitude(TFlight& f) {
  f.vrate = 0;
  f.altitude = 0;
  f.altlabel = "G---";
}

void StoreAltitude(TFlight& f, int feet) {
  // Anything at or below -999 is folded into the one altitude sentinel, which later tests such as
  // altitude > kUnknown rely on.
  f.altitude = feet <= kUnknown ? kUnknownAlt : feet;
  ApplyAltitudeLabel(f);
}

void StoreMessage(int df, const std::uint8_t* frame, TFlight& f) {
  switch (df) {
    case 0: FileShort(f.slotdf0, frame); break;
    case 4: FileShort(f.slotdf4, frame); break;
    case 5: FileShort(f.slotdf5, frame); break;
    case 11: FileShort(f.slotdf11, frame); break;
    case 16: FileLong(f.slotdf16, frame); break;
    case 17:
    case 18:
    case 19: StoreExtendedSquitter(df, frame, f); break;
    case 20:
      // DF20 has its status and altitude fields at the same bits as DF4, all within the first 7
      // bytes, so it also refreshes the DF4 slot. DF21 does the same for DF5.
      FileShort(f.slotdf4, frame);
      StoreCommB(frame, f, f.slotdf20bds20, f.slotdf20bds40, f.slotdf20bds50, f.slotdf20bds60);
      break;
    case 21:
      FileShort(f.slotdf5, frame);
      StoreCommB(frame, f, f.slotdf21bds20, f.slotdf21bds40, f.slotdf21bds50, f.slotdf21bds60);
      break;
    default: break;
  }
}

void DecodeAirAirReply(const std::uint8_t* frame, TFlight& f) {
  f.bit8 = static_cast<int>(FrameBits(frame, 8, 8));
  f.sl = static_cast<int>(FrameBits(frame, 9, 11));
  f.ri = static_cast<int>(FrameBits(frame, 14, 17));
  // The altitude field is not read on the ground; the altitude becomes 0, which still counts as
  // known when the report line is chosen.
  if (FrameBit(frame, 6)) {  // vertical status: on the ground
    SetOnGroundAltitude(f);
    return;
  }
  f.onground = 0;
  StoreAltitude(f, AltitudeCode(static_cast<int>(FrameBits(frame, 20, 32)), 13, f));
}

void DecodeAltitudeReply(const std::uint8_t* frame, TFlight& f) {
  // Must run first: it sets the ground state tested next. With status 4 or 5, the state left by
  // earlier frames decides.
  DecodeStatusFields(frame, f);
  if (f.onground != 0) {
    SetOnGroundAltitude(f);
  } else {
    StoreAltitude(f, AltitudeCode(static_cast<int>(FrameBits(frame, 20, 32)), 13, f));
  }
  // Replaces just the label; the number stays in the entry.
  if (f.altitude > 51000) f.altlabel = "???";
}

void DecodeIdentityReply(const std::uint8_t* frame, TFlight& f) {
  DecodeStatusFields(frame, f);
  f.squawk = SquawkFromId(static_cast<int>(FrameBits(frame, 20, 32)));
}

void DecodeCapability(const std::uint8_t* frame, TFlight& f) {
  f.ca = static_cast<int>(FrameBits(frame, 6, 8));
  // Capability 4 means on the ground and 5 airborne; other values leave the ground state alone.
  if (f.ca == 4) {
    f.onground = 1;
    f.altitude = 0;
    f.altlabel = "G---";
  } else if (f.ca == 5) {
    f.onground = 0;
  }
}

void DecodeAndReport(int df, const std::uint8_t* frame, TFlight& f, const DecodeEnv& env) {
  // The SBS message type to send; 0 means no line.
  int line = 0;
  // Copied before the squitter is decoded, since decoding overwrites the callsign that the report
  // compares with.
  std::string callsignBefore;
  switch (df) {
    case 0:
      DecodeAirAirReply(frame, f);
      // Type 7 is sent only with a known altitude, whether from this frame or set to 0 on the
      // ground.
      line = f.altitude > kUnknown ? 7 : 0;
      break;
    case 4:
      DecodeAltitudeReply(frame, f);
      line = 5;
      break;
    case 5:
      DecodeIdentityReply(frame, f);
      line = 6;
      break;
    case 11:
      DecodeCapability(frame, f);
      line = 8;
      break;
    case 16:
      DecodeAirAirReply(frame, f);
      f.rawdf16 = BytesToHex(frame, 14);
      line = f.altitude > kUnknown ? 7 : 0;
      break;
    case 17:
      // The capability step is the squitter decoder's first (frames filed
      // from DF18 and DF19 replay here too and have none).
      callsignBefore = f.callsign;
      DecodeExtendedSquitter(frame, f, PositionEnvOf(env));
      break;
    case 20:
      DecodeAltitudeReply(frame, f);
      // The status step has already filled the shared fields; this adds the register's values and
      // may reject them without undoing the status part.
      CommBStep(frame, f);
      line = 5;
      break;
    case 21:
      DecodeIdentityReply(frame, f);
      CommBStep(frame, f);
      line = 6;
      break;
    default:
      break;
  }
  // Set before the client check, so the entry is marked as decoded even when nobody is connected.
  f.decodedflag = 1;
  if (!env.sinks.AnySbsClient()) return;
  // Squitters pick their line by type code in the report function, so line is still 0 for them.
  if (df == 17) {
    ReportExtendedSquitter(frame, f, callsignBefore, env);
  } else if (line != 0) {
    Send(env, line, f);
  }
}

}  // namespace pellwin
