/*
 * Feeds request bytes straight to the head parser and to the search for the end of the head,
 * without a connection. A table of requests pairs each input with the expected status and, for
 * complete heads, with the parsed method, path, flags and body length. The second test hands over
 * a request in growing pieces, as a socket might deliver it, and checks that a resumed search
 * finds the same end as a single one.
 */
#include "receiver/output/http_request.h"

#include <gtest/gtest.h>

#include <string>

using namespace pellwin;

namespace {

TEST(ReadRequestHead, ReadsWhatThePagesNeed) {
  // The fields after status count for Complete rows alone; in the other rows they are fillers that
  // the loop never compares.
  struct Case {
    const char* name;
    std::string bytes;
    HttpHeadStatus status;
    const char* method;
    const char* path;
    bool deflate;
    bool keepAlive;
    std::size_t bodyLength;
  };
  using S = HttpHeadStatus;
  // Escapes are decoded after the head has been cut into lines, so %0D%0A puts a CR LF into the
  // path without ending the line, whereas a raw control byte in the target is malformed. %31
  // decodes to "1" and so asks for deflate. Incomplete means that more bytes may help, so an
  // unended head beyond the limit must report HeadTooLarge instead, or a caller would go on
  // waiting. A length too big for any integer counts as too large, not as malformed.
  const Case cases[] = {
      {"plain", "GET /table1 HTTP/1.1\r\nHost: x\r\n\r\n", S::Complete, "GET", "/table1", false, true, 0},
      {"deflate asked", "GET /qbhoj0?gzip=1 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/qbhoj0", true, true, 0},
      {"first gzip counts", "GET /a?x=1&gzip=0&gzip=1 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/a", false, true, 0},
      {"gzip without value", "GET /a?gzip HTTP/1.1\r\n\r\n", S::Complete, "GET", "/a", false, true, 0},
      {"encoded gzip value", "GET /a?gzip=%31 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/a", true, true, 0},
      {"decoded path", "GET /table1x%0D%0AX-Evil:%201 HTTP/1.1\r\n\r\n", S::Complete, "GET",
       "/table1x\r\nX-Evil: 1", false, true, 0},
      {"bad escape kept", "GET /a%zz%4 HTTP/1.1\r\n\r\n", S::Complete, "GET", "/a%zz%4", false, true, 0},
      {"close", "GET / HTTP/1.1\r\nconnection: Close\r\n\r\n", S::Complete, "GET", "/", false, false, 0},
      {"1.0 closes", "GET / HTTP/1.0\r\n\r\n", S::Complete, "GET", "/", false, false, 0},
      {"1.0 keep-alive", "GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", S::Complete, "GET", "/", false,
       true, 0},
      {"LF alone, leading empty lines", "\r\n\nHEAD /t HTTP/1.1\nA: b\n\n", S::Complete, "HEAD", "/t", false,
       true, 0},
      {"body length", "POST /t HTTP/1.1\r\nContent-Length: 12\r\n\r\n", S::Complete, "POST", "/t", false, true,
       12},
      {"not ended", "GET /table1 HTTP/1.1\r\nHost: x\r\n", S::Incomplete, "", "", false, true, 0},
      {"nothing yet", "\r\n", S::Incomplete, "", "", false, true, 0},
      {"no version", "GET /table1\r\n\r\n", S::Malformed, "", "", false, true, 0},
      {"other version", "GET / HTTP/2.0\r\n\r\n", S::Malformed, "", "", false, true, 0},
      {"two blanks", "GET  / HTTP/1.1\r\n\r\n", S::Malformed, "", "", false, true, 0},
      {"control in target", std::string("GET /a\x01 HTTP/1.1\r\n\r\n"), S::Malformed, "", "", false, true, 0},
      {"header without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", S::Malformed, "", "", false, true, 0},
      {"folded header", "GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n", S::Malformed, "", "", false, true, 0},
      {"chunked body", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Malformed, "", "", false,
       true, 0},
      {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", S::Malformed, "", "", false,
       true, 0},
      {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", S::Malformed, "",
       "", false, true, 0},
      {"body too large", "POST / HTTP/1.1\r\nContent-Length: 9000\r\n\r\n", S::BodyTooLarge, "", "", false,
       true, 9000},
      {"length beyond any size", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
       S::BodyTooLarge, "", "", false, true, 0},
      {"head too large", "GET / HTTP/1.1\r\nA: " + std::string(9000, 'a') + "\r\n\r\n", S::HeadTooLarge, "",
       "", false, true, 0},
      {"head too large, not ended", "GET / HTTP/1.1\r\nA: " + std::string(9000, 'a'), S::HeadTooLarge, "", "",
       false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both limits are 8192, which the 9000-byte header and the declared length of 9000 exceed.
    const HttpHeadReading r = ReadRequestHead(c.bytes, 8192, 8192);
    EXPECT_EQ(static_cast<int>(r.status), static_cast<int>(c.status));
    if (r.status == S::BodyTooLarge) continue;
    if (r.status != S::Complete) continue;
    // The length covers leading empty lines as well, so a caller can drop exactly this many bytes
    // from its buffer. A body is not included: the row with Content-Length 12 is complete although
    // no body byte is there.
    EXPECT_EQ(r.headLength, c.bytes.size());
    EXPECT_EQ(r.head.method, c.method);
    EXPECT_EQ(r.head.path, c.path);
    EXPECT_EQ(r.head.deflate, c.deflate);
    EXPECT_EQ(r.head.keepAlive, c.keepAlive);
    EXPECT_EQ(r.head.bodyLength, c.bodyLength);
  }
}

// Bytes that trickle in are searched once: the search goes on where it
// stopped and still finds an empty line that began before.
TEST(FindHeadEnd, GoesOnWhereItStopped) {
  const std::string request = "GET / HTTP/1.1\r\nHost: x\r\n\r\nnext";
  const std::size_t whole = FindHeadEnd(request);
  // The end is the index just past the empty line, here 27, where the 4 bytes of "next" begin.
  ASSERT_EQ(whole, request.size() - 4);
  std::size_t searched = 0, found = std::string::npos;
  for (std::size_t n = 1; n <= request.size() && found == std::string::npos; ++n) {
    // Each round adds one byte and passes the length already searched. At n = 27 only the last LF
    // is new, so the search has to look back before position 26 to recognise the empty line.
    found = FindHeadEnd(std::string_view(request).substr(0, n), searched);
    searched = n;
  }
  EXPECT_EQ(found, whole);
  // Bare LFs end a head too: 14 characters and two LFs give 16. In the next check the last header
  // line has ended, but the empty line has not come.
  EXPECT_EQ(FindHeadEnd("GET / HTTP/1.1\n\nx"), 16u);
  EXPECT_EQ(FindHeadEnd("GET / HTTP/1.1\r\nA: b\r\n"), std::string::npos);
}

}  // namespace
