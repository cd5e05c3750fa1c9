#pragma once
// The country table: which country a 24-bit address block belongs to.
// Loaded from countries.dat (name "=" bits "," ...), one entry per block as
// "HHHH00 Name" with the first 16 bits in hexadecimal, sorted.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

class CountryTable {
 public:
  // Empties the table and fills it from the file (nothing when it is missing).
  void LoadCountries(const std::filesystem::path& file);
  void LoadCountriesFromText(std::string_view text);
  // Country of an address: the block whose start is the last one at or
  // before the address. "000000" and addresses before every block give
  // "Unknown"; "FS2004" and an empty table give an empty text.
  std::string CountryOfAddress(std::string_view hex) const;
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
};

}  // namespace torvask
