#include "receiver/demod/modes_demod.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellwin {

namespace {

// Pattern of the preamble, one entry per sample: true for a pulse.
constexpr bool kPulse[kPreambleSamples] = {true,  false, true,  false, false, false, false, true,
                                           false, true,  false, false, false, false, false, false};

int SignalLevel(const std::uint16_t* m, int i) {
  const int level = (m[i] + m[i + 2] + m[i + 7] + m[i + 9]) / 4;
  // A level byte of 0x1A would read as the Beast frame marker.
  return level == 26 ? 27 : level;
}

#if defined(__SSE2__)
// Bit k set when CheckPreamble passes at index i + k, k = 0..15. The walk in
// order fails exactly when min(highs) - max(lows) < 2 at the end, since the
// distance only shrinks, so the whole test is one min/max per lane. Values
// are 0..255, so the signed 16-bit operations are exact.
unsigned PreambleMask16(const std::uint16_t* m, int i) {
  const std::uint16_t* p = m + i;
  __m128i result[2];
  for (int half = 0; half < 2; ++half) {
    const std::uint16_t* q = p + 8 * half;
    auto at = [q](int offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + offset)); };
    const __m128i hi = _mm_min_epi16(_mm_min_epi16(at(0), at(2)), _mm_min_epi16(at(7), at(9)));
    const __m128i lo = _mm_max_epi16(
        _mm_max_epi16(_mm_max_epi16(_mm_max_epi16(at(1), at(3)), _mm_max_epi16(at(4), at(5))),
                      _mm_max_epi16(_mm_max_epi16(at(6), at(8)), _mm_max_epi16(at(10), at(11)))),
        _mm_max_epi16(_mm_max_epi16(at(12), at(13)), _mm_max_epi16(at(14), at(15))));
    result[half] = _mm_cmpgt_epi16(_mm_sub_epi16(hi, lo), _mm_set1_epi16(1));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(result[0], result[1])));
}
#endif

}  // namespace

bool CheckPreamble(const std::uint16_t* page, int i) {
  int hi = 255;
  int lo = 0;
  for (int k = 0; k < kPreambleSamples; ++k) {
    const int v = page[i + k];
    if (kPulse[k]) {
      hi = std::min(hi, v);
    } else {
      lo = std::max(lo, v);
    }
    if (hi - lo < 2) return false;
  }
  return true;
}

int NextPreamble(const std::uint16_t* page, int from, int end) {
#if defined(__SSE2__)
  for (int i = from; i < end; i += 16) {
    unsigned mask = PreambleMask16(page, i);
    if (end - i < 16) mask &= (1u << (end - i)) - 1u;
    if (mask != 0) return i + std::countr_zero(mask);
  }
  return end;
#else
  for (int i = from; i < end; ++i) {
    if (CheckPreamble(page, i)) return i;
  }
  return end;
#endif
}

void SliceFrame(const std::uint16_t* data, std::uint8_t* frame) {
  for (int byte = 0; byte < kModeSBits / 8; ++byte) {
    const std::uint16_t* s = data + 16 * byte;
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
      value = (value << 1) | static_cast<unsigned>(BitValue(s[2 * bit], s[2 * bit + 1]));
    }
    frame[byte] = static_cast<std::uint8_t>(value);
  }
}

int SearchModeS(const std::uint16_t* page, int n, ModeSHandler& handler) {
  ModeSSearch search(page, n, handler);
  search.Advance(n);
  return search.handed();
}

ModeSSearch::ModeSSearch(const std::uint16_t* page, int n, ModeSHandler& handler)
    : page_(page), n_(n), end_(n - kModeSSearchMargin), handler_(handler) {}

void ModeSSearch::Advance(int ready) {
  // A position is searched once its preamble and its whole frame are ready
  // (i + 16 + 224 <= ready); the page's last positions wait for the page.
  const int limit = ready >= n_ ? end_ : std::min(end_, ready - kPreambleSamples - 2 * kModeSBits);
  std::uint8_t frame[kModeSBits / 8];
  int i = next_;
  while (i < limit) {
    i = NextPreamble(page_, i, limit);
    if (i >= limit) break;
    const int level = SignalLevel(page_, i);
    const int data = i + kPreambleSamples;
    if (data >= end_) {  // the frame would run past the page: the search ends
      i = end_;
      break;
    }
    SliceFrame(page_ + data, frame);
    if (HandledDownlinkFormat(frame[0] >> 3)) {
      handler_.ModeSFrame(frame, data, level);
      ++handed_;
    }
    i += kSkipAfterSlice;
  }
  next_ = i;
}

}  // namespace pellwin
