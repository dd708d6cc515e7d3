// SPDX-License-Identifier: MIT
#include "drawing/savefile.h"

#include <QFile>

#include "files/files.h"

namespace tilearea {

std::string ShownPath(const QString& path) { return path.toLatin1().toStdString(); }

std::string FileMessage(std::string_view message, const QString& path) {
  const std::string shown = ShownPath(path);
  // An empty path adds no second line.
  if (shown.empty() || message.find(shown) != std::string_view::npos) return std::string(message);
  return std::string(message) + "\n" + shown;
}

void WriteFileReplacing(const QString& path, std::string_view bytes) {
  // The file is opened by the platform's encoding of the name; the Latin-1 form serves messages
  // only, since its '?' substitutes could name another file.
  tiling::WriteFileReplacing(QFile::encodeName(path).toStdString(), bytes, ShownPath(path));
}

}  // namespace tilearea
