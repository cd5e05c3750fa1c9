// The work that hostile input files cost the tool windows' logic: the
// script check of a large script full of comments, and the Aircraft
// Details page: the normal page made in its child process and in this
// process (the difference is what the child costs), and the time until
// each hostile stylesheet is refused, with the largest resident size of
// the page's child (child_peak_mb). Figures are milliseconds per run and
// bytes of input.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/temp_folder.h"
#include "tools/core/script_check.h"
#include "tools/core/xml_page.h"
#include "tools/core/xml_page_transform.h"
#include "traffic/core/aircraft_xml.h"

using namespace torvask;

namespace {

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

namespace fs = std::filesystem;

const std::string& DefaultStylesheet() {
  static const std::string text = [] {
    std::ifstream in(SUITE_SOURCE_DIR "/src/tools/windows/details_page.xsl", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}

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
  for (auto _ : state) benchmark::DoNotOptimize(RenderXmlPage(folder.dir / "temp1.xml", DefaultStylesheet()));
}
BENCHMARK(DetailsPageInItsChild)->Unit(benchmark::kMillisecond);

void DetailsPageInThisProcess(benchmark::State& state) {
  const PageFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(TransformXmlPage(folder.dir / "temp1.xml", DefaultStylesheet()));
}
BENCHMARK(DetailsPageInThisProcess)->Unit(benchmark::kMillisecond);

const char* const kHostile[] = {
    R"x(<xsl:template match="/"><p><xsl:value-of select="document('pipe.xml')"/></p></xsl:template>)x",
    R"x(<xsl:include href="pipe.xml"/><xsl:template match="/"><p>x</p></xsl:template>)x",
    R"x(<xsl:template match="/"><xsl:apply-templates select="document('deep.xml')/*"/></xsl:template>
        <xsl:template match="*"><x><xsl:apply-templates/><xsl:apply-templates/></x></xsl:template>)x",
    R"x(<xsl:template match="/"><xsl:for-each select="//node()"><xsl:for-each select="//node()">
        <xsl:for-each select="//node()"><xsl:copy-of select="/"/></xsl:for-each></xsl:for-each></xsl:for-each></xsl:template>)x",
    R"x(<xsl:template match="/"><xsl:call-template name="t"><xsl:with-param name="n" select="40"/></xsl:call-template></xsl:template>
        <xsl:template name="t"><xsl:param name="n"/><table><tr><td><xsl:if test="$n &gt; 0">
        <xsl:call-template name="t"><xsl:with-param name="n" select="$n - 1"/></xsl:call-template></xsl:if>x</td></tr></table></xsl:template>)x",
};

// Arg: 0 document() of a pipe, 1 include of a pipe, 2 work doubling per
// level, 3 copies of copies of the record, 4 forty nested tables.
void DetailsPageRefusal(benchmark::State& state) {
  const PageFolder folder;
  folder.Stylesheet(kHostile[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(RenderXmlPage(folder.dir / "temp1.xml", DefaultStylesheet()));
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["child_peak_mb"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(DetailsPageRefusal)->DenseRange(0, 4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
