#pragma once
// Builds decoder-server table lines (84 ":"-separated fields) for the tests.
#include <algorithm>
#include <string>
#include <vector>

class FeedLine {
 public:
  explicit FeedLine(std::string hex = "4CA123", std::size_t fields = 84)
      : f_(std::max<std::size_t>(fields, 83)) {
    f_[0] = std::move(hex);
    f_[82] = "100";  // seen level: fresh
    // A short line (the tests of too few fields) ends before it.
    f_.resize(fields);
  }
  FeedLine& set(std::size_t k, std::string v) {
    if (k >= f_.size()) f_.resize(k + 1);
    f_[k] = std::move(v);
    return *this;
  }
  FeedLine& callsign(std::string c) { return set(2, std::move(c)); }
  FeedLine& position(std::string lat, std::string lon, std::string age = "0") {
    set(8, std::move(lat)).set(9, std::move(lon));
    return set(64, std::move(age));
  }
  FeedLine& altitude(std::string feet) { return set(13, std::move(feet)); }
  std::string str() const {
    std::string s;
    for (std::size_t k = 0; k < f_.size(); ++k) {
      if (k) s += ':';
      s += f_[k];
    }
    return s;
  }

 private:
  std::vector<std::string> f_;
};
