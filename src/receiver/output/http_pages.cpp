/*
 * Chooses a page by request path and builds its text. WritePage is the full path through the code:
 * it empties the buffer, resolves the page, takes the table lock for as long as that page reads
 * the table, and falls back to the refusal text. WriteTablePage and BuildTablePage take no lock
 * themselves and work on a table the caller has already locked. The Build functions return the
 * text of their Write counterparts as a new string.
 */
#include "receiver/output/http_pages.h"

#include <mutex>

#include "receiver/decoder/receiver_text.h"
#include "receiver/output/http_page_lines.h"

namespace pellwin {

namespace {

// Keeps the last two digits of a value that must not be negative: 7 gives "07", 123 gives "23".
std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Page 1 or 2 from the rows; any other page has no row lines.
void WriteRowPage(std::string& out, HttpPage page, const PageRows& rows, std::string_view stationId) {
  for (const PageRow& row : rows) {
    switch (page) {
      case HttpPage::Table1: WriteTable1Line(out, row, stationId); break;
      case HttpPage::Qbhoj0: WriteQbhoj0Line(out, row, stationId); break;
      default: return;
    }
  }
}

}  // namespace

// The names are tried in order, so if two are configured alike the earlier page wins.
HttpPage PageForPath(std::string_view path, const HttpPageNames& names) {
  if (path == names.table1) return HttpPage::Table1;
  if (path == names.table2) return HttpPage::Qbhoj0;
  if (path == names.table3) return HttpPage::Table3;
  if (path == names.table4) return HttpPage::Status;
  return HttpPage::Unknown;
}

std::string VerticalRateHundreds(int vrate) {
  std::string text;
  WriteVerticalRateHundreds(text, vrate);
  return text;
}

std::string StampText(TDateTime utc) {
  // Only the parts after the year are padded, which keeps their width fixed: month 3 becomes "03".
  const DateTimeParts p = DecodeDateTime(utc);
  return std::to_string(p.year) + "-" + TwoDigits(p.month) + "-" + TwoDigits(p.day) + "-" +
         TwoDigits(p.hour) + "-" + TwoDigits(p.minute) + "-" + TwoDigits(p.second);
}

std::string StatusPage(const HttpPageValues& v, const Clock& clock, std::uint64_t cprRejected) {
  // The clock is read once, so the numeric stamp and the readable text on the UTC line describe
  // the same moment.
  const TDateTime utc = GetUtcTime(clock);
  std::string page;
  page += "Pellwin - Version=" + VersionText() + "\n";
  page += "FORMAT=1:1:1\n";
  page += "UTC=" + std::to_string(DateTimeToStamp(utc)) + ":" + StampText(utc) + "\n";
  page += "HOME=" + FloatOrEmpty(v.homeLat) + ":" + FloatOrEmpty(v.homeLon) + ":" +
          BoolToDigit(v.homeUse) + ":" + v.stationId + "\n";
  page += "CMDLINE=" + v.commandLine + "\n";
  page += "TUNER=" + std::to_string(v.tunerTypeA) + "\n";
  page += "GAIN=" + BoolToDigit(v.tunerAgcA) + ":" + FloatOrEmpty(v.gainA) + ":" + BoolToDigit(v.rtlAgcA) +
          "\n";
  page += "UDP=" + BoolToDigit(v.sendUdp) + ":" + v.udpHost + ":" + v.udpPort + "\n";
  page += "IP=" + std::to_string(v.portbase) + ":" + std::to_string(v.udptarget) + "\n";
  page += "MODE=" + BoolToDigit(v.modeSA) + ":" + BoolToDigit(v.modeACA) + ":" + BoolToDigit(v.listDown) +
          "\n";
  page += "Orlevo=" + BoolToDigit(v.orlevoVisible) + ":" + BoolToDigit(v.orlevoLive) + "\n";
  page += "CPRREJECTED=" + std::to_string(cprRejected) + "\n";
  return page;
}

std::string RefusalPage(std::string_view path) {
  std::string echoed;
  for (const char c : path) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
    // dropped as control characters. They are kept.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    // Tested after the control characters are skipped, so these do not count towards the limit.
    if (echoed.size() == kMaxEchoedPath) break;
    echoed += c;
  }
  return "Good day, this is your Pellwin " + VersionText() + " web server.\n" + "You have requested page " +
         echoed + ", which is not recognized.\n" + "We wish you a nice day.\n";
}

void WriteTablePage(std::string& out, HttpPage page, const FlightTable& table, std::string_view stationId) {
  // The raw lines are written straight from the entries. Status and Unknown take the other branch
  // and append nothing, because WriteRowPage has no line for them.
  if (page == HttpPage::Table3) {
    for (int i = 0; i < FlightTable::kSize; ++i) {
      if (table[i].valid) WriteTable3Line(out, table[i]);
    }
    return;
  }
  PageRows rows;
  rows.copyFrom(table);
  WriteRowPage(out, page, rows, stationId);
}

std::string BuildTablePage(HttpPage page, const FlightTable& table, std::string_view stationId) {
  std::string text;
  WriteTablePage(text, page, table, stationId);
  return text;
}

void WritePage(std::string& out, std::string_view path, const HttpPageNames& names, FlightTable& table,
               const HttpPageValues& values, const Clock& clock) {
  out.clear();
  const HttpPage page = PageForPath(path, names);
  switch (page) {
    case HttpPage::Table1:
    case HttpPage::Qbhoj0: {
      // The lock is held only for the copy; each thread keeps its rows, so
      // the copy reuses their memory from page to page.
      thread_local PageRows rows;
      {
        std::lock_guard lock(table.mutex());
        rows.copyFrom(table);
      }
      // The rows belong to this thread alone, so they can be formatted without a lock while other
      // threads change the table.
      WriteRowPage(out, page, rows, values.stationId);
      return;
    }
    case HttpPage::Table3: {
      // Stays locked until the page is written, since the raw lines are read from the live
      // entries.
      std::lock_guard lock(table.mutex());
      WriteTablePage(out, page, table, values.stationId);
      return;
    }
    case HttpPage::Status: {
      // The counter is copied out under the lock, so reading the clock and building the text
      // happen after its release.
      std::uint64_t rejected = 0;
      {
        std::lock_guard lock(table.mutex());
        rejected = table.cprRejected;
      }
      out = StatusPage(values, clock, rejected);
      return;
    }
    case HttpPage::Unknown: break;
  }
  // Reached for unknown paths only; the other cases have returned.
  out = RefusalPage(path);
}

std::string BuildPage(std::string_view path, const HttpPageNames& names, FlightTable& table,
                      const HttpPageValues& values, const Clock& clock) {
  std::string text;
  WritePage(text, path, names, table, values, clock);
  return text;
}

}  // namespace pellwin
