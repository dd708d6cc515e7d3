// SPDX-License-Identifier: MIT
// Writing a file the program makes (a tile file, a picture, a printed document) so
// that the file it replaces survives a failed write.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tilearea {

// tiling::WriteFileReplacing for a path as Qt holds it: the bytes go to a temporary
// file beside `path`, and only once every byte is on disk does it take the place of
// `path`. On failure `path` is left as it was and tiling::Error is thrown: "Disk
// full", "Invalid filename" for a missing folder, "File access denied" for a folder,
// "'<path>' is not a regular file" for a FIFO or a device...
void WriteFileReplacing(const QString& path, std::string_view bytes);

// A path in the 8-bit form of the program's messages (characters beyond Latin-1
// become '?').
std::string ShownPath(const QString& path);

// The message of a failed operation on the file at `path`, naming it: the
// platform's text first ("Disk full"), then the path on a line of its own, unless
// the text names the file already ("'<path>' is not a tile file").
std::string FileMessage(std::string_view message, const QString& path);

}  // namespace tilearea
