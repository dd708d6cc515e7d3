/*
 * Checks that WriteFileReplacing either puts exactly the given bytes at a path or throws a
 * tiling::Error and leaves the folder as it was. Each test has its own temporary folder. Besides
 * the message or content it compares the folder listing, hidden entries included, so a leftover
 * helper file fails it too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "engine/errors.h"
#include "support/filesize_limit.h"
#include "support/qt_files.h"
#include "tileset/savefile.h"

using testsupport::ReadAll;
using testsupport::WriteAll;
using tilearea::WriteFileReplacing;

namespace {

std::string MessageOf(const QString& path, std::string_view bytes) {
  try {
    WriteFileReplacing(path, bytes);
  } catch (const tiling::Error& e) {
    return e.what();
  }
  // No expected message equals this text, so a write that wrongly succeeds fails the comparison.
  return "<no error>";
}

class WriteFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  QTemporaryDir dir;
};

TEST_F(WriteFileTest, WritesExactlyTheBytesAndReplacesAWholeOldFile) {
  const QString path = Path("a.til");
  // The old 300 bytes outnumber the new 36, so a write that did not shorten the file would leave
  // x's at its end.
  WriteAll(path, std::string(300, 'x'));
  const std::string bytes = "TABLESIZE 6,4\r\nTILE A,1,2,3,0000FF\r\n";
  WriteFileReplacing(path, bytes);
  EXPECT_EQ(ReadAll(path), bytes);
  EXPECT_EQ(Entries(), QStringList{"a.til"});
}

TEST_F(WriteFileTest, FailuresGiveTheMessageAndLeaveNothingBehind) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  struct Case {
    QString path;
    const char* message;
  } cases[] = {
      {Path("missing/a.til"), "Invalid filename"},
      {Path("sub"), "File access denied"},
      {Path(""), "File access denied"},  // the folder itself
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.path, "TILE\r\n"), c.message) << c.path.toStdString();
  EXPECT_EQ(Entries(), QStringList{"sub"});
  EXPECT_TRUE(QDir(Path("sub")).isEmpty());
}

TEST_F(WriteFileTest, AWriteThatFailsPartWayLeavesTheOldFileAsItWas) {
  const QString path = Path("a.til");
  const std::string old = "TABLESIZE 1,1\r\nTILE A,1,1,1,008080\r\n";
  WriteAll(path, old);
  std::string message;
  {
    // 100000 bytes exceed the limit of 64, so the write fails part way; the limit ends with this
    // block.
    testsupport::FileSizeLimit limit(64);
    message = MessageOf(path, std::string(100000, 'y'));
  }
  EXPECT_EQ(message, "Disk full");
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Entries(), QStringList{"a.til"});
}

}  // namespace
