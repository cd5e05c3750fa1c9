// The label editor's layout file: any bytes as skarnel-labelman.ini. What is
// read is a layout the frame can draw; written back and read again it is the
// same layout, tab and editor place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "radar/frame/label_layout_file.h"
#include "scratch_folder.h"

using namespace torvask::radar_frame;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void RequireSound(const LabelLayoutFile& v) {
  Require(v.activeTab >= 0 && v.activeTab < kEditedPages);
  for (const auto& page : v.layout.kinds)
    for (const auto& line : page)
      for (int kind : line) Require(kind >= 0 && kind < kFieldKinds);
  for (int k = 0; k < kLabelVariants; ++k) {
    const int value = v.layout.variants[std::size_t(k)];
    Require(value >= 0 && value < int(VariantCaptions(k).size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFolder scratch("label-layout-fuzz");
  const std::filesystem::path file = scratch.path / kLabelLayoutFileName;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const LabelLayoutFile read = ReadLabelLayoutFile(file);
  RequireSound(read);
  Require(WriteLabelLayoutFile(file, read));
  const LabelLayoutFile back = ReadLabelLayoutFile(file);
  Require(back.layout.kinds == read.layout.kinds);
  Require(back.layout.variants == read.layout.variants);
  Require(back.activeTab == read.activeTab && back.top == read.top && back.left == read.left);
  return 0;
}
