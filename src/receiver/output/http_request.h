#pragma once
// The head of an HTTP/1.x request, read from the bytes a client has sent so
// far. Plain code over a byte buffer: no sockets, so any bytes can be fed to
// it. Lines may end in CRLF or LF alone; empty lines before the request line
// are skipped. Only what the receiver's pages need is kept: the method, the
// percent-decoded path, the "gzip" query parameter, whether the connection
// stays open and the length of a body to skip.
#include <cstddef>
#include <string>
#include <string_view>

namespace pellwin {

struct HttpRequestHead {
  std::string method;
  std::string path;            // the target before "?", percent-decoded
  bool deflate = false;        // the first "gzip" query parameter is "1"
  bool keepAlive = true;       // HTTP/1.1 unless "Connection: close"; HTTP/1.0 only with "keep-alive"
  std::size_t bodyLength = 0;  // Content-Length
};

enum class HttpHeadStatus {
  Incomplete,    // the head has not ended yet
  Complete,      // head holds the request; headLength bytes belong to it
  Malformed,     // answered with 400
  HeadTooLarge,  // the head is longer than allowed: 431
  BodyTooLarge,  // Content-Length above the limit: 413
};

struct HttpHeadReading {
  HttpHeadStatus status = HttpHeadStatus::Incomplete;
  std::size_t headLength = 0;
  HttpRequestHead head;
};

// Where the head ends (the index just past its empty line), or npos. `from`
// is where the previous search of the same growing buffer stopped, so bytes
// that trickle in are not searched again.
std::size_t FindHeadEnd(std::string_view bytes, std::size_t from = 0);

// Reads the head at the start of bytes.
HttpHeadReading ReadRequestHead(std::string_view bytes, std::size_t maxHead, std::size_t maxBody);

// "%41" -> "A"; a "%" not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text, bool plusIsBlank);

}  // namespace pellwin
