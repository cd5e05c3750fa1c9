/*
 * Words the refusal of a file and writes it to standard error. NotRegularFileProblem names the
 * kind of file through KindOf, and SayFileRefused keeps a process-wide set, guarded by a mutex, of
 * what was already said.
 */
#include "platform/refused_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

std::string KindOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "no regular file";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISCHR(info.st_mode)) return "a character device";
  if (S_ISBLK(info.st_mode)) return "a block device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "no regular file";
}

}  // namespace

std::string NotRegularFileProblem(const std::filesystem::path& path) {
  return "it is " + KindOf(path) + ", not a regular file";
}

void SayFileRefused(const std::filesystem::path& path, const char* done, const std::string& problem) {
  static std::mutex mutex;
  static std::set<std::string> said;
  constexpr std::size_t kMaxPathsSaid = 1000;
  const std::string line = std::string(program_invocation_short_name) + ": " + path.string() + " was not " +
                           done + ": " + problem + "\n";
  {
    std::lock_guard lock(mutex);
    // The use is part of the entry, so one path can be said once as "read" and once as "written".
    // At 1000 entries the set stops growing and further refusals stay silent.
    if (said.size() >= kMaxPathsSaid || !said.insert(std::string(done) + ":" + path.string()).second) return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
}
