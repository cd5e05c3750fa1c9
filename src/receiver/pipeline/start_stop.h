#pragma once
// START and STOP of the receiver: the dongles, the reader threads, the TCP
// and UDP services on the port plan, and the two 5 ms decoder timers that a
// filled capture buffer wakes. The main window collects the values of its
// controls into a StartRequest and shows the outcome; everything else of the
// sequence happens here.
//
// Threads: every call is made on the GUI thread. The reader threads only
// fill the capture rings; a filled buffer is announced to the GUI thread by
// a queued call, which starts that tuner's decoder timer.
//
// A START that fails gives back what it took (ports, devices), so START can
// be tried again. STOP cancels and joins both reader threads; the
// destructor does the same and closes the devices.
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "receiver/device/capture_ring.h"
#include "receiver/pipeline/command_line.h"
#include "receiver/decoder/output_sinks.h"
#include "receiver/output/port_plan.h"
#include "receiver/device/reader_thread.h"
#include "receiver/device/sdr_device.h"
#include "receiver/device/sdr_device_control.h"
#include "receiver/output/services.h"

namespace pellwin {

enum TunerId { kTunerA = 0, kTunerB = 1 };

// The tuner values START applies (from the window's controls).
struct TunerSettings {
  std::uint32_t frequency = 1'090'000'000;
  std::uint32_t sampleRate = 2'000'000;
  double gainDb = 24.0;
  bool tunerAgc = true;  // "Tuner AGC" down
  bool rtlAgc = true;    // "RTL AGC" down
};

struct StartRequest {
  ReceiverSwitches switches;
  std::string udpHost;      // Config dialog host text
  std::string udpPortText;  // Config dialog port text
  std::array<TunerSettings, 2> tuners;
};

// What a tuner looks like after START, for the window's controls.
struct TunerOutcome {
  TunerInfo info;
  int gainEntry = -1;    // selected entry of the gain list, -1 for none
  double gainDb = 24.0;  // configured gain afterwards
  bool tuned = false;    // frequency set (panel black); false: failed (orange)
  std::string header;    // "Tuner A - <type> - <serial>"
};

struct StartOutcome {
  bool ok = false;
  std::string errorBox;    // shown in an error box when not empty
  std::string portStatus;  // "TCP Port: <raw port>" once the ports are set
  std::optional<std::string> udpPortText;  // new text of the dialog's port
  std::string captionSuffix;               // appended to the main window caption
  std::array<TunerOutcome, 2> tuners;
};

// The decoders' output on the services.
class ServiceSinks : public OutputSinks {
 public:
  explicit ServiceSinks(ReceiverServices& services) : services_(services) {}
  bool AnySbsClient() const override { return services_.anySbsClient(); }
  void SendToSbsClients(std::string_view line) override { services_.sendToSbsClients(line); }
  bool RawClientConnected() const override { return services_.hasRawClient(); }
  void SendToRawClient(std::span<const std::uint8_t> frame) override {
    services_.sendRaw(frame.data(), frame.size());
  }
  bool UdpSending() const override { return services_.sendUdp(); }
  void SendUdpFrame(std::span<const std::uint8_t> frame) override {
    services_.sendUdpFrame(frame.data(), frame.size());
  }

 private:
  ReceiverServices& services_;
};

class ReceiverSession : public QObject {
  Q_OBJECT

 public:
  using Log = std::function<void(const std::string&)>;
  // One filled capture buffer of a tuner (8-bit unsigned I/Q pairs), on the
  // GUI thread; the buffer stays untouched by the reader during the call.
  using DemodulateHook =
      std::function<void(TunerId tuner, const std::uint8_t* samples, std::size_t length)>;
  // Opens the HTTP server on a port; true when it is active.
  using HttpOpener = std::function<bool(std::uint16_t port)>;
  using Loadable = std::function<bool(const char*)>;

  ReceiverSession(std::unique_ptr<SdrDevice> device, const QHostAddress& listenAddress, Log log,
                  QObject* parent = nullptr);
  ~ReceiverSession() override;

  StartOutcome start(const StartRequest& request);
  // Cancels and joins both reader threads and stops the decoder timers.
  void stop();
  // stop, then closes every port and device (START may run again).
  void release();

  bool started() const { return started_; }
  const PortPlan& ports() const { return ports_; }
  SdrDevice& device() { return *device_; }
  ReceiverServices& services() { return services_; }
  OutputSinks& sinks() { return sinks_; }
  TunerInfo& tuner(TunerId id) { return tuners_[id]; }
  CaptureRing& ring(TunerId id) { return *rings_[id]; }
  QTimer& decoderTimer(TunerId id) { return timers_[id]; }
  bool readerRunning(TunerId id) const { return readers_[id] && readers_[id]->running(); }

  void setDemodulateHook(DemodulateHook hook) { demodulate_ = std::move(hook); }
  // The HTTP server (opened with "http"): open, and close when a START fails.
  void setHttpServer(HttpOpener open, std::function<void()> close) {
    openHttp_ = std::move(open);
    closeHttp_ = std::move(close);
  }
  void setLibraryCheck(Loadable loadable) { loadable_ = std::move(loadable); }

 private:
  bool openServices(const StartRequest& request, StartOutcome& out);
  bool openTuners(const StartRequest& request, StartOutcome& out);
  void applyTuner(TunerId id, const TunerSettings& settings, TunerOutcome& out);
  void bufferReady(TunerId id);
  void decoderTick(TunerId id);
  void closeDevices();

  std::unique_ptr<SdrDevice> device_;
  ReceiverServices services_;
  ServiceSinks sinks_{services_};
  Log log_;
  std::array<TunerInfo, 2> tuners_;
  std::array<std::unique_ptr<CaptureRing>, 2> rings_;
  std::array<std::unique_ptr<ReaderThread>, 2> readers_;
  std::array<QTimer, 2> timers_;
  std::array<std::uint64_t, 2> buffersTaken_{};
  PortPlan ports_;
  bool started_ = false;
  DemodulateHook demodulate_;
  HttpOpener openHttp_;
  std::function<void()> closeHttp_;
  Loadable loadable_;
};

}  // namespace pellwin
