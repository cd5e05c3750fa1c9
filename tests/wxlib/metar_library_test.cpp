// libmetar.so loaded with dlopen from the program's own folder, called and
// unloaded again for every request, the way the display uses it.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "fixtures/fake_weather_server.h"
#include "wxlib/metar_api.h"

namespace {

using Kind = FakeWeatherServer::Kind;
using Buffer = std::array<unsigned char, kMetarResultBytes>;

std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

std::string LengthPrefixed(const std::string& text) {
  std::string out(1, static_cast<char>(text.size()));
  return out + text;
}

std::string ResultText(const Buffer& b) { return std::string(reinterpret_cast<const char*>(b.data() + 1), b[0]); }

// Loads the library, runs f with the named export, unloads it.
template <class F>
void WithExport(const char* name, F f) {
  const auto file = ProgramFolder() / kMetarLibraryFile;
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto fn = reinterpret_cast<MetarExport>(dlsym(lib, name));
  ASSERT_NE(fn, nullptr) << name;
  f(fn);
  dlclose(lib);
}

// One call with a result buffer full of junk, so an unwritten length byte shows.
std::string Call(const char* name, const std::string& station) {
  Buffer result;
  result.fill(0xAA);
  const std::string arg = LengthPrefixed(station);
  WithExport(name, [&](MetarExport fn) { fn(result.data(), reinterpret_cast<const unsigned char*>(arg.data())); });
  return result[0] == 0xAA ? "<length byte not written>" : ResultText(result);
}

int OpenFileCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class MetarLibraryTest : public ::testing::Test {
 protected:
  FakeWeatherServer wx;
  ScopedEnv server{"METAR_SERVER", wx.hostPort()};
};

TEST_F(MetarLibraryTest, EachExportFetchesItsFileForTheUpperCaseStation) {
  wx.setReport(Kind::Metar, "EDDH", "METAR text");
  wx.setReport(Kind::ShortTaf, "EDDH", "short TAF text");
  wx.setReport(Kind::Taf, "EDDH", "TAF text");
  struct Case { const char* name; Kind kind; const char* expected; };
  const Case cases[] = {
      {"GetMETAR", Kind::Metar, "METAR text"},
      {"GetShortTAF", Kind::ShortTaf, "short TAF text"},
      {"GetTAF", Kind::Taf, "TAF text"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call(c.name, "eddh"), c.expected) << c.name;
    EXPECT_EQ(wx.requestedTargets().back(), FakeWeatherServer::pathOf(c.kind, "EDDH")) << c.name;
  }
}

TEST_F(MetarLibraryTest, ReportIsCutTo255Characters) {
  const std::string report300 = std::string(250, 'x') + "ABCDE" + std::string(45, 'y');
  const std::string report40 = "EDDH 170350Z 27012KT 9999 FEW030 04/01 Q";
  struct Case { std::string body; std::string expected; };
  const Case cases[] = {
      {report300, report300.substr(0, 255)},
      {report40, report40},
      {std::string(255, 'z'), std::string(255, 'z')},
      {"line one\r\nline two\n", "line one\r\nline two\n"},
  };
  for (const auto& c : cases) {
    wx.setReport(Kind::Metar, "EDDH", c.body);
    EXPECT_EQ(Call("GetMETAR", "EDDH"), c.expected) << "body of " << c.body.size();
  }
}

TEST_F(MetarLibraryTest, FailuresGiveAnEmptyResult) {
  // Nothing is served, so every station is a 404.
  EXPECT_EQ(Call("GetMETAR", "ZZZZ"), "");
  EXPECT_EQ(Call("GetTAF", "ZZZZ"), "");
  EXPECT_EQ(wx.requestedTargets().size(), 2u);
}

TEST_F(MetarLibraryTest, EmptyStationStillAsksForTheFile) {
  EXPECT_EQ(Call("GetMETAR", ""), "");
  ASSERT_EQ(wx.requestedTargets().size(), 1u);
  EXPECT_EQ(wx.requestedTargets()[0], "/pub/data/observations/metar/stations/.TXT");
}

TEST_F(MetarLibraryTest, StationTextCannotChangeTheRequest) {
  wx.http().handleOthers([](const httplib::Request&, httplib::Response& res) { res.set_content("other", "text/plain"); });
  EXPECT_EQ(Call("GetMETAR", "ed/../../x\r\nX-Injected: 1"), "other");
  const auto seen = wx.http().requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/pub/data/observations/metar/stations/ED%2F..%2F..%2FX%0D%0AX-INJECTED%3A%201.TXT");
  EXPECT_EQ(seen[0].header("X-Injected"), "");
}

TEST_F(MetarLibraryTest, NoServerGivesAnEmptyResult) {
  ScopedEnv closed("METAR_SERVER", "127.0.0.1:" + std::to_string(ClosedLocalPort()));
  EXPECT_EQ(Call("GetMETAR", "EDDH"), "");
}

TEST_F(MetarLibraryTest, MalformedServerSettingAsksNobody) {
  wx.setReport(Kind::Metar, "EDDH", "METAR text");
  ScopedEnv bad("METAR_SERVER", wx.hostPort() + "/pub@evil");
  EXPECT_EQ(Call("GetMETAR", "EDDH"), "");
  EXPECT_EQ(wx.http().requestCount(), 0u);
}

TEST_F(MetarLibraryTest, StalledServerGivesAnEmptyResultWithinTheTimeOut) {
  wx.setReport(Kind::Metar, "EDDH", "METAR text");
  wx.setStall(true);
  EXPECT_EQ(Call("GetMETAR", "EDDH"), "");
  EXPECT_EQ(wx.http().requestCount(), 1u);
}

// Headers at once, then a byte every 100 ms for 15 s: the library gives up
// about 5 s after the connection, not after the whole 10 s it could take.
TEST_F(MetarLibraryTest, DrippingServerGivesAnEmptyResultAtTheAnswersDeadline) {
  // The server may drip on after the test body has returned: the count is shared with it.
  auto dripped = std::make_shared<std::atomic<int>>(0);
  wx.http().handle(FakeWeatherServer::pathOf(Kind::Metar, "EDDH"),
                   [dripped](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [dripped](size_t, httplib::DataSink& sink) {
      for (int k = 0; k < 150; ++k) {
        if (!sink.write("x", 1)) return false;  // the library has gone
        ++*dripped;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      sink.done();
      return true;
    });
  });
  EXPECT_EQ(Call("GetMETAR", "EDDH"), "");
  // A busy machine drips fewer bytes, never more; 10 s would have been 100.
  EXPECT_LT(dripped->load(), 80);
}

TEST_F(MetarLibraryTest, NullPointersAndASharedBufferAreSafe) {
  wx.setReport(Kind::Metar, "EDDH", "METAR text");
  WithExport("GetMETAR", [](MetarExport fn) {
    Buffer result;
    result.fill(0xAA);
    fn(result.data(), nullptr);
    EXPECT_EQ(result[0], 0);
    const unsigned char station[] = "\x04" "EDDH";
    fn(nullptr, station);  // nothing to write to; must not crash

    // The caller may hand in one buffer as station and result.
    Buffer shared{};
    std::memcpy(shared.data(), station, 5);
    fn(shared.data(), shared.data());
    EXPECT_EQ(ResultText(shared), "METAR text");
  });
}

TEST_F(MetarLibraryTest, ManyCallsLeaveNoFileDescriptorBehind) {
  wx.setReport(Kind::Metar, "EDDH", "METAR text");
  ASSERT_EQ(Call("GetMETAR", "EDDH"), "METAR text");  // first-use set-up of the libraries
  // Let the server close its side of that first connection.
  int before = OpenFileCount();
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    before = std::min(before, OpenFileCount());
  }
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Call("GetMETAR", "EDDH"), "METAR text") << "call " << i;
  // The fake server closes its side of each connection on its own threads.
  int after = OpenFileCount();
  for (int i = 0; i < 500 && after > before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = OpenFileCount();
  }
  EXPECT_LE(after, before);
}

}  // namespace
