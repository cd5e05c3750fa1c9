/*
 * Moves a label layout between memory and an ini file, as whole numbers in three sections. Reading
 * and writing share ForEachKind, KindKey and VariantKey, so both use the same keys; limits are
 * applied on reading, while writing stores the values as they are.
 */
#include "radar/frame/label_layout_file.h"

#include <string>

#include "platform/ini_file.h"

namespace torvask {

namespace radar_frame {

namespace {

// "3-2-1": page, line, field.
std::string KindKey(int page, int line, int field) {
  return std::to_string(page) + "-" + std::to_string(line) + "-" + std::to_string(field);
}

// Pages from the last down to the first, as the file has always listed them.
template <class Visit>
void ForEachKind(Visit visit) {
  for (int p = kLabelPages - 1; p >= 0; --p)
    for (int l = 0; l < kLabelLines; ++l)
      for (int f = 0; f < kLabelFields; ++f) visit(p, l, f);
}

}  // namespace

LabelLayoutFile ReadLabelLayoutFile(const std::filesystem::path& file) {
  const IniFile ini(file);
  LabelLayoutFile v;
  v.top = ini.readInteger("window", "top", v.top);
  v.left = ini.readInteger("window", "left", v.left);
  v.activeTab = ini.readInteger("labelidx", "activetab", 0);
  // The limit is the editor's four tabs, not the seven pages: a stored 5 is a page without a tab,
  // so it becomes 0.
  if (v.activeTab < 0 || v.activeTab >= kEditedPages) v.activeTab = 0;
  ForEachKind([&](int p, int l, int f) {
    const int kind = ini.readInteger("labelidx", KindKey(p, l, f), DefaultFieldKind(l, f));
    v.layout.kinds[std::size_t(p)][std::size_t(l)][std::size_t(f)] = SoundFieldKind(kind);
  });
  // SoundVariant needs k as well, since the number of valid lines differs between variants.
  for (int k = 0; k < kLabelVariants; ++k)
    v.layout.variants[std::size_t(k)] = SoundVariant(k, ini.readInteger("demo", VariantKey(k), 0));
  return v;
}

bool WriteLabelLayoutFile(const std::filesystem::path& file, const LabelLayoutFile& v) {
  // Starting from the existing file is what carries its other keys into the save.
  IniFile ini(file);
  ini.writeInteger("labelidx", "activetab", v.activeTab);
  ForEachKind([&](int p, int l, int f) {
    ini.writeInteger("labelidx", KindKey(p, l, f), v.layout.kind(p, l, f));
  });
  ini.writeInteger("window", "top", v.top);
  ini.writeInteger("window", "left", v.left);
  for (int k = 0; k < kLabelVariants; ++k)
    ini.writeInteger("demo", VariantKey(k), v.layout.variants[std::size_t(k)]);
  return ini.save();
}

}  // namespace radar_frame

}  // namespace torvask
