// SPDX-License-Identifier: MIT
// support/files.h for paths held as QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "support/files.h"

namespace testsupport {

// Each overload turns the QString into UTF-8 bytes and names std::filesystem::path outright, which
// selects the files.h function of the same name; passing the QString on would call itself without
// end.
inline std::string ReadAll(const QString& path) { return ReadAll(std::filesystem::path(path.toStdString())); }
inline ::testing::AssertionResult FileHolds(const QString& path, std::string_view expected) {
  return FileHolds(std::filesystem::path(path.toStdString()), expected);
}
inline void WriteAll(const QString& path, std::string_view bytes) {
  WriteAll(std::filesystem::path(path.toStdString()), bytes);
}

}  // namespace testsupport
