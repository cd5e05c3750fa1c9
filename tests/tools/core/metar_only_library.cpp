// A weather library that has GetMETAR and nothing else: its answer is a
// fixed report, whatever the station.
#include <cstring>

extern "C" __attribute__((visibility("default"))) void GetMETAR(unsigned char* result,
                                                                const unsigned char*) {
  static const char kReport[] = "2024/01/15 13:20\nEDDH 151320Z 27010KT Q1013\n";
  result[0] = static_cast<unsigned char>(sizeof kReport - 1);
  std::memcpy(result + 1, kReport, sizeof kReport - 1);
}
