// SPDX-License-Identifier: MIT
// Saves killed part-way, for real: the child process that saves is killed after a
// given number of bytes has gone to its files (or after a given sync), with nothing
// run after it (support/kill_switch.h), and what it left is opened again. Two saves
// of one file at once meet in two processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "engine/errors.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/kill_switch.h"

using killswitch::bytesBeforeKill;
using killswitch::bytesBeforePause;
using killswitch::pauseFd;
using killswitch::syncsBeforeKill;

namespace tiling {
namespace {

namespace fs = std::filesystem;
using testsupport::ChildLimits;
using testsupport::FileHolds;
using testsupport::RunInChild;

// A tile set of `rows` rows, every row's width `width`: a change of the width shifts
// every byte after the first row.
TileSetDocument TileSet(int rows, int width) {
  TileSetDocument d;
  d.table.SetAreaWidth(12);
  d.table.SetAreaHeight(10);
  for (int r = 0; r < rows; ++r) d.table.AddTile("T" + std::to_string(r), 1, width, r, "0000FF");
  return d;
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KilledSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.Root() / "set";
    cache_ = dir_.Root() / "cache";
    fs::create_directories(folder_);
    fs::create_directories(cache_);
    path_ = (folder_ / "set.til").string();
    if (::geteuid() == 0) {
      // As a user who owns the file but not its folder, in the child.
      ASSERT_TRUE(testsupport::NobodyIds(nobody_, nogroup_));
      ASSERT_EQ(::chown(cache_.c_str(), nobody_, nogroup_), 0);
      ::chmod(dir_.Root().c_str(), 0755);
    }
  }
  void TearDown() override { ::chmod(folder_.c_str(), 0755); }

  // The file holds `bytes`, and the user may write it but not add files beside it
  // when `inPlace`.
  void Reset(const std::string& bytes, bool inPlace) {
    ::chmod(folder_.c_str(), 0755);
    for (const std::string& name : Entries(folder_)) fs::remove(folder_ / name);
    testsupport::WriteAll(path_, bytes);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(path_.c_str(), nobody_, nogroup_), 0);
      ASSERT_EQ(::chown(folder_.c_str(), inPlace ? 0 : nobody_, inPlace ? 0 : nogroup_), 0);
    }
    ::chmod(path_.c_str(), 0644);
    if (inPlace) {
      ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);
    }
  }

  // Runs `body` as that user, with the cache folder of the test.
  std::string AsUser(const std::function<std::string()>& body) const {
    const std::string cache = cache_.string();
    return RunInChild(
        [&] {
          ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
          return body();
        },
        ChildLimits().AsNobody());
  }

  // Opens the file as the program would and gives its content as it would save it,
  // with the notes of the opening, or the error.
  std::string OpenedContent(std::string* notes = nullptr) const {
    const std::string path = path_;
    const std::string out = AsUser([path] {
      TileSetDocument d;
      std::string said;
      try {
        for (const std::string& note : d.Open(path)) said += note + "\n";
      } catch (const Error& e) {
        return std::string("<error: ") + e.what() + ">";
      }
      return said + "\x01" + d.Content();
    });
    const size_t split = out.find('\x01');
    if (split == std::string::npos) return out;
    if (notes) *notes = out.substr(0, split);
    return out.substr(split + 1);
  }

  testsupport::TempDir dir_;
  fs::path folder_;
  fs::path cache_;
  std::string path_;
  uid_t nobody_ = 0;
  gid_t nogroup_ = 0;
};

