// Peak memory of the receiver's main window with the signal explorer: both
// tuners on the replay device (a synthetic recording each, in lockstep),
// first with the explorer never opened, then opened live until both rings
// hold 20 pages, then offline. Prints VmHWM at each step; run it under a
// virtual display (xvfb-run). Budget: closed as before the explorer existed,
// open with full rings at most 150 MB.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/iq_synth.h"
#include "fixtures/temp_folder.h"
#include "platform/dialogs.h"
#include "receiver/app/main_window.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/device/replay_device.h"
#include "ui/speed_button.h"

using namespace pellwin;
namespace fs = std::filesystem;

namespace {

double StatusMb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
  }
  return 0;
}

void Report(const char* step) {
  std::printf("%-44s VmHWM %6.1f MB  VmRSS %6.1f MB\n", step, StatusMb("VmHWM:"), StatusMb("VmRSS:"));
  std::fflush(stdout);
}

bool RunUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const fs::path folder = MakeTempFolder("orlevo_memory");
  for (int tuner = 0; tuner < 2; ++tuner) {
    IqSynth synth(2 * static_cast<std::size_t>(kExplorerPageSamples));
    synth.AddNoise(6, static_cast<std::uint32_t>(tuner + 5));
    synth.WriteFile((folder / (tuner == 0 ? "a.bin" : "b.bin")).string());
  }
  ReplayOptions replay;
  replay.files = {(folder / "a.bin").string(), (folder / "b.bin").string()};
  replay.pace = ReplayPace::Realtime;
  ScriptedDialogs dialogs;
  ReceiverWindowSetup setup;
  setup.dialogs = &dialogs;
  setup.clock = &DefaultClock();
  setup.programFolder = folder;
  setup.args = {"-nonag", "-portbase=23100"};
  setup.receiver = MakeReceiver(setup, std::make_unique<ReplayDevice>(replay), QHostAddress::LocalHost);
  {
    TForm1 window(std::move(setup));
    window.setQuit([] {});
    window.session().setLibraryCheck([](const char*) { return true; });
    window.InitForm();
    window.show();
    window.BitBtn1Click(false);
    Report("started, explorer never opened:");
    RunUntil([] { return false; }, 15000);
    Report("15 s later, explorer never opened:");

    Tfoorlevo& explorer = *window.orlevoWindow();
    window.sborlevo->click();
    const bool full = RunUntil(
        [&] {
          for (int page = 0; page < kExplorerPages; ++page) {
            if (!explorer.ring().hasData(Channel::A, page) || !explorer.ring().hasData(Channel::B, page)) return false;
          }
          return true;
        },
        60000);
    Report(full ? "explorer open, live, both rings full:" : "explorer open, rings NOT full in 60 s:");
    explorer.sblive->click();
    explorer.sbslow1->click();
    RunUntil([] { return false; }, 2000);
    Report("offline, zoom on:");
    window.sborlevo->click();
    RunUntil([] { return false; }, 1000);
    Report("explorer closed again:");
    window.closeWithoutAsking();
  }
  fs::remove_all(folder);
  return 0;
}
