#include "receiver/explorer/spacing_counts.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "receiver/explorer/fft.h"

namespace pellwin {

namespace {

constexpr int kLog2Points = 17;
constexpr int kPairwiseLimit = 256;  // spacings counted pair by pair up to this many

void CountPairwise(const std::uint8_t* starts, const std::uint8_t* ends, int n, int minLag, int maxLag,
                   std::vector<std::int64_t>& counts) {
  for (int b = 0; b + minLag < n; ++b) {
    if (!starts[b]) continue;
    const int last = std::min(maxLag, n - 1 - b);
    for (int a = minLag; a <= last; ++a) counts[static_cast<std::size_t>(a - minLag)] += ends[b + a];
  }
}

// Each block of B start positions is correlated with the B + span end
// positions it can reach; B + span fits the transform, so nothing wraps.
// Both maps go into one transform (starts real, ends imaginary) and are
// told apart by the symmetry of real inputs.
void CountByTransform(const std::uint8_t* starts, const std::uint8_t* ends, int n, int minLag, int maxLag,
                      std::vector<std::int64_t>& counts) {
  const Fft fft(kLog2Points);
  const int m = fft.size();
  const int span = maxLag - minLag;
  const int block = m - span;
  std::vector<std::complex<double>> x(static_cast<std::size_t>(m));
  std::vector<std::complex<double>> z(static_cast<std::size_t>(m));
  for (int origin = 0; origin < n; origin += block) {
    const int startsHere = std::min(block, n - origin);
    if (std::none_of(starts + origin, starts + origin + startsHere, [](std::uint8_t s) { return s != 0; })) continue;
    for (int j = 0; j < m; ++j) {
      const double start = j < startsHere ? starts[origin + j] : 0.0;
      const long endAt = static_cast<long>(origin) + minLag + j;
      const double end = j < block + span && endAt < n ? ends[endAt] : 0.0;
      x[static_cast<std::size_t>(j)] = {start, end};
    }
    fft.Forward(x.data());
    for (int k = 0; k < m; ++k) {
      const std::complex<double> p = x[static_cast<std::size_t>(k)];
      const std::complex<double> q = std::conj(x[static_cast<std::size_t>((m - k) % m)]);
      // Spectra of the starts, (p + q) / 2, and of the ends, (p - q) / 2i.
      const double sr = 0.5 * (p.real() + q.real()), si = 0.5 * (p.imag() + q.imag());
      const double er = 0.5 * (p.imag() - q.imag()), ei = -0.5 * (p.real() - q.real());
      // conj(S) * E, written out (see Fft::Forward); z holds its conjugate,
      // whose forward transform has the wanted real part.
      z[static_cast<std::size_t>(k)] = {sr * er + si * ei, -(sr * ei - si * er)};
    }
    fft.Forward(z.data());
    for (int d = 0; d <= span; ++d) {
      counts[static_cast<std::size_t>(d)] += std::llround(z[static_cast<std::size_t>(d)].real() / m);
    }
  }
}

}  // namespace

std::vector<std::int64_t> CountSpacings(const std::uint8_t* starts, const std::uint8_t* ends, int n,
                                        int minLag, int maxLag) {
  std::vector<std::int64_t> counts(static_cast<std::size_t>(maxLag - minLag + 1), 0);
  if (n <= minLag) return counts;
  if (maxLag - minLag < kPairwiseLimit) {
    CountPairwise(starts, ends, n, minLag, maxLag, counts);
  } else {
    CountByTransform(starts, ends, n, minLag, maxLag, counts);
  }
  return counts;
}

}  // namespace pellwin
