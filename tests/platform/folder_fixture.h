#pragma once
// Helpers of the tests that write files: a fresh folder for each test, and a
// file-size limit that makes a write fail part way.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <system_error>

#include "fixtures/temp_folder.h"

class FolderFixture : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("platform");
    ASSERT_FALSE(folder_.empty()) << "no temporary folder";
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
};

// While it lives, files may not grow past `bytes` and SIGXFSZ is ignored, so
// a write past the limit fails as on a full disk. Check ok() first.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_;
    small.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() {
    if (ok_) setrlimit(RLIMIT_FSIZE, &old_);
    if (oldHandler_ != SIG_ERR) std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_ERR;
  bool ok_ = false;
};
