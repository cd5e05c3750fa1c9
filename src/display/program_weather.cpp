/*
 * Gives the weather refresh its hold on the running program. The shell's timer hook enters run(),
 * and the refresh then calls back through the private overrides for windows, settings and the
 * timer. Each override looks its target up when called, so windows made later are found, and a
 * missing one yields null, false, a default or no action. Report texts for the refresh and for the
 * shell both go through weatherText().
 */
#include "display/program_weather.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "radar/windows/gl_form.h"
#include "traffic/settings/settings_globals.h"
#include "traffic/shell/app_context.h"
#include "traffic/shell/app_windows.h"
#include "traffic/shell/config_window.h"
#include "traffic/shell/main_window.h"
#include "traffic/shell/placeholder_windows.h"
#include "traffic/shell/tool_hooks.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

constexpr int kFirstRunAfterMs = 2000;

}  // namespace

// A radar window's weather station and texts.
class ProgramWeather::FormWeather : public WeatherWindow {
 public:
  explicit FormWeather(TGLForm& form) : form_(form) {}

  std::string station() const override { return FromQString(form_.edicao->text()); }
  bool autoChecked() const override { return form_.cbmetauto->isChecked(); }
  bool tafChecked() const override { return form_.cbtaf->isChecked(); }
  void setMetarText(const std::string& text) override { form_.MetarText = text; }
  void setTafText(const std::string& text) override { form_.TafText = text; }
  void drawScene() override { form_.DrawScene(); }

 private:
  TGLForm& form_;
};

// refresh_ gets this object while windows_, declared after it, is not yet constructed, so no host
// call may run from its constructor.
ProgramWeather::ProgramWeather(ProgramWeatherDeps deps)
    : deps_(std::move(deps)),
      refresh_(*this, [this](const std::string& kind, const std::string& station) {
        return weatherText(kind, station);
      }) {}

// Defaulted here because deleting the adapters needs the complete FormWeather, which the header
// only declares.
ProgramWeather::~ProgramWeather() = default;

// The hooks capture this object, so it must outlive every call made through them.
void ProgramWeather::wire(ShellToolHooks& hooks) {
  hooks.weatherTimerCall = [this] { run(); };
  hooks.weatherTextCall = [this](const std::string& kind, const std::string& station) {
    return weatherText(kind, station);
  };
}

std::string ProgramWeather::weatherText(const std::string& kind, const std::string& station) const {
  // Read on each call, so a changed setting shows in the next text; without settings it is false.
  const bool shortSymbols = deps_.globals && deps_.globals->showshortwxsymbols;
  return GetWeatherText(kind, station, shortSymbols, deps_.library);
}

void ProgramWeather::armTimer() { startTimer(kFirstRunAfterMs); }

TForm1* ProgramWeather::mainWindow() const {
  TorvaskApp* app = deps_.app ? deps_.app() : nullptr;
  return app ? app->form1() : nullptr;
}

TForm11* ProgramWeather::configWindow() const {
  TorvaskApp* app = deps_.app ? deps_.app() : nullptr;
  return app ? app->configWindow() : nullptr;
}

WeatherWindow* ProgramWeather::weatherWindow(int tag) {
  // The tag becomes an array index, 1 to slot 0 and 2 to slot 1, so other values must stop here.
  if (tag != 1 && tag != 2) return nullptr;
  // Each radar window lives as long as the program: its adapter is made once.
  std::unique_ptr<FormWeather>& window = windows_[static_cast<std::size_t>(tag - 1)];
  // A window that does not exist yet leaves the slot empty, and the next call tries again.
  if (!window)
    if (TGLForm* form = deps_.radarWindow ? deps_.radarWindow(tag) : nullptr)
      window = std::make_unique<FormWeather>(*form);
  return window.get();
}

bool ProgramWeather::splashVisible() const {
  const QWidget* splash = mainWindow() ? mainWindow()->windows().splash : nullptr;
  return splash && splash->isVisible();
}

void ProgramWeather::setSplashStatus(const std::string& text) {
  if (TForm1* form1 = mainWindow()) form1->setSplashStatus(text);
}

// Pending events run inside the refresh, so handlers may change windows or the quitting flag
// before this returns.
void ProgramWeather::processMessages() { QCoreApplication::processEvents(); }

bool ProgramWeather::autoQnhChecked() const {
  return configWindow() && configWindow()->cbqnh->isChecked();
}

void ProgramWeather::autoQnh() {
  if (TForm11* config = configWindow()) config->AutoQNH();
}

void ProgramWeather::stopTimer() {
  if (TForm1* form1 = mainWindow()) form1->Timer2->stop();
}

void ProgramWeather::startTimer(int intervalMs) {
  if (TForm1* form1 = mainWindow()) form1->Timer2->start(intervalMs);
}

bool ProgramWeather::quitting() const { return deps_.flags && deps_.flags->quitting; }

int ProgramWeather::intervalMinutes() const {
  // Without settings, a default-constructed SettingsGlobals supplies the interval.
  return deps_.globals ? deps_.globals->metarinterval : SettingsGlobals{}.metarinterval;
}

}  // namespace torvask
