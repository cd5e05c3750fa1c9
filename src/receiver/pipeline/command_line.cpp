/*
 * Turns argument lists into switch values and command lines into display text. Parsing goes
 * through HasSwitch for flags and NumberSwitch for values, and both strip the leading "-" or "/"
 * with the same helper. Arguments that match nothing are ignored without a message. The two text
 * functions at the end are independent of the parsing.
 */
#include "receiver/pipeline/command_line.h"

#include <algorithm>
#include <charconv>

#include "platform/cp1252.h"

namespace pellwin {

namespace {

// The switch name of an argument ("-run" -> "run"); empty for no switch.
std::string_view SwitchText(std::string_view arg) {
  // A lone "-" or "/" counts as no switch.
  if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return {};
  return arg.substr(1);
}

// N of "name=N" when it is the plain decimal text of 0..65535.
bool SwitchNumber(std::string_view text, std::string_view name, std::uint32_t& value) {
  // The length test also keeps the index of "=" in range, and it refuses "portbase=" without
  // digits.
  if (text.size() <= name.size() + 1 || text[name.size()] != '=') return false;
  if (!Cp1252EqualsNoCase(text.substr(0, name.size()), name)) return false;
  std::string_view digits = text.substr(name.size() + 1);
  // Five digits at most keep the number below 100000, so the conversion cannot overflow. "0"
  // passes, "007" does not.
  if (digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  std::uint32_t n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Catches 65536 to 99999; value is left untouched on every refusal.
  if (n > 65535) return false;
  value = n;
  return true;
}

}  // namespace

// The whole text must match, so "-http=1" does not set http.
bool HasSwitch(const std::vector<std::string>& args, std::string_view name) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& a) {
    std::string_view text = SwitchText(a);
    return !text.empty() && Cp1252EqualsNoCase(text, name);
  });
}

// With "-portbase=31010 /portbase=31050" the result is 31050. A malformed value is skipped, and
// "-portbase=0" looks the same as no switch.
std::uint32_t NumberSwitch(const std::vector<std::string>& args, std::string_view name) {
  std::uint32_t best = 0;
  for (const auto& a : args) {
    std::uint32_t n = 0;
    if (SwitchNumber(SwitchText(a), name, n)) best = std::max(best, n);
  }
  return best;
}

ReceiverSwitches ParseReceiverSwitches(const std::vector<std::string>& args) {
  ReceiverSwitches s;
  const struct {
    const char* name;
    bool ReceiverSwitches::*flag;
  } kFlags[] = {
      {"run", &ReceiverSwitches::run},         {"min", &ReceiverSwitches::min},
      {"nonag", &ReceiverSwitches::nonag},     {"exitdialog", &ReceiverSwitches::exitdialog},
      {"avr", &ReceiverSwitches::avr},         {"cntr", &ReceiverSwitches::cntr},
      {"http", &ReceiverSwitches::http},       {"30003", &ReceiverSwitches::port30003},
      {"newp", &ReceiverSwitches::newp},       {"eeprom", &ReceiverSwitches::eeprom},
      {"multilat1", &ReceiverSwitches::multilat1},
  };
  for (const auto& f : kFlags) s.*f.flag = HasSwitch(args, f.name);
  s.portbase = NumberSwitch(args, "portbase");
  s.udptarget = NumberSwitch(args, "udptarget");
  return s;
}

std::string ArgumentsText(std::string_view commandLine) {
  std::string text(commandLine);
  auto first = text.find('"');
  if (first != std::string::npos) {
    auto second = text.find('"', first + 1);
    // A quote that is never closed removes everything from it to the end.
    text.erase(first, second == std::string::npos ? std::string::npos : second - first + 1);
  }
  // For example, "C:\a b\r.exe" -run "-min" in full becomes -run -min.
  std::erase(text, '"');
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  auto end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Arguments are joined without quotes, so one containing blanks can't be told from several. An
// empty argv gives an empty line.
std::string CommandLineText(const std::vector<std::string>& argv) {
  std::string line;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i == 0) {
      line = "\"" + argv[0] + "\"";
    } else {
      line += " " + argv[i];
    }
  }
  return line;
}

}  // namespace pellwin
