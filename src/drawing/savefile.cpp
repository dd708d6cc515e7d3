#include "drawing/savefile.h"

#include <QFile>

#include "engine/files.h"

namespace tilearea {

std::string ShownPath(const QString& path) { return path.toLatin1().toStdString(); }

void WriteFileReplacing(const QString& path, std::string_view bytes) {
  tiling::WriteFileReplacing(QFile::encodeName(path).toStdString(), bytes, ShownPath(path));
}

}  // namespace tilearea
