/*
 * Checks how a web answer is turned into the route text of a flight plan, and which limits the
 * request for it carries. Answers are built in memory, so no server is involved.
 */
#include "tools/core/flight_plan.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

// Sets transferred, which marks an answer that arrived. The "no answer" case uses a default
// HttpResponse instead.
HttpResponse Answer(std::string body, int status = 200) {
  HttpResponse r;
  r.transferred = true;
  r.status = status;
  r.body = std::move(body);
  return r;
}

TEST(FlightPlanTest, MemoOfAnAnswer) {
  const std::string heading = "<h1>Unknown flight</h1>";
  struct Case {
    const char* name;
    HttpResponse answer;
    const char* want;
  };
  const Case cases[] = {
      {"route", Answer("<tr><th>Route</th><td width=\"50\">HAM DCT&nbsp;TIMEN<br />UL126 LIFE</td></tr>"),
       "HAM DCT TIMEN UL126 LIFE"},
      {"pairs of blanks once", Answer("Route</th><td \"50\">A    B&nbsp;&nbsp; C </td>"), "A  B  C"},
      {"no \"50\"> cuts four characters", Answer("Route</th><td>XYZ</td>"), "</th><td>XYZ"},
      {"no </td>", Answer("Route</th><td \"50\">XYZ"), ""},
      {"no marker", Answer("<html>nothing here</html>"), ""},
      {"not-found heading", Answer("<h1>Unknown flight</h1> Route</th>\"50\">X</td>"), kFlightNotFound},
      {"404", Answer("Route</th>\"50\">X</td>", 404), kFlightNotFound},
      {"no answer", HttpResponse{}, kFlightNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(FlightPlanMemo(c.answer, heading), c.want) << c.name;
}

TEST(FlightPlanTest, PlainRequestWithTimeOutsAndCap) {
  const HttpRequest r = FlightPlanRequest("https://t.example/live/flight/X");
  EXPECT_EQ(r.connectTimeoutMs, 5000);
  EXPECT_EQ(r.readTimeoutMs, 10000);
  // 4u << 20 is 4194304 bytes, or 4 MiB.
  EXPECT_EQ(r.maxBodyBytes, 4u << 20);
  EXPECT_EQ(r.accept, "");
  EXPECT_FALSE(r.followRedirects);
}

}  // namespace
