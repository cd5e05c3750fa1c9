/*
 * Brings both tuners and the network services up as one unit and takes them down again. start
 * checks the drivers, finds the dongles, opens ports, then tuners, applies the settings and
 * launches the readers last; a failure after discovery goes through release. From then on a filled
 * ring queues bufferReady, which arms that tuner's timer, and decoderTick lends the buffer to the
 * demodulate hook. The handles in tuners_ are shared with the reader threads, so readers must be
 * stopped before devices are closed.
 */
#include "receiver/pipeline/start_stop.h"

#include "platform/text_helpers.h"
#include "receiver/device/rtlsdr_device.h"

namespace pellwin {

namespace {

// Both arrays are indexed by TunerId, so their order must follow kTunerA = 0 and kTunerB = 1.
const char* const kPrefix[2] = {"A: ", "B: "};
const char* const kLetter[2] = {"A", "B"};

}  // namespace

ReceiverSession::ReceiverSession(std::unique_ptr<SdrDevice> device,
                                 const QHostAddress& listenAddress, Log log, QObject* parent)
    : QObject(parent),
      device_(std::move(device)),
      services_(listenAddress),
      log_(std::move(log)),
      loadable_(LibraryLoadable) {
  // Rings and timers are made once and survive stop and start; only the readers are made anew for
  // each START.
  for (int id : {kTunerA, kTunerB}) {
    rings_[id] = std::make_unique<CaptureRing>();
    timers_[id].setInterval(5);
    connect(&timers_[id], &QTimer::timeout, this, [this, id] { decoderTick(TunerId(id)); });
    // Runs on the reader thread: only a queued call crosses to the GUI thread.
    rings_[id]->setReadyHandler([this, id](int) {
      // With this session as the context object, Qt drops a notice still queued when the session
      // is destroyed.
      QMetaObject::invokeMethod(this, [this, id] { bufferReady(TunerId(id)); },
                                Qt::QueuedConnection);
    });
  }
}

ReceiverSession::~ReceiverSession() {
  stop();
  closeDevices();
}

// A call while already started returns ok = false and changes nothing. The driver and discovery
// failures return without release because no port or device has been opened by then.
StartOutcome ReceiverSession::start(const StartRequest& request) {
  StartOutcome out;
  if (started_) return out;
  DriverCheck drivers = CheckDriverLibraries(loadable_);
  for (const auto& line : drivers.log) log_(line);
  if (!drivers.ok) return out;

  DongleDiscovery found = DiscoverDongles(*device_, log_);
  if (!found.ok) return out;
  tuners_[kTunerA] = TunerInfo{};
  tuners_[kTunerB] = TunerInfo{};
  tuners_[kTunerA].index = found.indexA;
  tuners_[kTunerB].index = found.indexB;

  // Services come first, so a port that cannot be opened ends START before a tuner is touched.
  // Either step may fail halfway; release copes with whatever part was opened.
  if (!openServices(request, out) || !openTuners(request, out)) {
    release();
    return out;
  }
  for (int id : {kTunerA, kTunerB}) {
    applyTuner(TunerId(id), request.tuners[id], out.tuners[id]);
  }
  // A frequency that cannot be set does not fail START: it only leaves tuned false for the window
  // to show. The buffer is reset after tuning and before a reader starts on the handle.
  for (int id : {kTunerA, kTunerB}) {
    const auto& t = request.tuners[id];
    out.tuners[id].tuned =
        SetTunerFrequency(*device_, kPrefix[id], tuners_[id].handle, t.frequency, log_);
    ResetTunerBuffer(*device_, kPrefix[id], tuners_[id].handle, log_);
  }
  // bufferReady ignores notices while this is false, so it is set before a reader can fill a
  // buffer.
  started_ = true;
  for (int id : {kTunerA, kTunerB}) {
    readers_[id] = std::make_unique<ReaderThread>(*device_, tuners_[id].handle, *rings_[id]);
    readers_[id]->start();
  }
  out.ok = true;
  return out;
}

// Returns false at the first fatal problem and leaves ports already opened to the caller's
// release. Problems reach the user in two ways: errorBox for failed opens and a bad port text, the
// log alone for port plan and UDP target errors.
bool ReceiverSession::openServices(const StartRequest& request, StartOutcome& out) {
  const ReceiverSwitches& sw = request.switches;
  auto indexA = static_cast<std::uint32_t>(tuners_[kTunerA].index);
  PortPlanResult plan = ComputePortPlan(indexA, sw.portbase, sw.port30003);
  if (!plan.ok) {
    log_(plan.error);
    return false;
  }
  ports_ = plan.ports;
  if (sw.portbase > 0) log_("Portbase override active: " + std::to_string(sw.portbase));
  out.portStatus = "TCP Port: " + std::to_string(ports_.raw);

  std::string error;
  if (!services_.openRawAndUdp(ports_.raw, ports_.udpReceive, error)) {
    out.errorBox = error;
    return false;
  }
  log_("TCP server port opened: " + std::to_string(services_.rawPort()));
  log_("UDP receiver port opened: " + std::to_string(services_.udpReceivePort()));
  if (!services_.openSbs(ports_.sbs, error)) {
    out.errorBox = error;
    return false;
  }
  log_("Port 30003 type TCP server opened: " + std::to_string(services_.sbsPort()));
  // HTTP is optional: without the switch, without an opener or when the opener returns false,
  // START carries on.
  if (sw.http && openHttp_ && openHttp_(ports_.http)) {
    log_("HTTP server port opened: " + std::to_string(ports_.http));
  }

  // The dialog text has to be a number only when the udptarget switch is 0. With "abc" and a
  // nonzero switch, 0 is passed on as the dialog port together with the switch.
  auto dialogPort = ParseInteger(request.udpPortText);
  if (!dialogPort && sw.udptarget == 0) {
    out.errorBox = "'" + request.udpPortText + "' is not a valid integer value";
    return false;
  }
  UdpTargetResult target = ComputeUdpTarget(dialogPort.value_or(0), indexA, sw.udptarget);
  if (!target.ok) {
    log_(target.error);
    return false;
  }
  if (target.writeBack) out.udpPortText = std::to_string(target.port);
  if (target.changed) log_("UDP target port changed!");
  services_.setUdpTarget(request.udpHost, target.port);
  log_("UDP target is: " + request.udpHost + ":" + std::to_string(target.port));
  return true;
}

// Each step runs for A and then B before the next begins. If B fails to open, A's handle is
// already in tuners_, where closeDevices finds it.
bool ReceiverSession::openTuners(const StartRequest& request, StartOutcome& out) {
  for (int id : {kTunerA, kTunerB}) {
    int index = tuners_[id].index;
    if (!OpenTuner(*device_, kPrefix[id], index, tuners_[id], log_)) return false;
  }
  for (int id : {kTunerA, kTunerB}) {
    out.captionSuffix += ReadTunerType(*device_, kPrefix[id], tuners_[id], log_);
  }
  for (int id : {kTunerA, kTunerB}) ReadXtalFrequencies(*device_, kPrefix[id], tuners_[id], log_);
  for (int id : {kTunerA, kTunerB}) ReadEepromStrings(*device_, kPrefix[id], tuners_[id], log_);
  // The header text uses the type and serial, so it is built after the tuner type and EEPROM
  // reads.
  for (int id : {kTunerA, kTunerB}) {
    out.tuners[id].header = TunerHeader(kLetter[id], tuners_[id]);
  }
  for (int id : {kTunerA, kTunerB}) {
    ReadGainList(*device_, kPrefix[id], tuners_[id], log_);
  }
  for (int id : {kTunerA, kTunerB}) {
    TunerOutcome& t = out.tuners[id];
    GainChoice choice =
        ChooseGain(kPrefix[id], tuners_[id].gainEntries, request.tuners[id].gainDb, log_);
    t.gainEntry = choice.entry;
    t.gainDb = choice.gainDb;
    // A negative entry means that no gain was chosen, and the tuner's gain is then left alone.
    if (choice.entry >= 0) {
      ApplyTunerGain(*device_, kPrefix[id], tuners_[id].handle, t.gainDb, log_);
    }
    // Copied last, so that the outcome holds everything read above, including the gain list.
    t.info = tuners_[id];
  }
  return true;
}

// Relies on the gainEntry and gainDb that openTuners stored in out, so it must run after it.
void ReceiverSession::applyTuner(TunerId id, const TunerSettings& settings, TunerOutcome& out) {
  SdrHandle handle = tuners_[id].handle;
  ApplySampleRate(*device_, kPrefix[id], handle, settings.sampleRate, log_);
  ApplyRtlAgc(*device_, kPrefix[id], handle, settings.rtlAgc, log_);
  ApplyTunerAgc(*device_, kPrefix[id], handle, settings.tunerAgc, log_);
  // With the tuner's own AGC off the manual gain of the list applies.
  if (!settings.tunerAgc && out.gainEntry >= 0) {
    ApplyTunerGain(*device_, kPrefix[id], handle, out.gainDb, log_);
  }
}

// Can be called repeatedly, since a missing reader is skipped. Ports and devices stay open.
// Notices queued before the join may still arrive later; started_ = false makes bufferReady
// discard them.
void ReceiverSession::stop() {
  for (int id : {kTunerA, kTunerB}) {
    timers_[id].stop();
    if (readers_[id]) readers_[id]->stop();
    readers_[id].reset();
  }
  started_ = false;
}

void ReceiverSession::release() {
  stop();
  services_.closeAll();
  if (closeHttp_) closeHttp_();
  closeDevices();
}

// Clearing each handle makes a second call harmless, as when the destructor follows release.
void ReceiverSession::closeDevices() {
  for (auto& t : tuners_) {
    if (t.handle != nullptr) device_->close(t.handle);
    t.handle = nullptr;
  }
}

void ReceiverSession::bufferReady(TunerId id) {
  // A running timer is left alone: restarting it on every notice would keep
  // it from ever firing while buffers come faster than its interval.
  if (started_ && !timers_[id].isActive()) timers_[id].start();
}

// Stopping the timer first makes it fire once per wake-up; the next notice arms it again. Buffers
// completed between two ticks share one run: with 5 taken and 8 completed, the hook is called once
// and 8 is recorded.
void ReceiverSession::decoderTick(TunerId id) {
  timers_[id].stop();
  CaptureRing& ring = *rings_[id];
  std::uint64_t completed = ring.completed();
  if (completed == buffersTaken_[id]) return;  // nothing new since the last run
  // The lease lasts to the end of this function and so covers the hook call. When none is granted,
  // buffersTaken_ keeps its old value and the next notice tries again.
  CaptureRing::Lease lease(ring);
  if (lease.index() < 0) return;
  buffersTaken_[id] = completed;
  if (demodulate_) demodulate_(id, lease.data(), CaptureRing::kBufferSize);
}

}  // namespace pellwin
