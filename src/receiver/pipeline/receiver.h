#pragma once
// The receiver without its windows: the session START brings up, the list,
// the aircraft table, the frame entry, the HTTP server, both tuners'
// demodulators and the statistics tick, wired to each other. The main window
// gets one from the program and drives it; other windows attach to the same
// object.
//
// What used to reach window code goes through hooks the window sets: the
// lines for the list, the measured time offset and the end of each
// demodulator run. Left alone, the receiver puts its lines straight into
// the list.
//
// Threads: built, used and destroyed on the GUI thread; the hooks are called
// there too. The HTTP server's own threads only read the table under its lock.
#include <QHostAddress>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "receiver/output/http_server.h"
#include "receiver/pipeline/command_line.h"
#include "receiver/pipeline/start_stop.h"
#include "receiver/table/demod_wiring.h"
#include "receiver/table/flight_table.h"
#include "receiver/table/frame_entry.h"
#include "receiver/table/list_log.h"
#include "receiver/table/statistics.h"

namespace pellwin {

// The demodulators' name of a tuner.
inline Tuner ToTuner(TunerId id) { return id == kTunerA ? Tuner::A : Tuner::B; }

class Receiver {
 public:
  using Log = std::function<void(const std::string&)>;

  // The servers listen on listenAddress; the list log goes into listFolder;
  // of the switches, "avr" and "newp" shape the frame path. The clock must
  // outlive the receiver.
  Receiver(std::unique_ptr<SdrDevice> device, const QHostAddress& listenAddress,
           const ReceiverSwitches& switches, const std::filesystem::path& listFolder,
           const Clock& clock);
  // Stops the readers first, then takes the parts down in the reverse order
  // of their wiring.
  ~Receiver();
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;

  // A line for the list: the session's messages and an HTTP port that cannot
  // be opened. By default the line is added to the list.
  void setLog(Log log) { log_ = std::move(log); }
  // The text of a successful time offset measurement between the tuners.
  void setOffsetText(std::function<void(const std::string&)> show) {
    frameEntry_->onOffsetText = std::move(show);
  }
  // After a capture buffer ran through its tuner's demodulator (the list may
  // have new lines).
  void setDemodulated(std::function<void()> done) { demodulated_ = std::move(done); }

  ReceiverSession& session() { return *session_; }
  ReceiverList& list() { return list_; }
  const ReceiverList& list() const { return list_; }
  // The table the frame entry fills; its output goes to the session's services.
  FlightTable& flightTable() { return *flightTable_; }
  FrameEntry& frameEntry() { return *frameEntry_; }
  ReceiverHttpServer& httpServer() { return *http_; }
  ReceiverDemodulators& demodulators() { return *demods_; }
  StatisticsTimer& statistics() { return *statistics_; }

 private:
  void log(const std::string& line) {
    if (log_) log_(line);
  }

  const Clock& clock_;
  // Before the parts, so it outlives the frame entry that writes to it.
  ReceiverList list_;
  Log log_;
  std::function<void()> demodulated_;
  std::string listenHost_;  // the HTTP server's, in the library's spelling
  std::unique_ptr<ReceiverSession> session_;
  std::unique_ptr<FlightTable> flightTable_;
  std::unique_ptr<FrameEntry> frameEntry_;
  std::unique_ptr<ReceiverHttpServer> http_;
  std::unique_ptr<ReceiverDemodulators> demods_;
  std::unique_ptr<StatisticsTimer> statistics_;
};

}  // namespace pellwin
