#pragma once
// Helpers of the tests that run the receiver program as a child process.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Kills the child when a test ends early.
struct ChildGuard {
  QProcess& process;
  ~ChildGuard() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
};

// Starts the built pellwin with its home folder, playing the recording on the
// replay device and listening on 127.0.0.1 only; env may carry further
// variables (the replay's pace, say). Its error output goes to the test's.
inline void StartPellwin(QProcess& child, const std::string& home, const std::string& recording,
                         const QStringList& args,
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
  env.insert("PELLWIN_HOME", QString::fromStdString(home));
  env.insert("PELLWIN_REPLAY", QString::fromStdString(recording));
  env.insert("PELLWIN_LISTEN_ADDRESS", "127.0.0.1");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QString(SUITE_BINARY_DIR "/bin/pellwin"), args);
}

// True while a TCP socket listens on 127.0.0.1:port (or, with alsoAnyAddress,
// on every interface), read from the kernel's table: probing by connecting
// could meet the port while the probe itself holds it as its own local port,
// and then the program could not bind it.
inline bool Listening(quint16 port, bool alsoAnyAddress = false) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // header
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, ":%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    const bool address =
        local.rfind("0100007F", 0) == 0 || (alsoAnyAddress && local.rfind("00000000", 0) == 0);
    if (address && local.substr(8) == wanted && state == "0A") return true;
  }
  return false;
}
