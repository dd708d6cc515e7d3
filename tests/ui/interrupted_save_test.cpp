// SPDX-License-Identifier: MIT
// A save that a kill cut short while it rewrote a file in place, finished by the
// window: at its start, for every such save, and when that file is opened. The saves
// are killed for real in child processes (support/kill_switch.h).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "document/document.h"
#include "support/child_process.h"
#include "support/kill_switch.h"
#include "support/qt_files.h"
#include "support/window_fixture.h"

using testsupport::FileHolds;
using windowtest::TestWindow;

namespace {

class InterruptedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("cache")));
    file = folder + "/set.til";
    ::setenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")).constData(), 1);
    uid_t nobody = 0;
    gid_t nogroup = 0;
    if (::geteuid() == 0) {
      // The user who saves owns the file and the cache, not the file's folder.
      ASSERT_TRUE(testsupport::NobodyIds(nobody, nogroup));
      ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
      ASSERT_EQ(::chown(QFile::encodeName(dir.filePath("cache")).constData(), nobody, nogroup), 0);
    }
    for (int i = 0; i < 200; ++i) before += "TILE T" + std::to_string(i) + ",1,2,4,0000FF\r\n";
    testsupport::WriteAll(file, before);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(QFile::encodeName(file).constData(), nobody, nogroup), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  }
  void TearDown() override {
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::unsetenv("XDG_CACHE_HOME");
  }

  // Saves the file with a longer count in its first row, killed once half of it is
  // rewritten in place: the file is then neither the old nor the new.
  void KilledSave() {
    const std::string path = QFile::encodeName(file).toStdString();
    const std::string killed = testsupport::RunInChild(
        [&] {
          tiling::TileSetDocument d;
          d.Open(path);
          d.table.SetCell(tiling::kColCount, 1, "12345");
          const std::string after = d.Content();
          // The redo copy (the content and its header), then half the file.
          killswitch::bytesBeforeKill = static_cast<int64_t>(after.size() * 3 / 2 + 300);
          d.Save();
          return std::string("<saved>");
        },
        testsupport::ChildLimits().AsNobody());
    ASSERT_EQ(killed, "<child killed by signal 9>");
    const std::string torn = testsupport::ReadAll(file);
    ASSERT_TRUE(torn != before && torn != After()) << torn.substr(0, 60);
  }
  std::string After() const {
    std::string after = before;
    after.replace(after.find(",4,"), 3, ",12345,");
    return after;
  }

  std::string before = "TABLESIZE 40,20\r\n";
  QTemporaryDir dir;
  QString folder;
  QString file;
};

TEST_F(InterruptedSaveTest, TheWindowFinishesItAtItsStartAndSaysSo) {
  KilledSave();
  TestWindow window;
  window.Start();
  EXPECT_EQ(window.MessagesText(), "A save of '" + file.toStdString() + "' that was cut short has been finished.");
  EXPECT_TRUE(FileHolds(file, After()));
  EXPECT_TRUE(QDir(dir.filePath("cache/tilearea/saves")).isEmpty());
}

TEST_F(InterruptedSaveTest, OpeningTheFileFinishesItFirstAndSaysSo) {
  TestWindow window;
  window.Start();
  KilledSave();
  window.Open(file);
  // Said before its first search (which finds too many tile types for the engine).
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages.front().toStdString(),
            "A save of '" + file.toStdString() + "' that was cut short has been finished.");
  EXPECT_TRUE(FileHolds(file, After()));
  EXPECT_EQ(window.form->Tilegrid->Cell(tiling::kColCount, 1), "12345");
  EXPECT_EQ(window.in->FileContent(), After());
  EXPECT_FALSE(window.in->Modified());
}

}  // namespace
