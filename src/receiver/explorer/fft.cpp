/*
 * Builds bit-reversal and twiddle tables once, then transforms by reordering the input and merging
 * ever longer blocks in place. Forward only reads the tables, so one object serves repeated
 * transforms.
 */
#include "receiver/explorer/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace pellwin {

Fft::Fft(int log2Size) : n_(1 << log2Size), reversed_(static_cast<std::size_t>(n_)) {
  for (int k = 0; k < n_; ++k) {
    std::uint32_t r = 0;
    // Mirrors the log2Size low bits of k: with 8 points, 1 (001) maps to 4 (100) and 3 (011) to 6
    // (110).
    for (int bit = 0; bit < log2Size; ++bit) r |= ((static_cast<std::uint32_t>(k) >> bit) & 1u) << (log2Size - 1 - bit);
    reversed_[static_cast<std::size_t>(k)] = r;
  }
  twiddles_.resize(static_cast<std::size_t>(n_ / 2));
  for (int k = 0; k < n_ / 2; ++k) {
    const double angle = -2.0 * std::numbers::pi * k / n_;
    twiddles_[static_cast<std::size_t>(k)] = {std::cos(angle), std::sin(angle)};
  }
}

void Fft::Forward(std::complex<double>* data) const {
  for (int k = 0; k < n_; ++k) {
    const auto r = static_cast<int>(reversed_[static_cast<std::size_t>(k)]);
    // Swaps each pair once; without the test the second visit would undo the swap.
    if (k < r) std::swap(data[k], data[r]);
  }
  // The products are written out: std::complex's operator* checks for
  // infinities on every call, which costs more than the butterfly itself.
  for (int len = 2; len <= n_; len <<= 1) {
    const int half = len / 2;
    // The table holds the roots for n_ points, so shorter blocks stride through it: with n_ 8 and
    // len 4, step is 2 and entries 0 and 2 are used.
    const int step = n_ / len;
    for (int start = 0; start < n_; start += len) {
      for (int j = 0; j < half; ++j) {
        const std::complex<double> w = twiddles_[static_cast<std::size_t>(j * step)];
        std::complex<double>& top = data[start + j];
        std::complex<double>& bottom = data[start + j + half];
        const double vr = bottom.real() * w.real() - bottom.imag() * w.imag();
        const double vi = bottom.real() * w.imag() + bottom.imag() * w.real();
        const double ur = top.real();
        const double ui = top.imag();
        top = {ur + vr, ui + vi};
        bottom = {ur - vr, ui - vi};
      }
    }
  }
}

}  // namespace pellwin
