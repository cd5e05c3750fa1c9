/*
 * Turns key presses into a new frequency for one of two tuners. A or B picks the tuner, digits
 * shift in from the right of its display, and Enter, Esc or a seventh digit can end the entry. The
 * display text is itself the entry buffer: finish() reads the frequency back from it, escape()
 * rebuilds it from the stored value. edited_ and digits_ carry the state from one key to the next.
 */
#include "receiver/app/frequency_entry.h"

#include <cstdio>

namespace pellwin {

std::string FrequencyDisplayText(std::uint32_t hz) {
  char ten[16];
  // Ten digits hold the largest 32-bit value; the first seven drop everything below 1 kHz.
  // 118000000 becomes "0118000000", is cut to "0118000" and shows as " 118000".
  std::snprintf(ten, sizeof ten, "%010u", static_cast<unsigned>(hz));
  std::string text(ten, 7);
  if (text[0] == '0') {
    text[0] = ' ';
    if (text[1] == '0') text[1] = ' ';
  }
  return text;
}

std::uint64_t FrequencyFromDisplay(const std::string& display) {
  // Seven nines times 1000 exceed 32 bits, hence the wider type. A missing character counts as a
  // blank, so a short text is not read past its end.
  std::uint64_t hz = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    char c = i < display.size() ? display[i] : ' ';
    int d = (c >= '0' && c <= '9') ? c - '0' : 0;
    hz = hz * 10 + static_cast<std::uint64_t>(d);
  }
  return hz * 1000;
}

FrequencyEntry::FrequencyEntry(std::uint32_t freqA, std::uint32_t freqB)
    : freqA_(freqA),
      freqB_(freqB),
      displayA_(FrequencyDisplayText(freqA)),
      displayB_(FrequencyDisplayText(freqB)) {}

std::uint32_t FrequencyEntry::stored(EditedTuner tuner) const {
  return tuner == EditedTuner::A ? freqA_ : freqB_;
}

void FrequencyEntry::setStored(EditedTuner tuner, std::uint32_t hz) {
  (tuner == EditedTuner::A ? freqA_ : freqB_) = hz;
  displayOf(tuner) = FrequencyDisplayText(hz);
}

const std::string& FrequencyEntry::display(EditedTuner tuner) const {
  return tuner == EditedTuner::A ? displayA_ : displayB_;
}

std::string& FrequencyEntry::displayOf(EditedTuner tuner) {
  return tuner == EditedTuner::A ? displayA_ : displayB_;
}

bool FrequencyEntry::white(EditedTuner tuner) const {
  return tuner == EditedTuner::A ? whiteA_ : whiteB_;
}

FrequencyKeyResult FrequencyEntry::key(char c) {
  // The tuner can be picked only before the first digit; later the letters fall through and are
  // not consumed.
  if ((c == 'A' || c == 'a' || c == 'B' || c == 'b') && digits_ == 0) {
    bool isA = c == 'A' || c == 'a';
    edited_ = isA ? EditedTuner::A : EditedTuner::B;
    (isA ? whiteA_ : whiteB_) = true;
    return {true, true};
  }
  if (c >= '0' && c <= '9' && edited_ != EditedTuner::None) return digit(c);
  // Enter needs at least three digits; after fewer it discards the entry like Esc.
  if (c == '\r') return digits_ > 2 ? finish() : escape();
  if (c == 27) return escape();
  return {};
}

// Every digit of an entry is the entry's: the list, which has the focus,
// must not also take it for its type-ahead.
FrequencyKeyResult FrequencyEntry::digit(char c) {
  std::string& d = displayOf(edited_);
  if (digits_ == 0) {
    d = "      ";
    d += c;
    digits_ = 1;
    return {true};
  }
  if (digits_ < 6) {
    d = d.substr(1) + c;
    ++digits_;
    return {true};
  }
  // The seventh digit closes the entry as kHz digits of a frequency below
  // 2 GHz; any other leading digit leaves the entry open.
  if (d[1] != ' ' && d[1] != '0' && d[1] != '1') return {true};
  d = d.substr(1, 4) + c + "00";
  // finish() asks for the focus to go to the list, which suits Enter; a digit leaves the focus
  // where it is.
  FrequencyKeyResult r = finish();
  r.consumed = true;
  r.focusList = false;
  return r;
}

FrequencyKeyResult FrequencyEntry::finish() {
  FrequencyKeyResult r;
  r.setTuner = edited_;
  // The value fits 32 bits: Enter ends at most six digits, below 1 GHz, and a seventh digit is
  // taken only below 2 GHz.
  r.frequency = static_cast<std::uint32_t>(FrequencyFromDisplay(displayOf(edited_)));
  (edited_ == EditedTuner::A ? freqA_ : freqB_) = r.frequency;
  whiteA_ = whiteB_ = false;
  edited_ = EditedTuner::None;
  digits_ = 0;
  r.focusList = true;
  return r;
}

FrequencyKeyResult FrequencyEntry::escape() {
  // With no entry open this falls to B, whose display is then simply redrawn from its stored
  // frequency.
  EditedTuner shown = edited_ == EditedTuner::A ? EditedTuner::A : EditedTuner::B;
  displayOf(shown) = FrequencyDisplayText(stored(shown));
  whiteA_ = whiteB_ = false;
  edited_ = EditedTuner::None;
  digits_ = 0;
  return {};
}

}  // namespace pellwin
