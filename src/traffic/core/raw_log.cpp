#include "traffic/core/raw_log.h"

#include <cstdio>
#include <fstream>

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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return {};
  out << kRawLogHeader << "\r\n";
  out.close();
  if (!out) return {};
  return file;
}

}  // namespace torvask
