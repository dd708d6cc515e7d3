// Reading and writing whole files so that nothing is lost: the tile files, the
// exported pictures and the printed documents all go through here. Plain C++ over
// POSIX, no Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tiling {

// The message for a failed file operation with the given errno: "File not found",
// "Invalid filename", "File access denied", "Too many open files", "Disk full" or
// "I/O error <errno>". `path` tells a missing file from a missing folder. A file
// grown past the size the system allows (EFBIG) is a full disk to the user.
std::string FileErrorMessage(int err, const std::string& path);

// "'<name>' is not a regular file": a FIFO, a device or a socket.
std::string NotRegularFileMessage(std::string_view name);

// Reads the whole file at `path` into `bytes` and returns true; returns false, with
// `bytes` unspecified, as soon as the file proves longer than `maxBytes`. Only a
// regular file, or a symlink to one, is read: anything else is refused before it is
// read, with NotRegularFileMessage(shownName), so a FIFO cannot block and a device
// cannot feed bytes without end. Other failures raise tiling::Error with
// FileErrorMessage (a folder: "File access denied").
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string_view shownName, std::string& bytes);

// Puts `bytes` in the file at `path` so that a failure leaves the file as it was,
// byte for byte, and leaves nothing behind. The bytes go to a temporary file beside
// it, are written and synced to the last byte, and only then is the temporary file
// renamed over it. A symlink is followed: its target is replaced and the link stays.
// The new file keeps the old one's permission bits (and its owner and group where the
// system allows); a new file gets the usual ones for the process's umask.
//
// Where the folder refuses the temporary file or the rename but the file itself may
// be written, the file is rewritten in place; its new size is reserved first, so a
// full disk still leaves it as it was.
//
// A FIFO, a device or a socket is refused untouched with
// NotRegularFileMessage(shownName); every other failure raises tiling::Error with
// FileErrorMessage (a folder: "File access denied").
void WriteFileReplacing(const std::string& path, std::string_view bytes, std::string_view shownName);

}  // namespace tiling
