#pragma once
// The C interface of libmetar.so, as a program that loads it sees it.
//
// Every export takes two pointers, both owned by the caller:
//   result  - a 256-byte buffer: one length byte, then up to 255 characters.
//             The length byte is always written (0 when nothing was fetched).
//   station - a length-prefixed text (length byte, then the characters),
//             read once at the start and never written.
// A call blocks until the report is read or the request has failed (at most
// about ten seconds), keeps nothing between calls and never throws.
// METAR_SERVER=host[:port] in the environment, read at every call, replaces
// the built-in server.

extern "C" {
__attribute__((visibility("default"))) void GetMETAR(unsigned char* result, const unsigned char* station);
__attribute__((visibility("default"))) void GetShortTAF(unsigned char* result, const unsigned char* station);
__attribute__((visibility("default"))) void GetTAF(unsigned char* result, const unsigned char* station);
}

using MetarExport = void (*)(unsigned char* result, const unsigned char* station);

inline constexpr char kMetarLibraryFile[] = "libmetar.so";
inline constexpr int kMetarResultBytes = 256;
