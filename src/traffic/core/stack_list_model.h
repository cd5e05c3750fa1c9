#pragma once
// The stack list of one radar window: one text line per aircraft the
// window's frame lists, kept sorted, with the row shown at the top, the
// selected line and the caption of the stack window that shows it. The
// frame refills it (beginUpdate, add, restoreView and setCaption while the
// list is on, endUpdate); the stack window reads it and writes the top row
// and the selection the user makes.
//
// Lines are Windows-1252 bytes. Each ends in "@" and the aircraft's index in
// the aircraft table; the selection follows that index across refills, so
// it stays on the same aircraft while the lines move. GUI thread only.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvask {

// The index after the first "@" of a stack line (all of the rest, decimal);
// -1 when there is none or it lies outside the aircraft table.
int StackLineFlightIndex(std::string_view line);

// The order of the list: ASCII letters compared without case, byte by byte;
// lines equal so are ordered by their bytes.
bool StackLineLess(std::string_view a, std::string_view b);

class StackListModel {
 public:
  // Starts a refill: the top row and the selected aircraft are remembered
  // and the list is emptied (no selection, top row 0).
  void beginUpdate();
  void add(std::string_view line);
  // The remembered top row comes back (within the lines), and the selection
  // goes to the line of the remembered aircraft when it is still listed.
  void restoreView();
  void setCaption(std::string caption) { caption_ = std::move(caption); }
  // Ends the refill: the lines are in order, and the listeners are told.
  void endUpdate();
  bool updating() const { return updating_; }

  // The sorted lines (in order once the refill has ended).
  std::span<const std::string> lines() const { return {lines_.data(), std::size_t(count_)}; }
  int count() const { return count_; }
  const std::string& line(int row) const;  // empty text for a row the list lacks

  int topRow() const { return topRow_; }
  void setTopRow(int row);
  int selectedRow() const { return selectedRow_; }
  // -1 (or any row the list lacks) clears the selection.
  void select(int row);
  // The aircraft of the selected line; -1 when none is selected.
  int selectedFlight() const;

  const std::string& caption() const { return caption_; }

  // Called at the end of every refill. Listeners live as long as the model.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

 private:
  void sortLines();

  // Strings past count_ keep their storage for the next refill.
  std::vector<std::string> lines_;
  // Sorting work kept between refills: each line's first eight bytes
  // without case as one number, with its row; the lines in their new order.
  std::vector<std::pair<std::uint64_t, int>> order_;
  std::vector<std::string> sortedLines_;
  int count_ = 0;
  bool sorted_ = true;
  bool updating_ = false;
  int topRow_ = 0, selectedRow_ = -1;
  int rememberedTop_ = 0, rememberedFlight_ = -1;
  std::string caption_ = "Stack list";
  std::vector<std::function<void()>> listeners_;
};

}  // namespace torvask
