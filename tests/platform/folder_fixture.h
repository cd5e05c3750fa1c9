#pragma once
// A test with a fresh, empty folder of its own, removed again afterwards.
#include <gtest/gtest.h>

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
