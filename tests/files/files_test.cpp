// SPDX-License-Identifier: MIT
// Whole-file reading and writing, against real failures: a full disk (a file size
// limit in a child process), FIFOs and device nodes, symlinks, a folder that refuses
// new files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "files/files.h"
#include "support/child_process.h"
#include "support/files.h"

namespace tiling {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildLimits;
using testsupport::FileHolds;
using testsupport::RunInChild;

std::string WriteMessage(const std::string& path, std::string_view bytes) {
  try {
    WriteFileReplacing(path, bytes, path);
  } catch (const Error& e) {
    return e.what();
  }
  return "<no error>";
}

std::string ReadMessage(const std::string& path, size_t cap = 1 << 20) {
  std::string bytes;
  try {
    return ReadRegularFile(path, cap, path, bytes) ? "<read " + std::to_string(bytes.size()) + ">" : "<too large>";
  } catch (const Error& e) {
    return e.what();
  }
}

// Bytes that differ at every position, so that a cut or a shift shows.
std::string Bytes(size_t n, char salt) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + (i * 7 + static_cast<size_t>(salt)) % 26);
  return s;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class FilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Folders a test locked are unlocked, so that the folder can go.
    for (const auto& e : fs::recursive_directory_iterator(dir_.Root()))
      if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
  }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  std::string Write(const std::string& name, const std::string& bytes) { return dir_.Write(name, bytes); }
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> Entries() const { return Entries(dir_.Root()); }
  testsupport::TempDir dir_;
};

TEST_F(FilesTest, WritesExactlyTheBytesAndReplacesTheWholeOldFile) {
  const std::string path = Write("a.til", Bytes(300, 1));
  for (const std::string& bytes : {Bytes(40, 2), Bytes(70000, 3), std::string(), std::string("x\0y", 3)}) {
    EXPECT_EQ(WriteMessage(path, bytes), "<no error>");
    EXPECT_TRUE(FileHolds(path, bytes));
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.til"});
  }
}

// Below and above the buffers of the usual writers (Qt's is 16 KB), with the limit
// anywhere short of the new size: the write fails as on a full disk.
TEST_F(FilesTest, AFullDiskLeavesTheOldFileByteForByteAndNothingBehind) {
  const std::string old = Bytes(5000, 4);
  for (size_t size : {size_t{100}, size_t{16383}, size_t{16385}, size_t{100000}}) {
    for (rlim_t limit : {rlim_t{0}, rlim_t{50}, rlim_t{size - 1}}) {
      for (bool hadFile : {true, false}) {
        SCOPED_TRACE(std::to_string(size) + " bytes, limit " + std::to_string(limit) + (hadFile ? ", old file" : ""));
        const std::string path = Path("t.til");
        fs::remove(path);
        if (hadFile) Write("t.til", old);
        const std::string bytes = Bytes(size, 5);
        EXPECT_EQ(RunInChild([&] { return WriteMessage(path, bytes); }, ChildLimits().DiskFullAt(limit)), "Disk full");
        if (hadFile)
          EXPECT_TRUE(FileHolds(path, old));
        else
          EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(Entries(), hadFile ? std::vector<std::string>{"t.til"} : std::vector<std::string>{});
      }
    }
    // Exactly at the limit the write goes through.
    const std::string path = Path("t.til");
    const std::string bytes = Bytes(size, 6);
    EXPECT_EQ(RunInChild([&] { return WriteMessage(path, bytes); }, ChildLimits().DiskFullAt(size)), "<no error>");
    EXPECT_TRUE(FileHolds(path, bytes));
  }
}

TEST_F(FilesTest, FailuresGiveTheMessageAndLeaveNothingBehind) {
  fs::create_directory(dir_.Root() / "sub");
  const std::string file = Write("plain.til", "x");
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {Path("missing/a.til"), "Invalid filename"},
      {file + "/under-a-file.til", "Invalid filename"},
      {Path(std::string(300, 'n')), "Invalid filename"},
      {"", "Invalid filename"},
      {std::string("a\0b", 3), "Invalid filename"},
      {Path("sub"), "File access denied"},
      {Path("sub/"), "File access denied"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteMessage(c.path, "TILE\r\n"), c.message) << c.path;
    EXPECT_EQ(ReadMessage(c.path), c.message) << c.path;
  }
  EXPECT_EQ(ReadMessage(Path("missing.til")), "File not found");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain.til", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir_.Root() / "sub"));
  EXPECT_TRUE(FileHolds(file, "x"));
}