// A save where only the file itself may be written rewrites it in place. Killed after
// any number of bytes, or after any sync, the file opens again as it was before the
// save or as the save meant it, never as a mix: a save cut short once the file was
// being rewritten is finished the next time the file is opened, which says so.
TEST_F(KilledSaveTest, AKillDuringAnInPlaceSaveNeverLeavesATornFile) {
  for (const auto& [oldRows, newWidth] : {std::pair{300, 2}, std::pair{400, 22}, std::pair{250, 3}}) {
    const std::string before = TileSet(oldRows, 1).Content();
    const std::string after = TileSet(oldRows + 20, newWidth).Content();
    // The redo copy and the file itself: every byte either writes.
    const int64_t total = static_cast<int64_t>(before.size() + 2 * after.size() + 200);
    std::vector<std::pair<int64_t, int>> kills;  // bytes, syncs
    for (int64_t n = 0; n <= total; n += total / 37) kills.push_back({n, -1});
    for (int64_t n : {int64_t{1}, static_cast<int64_t>(after.size()), static_cast<int64_t>(after.size()) + 150})
      kills.push_back({n, -1});
    for (int s = 1; s <= 4; ++s) kills.push_back({-1, s});
    int finished = 0;
    for (const auto& [bytes, syncs] : kills) {
      SCOPED_TRACE("killed after " + std::to_string(bytes) + " bytes, sync " + std::to_string(syncs));
      Reset(before, true);
      const std::string path = path_;
      const std::string saved = AsUser([&] {
        bytesBeforeKill = bytes;
        syncsBeforeKill = syncs;
        TileSetDocument d = TileSet(oldRows + 20, newWidth);
        d.fileName = path;
        d.Save();
        return std::string("<saved>");
      });
      std::string notes;
      const std::string content = OpenedContent(&notes);
      EXPECT_TRUE(content == before || content == after) << content.substr(0, 60);
      EXPECT_TRUE(FileHolds(path_, content));
      if (!notes.empty()) {
        EXPECT_EQ(notes, "A save of '" + path_ + "' that was cut short has been finished.\n");
        EXPECT_EQ(content, after);
        ++finished;
      }
      // Nothing is left to finish, in the cache or beside the file.
      EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});
      EXPECT_EQ(Entries(folder_), std::vector<std::string>{"set.til"});
      if (saved == "<saved>") {
        EXPECT_EQ(content, after);
      }
    }
    EXPECT_GT(finished, 10);
  }
}

// A save killed before the file was touched leaves it as it was, and a redo copy cut
// short is thrown away; a redo copy whose file was replaced since finishes nothing.
TEST_F(KilledSaveTest, ARedoCopyThatCannotBeFinishedChangesNothing) {
  const std::string before = TileSet(200, 1).Content();
  const std::string after = TileSet(200, 2).Content();
  Reset(before, true);
  const std::string path = path_;
  AsUser([&] {
    bytesBeforeKill = static_cast<int64_t>(after.size()) / 2;  // within the redo copy
    TileSetDocument d = TileSet(200, 2);
    d.fileName = path;
    d.Save();
    return std::string();
  });
  EXPECT_TRUE(FileHolds(path_, before));
  std::string notes;
  EXPECT_EQ(OpenedContent(&notes), before);
  EXPECT_EQ(notes, "");
  EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});

  // Killed with the file half rewritten; then another program puts a new file there.
  Reset(before, true);
  AsUser([&] {
    // Past the redo copy (the content and less than 300 bytes more), half the file.
    bytesBeforeKill = static_cast<int64_t>(after.size() * 3 / 2 + 300);
    TileSetDocument d = TileSet(200, 2);
    d.fileName = path;
    d.Save();
    return std::string();
  });
  ASSERT_EQ(Entries(cache_ / "tilearea" / "saves").size(), 1u);
  const std::string other = "TABLESIZE 2,2\r\nTILE O,1,1,4,008080\r\n";
  ::chmod(folder_.c_str(), 0755);
  testsupport::WriteAll(folder_ / "other.til", other);
  fs::rename(folder_ / "other.til", path_);
  EXPECT_EQ(OpenedContent(&notes), other);
  EXPECT_EQ(notes, "");
  // Once every save is looked at, the copy goes.
  EXPECT_EQ(AsUser([] { return std::to_string(CompleteInterruptedSaves().size()); }), "0");
  EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});
}

// A save that goes through supersedes the redo copy an earlier save of the file
// left (killed, here, while another program that had the file open went on): opening
// the file later gives what the last save wrote.
TEST_F(KilledSaveTest, ALaterSaveOutdatesTheRedoCopyOfAnEarlierOne) {
  const std::string before = TileSet(200, 1).Content();
  const std::string killed = TileSet(200, 2).Content();
  const std::string later = TileSet(210, 3).Content();
  Reset(before, true);
  const std::string path = path_;
  AsUser([&] {
    // Past the redo copy, half the file.
    bytesBeforeKill = static_cast<int64_t>(killed.size() * 3 / 2 + 300);
    TileSetDocument d = TileSet(200, 2);
    d.fileName = path;
    d.Save();
    return std::string();
  });
  ASSERT_EQ(Entries(cache_ / "tilearea" / "saves").size(), 1u);
  EXPECT_EQ(AsUser([&] {
              TileSetDocument d = TileSet(210, 3);
              d.fileName = path;
              d.Save();
              return std::string("<saved>");
            }),
            "<saved>");
  EXPECT_TRUE(FileHolds(path_, later));
  std::string notes;
  EXPECT_EQ(OpenedContent(&notes), later);
  EXPECT_EQ(notes, "");
  EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});
}

