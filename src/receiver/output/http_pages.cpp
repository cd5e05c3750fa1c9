#include "receiver/output/http_pages.h"

#include <mutex>

#include "receiver/decoder/receiver_text.h"
#include "receiver/decoder/sbs_lines.h"

namespace pellwin {

namespace {

std::string Head(std::string text, std::size_t count) {
  if (text.size() > count) text.resize(count);
  return text;
}

// Fields joined by ":" and closed by LF.
class LineBuilder {
 public:
  LineBuilder& operator<<(std::string_view field) {
    if (fields_ > 0) text_ += ':';
    text_ += field;
    ++fields_;
    return *this;
  }
  std::string Text() const { return text_; }

 private:
  std::string text_;
  int fields_ = 0;
};

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

HttpPage PageForPath(std::string_view path, const HttpPageNames& names) {
  if (path == names.table1) return HttpPage::Table1;
  if (path == names.table2) return HttpPage::Qbhoj0;
  if (path == names.table3) return HttpPage::Table3;
  if (path == names.table4) return HttpPage::Status;
  return HttpPage::Unknown;
}

std::string VerticalRateHundreds(int vrate) {
  if (vrate == kUnknownAlt) return {};
  const std::string hundreds = std::to_string(vrate / 100);
  return vrate > 0 ? "+" + hundreds : hundreds;
}

std::string Table1Line(const TFlight& f, std::string_view stationId) {
  LineBuilder line;
  line << Trim(f.callsign) << "" << "" << f.icao << Head(FloatOrEmpty(f.lat), 8)
       << Head(FloatOrEmpty(f.lon), 9) << f.altlabel << IntOrEmpty(f.track) << IntOrEmpty(f.gspeed)
       << VerticalRateHundreds(f.vrate) << Trim(f.squawk) << "" << stationId;
  return line.Text();
}

std::string Qbhoj0Line(const TFlight& f, std::string_view stationId) {
  LineBuilder line;
  line << f.icao << Trim(f.category) << Trim(f.callsign) << IntOrEmpty(f.fs) << IntOrEmpty(f.ca)
       << IntOrEmpty(f.dr) << IntOrEmpty(f.um) << Trim(f.squawk) << Head(FloatOrEmpty(f.lat), 8)
       << Head(FloatOrEmpty(f.lon), 9) << IntOrEmpty(f.nic) << IntOrEmpty(f.nacv) << f.altlabel
       << IntOrEmpty5(f.altitude) << IntOrEmpty(f.metric) << IntOrEmpty(f.gillham)
       << IntOrEmpty5(f.gnssdiff) << IntOrEmpty5(f.gnssalt) << IntOrEmpty(f.vratesource)
       << IntOrEmpty5(f.vrate) << VerticalRateHundreds(f.vrate) << IntOrEmpty(f.headingstatus)
       << IntOrEmpty(f.track) << IntOrEmpty(f.heading) << IntOrEmpty(f.airspeedtype) << IntOrEmpty(f.ias)
       << IntOrEmpty(f.tas) << IntOrEmpty(f.gspeed) << IntOrEmpty(f.mach) << IntOrEmpty(f.nacv)
       << IntOrEmpty(f.roll) << IntOrEmpty(f.trackrate) << IntOrEmpty(f.selalt) << IntOrEmpty(f.baro)
       << IntOrEmpty(f.modebits) << IntOrEmpty(f.emergmark) << IntOrEmpty(f.emergstate)
       << IntOrEmpty(f.acasmark) << IntOrEmpty(f.alertmark) << IntOrEmpty(f.spimark)
       << IntOrEmpty(f.onground) << IntOrEmpty(f.intentmark) << IntOrEmpty(f.supersonic)
       << IntOrEmpty(f.reserved1) << IntOrEmpty(f.tflag) << IntOrEmpty(f.ri) << IntOrEmpty(f.bit8)
       << IntOrEmpty(f.sl) << IntOrEmpty(f.esdf)
       << IntOrEmpty(f.bds40seen) + IntOrEmpty(f.bds50seen) + IntOrEmpty(f.bds60seen)
       << IntOrEmpty(f.tc31seen) + IntOrEmpty(f.tc30seen) + IntOrEmpty(f.tc28seen)
       << std::to_string(f.lastupdate) << stationId;
  return line.Text();
}

std::string Table3Line(const TFlight& f) {
  LineBuilder line;
  line << f.icao << f.rawes << f.rawdf16 << f.rawspare1 << f.rawbds << f.rawtc28 << f.rawtc30
       << f.rawtc31;
  return line.Text();
}

std::string StampText(TDateTime utc) {
  const DateTimeParts p = DecodeDateTime(utc);
  return std::to_string(p.year) + "-" + TwoDigits(p.month) + "-" + TwoDigits(p.day) + "-" +
         TwoDigits(p.hour) + "-" + TwoDigits(p.minute) + "-" + TwoDigits(p.second);
}

std::string StatusPage(const HttpPageValues& v, const Clock& clock, std::uint64_t cprRejected) {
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
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    if (echoed.size() == kMaxEchoedPath) break;
    echoed += c;
  }
  return "Good day, this is your Pellwin " + VersionText() + " web server.\n" + "You have requested page " +
         echoed + ", which is not recognized.\n" + "We wish you a nice day.\n";
}

std::string BuildTablePage(HttpPage page, const FlightTable& table, std::string_view stationId) {
  std::string text;
  for (int i = 0; i < FlightTable::kSize; ++i) {
    const TFlight& f = table[i];
    if (!f.valid) continue;
    switch (page) {
      case HttpPage::Table1: text += Table1Line(f, stationId); break;
      case HttpPage::Qbhoj0: text += Qbhoj0Line(f, stationId); break;
      case HttpPage::Table3: text += Table3Line(f); break;
      default: return {};
    }
    text += '\n';
  }
  return text;
}

std::string BuildPage(std::string_view path, const HttpPageNames& names, FlightTable& table,
                      const HttpPageValues& values, const Clock& clock) {
  const HttpPage page = PageForPath(path, names);
  switch (page) {
    case HttpPage::Table1:
    case HttpPage::Qbhoj0:
    case HttpPage::Table3: {
      std::lock_guard lock(table.mutex());
      return BuildTablePage(page, table, values.stationId);
    }
    case HttpPage::Status: {
      std::uint64_t rejected = 0;
      {
        std::lock_guard lock(table.mutex());
        rejected = table.cprRejected;
      }
      return StatusPage(values, clock, rejected);
    }
    case HttpPage::Unknown: break;
  }
  return RefusalPage(path);
}

}  // namespace pellwin
