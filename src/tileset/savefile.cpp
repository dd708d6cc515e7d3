#include "tileset/savefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "engine/errors.h"
#include "tileset/format.h"

namespace tilearea {

namespace {

// QSaveFile reports some refusals before it touches the file system, without a
// system error; these get the error the system would have given.
int RefusalError(const QString& path, int err) {
  const QFileInfo info(path);
  if (info.isDir()) return EISDIR;
  if (info.exists() && !info.isWritable()) return EACCES;
  if (info.fileName().isEmpty()) return EINVAL;
  return err != 0 ? err : EIO;
}

// The message for a failed write. A file grown past the size the system allows
// is a full disk as far as the user can tell.
std::string WriteErrorMessage(int err, const QString& path) {
  return tiling::FileErrorMessage(err == EFBIG ? ENOSPC : err, path.toStdString());
}

}  // namespace

void WriteFileReplacing(const QString& path, std::string_view bytes) {
  QSaveFile file(path);
  // The refusals QSaveFile makes on its own (a folder, a read-only file) leave
  // errno as it was: start from 0 so that a stale value is never reported.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    const int err = errno;
    throw tiling::Error(WriteErrorMessage(RefusalError(path, err), path));
  }
  errno = 0;
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(bytes.data(), size) != size) {
    const int err = errno;
    file.cancelWriting();  // the temporary file goes, the old file stays
    throw tiling::Error(WriteErrorMessage(err != 0 ? err : EIO, path));
  }
  errno = 0;
  if (!file.commit()) {  // never close(): commit() is the only way to finish
    const int err = errno;
    throw tiling::Error(WriteErrorMessage(err != 0 ? err : EIO, path));
  }
}

}  // namespace tilearea