// So does a save that replaces the file, once new files may be made beside it: the
// inodes of the files replaced come back at once for new files, the file's own name
// among them, and a copy left would then finish on a file it never was.
TEST_F(KilledSaveTest, AReplacingSaveOutdatesTheRedoCopyOfTheFileItReplaced) {
  const std::string before = TileSet(200, 1).Content();
  const std::string killed = TileSet(200, 2).Content();
  Reset(before, true);
  const std::string path = path_;
  AsUser([&] {
    bytesBeforeKill = static_cast<int64_t>(killed.size() * 3 / 2 + 300);
    TileSetDocument d = TileSet(200, 2);
    d.fileName = path;
    d.Save();
    return std::string();
  });
  ASSERT_EQ(Entries(cache_ / "tilearea" / "saves").size(), 1u);
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder_.c_str(), nobody_, nogroup_), 0);
  }
  for (const int width : {3, 4}) {
    EXPECT_EQ(AsUser([&] {
                TileSetDocument d = TileSet(210, width);
                d.fileName = path;
                d.Save();
                return std::string("<saved>");
              }),
              "<saved>");
    EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{}) << width;
  }
  std::string notes;
  EXPECT_EQ(OpenedContent(&notes), TileSet(210, 4).Content());
  EXPECT_EQ(notes, "");
}

// A redo copy is of the file its save began on: another program that puts new files
// in its place (here, until one gets the inode the file had) does not get them
// overwritten with what the killed save meant to write.
TEST_F(KilledSaveTest, ARedoCopyFinishesNoOtherFileThatTookItsFilesInode) {
  const std::string before = TileSet(200, 1).Content();
  const std::string killed = TileSet(200, 2).Content();
  Reset(before, true);
  struct stat original {};
  ASSERT_EQ(::stat(path_.c_str(), &original), 0);
  struct statx made {};
  if (::statx(AT_FDCWD, path_.c_str(), 0, STATX_BTIME, &made) != 0 || (made.stx_mask & STATX_BTIME) == 0)
    GTEST_SKIP() << "the file system keeps no time a file was made";
  const std::string path = path_;
  AsUser([&] {
    bytesBeforeKill = static_cast<int64_t>(killed.size() * 3 / 2 + 300);
    TileSetDocument d = TileSet(200, 2);
    d.fileName = path;
    d.Save();
    return std::string();
  });
  ASSERT_EQ(Entries(cache_ / "tilearea" / "saves").size(), 1u);
  ::chmod(folder_.c_str(), 0755);
  const std::string other = "TABLESIZE 2,2\r\nTILE O,1,1,4,008080\r\n";
  struct stat now {};
  for (int tries = 0; tries < 100; ++tries) {
    testsupport::WriteAll(folder_ / "other.til", other);
    fs::rename(folder_ / "other.til", path_);
    ASSERT_EQ(::stat(path_.c_str(), &now), 0);
    if (now.st_ino == original.st_ino) break;
  }
  ASSERT_EQ(now.st_ino, original.st_ino) << "the file system gave the inode to no new file";
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path_.c_str(), nobody_, nogroup_), 0);
  }
  std::string notes;
  EXPECT_EQ(OpenedContent(&notes), other);
  EXPECT_EQ(notes, "");
  EXPECT_TRUE(FileHolds(path_, other));
  EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});
}

