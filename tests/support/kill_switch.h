// SPDX-License-Identifier: MIT
// Kills at a chosen point of a save, for real: the program's writes (pwrite) and
// syncs (fsync) go through these counters, which leave them alone until a child
// process arms them; then the armed number of bytes goes out, or the armed sync is
// done, and the process dies by SIGKILL, with nothing run after it. A write may also
// wait half-way for a byte on a pipe, so that two saves meet.
//
// It defines the functions themselves: include it in one source file of a test
// program, and only of a program that wants its writes counted.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

namespace killswitch {

// Armed in a child only: -1 leaves writes and syncs alone.
inline std::atomic<int64_t> bytesBeforeKill{-1};
inline std::atomic<int> syncsBeforeKill{-1};
// A write that reaches this many bytes waits for a byte on pauseFd first.
inline std::atomic<int64_t> bytesBeforePause{-1};
inline std::atomic<int> pauseFd{-1};

[[noreturn]] inline void KillNow() {
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

}  // namespace killswitch

extern "C" ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  using namespace killswitch;
  const int64_t left = bytesBeforeKill.load();
  if (left >= 0 && static_cast<int64_t>(count) >= left) {
    if (left > 0) ::syscall(SYS_pwrite64, fd, buffer, static_cast<size_t>(left), offset);
    KillNow();
  }
  if (left >= 0) bytesBeforeKill = left - static_cast<int64_t>(count);
  const int64_t beforePause = bytesBeforePause.load();
  if (beforePause >= 0 && static_cast<int64_t>(count) >= beforePause) {
    bytesBeforePause = -1;
    const auto done = ::syscall(SYS_pwrite64, fd, buffer, static_cast<size_t>(beforePause), offset);
    char go = 0;
    while (::read(pauseFd.load(), &go, 1) < 0 && errno == EINTR) {
    }
    return static_cast<ssize_t>(done);  // a short write: the caller writes the rest
  }
  if (beforePause >= 0) bytesBeforePause = beforePause - static_cast<int64_t>(count);
  return static_cast<ssize_t>(::syscall(SYS_pwrite64, fd, buffer, count, offset));
}

extern "C" ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  return pwrite(fd, buffer, count, offset);
}

extern "C" int fsync(int fd) {
  using namespace killswitch;
  const int result = static_cast<int>(::syscall(SYS_fsync, fd));
  const int left = syncsBeforeKill.load();
  if (left == 1) KillNow();
  if (left > 1) syncsBeforeKill = left - 1;
  return result;
}
