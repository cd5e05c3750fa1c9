// The exported entry points of libmetar.so; the work is in weather_report.cpp.
#include "wxlib/metar_api.h"
#include "wxlib/weather_report.h"

extern "C" {

void GetMETAR(unsigned char* result, const unsigned char* station) {
  GetReport(WeatherReport::Metar, result, station);
}

void GetShortTAF(unsigned char* result, const unsigned char* station) {
  GetReport(WeatherReport::ShortTaf, result, station);
}

void GetTAF(unsigned char* result, const unsigned char* station) {
  GetReport(WeatherReport::Taf, result, station);
}

}
