/*
 * Follows a RelaySet through PlanRelay and RelayRequest to the request that would be sent, and an
 * HttpResponse through RelayDatagrams to the datagrams it yields. Nothing goes over a network:
 * requests are compared field by field and answers are built by hand. The tests share no state;
 * those for requests start from SetOne and alter only the fields that their case is about.
 */
#include "traffic/core/mini_relay.h"

#include <gtest/gtest.h>

using namespace torvask;

namespace {

// Port, serial and interval are text here, so the plan also has to convert them: interval "5" must
// come out as 5000 milliseconds.
RelaySet SetOne(const std::string& host) {
  RelaySet set;
  set.host = host;
  set.port = "7988";
  set.nopos = true;
  set.serial = "12";
  set.area = true;
  set.interval = "5";
  return set;
}

// Sets transferred so that status and body decide the result; a default HttpResponse stands for no
// answer at all.
HttpResponse Answer(int status, std::string body) {
  HttpResponse answer;
  answer.transferred = true;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

// The expected datagram is two head bytes, the line without its line end, and a closing "&". An
// empty line therefore still gives three bytes.
std::string Datagram(const std::string& line) { return std::string("\xFA\xCE", 2) + line + "&"; }

}  // namespace

TEST(MiniRelay, RequestOfTheActiveSetAndTheView) {
  const RelayPlan plan = PlanRelay(SetOne("relay.example"));
  EXPECT_TRUE(plan.askable);
  EXPECT_EQ(plan.intervalMs, 5000);
  // The third view value is turned into alt by taking off 6372.5: 6472.5 gives 100.0, and 6372.0
  // further down gives -0.5.
  const HttpRequest request = RelayRequest(plan, RadarView{53.5f, 10.0f, 6472.5f});
  EXPECT_EQ(request.url, "http://relay.example:7988/req=?nopos=1&serial=12&lat=53.50&lon=10.00&alt=100.0");
  EXPECT_EQ(request.connectTimeoutMs, 1500);
  EXPECT_EQ(request.readTimeoutMs, 1500);
  EXPECT_EQ(request.maxBodyBytes, 2u << 20);
  EXPECT_TRUE(request.proxyHost.empty());
  // Without a view the lat and alt keys stay with empty values, while lon is left out altogether.
  EXPECT_EQ(RelayUrl(plan.prefix, std::nullopt), plan.prefix + "lat=&alt=") << "no radar window visible";
  EXPECT_EQ(RelayUrl(plan.prefix, RadarView{-33.875f, -151.2f, 6372.0f}),
            plan.prefix + "lat=-33.88&lon=-151.20&alt=-0.5");
}

TEST(MiniRelay, PasswordAndSerialAreEncoded) {
  RelaySet set = SetOne("10.0.0.2");
  // The password stands in front of the "?", where a raw "?" or "#" would cut the address short.
  // "%" must become %25 or it would read as the start of an escape; letters and "-._~" pass
  // unchanged.
  set.password = "&?# %a-._~";
  set.serial = "1/2";
  set.nopos = false;
  EXPECT_EQ(PlanRelay(set).prefix, "http://10.0.0.2:7988/req=%26%3F%23%20%25a-._~?serial=1%2F2&");
}

TEST(MiniRelay, OnlyPlainHostsAndPortsAreAsked) {
  struct Row {
    const char* host;
    const char* port;
    bool askable;
    // Only the beginning of the prefix, or null where the set is refused and there is none to
    // compare.
    const char* prefix;
  } rows[] = {
      {"relay-1.example_net", "7988", true, "http://relay-1.example_net:7988/"},
      {"192.168.1.20", "1", true, "http://192.168.1.20:1/"},
      {"::1", "65535", true, "http://[::1]:65535/"},
      {"[fe80::1]", "7988", true, "http://[fe80::1]:7988/"},
      {"", "7988", false, nullptr},
      {"evil.example/x?", "7988", false, nullptr},
      {"user@host", "7988", false, nullptr},
      {"-option", "7988", false, nullptr},
      {"[not-ip]", "7988", false, nullptr},
      {"host", "65536", false, nullptr},
      {"host", "0", false, nullptr},
      {"host", "x", true, "http://host:1/"},  // no number reads as 1
  };
  for (const Row& row : rows) {
    RelaySet set = SetOne(row.host);
    set.port = row.port;
    const RelayPlan plan = PlanRelay(set);
    EXPECT_EQ(plan.askable, row.askable) << row.host << ":" << row.port;
    if (row.prefix) {
      // rfind with position 0 can match only at the start, so this is a "starts with" check.
      EXPECT_EQ(plan.prefix.rfind(row.prefix, 0), 0u) << plan.prefix;
    }
  }
}

TEST(MiniRelay, ProxyWithBasicAuthentication) {
  RelaySet set = SetOne("relay.example");
  set.proxyHost = "proxy.lan";
  set.proxyPort = "3128";
  set.proxyUser = "me";
  set.proxyPassword = "p:w";
  const HttpRequest request = RelayRequest(PlanRelay(set), std::nullopt);
  EXPECT_EQ(request.proxyHost, "proxy.lan");
  EXPECT_EQ(request.proxyPort, 3128);
  EXPECT_EQ(request.proxyUser, "me");
  EXPECT_EQ(request.proxyPassword, "p:w");
  // The proxy host is checked too: a scheme in it refuses the whole plan, although the relay host
  // is fine.
  set.proxyHost = "http://proxy.lan";
  EXPECT_FALSE(PlanRelay(set).askable);
}

// CR LF counts as one line end, and a line end at the close of the body adds no empty line.
// "nosend" silences an answer only when nothing but line ends follows it. A line of 8192
// characters is kept and one of 8193 is dropped without losing its neighbours.
TEST(MiniRelay, AnswerLinesBecomeDatagrams) {
  using Lines = std::vector<std::string>;
  struct Row {
    const char* name;
    HttpResponse answer;
    Lines lines;
  } rows[] = {
      {"three lines, CR LF", Answer(200, "a:1\r\nb:2\r\nc:3\r\n"), {"a:1", "b:2", "c:3"}},
      {"LF and CR end lines too", Answer(200, "a\nb\rc"), {"a", "b", "c"}},
      {"empty lines are lines", Answer(200, "a\n\nb\n"), {"a", "", "b"}},
      {"nosend", Answer(200, "nosend"), {}},
      {"nosend with line ends", Answer(200, "nosend\r\n\n"), {}},
      {"nosend inside more", Answer(200, "nosend\nx"), {"nosend", "x"}},
      {"empty answer", Answer(200, ""), {}},
      {"error status", Answer(500, "a\nb"), {}},
      {"redirect", Answer(302, "a"), {}},
      {"no answer", HttpResponse{}, {}},
      {"long line dropped", Answer(200, "a\n" + std::string(8193, 'x') + "\n" + std::string(8192, 'y')),
       {"a", std::string(8192, 'y')}},
  };
  for (const Row& row : rows) {
    Lines expected;
    for (const std::string& line : row.lines) expected.push_back(Datagram(line));
    EXPECT_EQ(RelayDatagrams(row.answer), expected) << row.name;
  }
  // One line more than the 10,000 that a single answer may yield.
  std::string many;
  for (int i = 0; i < 10'001; ++i) many += "l\n";
  EXPECT_EQ(RelayDatagrams(Answer(200, many)).size(), 10'000u);
}
