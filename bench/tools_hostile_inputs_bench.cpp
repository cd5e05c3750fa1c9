// The work that hostile input files cost the tool windows' logic: the
// script check of a large script full of comments and of a short script
// that includes a chain of eight files of 1 MB (with the process's peak
// resident size, peak_rss_kb); the Aircraft Details
// page: the normal page made in its child process and in this process (the
// difference is what the child costs), and the time until each hostile
// stylesheet is refused, with the largest resident size of the page's child
// (child_peak_mb); and the aircraft database's look-ups of one feed tick of
// 45 new aircraft in hostile files: the database time of the first tick and
// of the tick after (the time to recover), whether the file was set aside and
// what the file grew by. Figures: milliseconds per run and bytes of input.
// The database files (up to 300 MB) are made in a temporary folder and
// removed after each benchmark.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "details_stylesheet.h"
#include "fixtures/aircraft_db.h"
#include "fixtures/temp_folder.h"
#include "tools/core/aircraft_db.h"
#include "tools/core/script_check.h"
#include "tools/core/xml_page.h"
#include "tools/core/xml_page_transform.h"
#include "traffic/core/aircraft_xml.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;

// A script of `bytes` bytes: short comments between statements.
std::string CommentedScript(std::size_t bytes) {
  std::string script;
  while (script.size() < bytes) script += "{ a comment } ONNOPOS DOCHIME {another}\r\n";
  return script;
}

