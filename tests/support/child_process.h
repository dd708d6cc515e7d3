// SPDX-License-Identifier: MIT
// Running a piece of a test in a forked child process, to meet real failures
// without touching the test process: a full disk (a file size limit: writes past it
// fail with EFBIG, for root too), a user without root's rights, and a time limit, so
// that code that would block forever fails the test instead of hanging it.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

struct ChildLimits {
  std::optional<rlim_t> fileSizeLimit;   // bytes a file may grow to
  std::optional<rlim_t> memoryLimit;     // bytes of address space (not under AddressSanitizer)
  std::optional<rlim_t> memoryHeadroom;  // bytes of address space beyond what the child has at its start
  bool asNobody = false;                 // root gives up its rights first (no effect for others)
  unsigned timeoutSeconds = 60;

  // ChildLimits().DiskFullAt(64).AsNobody()
  ChildLimits DiskFullAt(rlim_t bytes) const { return With(&ChildLimits::fileSizeLimit, bytes); }
  // Keeps code that would eat memory without end from taking the machine with it.
  ChildLimits MemoryAt(rlim_t bytes) const { return With(&ChildLimits::memoryLimit, bytes); }
  ChildLimits MemoryHeadroom(rlim_t bytes) const { return With(&ChildLimits::memoryHeadroom, bytes); }
  ChildLimits AsNobody() const { return With(&ChildLimits::asNobody, true); }
  ChildLimits Timeout(unsigned seconds) const { return With(&ChildLimits::timeoutSeconds, seconds); }

 private:
  // A copy with one limit changed.
  template <typename Field, typename Value>
  ChildLimits With(Field ChildLimits::*field, Value value) const {
    ChildLimits l = *this;
    l.*field = value;
    return l;
  }
};

// The uid and gid of "nobody", for files a child run asNobody may write.
inline bool NobodyIds(uid_t& uid, gid_t& gid) {
  const passwd* pw = ::getpwnam("nobody");
  if (!pw) return false;
  uid = pw->pw_uid;
  gid = pw->pw_gid;
  return true;
}

// Runs `body` in a forked child and returns the text it returns (or what it threw);
// a child that dies says so ("<child killed by signal 14>" for a timeout).
inline std::string RunInChild(const std::function<std::string()>& body, const ChildLimits& limits = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "<no pipe>";
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) return "<no fork>";
  if (pid == 0) {
    ::close(pipeFds[0]);
    ::alarm(limits.timeoutSeconds);
    std::string result;
    bool ready = true;
    if (limits.asNobody && ::geteuid() == 0) {
      uid_t uid;
      gid_t gid;
      ready = NobodyIds(uid, gid) && ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
      if (!ready) result = "<could not become nobody>";
    }
    if (ready && limits.fileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);  // fail the write, don't end the process
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *limits.fileSizeLimit;
      ready = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      if (!ready) result = "<no file size limit>";
    }
#ifndef __SANITIZE_ADDRESS__  // its shadow memory alone is far beyond any limit
    // The address space: a fixed limit, or the child's own at its start and some room.
    std::optional<rlim_t> addressSpace = limits.memoryLimit;
    if (ready && limits.memoryHeadroom && !addressSpace) {
      unsigned long kb = 0;
      if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
          if (std::sscanf(line, "VmSize: %lu kB", &kb) == 1) break;
        std::fclose(f);
      }
      if (kb > 0) addressSpace = rlim_t{kb} * 1024 + *limits.memoryHeadroom;
      ready = kb > 0;
    }
    if (ready && addressSpace) {
      const rlimit limit{*addressSpace, *addressSpace};
      ready = ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    if (!ready && result.empty()) result = "<no memory limit>";
#endif
    if (ready) {
      try {
        result = body();
      } catch (const std::exception& e) {
        result = std::string("<exception: ") + e.what() + ">";
      } catch (...) {
        result = "<exception>";
      }
    }
    size_t done = 0;
    while (done < result.size()) {
      const ssize_t n = ::write(pipeFds[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);  // no destructors, no test framework at exit
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return "<child killed by signal " + std::to_string(WTERMSIG(status)) + ">";
  return out;
}

}  // namespace testsupport
