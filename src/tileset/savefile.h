// Saving a tile file so that the file it replaces survives a failed write.
#pragma once

#include <QString>
#include <string_view>

namespace tilearea {

// Writes `bytes` to a temporary file beside `path` and only when every byte is
// written puts it in place of `path`. On failure `path` is left as it was and
// tiling::Error is thrown with the message of tiling::FileErrorMessage ("Invalid
// filename" for a missing folder, "File access denied" for a folder, "Disk full"...).
void WriteFileReplacing(const QString& path, std::string_view bytes);

}  // namespace tilearea
