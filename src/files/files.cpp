// SPDX-License-Identifier: MIT
#include "files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/errors.h"

namespace tiling {

namespace {

// A file descriptor, closed when its scope ends unless Close() was called.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // close() reports what a delayed write-back could not store.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

[[noreturn]] void Fail(int err, const std::string& path) { throw Error(FileErrorMessage(err, path)); }

void CheckName(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) throw Error("Invalid filename");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "'<link>' is a link to '<target>', and the folder '<folder>' does not exist": the
// first folder on the way to the target that is missing.
std::string MissingLinkFolderMessage(std::string_view shownName, const std::string& target) {
  std::string missing = FolderOf(target);
  for (std::string up = FolderOf(missing); up != missing; up = FolderOf(missing)) {
    struct stat st {};
    if (::stat(up.c_str(), &st) == 0) break;
    missing = up;
  }
  return QuotedMessage(shownName, " is a link to '" + target + "', and the folder '" + missing + "' does not exist");
}

// The name a write to `path` goes to: the target of its last symlink, whether that
// target exists or not.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    // Anything that stops lstat here is reported by the steps that follow.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
    const std::string link(target.data(), static_cast<size_t>(n));
    path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
  }
  Fail(ELOOP, path);
}

mode_t CurrentUmask() {
  // The kernel says it without changing it; umask() both reads and sets.
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Writes every byte from `offset` on; 0 or the errno of the write that failed.
int WriteAll(int fd, std::string_view bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// fsync, where the file system offers it.
int Sync(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno; }

// Gives a new file the owner and group of the one it replaces, or the group alone;
// false when the system allows neither (the new file is then the process's own).
bool KeepOwner(int fd, const struct stat& st) {
  return ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
}

int SetBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0 ? errno : 0;
}

int64_t Nanoseconds(const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

FileStamp StampOf(const struct stat& st, uint64_t hash) {
  FileStamp stamp;
  stamp.known = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = Nanoseconds(st.st_mtim);
  stamp.changedNs = Nanoseconds(st.st_ctim);
  stamp.hash = hash;
  return stamp;
}

// Fills the open regular file `fd`, `size` bytes long now, with `bytes` in place. Its
// new size is reserved before a byte of it changes, so that a full disk fails first;
// `touched` tells whether a byte may have changed when it fails. `beforeTouching`, if
// set, runs once the size is reserved, before the first byte is written.
void RewriteInPlace(int fd, off_t size, std::string_view bytes, const std::string& path, bool& touched,
                    const std::function<void()>& beforeTouching = {}) {
  touched = false;
  const auto newSize = static_cast<off_t>(bytes.size());
  if (newSize > size) {
    if (const int err = ::posix_fallocate(fd, 0, newSize)) {
      // A reservation that stopped part-way may have grown the file.
      if (::ftruncate(fd, size) != 0) Fail(errno, path);
      Fail(err, path);
    }
  }
  if (beforeTouching) beforeTouching();
  touched = true;
  if (const int err = WriteAll(fd, bytes, 0)) Fail(err, path);
  if (newSize < size && ::ftruncate(fd, newSize) != 0) Fail(errno, path);
  if (const int err = Sync(fd)) Fail(err, path);
}

void SyncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Makes `folder` and the folders above it that are missing, for the user alone.
int MakeFolders(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = FolderOf(folder);
  if (parent != folder)
    if (const int err = MakeFolders(parent)) return err;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Takes the lock a running save holds on its own files, without waiting; a file
// locked by a save that still runs is refused.
bool LockAtOnce(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool LockWaiting(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Opens the entry `name` of `folder` to look at it, without following a link,
// blocking on a FIFO or acting on a device.
int OpenEntry(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// Removes `path` while `fd`, locked, still is that file: a save that was about to take
// its name again would find it gone.
void UnlinkIfSame(const std::string& path, int fd) {
  struct stat open {};
  struct stat named {};
  if (::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
      open.st_ino == named.st_ino)
    ::unlink(path.c_str());
}

// The names of a folder's entries that start with `prefix` and are `prefix` and six
// more characters long (what mkostemp makes of "XXXXXX").
std::vector<std::string> EntriesLike(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name(e->d_name);
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// The temporary files of saves of `base` in `folder`: "." and the name (cut to 200
// bytes), ".tilearea-" and six characters.
std::string TempPrefix(const std::string& target) {
  std::string base = target.substr(target.find_last_of('/') + 1);
  if (base.size() > 200) base.resize(200);
  return "." + base + ".tilearea-";
}

// Removes the temporary files a killed save of `target` left beside it: those no
// running save holds locked.
void RemoveStaleTemps(const std::string& folder, const std::string& prefix) {
  for (const std::string& name : EntriesLike(folder, prefix)) {
    const std::string path = folder + "/" + name;
    Fd fd(OpenEntry(path));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (LockAtOnce(fd.get())) UnlinkIfSame(path, fd.get());
  }
}

// A temporary file of a save, made and locked: `fd` to write it, `lock` holding the
// lock until the file has taken its target's place.
struct LockedTemp {
  std::string name;
  std::unique_ptr<Fd> fd;
  std::unique_ptr<Fd> lock;
  int err = 0;
};

LockedTemp MakeLockedTemp(const std::string& pattern) {
  LockedTemp temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp.name = pattern;
    temp.fd = std::make_unique<Fd>(::mkostemp(temp.name.data(), O_CLOEXEC));
    if (temp.fd->get() < 0) {
      temp.err = errno;
      return temp;
    }
    // A descriptor of its own holds the lock, so that closing the written one (which
    // reports what a delayed write-back could not store) does not give it up.
    temp.lock = std::make_unique<Fd>(::open(temp.name.c_str(), O_RDONLY | O_CLOEXEC));
    if (temp.lock->get() < 0) {
      temp.err = errno;
      ::unlink(temp.name.c_str());
      return temp;
    }
    // Where the file system has no locks, no save takes another's file for stale.
    if (!LockWaiting(temp.lock->get())) return temp;
    struct stat st {};
    if (::fstat(temp.fd->get(), &st) == 0 && st.st_nlink > 0) return temp;
    // Another save took it for stale between its making and its locking: once more.
  }
  temp.err = EEXIST;
  return temp;
}

// ---------------------------------------------------------------------------
// Redo copies of in-place saves. A copy holds, one line each, its kind, the file's
// absolute path (its length, then its bytes), its device, inode, the time the file was
// made (nanoseconds, 0 where the file system keeps none) and the size of the content,
// then the content, then "end" and the hash of everything before it. Copies of the
// first kind have no time. A copy is locked while its save runs.

constexpr std::string_view kRedoMagic = "tilearea interrupted save 2\n";
constexpr std::string_view kRedoMagicFirst = "tilearea interrupted save 1\n";
constexpr std::string_view kRedoPrefix = "save-";

// When the file was made, in nanoseconds, where the file system keeps it (statx with
// `flags` on `path` from `dir`); 0 where it does not. A file's inode number goes to a
// new file once the file is gone, at its name too: the time tells the two apart.
uint64_t BirthNs(int dir, const char* path, int flags) {
  struct statx stx {};
  if (::statx(dir, path, flags, STATX_BTIME, &stx) != 0 || (stx.stx_mask & STATX_BTIME) == 0 ||
      stx.stx_btime.tv_sec < 0)
    return 0;
  return static_cast<uint64_t>(stx.stx_btime.tv_sec) * 1000000000u + stx.stx_btime.tv_nsec;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> cwd(PATH_MAX + 1);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
  return std::string(cwd.data()) + "/" + path;
}

std::string RedoContent(const std::string& target, const struct stat& st, uint64_t birth, std::string_view bytes) {
  std::string out(kRedoMagic);
  out += std::to_string(target.size()) + "\n" + target + "\n";
  out += std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(birth) + " " +
         std::to_string(bytes.size()) + "\n";
  out += bytes;
  out += "end " + std::to_string(ContentHash(out)) + "\n";
  return out;
}

struct RedoCopy {
  std::string target;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t birth = 0;        // 0: not known
  std::string_view content;  // into the copy's bytes
};

// Reads a number ending at `stop` from `text` at `pos`; false when there is none.
bool TakeNumber(std::string_view text, size_t& pos, char stop, uint64_t& value) {
  const size_t end = text.find(stop, pos);
  if (end == std::string_view::npos || end == pos) return false;
  const auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + end, value);
  if (ec != std::errc() || ptr != text.data() + end) return false;
  pos = end + 1;
  return true;
}

// The copy in `bytes`, if it is whole: a copy cut short by a kill is none.
std::optional<RedoCopy> ParseRedo(std::string_view bytes) {
  const bool first = bytes.starts_with(kRedoMagicFirst);
  if ((!first && !bytes.starts_with(kRedoMagic)) || !bytes.ends_with("\n")) return std::nullopt;
  const size_t trailer = bytes.rfind("end ", bytes.size() - 1);
  if (trailer == std::string_view::npos) return std::nullopt;
  uint64_t hash = 0;
  size_t pos = trailer + 4;
  if (!TakeNumber(bytes, pos, '\n', hash) || pos != bytes.size() || hash != ContentHash(bytes.substr(0, trailer)))
    return std::nullopt;
  RedoCopy copy;
  pos = kRedoMagic.size();
  uint64_t length = 0;
  uint64_t size = 0;
  if (!TakeNumber(bytes, pos, '\n', length) || length > trailer - pos) return std::nullopt;
  copy.target = std::string(bytes.substr(pos, length));
  pos += length;
  if (pos >= trailer || bytes[pos] != '\n') return std::nullopt;
  ++pos;
  if (!TakeNumber(bytes, pos, ' ', copy.device) || !TakeNumber(bytes, pos, ' ', copy.inode) ||
      (!first && !TakeNumber(bytes, pos, ' ', copy.birth)) || !TakeNumber(bytes, pos, '\n', size) ||
      size != trailer - pos)
    return std::nullopt;
  copy.content = bytes.substr(pos, size);
  return copy;
}

// Reads the whole redo copy `fd` (opened by OpenEntry), its lock taken: false when a
// running save holds it or it cannot be read.
bool ReadUnheldRedo(int fd, std::string& bytes) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !LockAtOnce(fd)) return false;
  if (SetBlocking(fd) != 0) return false;
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  std::vector<char> buffer(size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer.data(), static_cast<size_t>(n));
  }
}

// Removes the redo copies in `folder` of the files `files` that no running save holds
// (left by a kill, or by a save that failed part-way), but the one at `keep`. A save
// that changes or replaces such a file outdates them: finishing one later would put
// back an older content, and the inode of a replaced file is soon another's, at that
// name too.
void RemoveRedosOf(const std::string& folder, std::initializer_list<const struct stat*> files,
                   const std::string& keep = {}) {
  bool removed = false;
  for (const std::string& entry : EntriesLike(folder, std::string(kRedoPrefix))) {
    const std::string name = folder + "/" + entry;
    if (name == keep) continue;
    Fd fd(OpenEntry(name));
    std::string bytes;
    if (!ReadUnheldRedo(fd.get(), bytes)) continue;
    const std::optional<RedoCopy> copy = ParseRedo(bytes);
    if (!copy) continue;
    for (const struct stat* st : files)
      if (st && copy->device == static_cast<uint64_t>(st->st_dev) && copy->inode == static_cast<uint64_t>(st->st_ino)) {
        UnlinkIfSame(name, fd.get());
        removed = true;
        break;
      }
  }
  if (removed) SyncFolder(folder);
}

// The redo copy of one in-place save, written and synced, locked until it is removed.
class RedoFile {
 public:
  // A failure raises "'<shownName>' can only be written in place, and its redo copy
  // cannot be kept in '<folder>': <reason>", the file untouched.
  RedoFile(const std::string& target, const struct stat& st, uint64_t birth, std::string_view bytes,
           std::string_view shownName) {
    folder_ = RedoFolder();
    int err = folder_.empty() ? ENOENT : MakeFolders(folder_);
    LockedTemp temp;
    if (!err) {
      temp = MakeLockedTemp(folder_ + "/" + std::string(kRedoPrefix) + "XXXXXX");
      err = temp.err;
    }
    if (!err) {
      name_ = temp.name;
      lock_ = std::move(temp.lock);
      const std::string content = RedoContent(target, st, birth, bytes);
      err = WriteAll(temp.fd->get(), content, 0);
      if (!err) err = Sync(temp.fd->get());
      if (!err) err = temp.fd->Close();
      if (err) Remove();
    }
    if (err)
      throw Error(QuotedMessage(shownName, " can only be written in place, and its redo copy cannot be kept in '" +
                                               (folder_.empty() ? std::string("~/.cache") : folder_) +
                                               "': " + FileErrorMessage(err, folder_ + "/")));
    SyncFolder(folder_);
  }
  ~RedoFile() {
    if (!kept_) Remove();
  }
  RedoFile(const RedoFile&) = delete;
  RedoFile& operator=(const RedoFile&) = delete;
  // The file may be torn: the copy stays for CompleteInterruptedSaves.
  void Keep() { kept_ = true; }
  // This save is about to change the file `st`: the copies earlier saves of it left go
  // (RemoveRedosOf).
  void Supersede(const struct stat& st) const { RemoveRedosOf(folder_, {&st}, name_); }

 private:
  void Remove() {
    ::unlink(name_.c_str());
    SyncFolder(folder_);
  }
  std::string folder_;
  std::string name_;
  std::unique_ptr<Fd> lock_;
  bool kept_ = false;
};

// Rewrites the regular file `target` in place, a redo copy of the new content kept
// until the file holds all of it.
FileStamp WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes,
                       std::string_view shownName) {
  Fd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) Fail(errno, path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail(errno, path);
  if (!S_ISREG(st.st_mode)) throw Error(NotRegularFileMessage(shownName));
  if (const int err = SetBlocking(fd.get())) Fail(err, path);
  RedoFile redo(Absolute(target), st, BirthNs(fd.get(), "", AT_EMPTY_PATH), bytes, shownName);
  bool touched = false;
  struct stat after {};
  try {
    RewriteInPlace(fd.get(), st.st_size, bytes, path, touched, [&] { redo.Supersede(st); });
    if (::fstat(fd.get(), &after) != 0) Fail(errno, path);
    if (const int err = fd.Close()) Fail(err, path);
  } catch (...) {
    if (touched) redo.Keep();
    throw;
  }
  return StampOf(after, ContentHash(bytes));
}

// Finishes one redo copy at `name` if no running save holds it; `only`, if set, is
// the device and inode of the one file whose saves are to be finished. A copy that
// can never be finished (cut short itself, or its file gone or replaced) goes either way.
void CompleteRedo(const std::string& name, const std::optional<std::pair<uint64_t, uint64_t>>& only,
                  std::vector<InterruptedSave>& done) {
  Fd fd(OpenEntry(name));
  std::string bytes;
  if (!ReadUnheldRedo(fd.get(), bytes)) return;
  const std::optional<RedoCopy> copy = ParseRedo(bytes);
  struct stat target {};
  // The same file: its inode, and where both times are known the time it was made.
  const auto madeThen = [&] {
    const uint64_t now = copy->birth != 0 ? BirthNs(AT_FDCWD, copy->target.c_str(), 0) : 0;
    return now == 0 || now == copy->birth;
  };
  const bool same = copy && ::stat(copy->target.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
                    static_cast<uint64_t>(target.st_dev) == copy->device &&
                    static_cast<uint64_t>(target.st_ino) == copy->inode && madeThen();
  // A copy of another file that can still be finished waits for that file.
  if (only && same && (only->first != copy->device || only->second != copy->inode)) return;
  if (same) {
    try {
      Fd file(::open(copy->target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
      if (file.get() < 0) Fail(errno, copy->target);
      if (const int err = SetBlocking(file.get())) Fail(err, copy->target);
      bool touched = false;
      RewriteInPlace(file.get(), target.st_size, copy->content, copy->target, touched);
      if (const int err = file.Close()) Fail(err, copy->target);
    } catch (const Error& e) {
      done.push_back({copy->target, e.Message()});
      return;
    }
    done.push_back({copy->target, {}});
  }
  // Finished, cut short before the file was touched, or its file is gone or another:
  // nothing is left to redo.
  UnlinkIfSame(name, fd.get());
  SyncFolder(FolderOf(name));
}

std::vector<InterruptedSave> CompleteRedos(const std::optional<std::pair<uint64_t, uint64_t>>& only) {
  std::vector<InterruptedSave> done;
  const std::string folder = RedoFolder();
  if (folder.empty()) return done;
  for (const std::string& name : EntriesLike(folder, std::string(kRedoPrefix)))
    CompleteRedo(folder + "/" + name, only, done);
  return done;
}

}  // namespace

std::string FileErrorMessage(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      // A missing file in an existing folder is "not found"; a missing folder on
      // the way makes the name itself invalid.
      struct stat st {};
      const std::string folder = FolderOf(path);
      if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "File not found";
      return "Invalid filename";
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return "Invalid filename";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return "File access denied";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(err);
  }
}

std::string NotRegularFileMessage(std::string_view name) { return QuotedMessage(name, " is not a regular file"); }

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string_view shownName, std::string& bytes,
                     FileStamp* stamp) {
  CheckName(path);
  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a
  // device may act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Fail(errno, path);
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, path);
  if (!S_ISREG(st.st_mode)) throw Error(NotRegularFileMessage(shownName));
  // O_NONBLOCK: should the name have been swapped for a FIFO since, this still
  // does not wait.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) Fail(errno, path);
  if (::fstat(fd.get(), &st) != 0) Fail(errno, path);
  if (S_ISDIR(st.st_mode)) Fail(EISDIR, path);
  if (!S_ISREG(st.st_mode)) throw Error(NotRegularFileMessage(shownName));
  if (const int err = SetBlocking(fd.get())) Fail(err, path);
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) return false;
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  // The size is only a hint: a file may grow while it is read, and some (those of
  // /proc) say 0 and hold more.
  std::vector<char> buffer(size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, path);
    if (n == 0) break;
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) return false;
    bytes.append(buffer.data(), static_cast<size_t>(n));
  }
  if (stamp) *stamp = StampOf(st, ContentHash(bytes));
  return true;
}

