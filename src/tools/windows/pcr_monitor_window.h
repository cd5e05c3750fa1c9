#pragma once
// The PCR-1000 frequency monitor: shows the frequency a receiver reports
// over UDP with its label from pcrmon.ini. Nothing in the program shows it,
// starts its timer or opens its port, so it only keeps pcrmon.ini's values
// it read at creation; closing it writes them back.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ini_file.h"
#include "tools/core/pcr_monitor.h"

namespace torvask {

class Tfopcrmon : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTimerMs = 200;

  explicit Tfopcrmon(const std::filesystem::path& programFolder);
  ~Tfopcrmon() override;

  QLabel* lbfrequency;
  QLabel* lblabel;
  QLabel* lbinfo;
  QTimer* pcrtimer;  // never started

  // The port the UDP server would listen on, from [port] udp.
  int udpPort() const { return settings_.udpPort; }
  const std::string& pcrfrequency() const { return pcrfrequency_; }
  const std::string& pcrlabel() const { return pcrlabel_; }
  const std::string& pcrinfo() const { return pcrinfo_; }

  // A received datagram.
  void UDPServer1UDPRead(const std::string& datagram);
  void pcrtimerTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<IniFile> ini_;  // kept from creation until the window closes
  PcrMonitorSettings settings_;
  PcrFrequencyWatch watch_;
  std::string pcrfrequency_ = kPcrNoFrequency;
  std::string pcrlabel_, pcrinfo_;
};

}  // namespace torvask
