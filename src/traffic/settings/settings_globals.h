#pragma once
// The values of the settings file that no control holds: globals of the
// program that other parts read after a load.
#include <array>
#include <string>

#include "platform/clock.h"

namespace torvask {

struct ChartBox {
  double north = 0, east = 0, west = 0, south = 0;
  double spanNorthSouth() const { return north - south; }
  double spanEastWest() const { return east - west; }
};

struct SettingsGlobals {
  bool firstrun = true;
  std::string maxvratenocolorchange = "400";
  int deletedtimeout = 15;  // minutes
  int sessionnumber = 1;
  TDateTime sessionstarted = 0;
  std::string sessionended;  // as read; nothing uses it
  std::string timeserver = "pool.ntp.org";
  int remoteip = 7978;       // as read; nothing uses it
  std::string usbport;       // as read; nothing uses it
  int sourceindex = 0;
  bool flag1205only = false;
  bool sendnetworkstatus = false;
  bool saveposmax = false;
  bool newmsg3 = true;
  std::string update346;     // as read; nothing uses it
  std::string sqldir;        // aircraft database folder
  std::string sqldb = "basestation.sqb";
  bool regnohyphen = true;
  int pictureenable = 0;
  std::string imagesearch = "%6+registration";
  std::string dateFormat = "dd.mm.yy";
  int dailycount = 0;
  int dailydatum = 0;         // day number of that count
  bool lookupLimit = false;   // over the daily registration look-up limit
  int metarinterval = 10;     // minutes
  bool showshortwxsymbols = false;
  float autoheightdist = 750.0f + 6372.5f;  // km from the earth centre
  bool screensolid = true;
  bool radars = false;
  int wxreload = 36;
  bool wxtrim = false;
  std::string urlpl;         // as read; nothing uses it
  bool ftpactive = false;    // as read; nothing uses it
  // Weather chart boxes: uk, nl, pl, ceur, nr1.
  std::array<ChartBox, 5> charts{{{60.22, 3.7, -12.5, 47.95},
                                  {53.9, 8.02, 3.03, 50.58},
                                  {56.3, 25.2, 13.0, 48.2},
                                  {55.06, 16.2, 4.6, 47.07},
                                  {52.24, 8.5, 5.46, 50.5}}};
  bool quarvexNamesRead = false;  // once per run
};

}  // namespace torvask
