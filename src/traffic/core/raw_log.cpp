/*
 * Names a log after a UTC time and writes its header line. Names go down to the second, so a
 * second log of the same second replaces the first.
 */
#include "traffic/core/raw_log.h"

#include <cstdio>
#include <string>

#include "platform/regular_file_write.h"

namespace torvask {

std::string RawLogFileName(TDateTime utc) {
  const DateTimeParts p = DecodeDateTime(utc);
  char text[32];
  std::snprintf(text, sizeof text, "raw-%04d%02d%02d-%02d%02d%02d.log", p.year, p.month, p.day,
                p.hour, p.minute, p.second);
  return text;
}

std::filesystem::path CreateRawLog(const std::filesystem::path& logsFolder, TDateTime utc) {
  const std::filesystem::path file = logsFolder / RawLogFileName(utc);
  if (!WriteToRegularFile(file, std::string(kRawLogHeader) + "\r\n", WriteMode::Replace)) return {};
  return file;
}

}  // namespace torvask
