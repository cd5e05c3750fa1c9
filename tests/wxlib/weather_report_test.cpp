/*
 * Checks the three steps behind a weather report without using a network: building the request
 * path from the station text, settling the host and port, and fetching through an HttpClient. The
 * fetch tests give FetchReport a RecordingClient, which hands back a prepared answer and keeps the
 * request, so both the question asked and the text made from the answer can be compared. The path
 * and server tests call plain functions with tables of inputs.
 */
#include "wxlib/weather_report.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportPath, StationIsUpperCasedAndCannotLeaveItsPathSegment) {
  struct Case { WeatherReport kind; std::string station; std::string path; };
  // Upper-casing and percent-encoding work together here: "ed/../x" becomes ED%2F..%2FX, where the
  // dots stay but the slash can no longer start a new path segment. The byte E9 has to pass
  // through upper-casing unchanged. The explicit length 3 keeps the zero byte inside the station,
  // which would otherwise end after "E".
  const Case cases[] = {
      {WeatherReport::Metar, "eddh", "/pub/data/observations/metar/stations/EDDH.TXT"},
      {WeatherReport::ShortTaf, "EDDh", "/pub/data/forecasts/shorttaf/stations/EDDH.TXT"},
      {WeatherReport::Taf, "k1x9", "/pub/data/forecasts/taf/stations/K1X9.TXT"},
      {WeatherReport::Metar, "", "/pub/data/observations/metar/stations/.TXT"},
      {WeatherReport::Metar, "ed/../x", "/pub/data/observations/metar/stations/ED%2F..%2FX.TXT"},
      {WeatherReport::Metar, "ED\r\nHost: x", "/pub/data/observations/metar/stations/ED%0D%0AHOST%3A%20X.TXT"},
      {WeatherReport::Metar, "a?b#c%d", "/pub/data/observations/metar/stations/A%3FB%23C%25D.TXT"},
      {WeatherReport::Metar, "\xe9t\xe9", "/pub/data/observations/metar/stations/%E9T%E9.TXT"},
      {WeatherReport::Metar, std::string("E\0D", 3), "/pub/data/observations/metar/stations/E%00D.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportPath(c.kind, c.station), c.path) << "station " << c.station;
}

TEST(ServerAuthority, EnvironmentReplacesTheDefaultWhenItIsAHostAndPort) {
  // A null pointer and an empty text must both give the default. It is taken from the function
  // itself, so the test does not depend on which server is built in.
  const std::string builtIn = *ServerAuthority(nullptr);
  EXPECT_FALSE(builtIn.empty());
  EXPECT_EQ(ServerAuthority(""), builtIn);

  struct Case { const char* text; bool valid; };
  // The port may be left out, but a colon demands one from 1 to 65535: "host:65535" passes,
  // "host:0" and "host:65536" do not. IPv6 addresses need closed, non-empty brackets with nothing
  // but a port behind them.
  const Case cases[] = {
      {"127.0.0.1:8080", true}, {"wx.example", true}, {"wx-1.example:80", true},
      {"[::1]:8080", true},     {"[::1]", true},      {"host:65535", true},
      {"host:", false},         {"host:0", false},    {"host:65536", false},
      {":80", false},           {"a/b", false},       {"user@host", false},
      {"host:80/x", false},     {"h st", false},      {"host\r\n", false},
      {"[::1", false},          {"[]:80", false},     {"[::1]x", false},
  };
  for (const auto& c : cases) {
    const auto got = ServerAuthority(c.text);
    EXPECT_EQ(got.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(*got, c.text);
    }
  }
}

class RecordingClient : public HttpClient {
 public:
  // Keeps a copy of the request, so a test can look at it after FetchReport has returned.
  HttpResponse get(const HttpRequest& request) override {
    last = request;
    ++calls;
    return answer;
  }
  HttpRequest last;
  HttpResponse answer;
  int calls = 0;
};

// Status and transfer are set independently, which allows a 200 whose body was cut off.
HttpResponse Answer(int status, std::string body, bool transferred = true) {
  HttpResponse r;
  r.transferred = transferred;
  r.status = status;
  r.body = std::move(body);
  if (!transferred) r.error = "failed";
  return r;
}

TEST(FetchReport, RequestIsBoundedAndGoesStraightToTheServer) {
  RecordingClient client;
  client.answer = Answer(200, "x");
  FetchReport(client, WeatherReport::Taf, "eddh", "127.0.0.1:81");
  EXPECT_EQ(client.last.url, "http://127.0.0.1:81/pub/data/forecasts/taf/stations/EDDH.TXT");
  EXPECT_GT(client.last.connectTimeoutMs, 0);
  EXPECT_GT(client.last.readTimeoutMs, 0);
  // The limit is on the sum, because connecting and reading can each use up their own time-out,
  // one after the other.
  EXPECT_LE(client.last.connectTimeoutMs + client.last.readTimeoutMs, 10000);
  EXPECT_EQ(client.last.maxBodyBytes, kReportMaxBodyBytes);
  EXPECT_FALSE(client.last.followRedirects);
  EXPECT_EQ(client.last.proxyHost, "");
  EXPECT_EQ(client.last.accept, "");
}

TEST(FetchReport, KeepsTheFirst255BytesOfASuccessfulAnswerOnly) {
  // The letter changes exactly at the limit, so a cut one byte late would show a "b" and a cut one
  // byte early would lack an "a".
  const std::string longBody = std::string(255, 'a') + std::string(45, 'b');
  struct Case { HttpResponse answer; std::string expected; const char* what; };
  // A 200 alone is not enough: the last row has that status and some text, yet gives nothing
  // because the transfer did not finish.
  const Case cases[] = {
      {Answer(200, std::string(40, 'm')), std::string(40, 'm'), "40 bytes"},
      {Answer(200, longBody), std::string(255, 'a'), "300 bytes"},
      {Answer(200, std::string(255, 'c')), std::string(255, 'c'), "255 bytes"},
      {Answer(200, ""), "", "empty file"},
      {Answer(404, "Not Found"), "", "404"},
      {Answer(500, "oops"), "", "500"},
      {Answer(302, "moved"), "", "redirect"},
      {Answer(0, "", false), "", "no connection"},
      {Answer(200, "part", false), "", "cut off"},
  };
  for (const auto& c : cases) {
    RecordingClient client;
    client.answer = c.answer;
    EXPECT_EQ(FetchReport(client, WeatherReport::Metar, "EDDH", "127.0.0.1:81"), c.expected) << c.what;
  }
}

}  // namespace
