#pragma once
// Routes of flights from the files of the skarnel-routes folder: airline
// files "<AAA>.rte" and "<AAA>.rte1" keyed by flight number, the user's own
// routes in console.rte2 keyed by callsign, and the schedules of gwi.txt.
// A route that touches the home airport marks the flight as arrival or
// departure and gives it the console's time texts.
#include <filesystem>
#include <map>
#include <string>

#include "platform/clock.h"
#include "platform/ini_file.h"
#include "traffic/core/flight_table.h"

namespace torvask {

class RouteBook {
 public:
  // programFolder holds skarnel-routes; the clock gives the local date of
  // the schedules.
  RouteBook(std::filesystem::path programFolder, const Clock& clock);

  // The console's home airport (trimmed, upper-cased here).
  void setHomeAirport(std::string_view airport);
  const std::string& homeAirport() const { return home_; }
  std::filesystem::path folder() const { return folder_; }

  // Route of a callsign; may set the entry's arrival, departure, arrtext, deptext.
  std::string LookupRoute(const std::string& callsign, Tflight& entry) const;
  // Route of a scheduled flight number that operates today; empty when none.
  std::string LookupGwiRoute(const std::string& number) const;
  // Stores "CODE-" (departure) or "-CODE" under the upper-cased id in
  // console.rte2 and in the entry's route. Refused (false) for ids of fewer
  // than 4 characters, ids beginning "&", and texts that would break the file.
  bool AddUserRoute(const std::string& flightId, const std::string& airport, bool departure,
                    Tflight& entry);
  // Removes the id's route from console.rte2 and empties the entry's route.
  void DeleteUserRoute(const std::string& flightId, Tflight& entry);

 private:
  std::string ReadRouteValue(const std::filesystem::path& file, const std::string& key) const;
  // The file as last read; read again when its time or size changed, so a
  // look-up costs one status call while the files stay as they are. Null
  // when the file does not exist.
  const IniFile* CachedFile(const std::filesystem::path& file) const;
  void MarkConsole(const std::string& route, Tflight& entry) const;

  struct CachedIni {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    IniFile ini;
  };

  std::filesystem::path folder_;
  const Clock& clock_;
  std::string home_ = "HAM";
  mutable std::map<std::filesystem::path, CachedIni> cache_;
};

}  // namespace torvask
