#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// Rewrites the regular file `target` in place. Its new size is reserved before a
// byte of it changes, so that a full disk fails first.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes,
                  std::string_view shownName) {
  Fd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) Fail(errno, path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) Fail(errno, path);
  if (!S_ISREG(st.st_mode)) throw Error(NotRegularFileMessage(shownName));
  if (const int err = SetBlocking(fd.get())) Fail(err, path);
  const auto size = static_cast<off_t>(bytes.size());
  if (size > st.st_size) {
    if (const int err = ::posix_fallocate(fd.get(), 0, size)) {
      // A reservation that stopped part-way may have grown the file.
      if (::ftruncate(fd.get(), st.st_size) != 0) Fail(errno, path);
      Fail(err, path);
    }
  }
  if (const int err = WriteAll(fd.get(), bytes, 0)) Fail(err, path);
  if (size < st.st_size && ::ftruncate(fd.get(), size) != 0) Fail(errno, path);
  if (const int err = Sync(fd.get())) Fail(err, path);
  if (const int err = fd.Close()) Fail(err, path);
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

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string_view shownName, std::string& bytes) {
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
    if (n == 0) return true;
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) return false;
    bytes.append(buffer.data(), static_cast<size_t>(n));
  }
}

void WriteFileReplacing(const std::string& path, std::string_view bytes, std::string_view shownName) {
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
  std::string base = target.substr(target.find_last_of('/') + 1);
  if (base.size() > 200) base.resize(200);
  std::string temp = folder + "/." + base + ".XXXXXX";
  Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    const int err = errno;
    if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(target, path, bytes, shownName);
    Fail(err, path);
  }
  // From here on a failure removes the temporary file.
  struct RemoveTemp {
    const std::string& name;
    bool keep = false;
    ~RemoveTemp() {
      if (!keep) ::unlink(name.c_str());
    }
  } removeTemp{temp};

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
  if (const int err = fd.Close()) Fail(err, path);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    // A folder that lets no file be replaced (sticky, or the file is a mount point)
    // may still let the file be written.
    if (exists && (err == EACCES || err == EPERM || err == EBUSY)) {
      ::unlink(temp.c_str());
      removeTemp.keep = true;
      return WriteInPlace(target, path, bytes, shownName);
    }
    Fail(err, path);
  }
  removeTemp.keep = true;
  // The rename itself is on disk once the folder is synced; a folder that cannot be
  // synced loses nothing that was there before.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace tiling
