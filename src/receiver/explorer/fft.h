#pragma once
// A radix-2 discrete Fourier transform of complex doubles, for the pulse
// spacing counts: X[k] = sum over j of x[j] e^(-2 pi i j k / n).
#include <complex>
#include <cstdint>
#include <vector>

namespace pellwin {

class Fft {
 public:
  // n = 2^log2Size points; the tables are built once here.
  explicit Fft(int log2Size);
  int size() const { return n_; }
  // Transforms data[0..n-1] in place.
  void Forward(std::complex<double>* data) const;

 private:
  int n_;
  std::vector<std::uint32_t> reversed_;
  std::vector<std::complex<double>> twiddles_;  // e^(-2 pi i k / n), k < n / 2
};

}  // namespace pellwin
