/*
 * Loads the rebuilt page's picture files into memory under the names its HTML uses, leaving out
 * those that cannot be read.
 */
#include "tools/core/page_pictures.h"

#include <algorithm>

#include "platform/capped_read.h"

namespace torvask {

std::vector<PagePicture> ReadPagePictures(const RebuiltPage& page, const std::filesystem::path& folder) {
  std::vector<PagePicture> pictures;
  std::size_t total = 0;
  for (std::size_t n = 0; n < page.pictures.size(); ++n) {
    // Numbered by place in page.pictures, so a skipped picture leaves the later names unchanged.
    PagePicture picture{PagePictureName(n), {}};
    const std::size_t cap = std::min(kMaxPagePictureBytes, kMaxPagePicturesBytes - total);
    if (ReadRegularFileCapped(folder / page.pictures[n], cap, LastLink::RefuseAny, picture.data) != CappedRead::Read)
      continue;
    total += picture.data.size();
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

}  // namespace torvask
