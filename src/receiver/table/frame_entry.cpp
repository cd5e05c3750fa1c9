/*
 * Takes a Mode-S frame through format and parity checks, then look-up and filing under the table
 * lock, then the outputs once that lock is released. ModeSFrame settles the address and the fate,
 * FileFrame answers whether the aircraft is confirmed, and Output stamps, lists, sends and counts.
 * Mode A/C replies skip the table but share the list, raw and counting steps. The per-tuner counts
 * grow until TakePacketRate reads and zeroes them.
 */
#include "receiver/table/frame_entry.h"

#include <cstring>
#include <mutex>

#include "receiver/table/list_lines.h"
#include "receiver/decoder/message_decoder.h"
#include "receiver/decoder/modes_crc.h"
#include "receiver/decoder/raw_frames.h"
#include "receiver/decoder/sbs_lines.h"

namespace pellwin {

namespace {

bool HandledDf(int df) {
  return df == 0 || df == 4 || df == 5 || df == 11 || (df >= 16 && df <= 21);
}

bool IsAirbornePosition(const std::uint8_t* frame) {
  // The type code is the top five bits of the fifth byte: 0x58 >> 3 gives 11, an airborne
  // position.
  const int tc = frame[4] >> 3;
  return tc >= 9 && tc <= 18;
}

}  // namespace

FrameEntry::FrameEntry(FlightTable& table, ReceiverList& list, const Clock& clock)
    : table_(table), list_(list), clock_(clock) {}

FrameFate FrameEntry::ModeSFrame(Tuner tuner, const std::uint8_t* frame, int sampleIndex, int level) {
  const int df = frame[0] >> 3;
  if (!HandledDf(df)) return FrameFate::Dropped;
  const bool longFrame = df >= 16 && (frame[11] | frame[12] | frame[13]) != 0;
  std::uint32_t syndrome = 0;
  std::uint32_t address = 0;

  if (longFrame) {
    // DF17 to DF19 carry the address in clear, so their syndrome must be 0. The other long formats
    // overlay the parity with the address, so the syndrome is itself the address and a bit error
    // shows up only as an unfamiliar one.
    syndrome = ModeSParity(frame) ^ Bytes24(frame + 11);
    const bool squitter = df >= 17 && df <= 19;
    if (squitter && syndrome != 0) return FrameFate::Dropped;
    address = squitter ? Bytes24(frame + 1) : syndrome;
    if (!FileFrame(df, frame, address, df == 17 || df == 18)) return FrameFate::Dropped;
    if (switches.offset) {
      // While the offset is measured, other long frames are still filed for decoding but produce
      // no output and do not count as accepted.
      if (df != 17 || !IsAirbornePosition(frame)) return FrameFate::Filed;
      // The message goes in before Output, which leads to MeasureOffset pushing the matching time;
      // an early return between the two would leave a message without its time.
      offsets_.PushMessage(tuner, frame);
    }
    Output(tuner, frame, true, syndrome, sampleIndex, level);
    return FrameFate::Output;
  }

  if ((frame[4] | frame[5] | frame[6]) == 0 || switches.offset) return FrameFate::Dropped;
  syndrome = ModeSParityShort(frame) ^ Bytes24(frame + 4);
  // DF11 may carry the interrogator code in the low 7 bits.
  if (df == 11 && (syndrome & 0xFFFF80) != 0) return FrameFate::Dropped;
  // DF11 carries its address in clear; for the other short formats the syndrome is the address.
  address = df == 11 ? Bytes24(frame + 1) : syndrome;
  // A short frame is 7 bytes; whatever was sliced after them is not part of it.
  std::uint8_t shortFrame[14] = {};
  std::memcpy(shortFrame, frame, 7);
  if (!FileFrame(df, shortFrame, address, df == 11)) return FrameFate::Dropped;
  Output(tuner, shortFrame, false, syndrome, sampleIndex, level);
  return FrameFate::Output;
}

// Returns false when the table is full or the aircraft is still unconfirmed; such a frame is not
// stored. The lock is held for the whole call because the entry reference is used to the end.
bool FrameEntry::FileFrame(int df, const std::uint8_t* frame, std::uint32_t address, bool confirmAtOnce) {
  std::lock_guard lock(table_.mutex());
  int index = -1;
  // A match may be an unconfirmed entry, so finding one does not make it valid; that is tested
  // below.
  if (!table_.FindFlightByIcao(address, index, table_.highest(), FlightTable::kLife)) {
    index = table_.NewFlight(table_.highest(), FlightTable::kLife);
    if (index < 0) return false;
    // NewFlight leaves the previous address in place, so the new one must be written before the
    // entry is used.
    table_.SetAddress(index, address);
  }
  TFlight& f = table_[index];
  if (!f.valid) {
    // An address derived from the syndrome needs repetition as proof: counting from 0, sightings 1
    // to 4 are dropped and the fifth confirms the aircraft.
    if (!confirmAtOnce && ++f.sightings <= 4) return false;
    OutputSinks& sinks = table_.sinks();
    if (sinks.AnySbsClient()) sinks.SendToSbsClients(AirLine(f.icao, SbsDateTime(clock_)));
    f.valid = true;
    f.wasvalid = true;
  }
  StoreMessage(df, frame, f);
  return true;
}

void FrameEntry::Output(Tuner tuner, const std::uint8_t* frame, bool longFrame, std::uint32_t syndrome,
                        int sampleIndex, int level) {
  const std::int64_t time = FrameTimes::ModeSTime(times_.SampleTime(tuner, sampleIndex));
  const std::int64_t gap = times_.Gap(tuner, time);
  if (switches.offset) MeasureOffset(tuner, frame, time);
  if (ListWanted(true)) {
    ListStamp stamp{switches.timeDisplay, {}, gap};
    if (stamp.timeDisplay) stamp.timeOfDay = times_.TimeOfDayText(time);
    list_.AddLogLine(ModeSListLine(tuner, frame, longFrame ? 11 : 4, syndrome, level, stamp));
  }
  if (longFrame) {
    SendRaw(frame, 14, kTypeLong, level);
  } else {
    SendRaw(frame, 7, kTypeShort, level);
  }
  ++accepted_[Index(tuner)];
}

void FrameEntry::MeasureOffset(Tuner tuner, const std::uint8_t* frame, std::int64_t time) {
  offsets_.PushTime(tuner, time);
  const Tuner other = tuner == Tuner::A ? Tuner::B : Tuner::A;
  const int j = offsets_.Find(other, frame);
  if (j < 0) return;
  // The difference is A's time minus B's, whichever tuner reports second: A at 1000 and B at 1040
  // give -40 both ways.
  const std::int64_t d = tuner == Tuner::A ? time - offsets_.TimeAt(Tuner::B, j)
                                           : offsets_.TimeAt(Tuner::A, j) - time;
  if (onOffsetText) onOffsetText(OffsetText(d, tuner));
}

void FrameEntry::SendRaw(const std::uint8_t* payload, int count, char type, int level) {
  OutputSinks& sinks = table_.sinks();
  const bool raw = sinks.RawClientConnected();
  const bool udp = sinks.UdpSending();
  if (!raw && !udp) return;
  // Encoded once, and only when someone listens; both sends read the same buffer, so it must live
  // until the second returns.
  const RawFrame out = switches.avr ? AvrFrame(payload, count) : BeastFrame(type, level, payload, count);
  if (raw) sinks.SendToRawClient(out.span());
  if (udp) sinks.SendUdpFrame(out.span());
}

// With the main window hidden, lines are still made if the log is open and the caller allows it.
// Mode A/C replies allow it only with a valid altitude.
bool FrameEntry::ListWanted(bool alsoWithLog) const {
  if (!list_.listDown()) return false;
  return switches.mainVisible || (alsoWithLog && list_.logOpen());
}

void FrameEntry::ModeACReply(Tuner tuner, int sampleIndex, int a, int b, int c, int d, int level,
                             int flightLevel) {
  const std::int64_t time = FrameTimes::ModeACTime(times_.SampleTime(tuner, sampleIndex));
  const std::int64_t gap = times_.Gap(tuner, time);
  const std::string code{static_cast<char>('0' + a), static_cast<char>('0' + b), static_cast<char>('0' + c),
                         static_cast<char>('0' + d)};
  if (ListWanted(flightLevel >= 0)) {
    ListStamp stamp{switches.timeDisplay, {}, gap};
    if (stamp.timeDisplay) stamp.timeOfDay = times_.TimeOfDayText(time);
    std::string last;
    if (code == lastListedCode_[Index(tuner)] && list_.TakeLastLine(last)) {
      list_.AddLogLine(last + ModeACRepeatText(stamp));
    } else {
      list_.AddLogLine(ModeACListLine(tuner, code, level, flightLevel, stamp));
    }
    // Only a listed reply can be extended by the next one of its code.
    lastListedCode_[Index(tuner)] = code;
  }
  const auto payload = ModeACPayload(a, b, c, d);
  SendRaw(payload.data(), 2, kTypeModeAC, level);
  ++accepted_[Index(tuner)];
}

// The halving is an integer division: 90 accepted frames give 45, which exceeds 0, 10, 20 and 40
// and lights four; a single frame gives 0 and lights none.
int FrameEntry::TakePacketRate(Tuner tuner) {
  const std::uint32_t perSecond = accepted_[Index(tuner)] / 2;
  accepted_[Index(tuner)] = 0;
  static constexpr std::uint32_t kThresholds[6] = {0, 10, 20, 40, 80, 120};
  int lights = 0;
  for (std::uint32_t t : kThresholds) {
    if (perSecond > t) ++lights;
  }
  return lights;
}

}  // namespace pellwin