// Special files of our own: a FIFO, a socket and, for root, device nodes made here
// (the machine's own nodes are only ever read). Writing never replaces the node;
// reading refuses at once instead of waiting for a writer or reading without end.
TEST_F(FilesTest, SpecialFilesAreRefusedAtOnceAndLeftAsTheyWere) {
  std::vector<std::string> nodes;
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  nodes.push_back(Path("fifo"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = Path("sock");
  if (sockPath.size() < sizeof addr.sun_path) {
    sockPath.copy(addr.sun_path, sockPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    nodes.push_back(sockPath);
  }
  if (::geteuid() == 0) {
    // The devices of /dev/full and /dev/zero.
    ASSERT_EQ(::mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    ASSERT_EQ(::mknod(Path("zero").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    nodes.push_back(Path("full"));
    nodes.push_back(Path("zero"));
  }
  ASSERT_EQ(::symlink("fifo", Path("to-fifo").c_str()), 0);
  nodes.push_back(Path("to-fifo"));

  for (const std::string& node : nodes) {
    const mode_t before = ModeOf(node);
    const std::string expected = "'" + node + "' is not a regular file";
    EXPECT_EQ(RunInChild([&] { return WriteMessage(node, Bytes(100, 7)); }, ChildLimits().Timeout(10)), expected);
    EXPECT_EQ(RunInChild([&] { return ReadMessage(node); }, ChildLimits().Timeout(10)), expected);
    EXPECT_EQ(ModeOf(node), before) << node;
  }
  for (const char* device : {"/dev/null", "/dev/zero"})
    EXPECT_EQ(RunInChild([&] { return ReadMessage(device); }, ChildLimits().Timeout(10)),
              std::string("'") + device + "' is not a regular file");
  ::close(sock);
  // Nothing was left beside them.
  std::vector<std::string> names;
  for (const std::string& node : nodes) names.push_back(fs::path(node).filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Entries(), names);
}

TEST_F(FilesTest, ASymlinkIsWrittenThroughToItsTarget) {
  fs::create_directory(dir_.Root() / "real");
  const std::string target = Write("real/set.til", "old");
  ASSERT_EQ(::symlink("real/set.til", Path("link.til").c_str()), 0);
  ASSERT_EQ(::symlink((dir_.Root() / "link.til").c_str(), Path("link2.til").c_str()), 0);  // a link to a link
  ASSERT_EQ(::symlink("real/new.til", Path("dangling.til").c_str()), 0);
  for (const std::string name : {"link.til", "link2.til"}) {
    const std::string bytes = Bytes(30, name[4]);
    EXPECT_EQ(WriteMessage(Path(name), bytes), "<no error>");
    EXPECT_TRUE(S_ISLNK(ModeOf(Path(name)))) << name;
    EXPECT_TRUE(FileHolds(target, bytes));
  }
  EXPECT_EQ(WriteMessage(Path("dangling.til"), "new"), "<no error>");
  EXPECT_TRUE(FileHolds(Path("real/new.til"), "new"));
  EXPECT_EQ(Entries(dir_.Root() / "real"), (std::vector<std::string>{"new.til", "set.til"}));
  // A link into a folder that is not there says which folder it misses, not the file.
  ASSERT_EQ(::symlink("gone/deeper/x.til", Path("into-nothing.til").c_str()), 0);
  ASSERT_EQ(::symlink((dir_.Root() / "real/gone/x.til").c_str(), Path("absolute.til").c_str()), 0);
  EXPECT_EQ(WriteMessage(Path("into-nothing.til"), "new"), "'" + Path("into-nothing.til") + "' is a link to '" +
                                                               Path("gone/deeper/x.til") + "', and the folder '" +
                                                               Path("gone") + "' does not exist");
  EXPECT_EQ(WriteMessage(Path("absolute.til"), "new"), "'" + Path("absolute.til") + "' is a link to '" +
                                                           Path("real/gone/x.til") + "', and the folder '" +
                                                           Path("real/gone") + "' does not exist");
  EXPECT_FALSE(fs::exists(dir_.Root() / "gone"));
}

TEST_F(FilesTest, ASaveKeepsTheModeAndANewFileFollowsTheUmask) {
  for (mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0755}, mode_t{0604}}) {
    const std::string path = Write("m.til", "old");
    ::chmod(path.c_str(), mode);
    EXPECT_EQ(WriteMessage(path, "new"), "<no error>");
    EXPECT_EQ(ModeOf(path) & 07777, mode);
  }
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    const mode_t saved = ::umask(mask);
    const std::string path = Path("n" + std::to_string(mask) + ".til");
    const std::string message = WriteMessage(path, "new");
    ::umask(saved);
    EXPECT_EQ(message, "<no error>");
    EXPECT_EQ(ModeOf(path) & 07777, 0666 & ~mask);
  }
  uid_t nobody;
  gid_t nogroup;
  if (::geteuid() == 0 && testsupport::NobodyIds(nobody, nogroup)) {
    // Root saving a user's file gives it back to that user.
    const std::string path = Write("theirs.til", "old");
    ASSERT_EQ(::chown(path.c_str(), nobody, nogroup), 0);
    EXPECT_EQ(WriteMessage(path, "new"), "<no error>");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nogroup);
  }
}

// A folder the writer may not add files to, holding a file it may write: the file is
// rewritten in place (same inode), and a full disk still leaves it as it was. Root
// gives up its rights in the child, for which the folder's mode counts. The redo copy
// of each such save goes to the user's cache folder and is gone once the save is
// done; where it cannot be kept, the file is not touched.
TEST_F(FilesTest, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
  const fs::path folder = dir_.Root() / "locked";
  fs::create_directory(folder);
  const fs::path cache = dir_.Root() / "cache";
  fs::create_directory(cache);
  const std::string path = (folder / "set.til").string();
  const std::string old = Bytes(3000, 8);
  std::ofstream(path, std::ios::binary) << old;
  uid_t nobody = 0;
  gid_t nogroup = 0;
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_TRUE(testsupport::NobodyIds(nobody, nogroup));
    ASSERT_EQ(::chown(path.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(::chown(cache.c_str(), nobody, nogroup), 0);
    ::chmod(dir_.Root().c_str(), 0755);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // The save in a child with the cache folder given.
  const auto save = [&](const std::string& bytes, const fs::path& cacheHome, ChildLimits limits = {}) {
    return RunInChild(
        [&] {
          ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
          return WriteMessage(path, bytes);
        },
        limits.AsNobody());
  };

  const std::string longer = Bytes(40000, 9);
  const std::string full = save(longer, cache, ChildLimits().DiskFullAt(20000));
  EXPECT_NE(full.find("Disk full"), std::string::npos) << full;
  EXPECT_TRUE(FileHolds(path, old));

  for (const std::string& bytes : {longer, Bytes(10, 10), Bytes(5000, 11)}) {
    EXPECT_EQ(save(bytes, cache), "<no error>");
    EXPECT_TRUE(FileHolds(path, bytes));
  }
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"set.til"});
  EXPECT_EQ(Entries(cache / "tilearea" / "saves"), std::vector<std::string>{});
  // A new file there is refused as before.
  EXPECT_EQ(RunInChild([&] { return WriteMessage((folder / "new.til").string(), "x"); }, ChildLimits().AsNobody()),
            "File access denied");

  // No redo copy, no save: a cache that is a file, and one the user may not write.
  const std::string kept = Bytes(5000, 11);
  const std::string notAFolder = Write("cache-file", "x");
  const fs::path closed = dir_.Root() / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
  for (const fs::path& home : {fs::path(notAFolder), closed}) {
    const std::string message = save(Bytes(20, 12), home);
    EXPECT_EQ(message.find("'" + path + "' can only be written in place, and its redo copy cannot be kept in '" +
                           (home / "tilearea" / "saves").string() + "': "),
              0u)
        << message;
    EXPECT_TRUE(FileHolds(path, kept));
  }
}

TEST_F(FilesTest, ReadingGivesEveryByteUpToTheCap) {
  std::string all;
  for (int i = 0; i < 200000; ++i) all.push_back(static_cast<char>(i * 7));
  const std::string path = Write("all.bin", all);
  std::string bytes;
  EXPECT_TRUE(ReadRegularFile(path, all.size(), path, bytes));
  EXPECT_EQ(bytes, all);
  EXPECT_FALSE(ReadRegularFile(path, all.size() - 1, path, bytes));
  EXPECT_EQ(ReadMessage(Write("empty", ""), 0), "<read 0>");
  // A file that says it is empty and is not: the cap holds all the same.
  EXPECT_EQ(ReadMessage("/proc/self/status", 10), "<too large>");
}

TEST(ContentHashTest, TellsContentsApartByEveryByteAndTheLength) {
  const std::string eight = "abcdefgh";
  const std::vector<std::pair<std::string, std::string>> apart = {
      {"", std::string(1, '\0')},
      {"a", std::string("a\0", 2)},
      {eight, eight + std::string(1, '\0')},
      {eight + "ijklm", eight + "ijklz"},
      {eight + "ijklm", "z" + eight.substr(1) + "ijklm"},
      {Bytes(4096, 1), Bytes(4096, 2)},
  };
  for (const auto& [a, b] : apart) EXPECT_NE(ContentHash(a), ContentHash(b)) << a.size() << " and " << b.size();
  // No content at all, as a view of nothing: what an empty string gives.
  EXPECT_EQ(ContentHash(std::string_view{}), ContentHash(std::string()));
}

TEST(FileErrorMessageTest, ErrnoValues) {
  struct Case {
    int err;
    std::string message;
  } cases[] = {
      {EACCES, "File access denied"},
      {EISDIR, "File access denied"},
      {EROFS, "File access denied"},
      {EMFILE, "Too many open files"},
      {ENFILE, "Too many open files"},
      {ENOSPC, "Disk full"},
      {EFBIG, "Disk full"},
      {EDQUOT, "Disk full"},
      {ENAMETOOLONG, "Invalid filename"},
      {EIO, "I/O error " + std::to_string(EIO)},
      {ENXIO, "I/O error " + std::to_string(ENXIO)},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorMessage(c.err, "x"), c.message) << c.err;
}

}  // namespace
}  // namespace tiling
