#include "platform/fault_log.h"

#include <cstdio>
#include <exception>

#include "platform/regular_file_write.h"

namespace {

constexpr std::size_t kMaxMessageBytes = 1000;

// One line whatever the text holds, and of a bounded length.
std::string OneLine(const std::string& text) {
  std::string line = text.substr(0, kMaxMessageBytes);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

std::string UtcStamp(const Clock& clock) {
  const DateTimeParts t = DecodeDateTime(UtcDateTime(clock));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return text;
}

}  // namespace

FaultLog::FaultLog(std::filesystem::path file, std::ostream& err, const Clock& clock)
    : file_(std::move(file)), err_(err), clock_(clock) {}

void FaultLog::report(const std::string& place, const std::string& message) noexcept {
  try {
    const std::string text = OneLine(message);
    auto [last, added] = lastMessage_.try_emplace(place, text);
    if (!added) {
      if (last->second == text) return;
      last->second = text;
    }
    const std::string line = UtcStamp(clock_) + " " + OneLine(place) + ": " + text;
    err_ << line << '\n' << std::flush;
    // The program's files end their lines with CR LF. A log that cannot be
    // written (or is no regular file) still leaves the line on standard error.
    WriteToRegularFile(file_, line + "\r\n", WriteMode::Append);
  } catch (...) {
  }
}

void FaultLog::reportCaught(const std::string& place) noexcept {
  std::string message;
  try {
    if (const std::exception_ptr failure = std::current_exception())
      std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    try {
      message = e.what();
    } catch (...) {
    }
  } catch (...) {
  }
  report(place, message.empty() ? "unknown failure" : message);
}
