/*
 * Assembles the program: the constructor builds the settings shell and hands it, the traffic shell
 * and the outside services to the application through one environment of raw pointers, so what
 * they point to must outlive their use.
 */
#include "traffic/torvask_program.h"

#include "traffic/config_window.h"

TorvaskProgram::TorvaskProgram(TorvaskProgramDeps deps)
    : deps_(std::move(deps)), traffic_(*deps_.clock, deps_.programFolder, std::move(deps_.http)) {
  SettingsShellDeps settings;
  settings.ctx = &ctx_;
  settings.dialogs = deps_.dialogs;
  settings.registry = deps_.registry;
  settings.clock = deps_.clock;
  settings.colourTables = &colourTables_;
  if (!deps_.keyFile.empty()) settings.keyFile = deps_.keyFile;
  settings_ = std::make_unique<SettingsShell>(settings);

  env_.ctx = &ctx_;
  env_.dialogs = deps_.dialogs;
  env_.registry = deps_.registry;
  env_.clock = deps_.clock;
  env_.instanceFolder = deps_.instanceFolder;
  env_.hooks.traffic = &traffic_;
  env_.hooks.settings = settings_.get();
  env_.hooks.timeCheck = deps_.timeCheck;
  app_ = std::make_unique<TorvaskApp>(env_);
}

bool TorvaskProgram::Create() {
  // The configuration window is fetched only after this succeeds; the saver below keeps a
  // reference to it.
  if (!app_->Create()) return false;
  TForm11& config = *app_->configWindow();
  ReadFeedSettingsFrom(traffic_, config);
  settings_->setSbsConfigSaver(
      [&config](const std::filesystem::path& file) { config.SaveSbsConfig(file); });
  return true;
}
