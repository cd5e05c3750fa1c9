/*
 * Turns the argument list into options, or into one error text. ParseDemoFeedArgs splits each
 * argument into a name and a value and hands the pair to Apply, which converts the value, checks
 * its range and stores it. The first failure ends the parse, so Apply starts with an empty error
 * and can report success as error.empty(). Options are applied from left to right, so a repeated
 * one overwrites the earlier value.
 */
#include "demofeed/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace demofeed {
namespace {

template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // from_chars skips no leading space and stops at the first character it cannot use, so "80x"
  // leaves ptr short of end and is refused. A number too large for T sets ec.
  if (text.empty() || result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  return value;
}

// One option that takes a value; false with an error when the value is bad.
bool Apply(const std::string& name, const std::string& value, DemoFeedOptions& o, std::string& error) {
  if (name == "--host") {
    o.server.host = value;
    return true;
  }
  if (name == "--page") {
    o.server.page = PagePath(value);
    // PagePath turns an empty value into "/", which has size 1.
    if (o.server.page.size() < 2) error = "the page needs a name";
    return error.empty();
  }
  if (name == "--port") {
    const auto port = ParseNumber<int>(value);
    if (!port || *port < 0 || *port > 65535) error = "--port takes 0 to 65535";
    else o.server.port = *port;
    return error.empty();
  }
  if (name == "--lat" || name == "--lon") {
    const auto deg = ParseNumber<double>(value);
    const double limit = name == "--lat" ? 85.0 : 180.0;
    // from_chars accepts "nan" and "inf". NaN would pass the limit test, since an ordered
    // comparison with it is false, so isfinite must reject it.
    if (!deg || !std::isfinite(*deg) || std::fabs(*deg) > limit) {
      error = name + " takes degrees from -" + std::to_string(static_cast<int>(limit)) + " to " +
              std::to_string(static_cast<int>(limit));
    } else {
      (name == "--lat" ? o.scenario.centreLat : o.scenario.centreLon) = *deg;
    }
    return error.empty();
  }
  if (name == "--seed") {
    const auto seed = ParseNumber<std::uint64_t>(value);
    if (!seed) error = "--seed takes a whole number";
    else o.scenario.seed = *seed;
    return error.empty();
  }
  if (name == "--count") {
    const auto count = ParseNumber<int>(value);
    if (!count || *count < 0 || *count > 2000) error = "--count takes 0 to 2000";
    else o.scenario.aircraftCount = *count;
    return error.empty();
  }
  error = "unknown option " + name;
  return false;
}

}  // namespace

DemoFeedArgs ParseDemoFeedArgs(const std::vector<std::string>& args) {
  DemoFeedArgs result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    if (name == "--help" || name == "-h") {
      // Parsing goes on after help, so a bad argument later in the line still sets the error.
      result.options.help = true;
      continue;
    }
    // Only the first "=" splits: "--page=a=b" gives the value "a=b".
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    if (name.rfind("--", 0) != 0) {
      result.error = "unexpected argument " + name;
      return result;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        result.error = name + " needs a value";
        return result;
      }
      // The next argument is taken whatever it begins with, which lets "--lat -33.9" work. The ++i
      // keeps the loop from reading it again as a name.
      value = args[++i];
    }
    if (!Apply(name, value, result.options, result.error)) return result;
  }
  return result;
}

std::string DemoFeedUsage() {
  return "Usage: demofeed [options]\n"
         "Serves a synthetic, moving aircraft table in the decoder server's line format\n"
         "(84 ':'-separated fields per aircraft) over HTTP.\n"
         "\n"
         "  --host ADDRESS  numeric IP address to listen on (default 127.0.0.1);\n"
         "                  nothing else is bound\n"
         "  --port N        TCP port, 0 lets the system choose (default 31008)\n"
         "  --page NAME     page that carries the table (default /qbhoj0)\n"
         "  --lat DEG       latitude of the traffic centre (default 53.6)\n"
         "  --lon DEG       longitude of the traffic centre (default 10.0)\n"
         "  --seed N        scenario seed; the same seed gives the same traffic (default 1)\n"
         "  --count N       number of aircraft, 0 to 2000 (default 45)\n"
         "  --help          this text\n"
         "\n"
         "Each request is logged to stderr. SIGINT or SIGTERM ends the program.\n";
}

}  // namespace demofeed
