/*
 * Starts an X server and then a window manager as child processes, and ends them with the object.
 * The server reports its display number through a pipe, DISPLAY is set from it, and only then is
 * the manager spawned, since it inherits that variable. Both waits share one deadline of 30
 * seconds.
 */
#include "private_desktop.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A child that the kernel ends when the test program ends, even by a kill.
pid_t Spawn(const std::vector<std::string>& args, int outputFd) {
  // Taken before the fork so the child can compare: if the parent died before prctl took effect,
  // no signal would come, and the changed parent id makes the child exit.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  if (outputFd >= 0) ::dup2(outputFd, STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

void End(pid_t& pid) {
  // A pid of -1 means nothing was started, and kill(-1) would signal every process the user may
  // signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

bool Running(pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) == 0; }

}  // namespace

bool PrivateDesktop::start(const std::string& screen) {
  int pipe[2];
  if (::pipe(pipe) != 0) return false;
  // The server picks a free display and writes its number.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", screen + "x24", "-noreset",
                   "-nolisten", "tcp"},
                  -1);
  ::close(pipe[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{pipe[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    // The parent closed its write end above, so a server that exits gives end of file here and the
    // wait stops early.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  if (number.find('\n') == std::string::npos) {
    std::fprintf(stderr, "Xvfb did not start.\n");
    return false;
  }
  // The text up to the newline is the number: "7\n" becomes ":7".
  const std::string display = ":" + number.substr(0, number.find('\n'));
  ::setenv("DISPLAY", display.c_str(), 1);

  // The window manager says it is ready by making a file.
  char folder[] = "/tmp/private-desktop-XXXXXX";
  if (!::mkdtemp(folder)) return false;
  folder_ = folder;
  const std::string ready = folder_ + "/ready";
  manager_ = Spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, -1);
  while (!fs::exists(ready) && Running(manager_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!fs::exists(ready)) {
    std::fprintf(stderr, "openbox did not start on %s.\n", display.c_str());
    return false;
  }
  return true;
}

PrivateDesktop::~PrivateDesktop() {
  // The manager is a client of the server, so it goes first.
  End(manager_);
  End(server_);
  if (!folder_.empty()) fs::remove_all(folder_);
}