// A copy an earlier build left, without the time its file was made, still finishes
// its save.
TEST_F(KilledSaveTest, ARedoCopyOfTheFirstKindIsFinished) {
  const std::string before = TileSet(200, 1).Content();
  const std::string after = TileSet(200, 2).Content();
  Reset(before, true);
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  std::string copy = "tilearea interrupted save 1\n" + std::to_string(path_.size()) + "\n" + path_ + "\n" +
                     std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(after.size()) +
                     "\n" + after;
  copy += "end " + std::to_string(ContentHash(copy)) + "\n";
  fs::create_directories(cache_ / "tilearea" / "saves");
  testsupport::WriteAll(cache_ / "tilearea" / "saves" / "save-abcdef", copy);
  if (::geteuid() == 0) {
    for (const fs::path& p :
         {cache_ / "tilearea", cache_ / "tilearea" / "saves", cache_ / "tilearea" / "saves" / "save-abcdef"})
      ASSERT_EQ(::chown(p.c_str(), nobody_, nogroup_), 0);
  }
  std::string notes;
  EXPECT_EQ(OpenedContent(&notes), after);
  EXPECT_EQ(notes, "A save of '" + path_ + "' that was cut short has been finished.\n");
  EXPECT_EQ(Entries(cache_ / "tilearea" / "saves"), std::vector<std::string>{});
}

// Where new files may be made beside the file, a save killed part-way leaves the file
// as it was and its temporary file behind; the next save of that file removes it.
TEST_F(KilledSaveTest, TheNextSaveRemovesWhatAKilledSaveLeftBehind) {
  const std::string before = TileSet(300, 1).Content();
  const std::string after = TileSet(300, 2).Content();
  Reset(before, false);
  // Left alone: another file's temporary file, and a file of the user's own.
  testsupport::WriteAll(folder_ / ".other.til.tilearea-abcdef", "x");
  testsupport::WriteAll(folder_ / ".set.til.backup", "mine");
  const std::string path = path_;
  for (int64_t bytes : {int64_t{0}, int64_t{1000}, static_cast<int64_t>(after.size()) - 1}) {
    AsUser([&] {
      bytesBeforeKill = bytes;
      TileSetDocument d = TileSet(300, 2);
      d.fileName = path;
      d.Save();
      return std::string();
    });
  }
  EXPECT_TRUE(FileHolds(path_, before));
  // Each save removed what the one before left; the last one's is there.
  const std::vector<std::string> left = Entries(folder_);
  EXPECT_EQ(left.size(), 4u) << ::testing::PrintToString(left);
  EXPECT_EQ(AsUser([&] {
              TileSetDocument d = TileSet(300, 2);
              d.fileName = path;
              d.Save();
              return std::string("<saved>");
            }),
            "<saved>");
  EXPECT_TRUE(FileHolds(path_, after));
  EXPECT_EQ(Entries(folder_), (std::vector<std::string>{".other.til.tilearea-abcdef", ".set.til.backup", "set.til"}));
}

// Two saves of one file at once, in two processes: the one that starts second does
// not take the first one's temporary file for a killed save's, so both go through
// and the file holds the one that ended last.
TEST_F(KilledSaveTest, TwoSavesAtOnceBothGoThrough) {
  const std::string first = TileSet(300, 1).Content();
  const std::string second = TileSet(300, 2).Content();
  Reset("TABLESIZE 1,1\r\n", false);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  const std::string path = path_;
  // The first save stops half-way through its temporary file until told to go on.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(go[1]);
    pauseFd = go[0];
    bytesBeforePause = static_cast<int64_t>(first.size()) / 2;
    TileSetDocument d = TileSet(300, 1);
    d.fileName = path;
    ::write(started[1], "s", 1);
    try {
      d.Save();
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(go[0]);
  char byte = 0;
  ASSERT_EQ(::read(started[0], &byte, 1), 1);
  // Until its temporary file is there, half written.
  for (int i = 0; i < 500 && Entries(folder_).size() < 2; ++i) ::usleep(10000);
  ASSERT_EQ(Entries(folder_).size(), 2u);
  EXPECT_EQ(RunInChild([&] {
              TileSetDocument d = TileSet(300, 2);
              d.fileName = path;
              d.Save();
              return std::string("<saved>");
            }),
            "<saved>");
  EXPECT_TRUE(FileHolds(path_, second));
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(FileHolds(path_, first));
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"set.til"});
  ::close(go[1]);
  ::close(started[0]);
  ::close(started[1]);
}

}  // namespace
}  // namespace tiling
