#pragma once
// The two seven-digit frequency displays of the main window and the keyboard
// entry that edits them. A display holds the digits of 10^9 down to 10^3 Hz
// (shown as "dddd.ddd" MHz); a blank stands for a leading zero.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pellwin {

// The seven display characters of a frequency: its ten-digit decimal text
// cut to seven characters, a leading "0" blank and, after it, a second "0"
// blank.
std::string FrequencyDisplayText(std::uint32_t hz);
// The frequency a display shows: blanks in the first two positions count 0,
// blanks elsewhere are read as "0".
std::uint64_t FrequencyFromDisplay(const std::string& display);

enum class EditedTuner { None, A, B };

// What a key did, for the window to carry out.
struct FrequencyKeyResult {
  bool consumed = false;   // the window passes the key no further
  bool focusList = false;  // the focus goes to the list
  EditedTuner setTuner = EditedTuner::None;  // this tuner gets a new frequency ...
  std::uint32_t frequency = 0;               // ... this one (already stored)
};

class FrequencyEntry {
 public:
  FrequencyEntry(std::uint32_t freqA, std::uint32_t freqB);

  // The stored frequencies (set from the settings or by the entry).
  std::uint32_t stored(EditedTuner tuner) const;
  void setStored(EditedTuner tuner, std::uint32_t hz);  // also shows it

  // One key: a character, '\r' for Enter, 27 for Esc.
  FrequencyKeyResult key(char c);

  const std::string& display(EditedTuner tuner) const;
  // The display is white while edited, else green.
  bool white(EditedTuner tuner) const;
  EditedTuner edited() const { return edited_; }
  int digitsTyped() const { return digits_; }

 private:
  FrequencyKeyResult digit(char c);
  FrequencyKeyResult finish();
  FrequencyKeyResult escape();
  std::string& displayOf(EditedTuner tuner);

  std::uint32_t freqA_, freqB_;
  std::string displayA_, displayB_;
  bool whiteA_ = false, whiteB_ = false;
  EditedTuner edited_ = EditedTuner::None;
  int digits_ = 0;
};

}  // namespace pellwin
