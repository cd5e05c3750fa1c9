#pragma once
// The raw log file: switching the raw log on creates (or overwrites) a file
// "raw-yyyymmdd-hhnnss.log" in the logs folder that holds one header line.
#include <filesystem>
#include <string>

#include "platform/clock.h"

namespace torvask {

inline constexpr const char* kRawLogHeader = "Raw data log file - times are in UTC";

// "raw-20240115-132005.log" for that UTC time.
std::string RawLogFileName(TDateTime utc);
// Writes the header file into `logsFolder`; its path, or an empty path when
// the file cannot be written (the folder is not created here).
std::filesystem::path CreateRawLog(const std::filesystem::path& logsFolder, TDateTime utc);

}  // namespace torvask
