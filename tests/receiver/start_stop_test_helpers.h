#pragma once
// Helpers of the START/STOP and window tests: a port base whose ports are
// free on 127.0.0.1, and an event loop that runs until a condition holds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QUdpSocket>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "receiver/device/replay_device.h"

namespace pellwin {

namespace start_stop_test {

inline bool WaitUntil(const std::function<bool()>& condition, int limitMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

inline void Settle(int ms = 60) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

// A base whose ports base+1, base+4, base+8 (TCP) and base+2 (UDP) are free
// on 127.0.0.1 just now; 0 when none was found. Picked below the range the
// system hands out for outgoing connections (32768 and up on Linux), so the
// many clients of the other tests cannot take a port between the check and
// the program's own listen.
inline std::uint32_t FreePortBase() {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::uint32_t> pick(10000, 32700);
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::uint32_t base = pick(random);
    bool free = true;
    for (std::uint32_t offset : {1u, 4u, 8u}) {
      QTcpServer probe;
      free = free && probe.listen(QHostAddress::LocalHost, static_cast<quint16>(base + offset));
    }
    QUdpSocket udp;
    free = free && udp.bind(QHostAddress::LocalHost, static_cast<quint16>(base + 2),
                            QAbstractSocket::DontShareAddress);
    if (free) return base;
  }
  return 0;
}

inline std::string SampleFile() { return std::string(SUITE_SOURCE_DIR) + "/tests/fixtures/samples/modes1.bin"; }

inline ReplayOptions ReplayOf(std::uint32_t devices = 2) {
  ReplayOptions o;
  o.files = {SampleFile()};
  o.pace = ReplayPace::Full;
  o.end = ReplayEnd::Loop;
  o.devices = devices;
  return o;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& l : lines) {
    if (l == line) return true;
  }
  return false;
}

}  // namespace start_stop_test

}  // namespace pellwin
