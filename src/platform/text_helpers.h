#pragma once
// Text and number conversions that never fail and use "." as the decimal
// separator whatever the locale says; fixed-width padding for list lines;
// file-name listing for the configuration and map lists.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

// The number readers behind the two below: no value when the text is no number.
std::optional<std::int32_t> ParseInteger(std::string_view text);
// Leading and trailing blanks, optional sign, digits with one optional ".",
// optional exponent; a value too large for a double is no number.
std::optional<double> ParseRealDot(std::string_view text);

// The nearest whole number, halves to even; no value when the real is not
// finite or lies beyond the type's range. Every real read from outside text
// goes through these on its way to an integer, so no text can make a
// conversion whose result is undefined.
std::optional<int> RoundToInt(double value);
std::optional<std::int64_t> RoundToInt64(double value);

// Whole number: leading blanks, optional sign, decimal digits, or "$" and
// hexadecimal digits; nothing may follow. Anything else gives 1.
int StrToIntOr1(std::string_view text);
// Real with "." as the decimal separator; no number (also "inf", "nan") gives 1.0.
double StrToFloatDot(std::string_view text);
// Shortest general form, up to 15 significant digits, "." as separator;
// exponent form ("1E20", "1.5E-5") beyond 15 whole digits or below 0.0001.
std::string FloatToStrDot(double value);
// Part of a text, first position counted from 1; empty when the arguments do not fit.
std::string SafeCopy(std::string_view text, int first, int count);
std::string PadRight(std::string_view text, int width);
// Every byte but the unreserved characters of RFC 3986 as "%XX".
std::string PercentEncode(std::string_view text);
// Without its leading and trailing blanks and control characters (bytes up to ' ').
std::string_view TrimBlanksAndControls(std::string_view text);
std::string PadLeft(std::string_view text, int width);
// Octal number; 0 when any character is not 0..7, or for the empty text.
int OctToInt(std::string_view text);

// UTC now as a date-time.
TDateTime UtcNow(const Clock& clock);
// Local time now plus the zone offset taken when the program started
// (startOffsetSec = local minus UTC then): UTC as long as the offset is unchanged.
TDateTime UtcNowFromZone(const Clock& clock, int startOffsetSec);
// Size of a file in bytes; 0 when it does not exist.
std::int32_t FileSizeOf(const std::filesystem::path& path);

// Case-insensitive wildcard match of a file name against a mask ("*.ini", "a?.rte").
bool MatchesMask(std::string_view name, std::string_view mask);
// Names of the plain files of a folder that match the mask, in the order the
// file system returns them; no entries for a missing folder.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view mask);

// The list fillers of the configuration and calibration lists, returning what
// the window appends (the calibration list is emptied first, and takes at most
// 100 names). File names come as the file system spells them (bytes, no conversion).
std::vector<std::string> ConfigListNames(const std::filesystem::path& folder, std::string_view mask);
std::vector<std::string> SbsConfigListNames(const std::filesystem::path& folder, std::string_view mask);
std::vector<std::string> CalFileListNames(const std::filesystem::path& folder, std::string_view mask);
