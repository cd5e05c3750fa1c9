/*
 * Moves channel A between the ring and a folder, one file per page in index order, and stops at
 * the first page that fails. Saving turns each page into bytes and replaces its file; loading
 * checks the file's length before it touches the ring, then decodes into the page's buffer. The
 * result's page count tells how far a stopped run came, and complete is set after the last page.
 */
#include "receiver/explorer/page_files.h"

#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

namespace pellwin {

namespace fs = std::filesystem;

namespace {

std::string PageBytes(PageSamples page) {
  std::string bytes(kBiwFileBytes, '\0');
  if (page.data == nullptr) return bytes;
  for (int k = 0; k < kExplorerPageSamples; ++k) {
    const std::uint16_t v = page.data[k];
    // Split by hand so that the file's byte order doesn't depend on the machine: 0x0123 is stored
    // as 23 01.
    bytes[static_cast<std::size_t>(2 * k)] = static_cast<char>(v & 0xFF);
    bytes[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>(v >> 8);
  }
  return bytes;
}

// The whole file when it is a regular file of exactly `size` bytes.
std::optional<std::string> ReadExactly(const fs::path& file, std::size_t size) {
  RegularFileRead read = ReadRegularFile(file, size);
  // The decoding loop runs over a full page without checking the length, so a shorter file must
  // not get through.
  if (!read || read.data.size() != size) return std::nullopt;
  return std::move(read.data);
}

}  // namespace

std::string PageFileName(int page, bool sixteenBit) {
  return std::to_string(page) + (sixteenBit ? ".biw" : ".bin");
}

PageSetResult SavePageSet(const fs::path& folder, const LiveRing& ring, const FileStatus& status) {
  PageSetResult result;
  for (int n = 0; n < kExplorerPages; ++n) {
    const std::string name = PageFileName(n, true);
    // When a later page fails, the files before it have already been replaced, so the folder can
    // then hold new and old pages side by side.
    if (!WriteFileAtomically(folder / name, PageBytes(ring.samples(Channel::A, n)))) {
      status("WRITE ERROR: " + name);
      return result;
    }
    ++result.pages;
    status("RAW DATA FILE SAVED");
  }
  result.complete = true;
  return result;
}

PageSetResult LoadPageSet(const fs::path& folder, LiveRing& ring, const FileStatus& status) {
  PageSetResult result;
  for (int n = 0; n < kExplorerPages; ++n) {
    // The 16-bit file wins when both kinds exist for a page; the choice is made per page, so a set
    // may mix them.
    const bool sixteenBit = fs::exists(folder / PageFileName(n, true));
    const std::string name = PageFileName(n, sixteenBit);
    const fs::path file = folder / name;
    if (!sixteenBit && !fs::exists(file)) {
      status("BIN FILE NOT FOUND");
      return result;
    }
    if (!sixteenBit) status("Converting: " + name);
    // Read before PageForLoading, so a file of the wrong size leaves this page's earlier content
    // and flag as they were.
    const std::optional<std::string> data = ReadExactly(file, sixteenBit ? kBiwFileBytes : kBinFileBytes);
    if (!data) {
      status("FILE SIZE ERROR: " + name);
      return result;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
    std::uint16_t* page = ring.PageForLoading(Channel::A, n);
    for (int k = 0; k < kExplorerPageSamples; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // Bytes 23 01 become 0x0123, while a one-byte sample is widened without scaling. The
      // unsigned view of the data keeps bytes from 0x80 up from turning negative.
      page[k] = sixteenBit ? static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8) : bytes[i];
    }
    ring.MarkLoaded(Channel::A, n);
    ++result.pages;
  }
  result.complete = true;
  return result;
}

std::string TimeStampedFileName(const Clock& clock, const std::string& prefix, const std::string& extension) {
  const DateTimeParts t = DecodeDateTime(LocalDateTime(clock));
  char stamp[32];
  // Fixed-width fields from year down to second make names with the same prefix sort by local
  // time.
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return prefix + stamp + extension;
}

}  // namespace pellwin
