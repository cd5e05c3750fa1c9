/*
 * Builds the receiver's parts and wires them together. Samples reach the demodulators through a
 * hook on the session, and the demodulators pass their output to the frame entry, which works on
 * the flight table and the list. The table in turn is built on the session's sinks. Parts hold
 * references to earlier ones, so the order of construction matters.
 */
#include "receiver/pipeline/receiver.h"

namespace pellwin {

Receiver::Receiver(std::unique_ptr<SdrDevice> device, const QHostAddress& listenAddress,
                   const ReceiverSwitches& switches, const std::filesystem::path& listFolder,
                   const Clock& clock)
    : clock_(clock),
      list_(listFolder),
      log_([this](const std::string& line) { list_.AddLogLine(line); }) {
  session_ = std::make_unique<ReceiverSession>(
      std::move(device), listenAddress, [this](const std::string& line) { log(line); });
  flightTable_ = std::make_unique<FlightTable>(session_->sinks(), clock_);
  frameEntry_ = std::make_unique<FrameEntry>(*flightTable_, list_, clock_);
  frameEntry_->switches.avr = switches.avr;
  http_ = std::make_unique<ReceiverHttpServer>(*flightTable_, clock_);
  demods_ = std::make_unique<ReceiverDemodulators>(*frameEntry_);
  demods_->SetRelativeFraming(switches.newp);
  statistics_ = std::make_unique<StatisticsTimer>(*flightTable_, demods_->tables(),
                                                  demods_->demodulator(Tuner::A).noise(),
                                                  demods_->demodulator(Tuner::B).noise());
  // The hook looks up demods_ when it runs, so it must not run once demods_ has been reset. The
  // optional demodulated_ callback follows each block.
  session_->setDemodulateHook([this](TunerId id, const std::uint8_t* samples, std::size_t length) {
    demods_->Run(ToTuner(id), samples, length);
    if (demodulated_) demodulated_();
  });
  listenHost_ = listenAddress == QHostAddress(QHostAddress::Any)
                    ? std::string("0.0.0.0")
                    : listenAddress.toString().toStdString();
  session_->setHttpServer(
      [this](std::uint16_t port) {
        std::string error;
        if (!http_->open(listenHost_, port, &error)) log(error);
        // A failed open is logged here, and the session learns of it only through this result.
        return http_->active();
      },
      [this] { http_->close(); });
}

Receiver::~Receiver() {
  // Stopping comes first because the session's callbacks reach into the objects reset below. Users
  // then go before what they refer to: the server and statistics before the table, and the session
  // last, since the table uses its sinks.
  session_->stop();
  http_.reset();
  statistics_.reset();
  demods_.reset();
  frameEntry_.reset();
  flightTable_.reset();
  session_.reset();
}

}  // namespace pellwin
