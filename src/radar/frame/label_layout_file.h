#pragma once
// The label editor's file `skarnel-labelman.ini` beside the program: the
// layout of every page, the format variants, the active tab and the
// editor's position. Keys the file holds besides these are kept on save,
// and a save replaces the file in one step (a failed save keeps the old one).
#include <filesystem>

#include "radar/frame/label_layout.h"

namespace torvask {

namespace radar_frame {

inline constexpr const char* kLabelLayoutFileName = "skarnel-labelman.ini";

struct LabelLayoutFile {
  LabelLayout layout;
  int activeTab = 0;  // 0..3
  int top = 120, left = 200;
};

// A missing file or key gives its default; stored values the layout cannot
// hold are made sound (kinds to blank, variants and tabs to 0).
LabelLayoutFile ReadLabelLayoutFile(const std::filesystem::path& file);
// False when the file could not be written.
bool WriteLabelLayoutFile(const std::filesystem::path& file, const LabelLayoutFile& values);

}  // namespace radar_frame

}  // namespace torvask
