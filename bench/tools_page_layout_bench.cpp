// What the Aircraft Details page costs from a stylesheet beside the record
// to the laid-out page, for the normal page and for each page of
// fixtures/hostile_pages.h (pages whose layout as written took seconds or
// never ended): the page made in its child process, rebuilt, shown in the
// page view's document and laid out at the view's width. Figures:
// milliseconds per page; the laid-out height in pixels (height_px).
// Qt runs on its offscreen platform.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "details_stylesheet.h"
#include "fixtures/hostile_pages.h"
#include "fixtures/temp_folder.h"
#include "tools/core/xml_page.h"
#include "tools/windows/page_document.h"
#include "traffic/core/aircraft_xml.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;

// A record with every column filled, in a folder of its own.
struct PageFolder {
  PageFolder() : dir(MakeTempFolder("page-layout-bench")) {
    TSQLAircraft row;
    for (int i = 3; i < TSQLAircraft::kColumns; ++i) row.setColumn(i) = "value " + std::to_string(i);
    std::ofstream out(dir / "temp1.xml", std::ios::binary);
    WriteAircraftXml(out, row, "DLH4AB", "1000");
  }
  ~PageFolder() { fs::remove_all(dir); }
  fs::path dir;
};

void ShowAndLayOut(benchmark::State& state, const std::string& stylesheet) {
  const PageFolder folder;
  if (!stylesheet.empty()) std::ofstream(folder.dir / "basestation.xsl") << stylesheet;
  double height = 0;
  for (auto _ : state) {
    PageDocument document;
    document.setTextWidth(500);
    document.showPage(RenderXmlPage(folder.dir / "temp1.xml", DetailsDefaultStylesheet()));
    height = document.documentLayout()->documentSize().height();
  }
  state.counters["height_px"] = height;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::RegisterBenchmark("DetailsPage/normal page", ShowAndLayOut, std::string())
      ->Unit(benchmark::kMillisecond);
  for (const hostile_pages::Page& page : hostile_pages::LayoutPages())
    benchmark::RegisterBenchmark((std::string("DetailsPage/") + page.name).c_str(), ShowAndLayOut,
                                 hostile_pages::StylesheetWriting(page.html))
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
