#pragma once
// The details window's compiled-in stylesheet, read from the source tree,
// for the benchmarks that make its page.
#include <fstream>
#include <iterator>
#include <string>

inline const std::string& DetailsDefaultStylesheet() {
  static const std::string text = [] {
    std::ifstream in(SUITE_SOURCE_DIR "/src/tools/windows/details_page.xsl", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  return text;
}
