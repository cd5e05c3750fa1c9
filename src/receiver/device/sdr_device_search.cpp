// The "Max/Min" range search of sdr_device_control.h: each edge is a table
// row of phases that step the frequency while a probe result holds.
#include <cstdint>
#include <vector>

#include "platform/text_helpers.h"
#include "receiver/device/sdr_device_control.h"

namespace pellwin {

namespace {

constexpr std::int64_t kHz = 1, kKHz = 1000 * kHz, kMHz = 1000 * kKHz;

enum class Start { Probe, TakenOk, TakenFailing };
enum class Success { LastFailed, LastOk, Always };

struct Phase {
  std::int64_t step;
  bool whileOk;         // repeat while the last probe was OK (else: while it failed)
  std::int64_t bound;   // and while the frequency is above (step < 0) or below (step > 0) this
  bool takeOkFirst = false;  // the last result counts as OK when the phase begins
};

struct EdgeSearch {
  const char* text;
  std::int64_t start;
  Start startAs;
  std::vector<Phase> phases;
  Success success;
  std::int64_t offset;  // added to the final frequency for the logged value
  bool closingQuote = true;
};

struct Prober {
  SdrDevice& device;
  SdrHandle handle;
  int code = 0;
  // A frequency the tuner cannot be given (below 0 or above 32 bits) fails
  // without a call, instead of wrapping round to another frequency.
  bool probe(std::int64_t hz) {
    code = hz < 0 || hz > UINT32_MAX ? -1 : device.setCenterFreq(handle, static_cast<std::uint32_t>(hz));
    return code == 0;
  }
};

void RunEdge(Prober& prober, const EdgeSearch& edge, const LogSink& log) {
  std::int64_t f = edge.start;
  bool ok = edge.startAs == Start::Probe ? prober.probe(f) : edge.startAs == Start::TakenOk;
  for (const Phase& phase : edge.phases) {
    if (phase.takeOkFirst) ok = true;
    auto inRange = [&] { return phase.step < 0 ? f > phase.bound : f < phase.bound; };
    while (ok == phase.whileOk && inRange()) {
      f += phase.step;
      ok = prober.probe(f);
    }
  }
  bool found = edge.success == Success::Always || (edge.success == Success::LastOk) == ok;
  if (!found) {
    log("Cannot set freq:" + std::to_string(prober.code));
    return;
  }
  std::string value = FloatToStrDot(static_cast<double>(f + edge.offset) / kKHz);
  log(std::string(edge.text) + "\"" + value + " kHz" + (edge.closingQuote ? "\"" : ""));
}

std::vector<EdgeSearch> E4000Edges() {
  return {
      {"First VHF freq set: ", 70 * kMHz, Start::Probe,
       {{-kMHz, true, 50 * kMHz}, {100 * kKHz, false, 70 * kMHz}, {-10 * kKHz, true, 50 * kMHz},
        {kKHz, true, 70 * kMHz}},
       Success::LastFailed, -kKHz},
      {"Last UHF freq set: ", 2300 * kMHz, Start::TakenFailing,
       {{-kMHz, false, 1000 * kMHz}, {100 * kKHz, true, 2300 * kMHz},
        {-10 * kKHz, false, 1000 * kMHz}, {kKHz, true, 2300 * kMHz}},
       Success::LastFailed, -kKHz},
      {"First L-gap freq set: ", 1000 * kMHz, Start::Probe,
       {{kMHz, true, 1300 * kMHz}, {-100 * kKHz, false, 1000 * kMHz},
        {10 * kKHz, true, 1300 * kMHz}, {-kKHz, false, 1000 * kMHz}},
       Success::LastOk, kKHz},
      {"Last L-gap freq set: ", 1300 * kMHz, Start::Probe,
       {{-kMHz, true, 1000 * kMHz}, {100 * kKHz, false, 1300 * kMHz},
        {-10 * kKHz, true, 1000 * kMHz}, {kKHz, false, 1300 * kMHz}},
       Success::LastOk, -kKHz},
      {"First HF freq set: ", 15 * kMHz, Start::Probe,
       {{-kMHz, true, 10 * kMHz}, {100 * kKHz, false, 15 * kMHz}, {-10 * kKHz, true, 10 * kMHz},
        {kKHz, true, 15 * kMHz}},
       Success::LastFailed, -kKHz, false},
      {"Last HF freq set: ", 40 * kMHz, Start::TakenFailing,
       {{-kMHz, false, 10 * kMHz}, {100 * kKHz, true, 40 * kMHz}, {-10 * kKHz, false, 10 * kMHz},
        {kKHz, true, 40 * kMHz}},
       Success::LastFailed, -kKHz},
  };
}

std::vector<EdgeSearch> R820tEdges() {
  return {
      {"Lowest tuner freq set: ", 42 * kMHz, Start::TakenOk,
       {{-10 * kMHz, true, 0},
        {kMHz, true, 42 * kMHz, true},
        {-kMHz, true, 0, true},
        {100 * kKHz, true, 42 * kMHz},
        {-10 * kKHz, true, 0}},
       Success::Always, 10 * kKHz},
      {"Highest HF freq set: ", 1650 * kMHz, Start::TakenOk,
       {{10 * kMHz, true, 2000 * kMHz},
        {-kMHz, true, 1642 * kMHz, true},
        {kMHz, true, 2000 * kMHz, true}},
       Success::Always, -kMHz},
  };
}

}  // namespace

void SearchFrequencyRange(SdrDevice& device, SdrHandle handle, int tunerType, const LogSink& log) {
  log("Searching frequencies...please wait...");
  Prober prober{device, handle};
  std::vector<EdgeSearch> edges;
  if (tunerType == 1) edges = E4000Edges();
  else if (tunerType == 5) edges = R820tEdges();
  for (const EdgeSearch& edge : edges) RunEdge(prober, edge, log);
  log("Max/min/gap search completed...");
}

}  // namespace pellwin
