// SPDX-License-Identifier: MIT
#include "ui/shipped_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <climits>
#include <vector>

namespace tilearea {

namespace {

// A path with "." and ".." taken out, byte for byte.
std::string CleanPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (part == ".." && !parts.empty() && parts.back() != "..")
      parts.pop_back();
    else if (!part.empty() && part != ".")
      parts.push_back(part);
    start = end + 1;
  }
  std::string clean = path.starts_with('/') ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) clean += (i > 0 ? "/" : "") + parts[i];
  return clean.empty() ? "." : clean;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The folder that holds the program, byte for byte; empty when the system does not
// say.
std::string ProgramFolder() {
  // The link names the program's file whatever bytes its folders' names hold.
  std::vector<char> target(PATH_MAX + 1);
  const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
  const std::string exe(target.data(), static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : exe.substr(0, slash);
}

}  // namespace

std::string ShippedFile(const std::string& name, const std::string& installedDir) {
  std::string dir = ProgramFolder();
  if (dir.empty()) dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  const std::string beside = dir + "/" + name;
  const std::string installed = CleanPath(dir + "/" + installedDir + "/" + name);
  return Exists(beside) || !Exists(installed) ? beside : installed;
}

}  // namespace tilearea
