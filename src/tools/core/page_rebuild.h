#pragma once
// The details page as the text view gets it: rebuilt from whatever HTML the
// stylesheet wrote, out of the few elements and attributes of page_rules.h,
// so that what the view lays out is bounded by construction, not by
// recognising costly constructs one by one.
//
// The rebuilt page is well formed (every element the rebuild opens it
// closes, tables hold rows and rows hold cells), holds at most the counts
// below, every length in it is clamped, and no run of more than
// kMaxUnbrokenRun characters lacks a place to break the line. Together these
// bound the page's height and width and the view's work on it: no table
// nested deeper than kMaxPageTableNesting, at most kMaxPageCells cells in all
// its tables' grids (rows times columns), text in a table inside a table
// counted twice against kMaxPageTextBytes (the view lays it out about twice
// as often), no style sheets, floats or margins. A page that reaches a bound is cut there and ends with a short
// note saying so.
//
// Nothing in the rebuilt page loads anything: a picture of the page's
// folder (a plain name, no folder part) becomes "page-picture:<n>", whose
// file the caller reads and hands to the view; links keep only web
// addresses, which the view hands to the user's browser when clicked.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

inline constexpr std::size_t kMaxPageElements = 2000;
inline constexpr std::size_t kMaxPageTextBytes = 32 * 1024;
inline constexpr std::size_t kMaxPageNesting = 24;
inline constexpr int kMaxPageTableNesting = 2;
inline constexpr std::size_t kMaxPageCells = 600;
inline constexpr int kMaxPageColumns = 16;
inline constexpr std::size_t kMaxPagePictureElements = 64;
inline constexpr std::size_t kMaxPagePictures = 16;
inline constexpr std::size_t kMaxUnbrokenRun = 32;

// The note at the end of a page cut short.
inline constexpr std::string_view kPageCutNote =
    "This page is longer than the details window shows: the rest is left out.";

struct RebuiltPage {
  std::string html;                   // UTF-8
  std::vector<std::string> pictures;  // file names in the page's folder; the n-th is "page-picture:<n>"
  bool cut = false;                   // a bound was reached
};

// The name under which the page refers to its n-th picture (from 0).
std::string PagePictureName(std::size_t n);

RebuiltPage RebuildPage(std::string_view html);

}  // namespace torvask