uint64_t ContentHash(std::string_view bytes) {
  // Eight bytes a step, each folded in by a multiplication and its high half mixed
  // back; the length and the last bytes end it.
  uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  if (i < bytes.size()) std::memcpy(&last, bytes.data() + i, bytes.size() - i);
  hash = (hash ^ last) * 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 29);
}

DiskChange ChangeSince(const std::string& path, const FileStamp& stamp, size_t maxBytes) {
  if (!stamp.known) return DiskChange::None;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? DiskChange::Deleted : DiskChange::Changed;
  if (StampOf(st, stamp.hash) == stamp) return DiskChange::None;
  std::string bytes;
  FileStamp now;
  try {
    if (!ReadRegularFile(path, maxBytes, path, bytes, &now)) return DiskChange::Changed;
  } catch (const Error&) {
    return DiskChange::Changed;
  }
  return now.hash == stamp.hash && now.size == stamp.size ? DiskChange::None : DiskChange::Changed;
}

FileStamp WriteFileReplacing(const std::string& path, std::string_view bytes, std::string_view shownName) {
  CheckName(path);
  const std::string target = FollowLinks(path);
  struct stat st {};
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    exists = true;
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, path);
    // Renaming over a FIFO or a device would replace the node itself.
    if (!S_ISREG(st.st_mode)) throw Error(NotRegularFileMessage(shownName));
    if (::access(target.c_str(), W_OK) != 0) Fail(errno, path);
  } else if (errno != ENOENT) {
    Fail(errno, path);
  }

  const std::string folder = FolderOf(target);
  const std::string prefix = TempPrefix(target);
  RemoveStaleTemps(folder, prefix);
  LockedTemp temp = MakeLockedTemp(folder + "/" + prefix + "XXXXXX");
  if (temp.err) {
    const int err = temp.err;
    if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(target, path, bytes, shownName);
    if (err == ENOENT && target != path) throw Error(MissingLinkFolderMessage(shownName, target));
    Fail(err, path);
  }
  Fd& fd = *temp.fd;
  // From here on a failure removes the temporary file.
  struct RemoveTemp {
    const std::string& name;
    bool keep = false;
    ~RemoveTemp() {
      if (!keep) ::unlink(name.c_str());
    }
  } removeTemp{temp.name};

  if (exists) {
    // Root saving another user's file gives it back to that user; anyone else keeps
    // what the system allows. The mode follows, as a change of owner clears set-id bits.
    static_cast<void>(KeepOwner(fd.get(), st));
    if (::fchmod(fd.get(), st.st_mode & 07777) != 0) Fail(errno, path);
  } else if (::fchmod(fd.get(), 0666 & ~CurrentUmask()) != 0) {
    Fail(errno, path);
  }
  if (const int err = WriteAll(fd.get(), bytes, 0)) Fail(err, path);
  if (const int err = Sync(fd.get())) Fail(err, path);
  struct stat written {};
  if (::fstat(fd.get(), &written) != 0) Fail(errno, path);
  if (const int err = fd.Close()) Fail(err, path);
  if (::rename(temp.name.c_str(), target.c_str()) != 0) {
    const int err = errno;
    // A folder that lets no file be replaced (sticky, or the file is a mount point)
    // may still let the file be written.
    if (exists && (err == EACCES || err == EPERM || err == EBUSY)) {
      ::unlink(temp.name.c_str());
      removeTemp.keep = true;
      return WriteInPlace(target, path, bytes, shownName);
    }
    Fail(err, path);
  }
  removeTemp.keep = true;
  // The rename itself is on disk once the folder is synced; a folder that cannot be
  // synced loses nothing that was there before.
  SyncFolder(folder);
  // Redo copies of the file replaced, and any of a file gone whose inode the new one
  // took, are outdated.
  RemoveRedosOf(RedoFolder(), {exists ? &st : nullptr, &written});
  return StampOf(written, ContentHash(bytes));
}

std::string RedoFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/tilearea/saves";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    home = pw->pw_dir;
  }
  return home.empty() ? std::string() : home + "/.cache/tilearea/saves";
}

std::vector<InterruptedSave> CompleteInterruptedSaves() { return CompleteRedos(std::nullopt); }

std::string InterruptedSaveMessage(const InterruptedSave& save) {
  const std::string what = "A save of '" + save.path + "' that was cut short ";
  return save.failure.empty() ? what + "has been finished." : what + "could not be finished: " + save.failure;
}

std::vector<InterruptedSave> CompleteInterruptedSaves(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return CompleteRedos(std::pair{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)});
}

}  // namespace tiling
