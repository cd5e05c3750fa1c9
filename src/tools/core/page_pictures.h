#pragma once
// The pictures of a rebuilt details page (page_rebuild.h), read from the
// page's own folder and nowhere else: each a plain name in that folder,
// read through the capped regular-file reader, which opens without waiting
// and refuses what is not a regular file, a symbolic link and a file with
// a second name (a hard link to a file elsewhere). A picture refused or
// over the caps below is left out; the page then shows nothing in its
// place. Decoding them, with a cap on their pixels, is the view's part.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/core/page_rebuild.h"

namespace torvask {

inline constexpr std::size_t kMaxPagePictureBytes = 2u << 20;
inline constexpr std::size_t kMaxPagePicturesBytes = 8u << 20;  // all of a page's together

struct PagePicture {
  std::string name;  // as the page refers to it: "page-picture:<n>"
  std::string data;  // the file as it is
};

std::vector<PagePicture> ReadPagePictures(const RebuiltPage& page, const std::filesystem::path& folder);

}  // namespace torvask
