// SPDX-License-Identifier: MIT
// Files for the tests: a folder of their own that goes away with them, and whole-file
// reading and writing by bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testsupport {

// The bytes of a file; "<unreadable>" when it cannot be opened.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<unreadable>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// EXPECT_TRUE(FileHolds(path, bytes)): on a difference, the sizes and the first byte
// that differs, not the whole content.
inline ::testing::AssertionResult FileHolds(const std::filesystem::path& path, std::string_view expected) {
  const std::string got = ReadAll(path);
  if (got == expected) return ::testing::AssertionSuccess();
  const auto diff = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  return ::testing::AssertionFailure() << path << " holds " << got.size() << " bytes (\"" << got.substr(0, 40)
                                       << "\"...), expected " << expected.size() << ", first difference at byte "
                                       << (diff.first - got.begin());
}

// Writes exactly `bytes`, replacing the file; a failure fails the test.
inline void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  EXPECT_TRUE(out.good()) << "could not write " << path;
}

// A fresh, empty folder named after the test, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tilearea_" + std::to_string(::getpid());
    if (test != nullptr) name += std::string("_") + test->test_suite_name() + "_" + test->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    root_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::string Path(std::string_view name) const { return (root_ / name).string(); }
  // Writes a file of the folder; returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const {
    std::string path = Path(name);
    WriteAll(path, bytes);
    return path;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testsupport
