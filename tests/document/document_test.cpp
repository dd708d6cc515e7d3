// SPDX-License-Identifier: MIT
// The tile-set document: Open takes a file in whole or not at all, Save writes what
// Content() says and nothing else, Modified follows the content, and the numbering of
// held patterns only goes up.
#include "document/document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "support/child_process.h"
#include "support/engine_support.h"
#include "support/files.h"

namespace tiling {
namespace {

using Row = PlainTileTable::Row;

// A file as the program writes it: a tile set, a part not to be tiled and two held
// patterns, their labels out of order.
const char* const kFile =
    "TABLESIZE 6,4\r\n"
    "TILE A,1,2,3,0000FF\r\n"
    "TILE LONGNAME,2,2,1,008080\r\n"
    "EXCLUDE 4,0,2,2\r\n"
    "PATTERN #12,6,4\r\n"
    "PLACE 0,0,2,1,A,255\r\n"
    "PATTERN #3,6,4,4,0,2,2\r\n"
    "PLACE 2,0,2,2,LONGNA,32896\r\n";

// Everything a document holds that Open or Save may change.
struct State {
  std::string content;
  std::string areaWidth, areaHeight;
  int32_t heldCount;
  std::string fileName;
  bool modified;
  bool operator==(const State&) const = default;
};

State StateOf(const TileSetDocument& d) {
  return {d.Content(), d.table.AreaWidthText(), d.table.AreaHeightText(), d.heldCount, d.fileName, d.Modified()};
}

// A document with some work in it, not saved.
TileSetDocument Edited() {
  TileSetDocument d;
  d.table.AddTile("Old", 1, 1, 1);
  d.table.SetAreaWidthText("9");
  d.table.SetAreaHeightText("8");
  d.exclusions = {{1, 1, 1, 1}};
  d.held = {{"#2", {}}};
  d.heldCount = 5;
  d.fileName = "/somewhere/old.til";
  return d;
}

class DocumentTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir_;
};

TEST_F(DocumentTest, OpenTakesTheWholeFileAndSavesItBackByteForByte) {
  const std::string path = dir_.Write("set.til", kFile);
  TileSetDocument d = Edited();
  d.Open(path);
  EXPECT_EQ(d.table.Rows(), (std::vector<Row>{{"Id", "Height", "Width", "Count", "Color"},
                                              {"A", "1", "2", "3", "0000FF"},
                                              {"LONGNAME", "2", "2", "1", "008080"}}));
  EXPECT_EQ(d.table.AreaWidth(), 6);
  EXPECT_EQ(d.table.AreaHeight(), 4);
  EXPECT_EQ(d.exclusions, (std::vector<TExclusion>{{4, 0, 2, 2}}));
  ASSERT_EQ(d.held.size(), 2u);
  EXPECT_EQ(d.held[0].label, "#12");
  EXPECT_EQ(d.held[1].pattern.Exclusions, (std::vector<TExclusion>{{4, 0, 2, 2}}));
  EXPECT_EQ(d.held[1].pattern.Placements, (std::vector<TPlacedTile>{{2, 0, 2, 2, "LONGNA", 32896}}));
  EXPECT_EQ(d.heldCount, 12);  // after the highest label, not the last
  EXPECT_EQ(d.fileName, path);
  EXPECT_FALSE(d.Modified());
  EXPECT_EQ(d.Content(), kFile);

  // Saved unchanged, the file is the same to the byte; so is a copy saved elsewhere.
  d.Save();
  EXPECT_TRUE(testsupport::FileHolds(path, kFile));
  d.SaveAs(dir_.Path("copy.til"));
  EXPECT_EQ(d.fileName, dir_.Path("copy.til"));
  EXPECT_TRUE(testsupport::FileHolds(dir_.Path("copy.til"), kFile));
  EXPECT_FALSE(d.Modified());
}

// What a file does not hold: the area stays as it was; parts not to be tiled and held
// patterns are the file's, so none; the numbering never goes back.
TEST_F(DocumentTest, OpenKeepsTheAreaWithoutTableSizeAndNumbersGoOn) {
  TileSetDocument d = Edited();
  d.heldCount = 40;
  d.Open(dir_.Write("tiles.til", "TILE N,2,3,4,ff0000\r\nPATTERN #7,1,1\r\n"));
  EXPECT_EQ(d.table.AreaWidthText(), "9");
  EXPECT_EQ(d.table.AreaHeightText(), "8");
  EXPECT_TRUE(d.exclusions.empty());
  ASSERT_EQ(d.held.size(), 1u);
  EXPECT_EQ(d.heldCount, 40);
  EXPECT_EQ(d.Content(), "TABLESIZE 9,8\r\nTILE N,2,3,4,ff0000\r\nPATTERN #7,1,1\r\n");
  EXPECT_FALSE(d.Modified());

  // The header row's cells are the document's own.
  d.table.SetCell(kColId, 0, "Ident");
  d.Open(dir_.Write("size.til", "TABLESIZE 3,2\r\n"));
  EXPECT_EQ(d.table.Cell(kColId, 0), "Ident");
  EXPECT_EQ(d.table.RowCount(), 1);
  EXPECT_TRUE(d.held.empty());
  EXPECT_EQ(d.heldCount, 40);
}

// A file that cannot be opened, is damaged or is no tile file leaves the document
// exactly as it was, its file name and unsaved changes included.
TEST_F(DocumentTest, AFailedOpenChangesNothing) {
  const std::string fifo = dir_.Path("fifo.til");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {dir_.Path("missing.til"), "File not found"},
      {dir_.Path("no-folder/x.til"), "Invalid filename"},
      {dir_.Root().string(), "File access denied"},
      {fifo, "'shown.til' is not a regular file"},
      {dir_.Write("notes.txt", "milk\neggs\n"), "'shown.til' is not a tile file"},
      {dir_.Write("size.til", "TILE A,1,1,1,1\r\nTABLESIZE 5\r\n"), "'' is not a valid integer value"},
      {dir_.Write("place.til", "TILE A,1,1,1,1\r\nPATTERN #1,1,1\r\nPLACE 0,0,1,1,A\r\n"),
       "'shown.til' line 3: '' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    TileSetDocument d = Edited();
    const State before = StateOf(d);
    ASSERT_TRUE(before.modified);
    EXPECT_EQ(test::ErrorOf([&] { d.Open(c.path, "shown.til"); }), c.message) << c.path;
    EXPECT_EQ(StateOf(d), before) << c.path;
    EXPECT_EQ(d.table.Rows(), Edited().table.Rows()) << c.path;
  }
}

TEST_F(DocumentTest, ModifiedFollowsWhatSaveWouldWrite) {
  TileSetDocument d;
  EXPECT_FALSE(d.Modified());  // nothing yet: area 1 x 1, no rows
  d.table.AddTile("A", 1, 1, 1);
  EXPECT_TRUE(d.Modified());
  d.table.RemoveRow(1);
  EXPECT_FALSE(d.Modified());
  // Area texts count by the value they read as, the numbering and the name not at all.
  d.table.SetAreaWidthText("01");
  d.heldCount = 9;
  d.fileName = "elsewhere.til";
  EXPECT_FALSE(d.Modified());
  d.table.SetAreaWidthText("2");
  EXPECT_TRUE(d.Modified());
  d.MarkSaved();
  EXPECT_FALSE(d.Modified());
  d.exclusions.push_back({0, 0, 1, 1});
  EXPECT_TRUE(d.Modified());
  d.exclusions.clear();
  d.held.push_back({"#1", {}});
  EXPECT_TRUE(d.Modified());
}

// A save that fails leaves the file as it was and the document unsaved; Save As keeps
// the new name all the same, so that Save tries it again.
TEST_F(DocumentTest, AFailedSaveLeavesTheFileAndTheChanges) {
  const std::string path = dir_.Write("set.til", kFile);
  const std::string result = testsupport::RunInChild(
      [&] {
        TileSetDocument d;
        d.Open(path);
        for (int i = 0; i < 200; ++i) d.table.AddTile("T" + std::to_string(i), 1, 1, 1);
        const std::string message = test::ErrorOf([&] { d.Save(); });
        return message + (d.Modified() ? ", still modified" : ", saved");
      },
      testsupport::ChildLimits().DiskFullAt(100));
  EXPECT_EQ(result, "Disk full, still modified");
  EXPECT_TRUE(testsupport::FileHolds(path, kFile));

  TileSetDocument d;
  d.table.AddTile("A", 1, 1, 1);
  EXPECT_EQ(test::ErrorOf([&] { d.Save(); }), "Invalid filename");  // no name yet
  const std::string nowhere = dir_.Path("no-folder/set.til");
  EXPECT_EQ(test::ErrorOf([&] { d.SaveAs(nowhere); }), "Invalid filename");
  EXPECT_EQ(d.fileName, nowhere);
  EXPECT_TRUE(d.Modified());
  EXPECT_EQ(test::ErrorOf([&] { d.SaveAs(dir_.Root().string(), "shown"); }), "File access denied");
  d.SaveAs(dir_.Path("set2.til"));
  EXPECT_FALSE(d.Modified());
  EXPECT_TRUE(testsupport::FileHolds(dir_.Path("set2.til"), "TABLESIZE 1,1\r\nTILE A,1,1,1,008080\r\n"));
}

// Whether the file is still what the last Open or Save left there: a file only
// touched or written back the same is; one with other bytes, or none, is not. The
// name the document saves to must be the one it opened or saved.
TEST_F(DocumentTest, ChangedOnDiskSinceTheLastOpenOrSave) {
  TileSetDocument d;
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);  // nothing opened or saved
  const std::string path = dir_.Write("set.til", kFile);
  d.Open(path);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);

  // Touched, then written back the same by another program (a new file put in place).
  const timespec times[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);
  testsupport::WriteAll(dir_.Path("other.til"), kFile);
  std::filesystem::rename(dir_.Path("other.til"), path);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);

  // Other bytes of the same size, with the old times put back; then another size.
  std::string same = kFile;
  same[same.find("TILE A,1,2,3")] = 't';
  testsupport::WriteAll(path, same);
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::Changed);
  testsupport::WriteAll(path, std::string(kFile) + "TILE B,1,1,1\r\n");
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::Changed);
  ::chmod(path.c_str(), 0);  // unreadable, for all but root
  if (::geteuid() != 0) {
    EXPECT_EQ(d.ChangedOnDisk(), DiskChange::Changed);
  }
  ::chmod(path.c_str(), 0644);

  // Saved over it, the document's own content counts; gone, it is deleted.
  d.Save();
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);
  std::filesystem::remove(path);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::Deleted);
  testsupport::WriteAll(path, kFile);
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);

  // Another name is another file: nothing is known of it until it is saved.
  d.fileName = dir_.Write("elsewhere.til", "TABLESIZE 1,1\r\n");
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::None);
  d.SaveAs(dir_.Path("copy.til"));
  testsupport::WriteAll(dir_.Path("copy.til"), "TABLESIZE 2,2\r\n");
  EXPECT_EQ(d.ChangedOnDisk(), DiskChange::Changed);
  // A copy of the document knows what the original knew.
  const TileSetDocument copy = d;
  EXPECT_EQ(copy.ChangedOnDisk(), DiskChange::Changed);
}

}  // namespace
}  // namespace tiling