void ScriptCheckOfCommentedScript(benchmark::State& state) {
  const std::string script = CommentedScript(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) benchmark::DoNotOptimize(CompileScript(script, {}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}
BENCHMARK(ScriptCheckOfCommentedScript)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A folder with a normal record, a 40 levels deep file and a named pipe.
struct PageFolder {
  PageFolder() : dir(MakeTempFolder("details-page-bench")) {
    TSQLAircraft row;
    row.setColumn(6) = "D-ABCD";
    std::ofstream out(dir / "temp1.xml", std::ios::binary);
    WriteAircraftXml(out, row, "DLH4AB", "1000");
    std::string deep;
    for (int i = 0; i < 40; ++i) deep.insert(std::size_t(3 * i), "<n></n>");
    std::ofstream(dir / "deep.xml") << deep;
    ::mkfifo((dir / "pipe.xml").c_str(), 0600);
  }
  ~PageFolder() { fs::remove_all(dir); }
  void Stylesheet(const std::string& templates) const {
    std::ofstream(dir / "basestation.xsl", std::ios::trunc)
        << "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
        << templates << "</xsl:stylesheet>";
  }
  fs::path dir;
};

void DetailsPageInItsChild(benchmark::State& state) {
  const PageFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(RenderXmlPage(folder.dir / "temp1.xml", DetailsDefaultStylesheet()));
}
BENCHMARK(DetailsPageInItsChild)->Unit(benchmark::kMillisecond);

void DetailsPageInThisProcess(benchmark::State& state) {
  const PageFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(TransformXmlPage(folder.dir / "temp1.xml", DetailsDefaultStylesheet()));
}
BENCHMARK(DetailsPageInThisProcess)->Unit(benchmark::kMillisecond);

const char* const kHostile[] = {
    R"x(<xsl:template match="/"><p><xsl:value-of select="document('pipe.xml')"/></p></xsl:template>)x",
    R"x(<xsl:include href="pipe.xml"/><xsl:template match="/"><p>x</p></xsl:template>)x",
    R"x(<xsl:template match="/"><xsl:apply-templates select="document('deep.xml')/*"/></xsl:template>
        <xsl:template match="*"><x><xsl:apply-templates/><xsl:apply-templates/></x></xsl:template>)x",
    R"x(<xsl:template match="/"><xsl:for-each select="//node()"><xsl:for-each select="//node()">
        <xsl:for-each select="//node()"><xsl:copy-of select="/"/></xsl:for-each></xsl:for-each></xsl:for-each></xsl:template>)x",
};

// Arg: 0 document() of a pipe, 1 include of a pipe, 2 work doubling per
// level, 3 copies of copies of the record. (Pages the view could not lay
// out as written are made and rebuilt: tools_page_layout_bench.)
void DetailsPageRefusal(benchmark::State& state) {
  const PageFolder folder;
  folder.Stylesheet(kHostile[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(RenderXmlPage(folder.dir / "temp1.xml", DetailsDefaultStylesheet()));
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["child_peak_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(DetailsPageRefusal)->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond);

// The database files, each made by a variant of the test fixture and
// filled by one statement of the engine.
struct HostileDb {
  const char* name;
  TempAircraftDb::Variant variant;
  const char* fill;  // run on the new file; empty: no rows
  bool saveSql;      // the tick appends its new aircraft
};

const HostileDb kHostileDbs[] = {
    {"large table without an index (4,000,000 rows)", TempAircraftDb::Variant::standard,
     "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 3999999) "
     "INSERT INTO aircraft (modes, registration) SELECT printf('%06X', k), 'D-' || k FROM n",
     false},
    {"large table with an index (4,000,000 rows)", TempAircraftDb::Variant::indexOnModes,
     "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 3999999) "
     "INSERT INTO aircraft (modes, registration) SELECT printf('%06X', k), 'D-' || k FROM n",
     false},
    {"1 MB column before modes (300 rows)", TempAircraftDb::Variant::standard,
     "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 299) "
     "INSERT INTO aircraft (firstcreated, modes) SELECT printf('%.*c', 1000000, 'x'), "
     "printf('%06X', k) FROM n",
     false},
    {"AFTER INSERT trigger writing 20 x 1 MB", TempAircraftDb::Variant::megabyteTrigger, "", true},
    {"1 MB default on every column", TempAircraftDb::Variant::megabyteDefaults, "", true},
};

constexpr int kNewAircraft = 45;

// Database milliseconds of one tick's look-ups of new aircraft.
double TickMs(AircraftDb& db, int firstAddress) {
  db.FeedTickStarted();
  const auto start = std::chrono::steady_clock::now();
  for (int k = 0; k < kNewAircraft; ++k) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "F%05X", firstAddress + k);  // beyond every file's rows
    TAircraftIdent ident;
    bool newRow = false;
    db.LookupOrCreateAircraft(hex, "2024-05-01 12:00:00.000", "Germany", ident, newRow);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void AircraftDbTickOfNewAircraft(benchmark::State& state, const HostileDb& file) {
  const fs::path dir = MakeTempFolder("hostile-db-bench");
  const fs::path path = dir / "basestation.sqb";
  {
    TempAircraftDb made(path, file.variant);
    sqlite3* fill = nullptr;
    sqlite3_open_v2(path.c_str(), &fill, SQLITE_OPEN_READWRITE, nullptr);
    if (*file.fill) sqlite3_exec(fill, file.fill, nullptr, nullptr, nullptr);
    sqlite3_close_v2(fill);
  }
  const bool sqlactive = true;
  AircraftDb db(sqlactive, DefaultClock(),
                AircraftDbOptions{[] { return true; }, [&file] { return file.saveSql; }, {}, {}});
  const auto before = fs::file_size(path);
  double firstMs = 0, nextMs = 0;
  for (auto _ : state) {
    if (!db.OpenAircraftDatabase(path)) {
      state.SkipWithError("cannot open the database");
      break;
    }
    firstMs = TickMs(db, 0);
    nextMs = TickMs(db, kNewAircraft);
    state.counters["set_aside"] = db.setAside() ? 1 : 0;
    db.CloseAircraftDatabase();
  }
  state.counters["first_tick_ms"] = firstMs;
  state.counters["next_tick_ms"] = nextMs;
  state.counters["file_MB"] = static_cast<double>(before) / 1e6;
  state.counters["growth_MB"] = (static_cast<double>(fs::file_size(path)) - static_cast<double>(before)) / 1e6;
  fs::remove_all(dir);
}

const bool kRegistered = [] {
  for (const HostileDb& file : kHostileDbs)
    benchmark::RegisterBenchmark((std::string("AircraftDbTickOfNewAircraft/") + file.name).c_str(),
                                 [&file](benchmark::State& state) { AircraftDbTickOfNewAircraft(state, file); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

double PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// A script of a few bytes that includes a chain of eight files of 1 MB:
// each file includes the next on its first line, then holds empty lines.
void ScriptCheckOfEightMegabyteIncludes(benchmark::State& state) {
  const std::filesystem::path folder = MakeTempFolder("bench-includes");
  for (int n = 1; n <= 8; ++n) {
    std::string file = n < 8 ? "$" + std::to_string(n + 1) + "$\r\n" : std::string();
    file.resize(1u << 20, '\n');
    std::ofstream(folder / std::to_string(n), std::ios::binary) << file;
  }
  const std::string script = "{ a short script } $1$";
  for (auto _ : state) benchmark::DoNotOptimize(CompileScript(script, folder));
  state.counters["peak_rss_kb"] = PeakResidentKb();
  std::filesystem::remove_all(folder);
}
BENCHMARK(ScriptCheckOfEightMegabyteIncludes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
