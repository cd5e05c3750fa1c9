#pragma once
// The receiver's HTTP pages, built from the aircraft table: the short table
// line (13 fields), the qbhoj0 line (53 fields), the raw-message line and the
// status page, plus the refusal text for any other path. Every line ends with
// a single LF; only valid entries contribute, in table index order.
//
// Plain code: no sockets, no windows. WritePage and BuildPage take the table
// lock while they read the table; the table page writers expect the caller
// to hold it. For pages 1 and 2 WritePage holds the lock only while it copies
// what they show (http_page_lines.h) and writes the lines after releasing it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "receiver/table/flight_table.h"

namespace pellwin {

// The four page names, compared with the request path exactly (case counts).
struct HttpPageNames {
  std::string table1 = "/table1";
  std::string table2 = "/qbhoj0";
  std::string table3 = "/table3";
  std::string table4 = "/table4";
};

// What the pages show of the windows and settings. The GUI thread keeps a
// copy current (ReceiverHttpServer::setValues); the pages never read controls.
struct HttpPageValues {
  std::string stationId;    // Config dialog station ID
  double homeLat = 0.0;     // home location, degrees north
  double homeLon = 0.0;     // degrees east
  bool homeUse = false;     // "Use"
  std::string commandLine;  // the whole command line
  int tunerTypeA = 0;       // tuner A's type code
  bool tunerAgcA = true;    // "Tuner AGC" of tuner A down
  double gainA = 24.0;      // configured gain of tuner A, dB
  bool rtlAgcA = true;      // "RTL AGC" of tuner A down
  bool sendUdp = false;     // "Send UDP" down
  std::string udpHost;      // Config dialog texts
  std::string udpPort;
  int portbase = 0;         // switch numbers, 0 when not given
  int udptarget = 0;
  bool modeSA = true;       // tuner A "MODE-S" down
  bool modeACA = false;     // tuner A "MODE-AC" down
  bool listDown = true;     // "List" down
  bool orlevoVisible = false;
  bool orlevoLive = false;  // the Orlevo window's live button down
};

enum class HttpPage { Table1, Qbhoj0, Table3, Status, Unknown };

HttpPage PageForPath(std::string_view path, const HttpPageNames& names);

// Vertical rate in hundreds of ft/min: empty when unknown, else vrate / 100
// towards zero, "+" in front above 0 (64 gives "+0", -150 gives "-1").
std::string VerticalRateHundreds(int vrate);

// "YYYY-MM-DD-HH-NN-SS" of a date-time.
std::string StampText(TDateTime utc);
// The status page (page 4); its last line counts the global positions the
// decoding refused as implausible.
std::string StatusPage(const HttpPageValues& values, const Clock& clock, std::uint64_t cprRejected = 0);

// The answer to an unknown path. The echoed path loses its control
// characters and is cut to kMaxEchoedPath characters, so a request cannot
// put lines of its own into the answer.
inline constexpr std::size_t kMaxEchoedPath = 200;
std::string RefusalPage(std::string_view path);

// The page text for a request path, written into out (emptied first), so a
// caller can keep one buffer from page to page. Takes the table lock while
// reading the table (pages 1 to 3); the status and refusal pages do not
// touch the table.
void WritePage(std::string& out, std::string_view path, const HttpPageNames& names, FlightTable& table,
               const HttpPageValues& values, const Clock& clock);
std::string BuildPage(std::string_view path, const HttpPageNames& names, FlightTable& table,
                      const HttpPageValues& values, const Clock& clock);
// The lines of a table page (1 to 3) appended to out, over a table whose
// lock the caller holds.
void WriteTablePage(std::string& out, HttpPage page, const FlightTable& table, std::string_view stationId);
std::string BuildTablePage(HttpPage page, const FlightTable& table, std::string_view stationId);

}  // namespace pellwin
