// SPDX-License-Identifier: MIT
// Reading and writing whole files so that nothing is lost: the tile files, the
// exported pictures and the printed documents all go through here. Plain C++ over
// POSIX, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiling {

// The message for a failed file operation with the given errno: "File not found",
// "Invalid filename", "File access denied", "Too many open files", "Disk full" or
// "I/O error <errno>". `path` tells a missing file from a missing folder. A file
// grown past the size the system allows (EFBIG) is a full disk to the user.
std::string FileErrorMessage(int err, const std::string& path);

// "'<name>' is not a regular file": a FIFO, a device or a socket.
std::string NotRegularFileMessage(std::string_view name);

// What a file was when the program last read or wrote it, so that a later save can
// tell whether anyone changed it since: where it lies, its size and times, and a hash
// of its bytes.
struct FileStamp {
  bool known = false;  // false: nothing was read or written
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;  // the status change time, which no program can set back
  uint64_t hash = 0;      // ContentHash of its bytes
  bool operator==(const FileStamp&) const = default;
};

// A 64-bit hash of the bytes, to tell one content from another (no defence against
// contents made to collide).
uint64_t ContentHash(std::string_view bytes);

enum class DiskChange {
  None,     // the file holds what the stamp says (or there is no stamp)
  Changed,  // another content
  Deleted,  // no file by that name any more
};

// Whether the file at `path` (its links followed) still holds what `stamp` says. The
// same file with the same size and times is taken as unchanged; otherwise its bytes
// (up to `maxBytes`) decide, so a file touched or written back the same is unchanged.
// Anything that keeps it from being read counts as a change.
DiskChange ChangeSince(const std::string& path, const FileStamp& stamp, size_t maxBytes);

// Reads the whole file at `path` into `bytes` and returns true; returns false, with
// `bytes` unspecified, as soon as the file proves longer than `maxBytes`. Only a
// regular file, or a symlink to one, is read: anything else is refused before it is
// read, with NotRegularFileMessage(shownName), so a FIFO cannot block and a device
// cannot feed bytes without end. Other failures raise tiling::Error with
// FileErrorMessage (a folder: "File access denied"). `stamp`, if given, gets what
// the file read was.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string_view shownName, std::string& bytes,
                     FileStamp* stamp = nullptr);

// Puts `bytes` in the file at `path` so that a failure leaves the file as it was,
// byte for byte, and leaves nothing behind; returns what the file now is. The bytes
// go to a temporary file beside it, are written and synced to the last byte, and
// only then is the temporary file renamed over it. A symlink is followed: its target
// is replaced and the link stays (a link whose target's folder is missing says which
// folder). The new file keeps the old one's permission bits (and its owner and group
// where the system allows); a new file gets the usual ones for the process's umask.
//
// The temporary file is locked while it is written. A save that was killed leaves its
// temporary file behind, unlocked: each save removes those of its own target that no
// running save holds.
//
// Where the folder refuses the temporary file or the rename but the file itself may
// be written, the file is rewritten in place; its new size is reserved first, so a
// full disk still leaves it as it was. So that a kill part-way does not leave it torn,
// the whole new content is first written and synced as a redo copy in RedoFolder(),
// which is removed once the file holds it; CompleteInterruptedSaves finishes the save
// of a copy a kill left behind. Once a save starts changing the file in place, or has
// replaced it, the copies earlier saves of it left are outdated and removed. A redo
// copy that cannot be made fails the save, the file untouched.
//
// A FIFO, a device or a socket is refused untouched with
// NotRegularFileMessage(shownName); every other failure raises tiling::Error with
// FileErrorMessage (a folder: "File access denied").
FileStamp WriteFileReplacing(const std::string& path, std::string_view bytes, std::string_view shownName);

// Where in-place saves keep their redo copies: "tilearea/saves" in the user's cache
// folder ($XDG_CACHE_HOME, else ~/.cache). Empty when there is no home to find.
std::string RedoFolder();

// A save that a kill cut short, finished from its redo copy: the file's path, and
// why it could not be finished (empty when it was; the copy then stays for the next
// try).
struct InterruptedSave {
  std::string path;
  std::string failure;
};

// Finishes the in-place saves whose redo copies a kill left behind (those that no
// running save holds): each file gets the whole content its save meant to write. A
// copy cut short itself (the file was never touched) and one whose file has gone or
// been replaced since are removed. With `path`, only the saves of that file (however
// named) are finished. The saves finished or failed, in no set order.
std::vector<InterruptedSave> CompleteInterruptedSaves();
std::vector<InterruptedSave> CompleteInterruptedSaves(const std::string& path);
// "A save of '<path>' that was cut short has been finished." or "... could not be
// finished: <reason>"
std::string InterruptedSaveMessage(const InterruptedSave& save);

}  // namespace tiling
