// SPDX-License-Identifier: MIT
// The tile-set document as the window's live model: every operation tells the views
// (Qt's model tester watches each signal against the data), the engine's revision
// follows the rows and the area, and a failed Open changes nothing and tells no view.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "support/files.h"
#include "ui/document_model.h"

using tilearea::TDocumentModel;

namespace {

// What the three Qt models show, cell by cell.
std::vector<QStringList> Shown(const QAbstractItemModel& model) {
  std::vector<QStringList> rows;
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model.columnCount(); ++c) row << model.data(model.index(r, c), Qt::DisplayRole).toString();
    rows.push_back(row);
  }
  return rows;
}

// Builds from the document's own cells what Shown should return for the tile rows, header row 0
// included. Cell takes the column first, while a Qt index takes the row first. The fixed five
// columns also make the comparison fail if the model shows more or fewer.
std::vector<QStringList> Expected(const TDocumentModel& d) {
  std::vector<QStringList> rows;
  for (int r = 0; r < d.RowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < 5; ++c) row << QString::fromLatin1(d.Cell(c, r).c_str());
    rows.push_back(row);
  }
  return rows;
}

class DocumentModelTest : public ::testing::Test {
 protected:
  // Qt's tester checks every signal of a model against what the model then holds;
  // a fault stops the test program.
  void Watch() {
    for (QAbstractItemModel* m : std::vector<QAbstractItemModel*>{doc.TileRows(), doc.ExclusionRows(), doc.HeldRows()})
      testers.push_back(
          std::make_unique<QAbstractItemModelTester>(m, QAbstractItemModelTester::FailureReportingMode::Fatal));
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.path().toStdString() + "/" + name;
    testsupport::WriteAll(path, bytes);
    return path;
  }

  // Holds the files made by Write and deletes them when the test ends.
  QTemporaryDir dir;
  TDocumentModel doc;
  // Declared after doc so that the testers are destroyed first, while the models they watch still
  // exist.
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(DocumentModelTest, EveryOperationTellsTheViewsAndTheRowsAndAreaMoveTheRevision) {
  Watch();
  QSignalSpy changed(&doc, &TDocumentModel::changed);
  QSignalSpy area(&doc, &TDocumentModel::areaChanged);
  // Holds the last accepted revision at the back. rowsOrArea demands a strictly greater one and
  // appends it, so each step is measured against the one before; neither demands equality and
  // appends nothing.
  std::vector<uint64_t> revisions{doc.Revision()};
  auto rowsOrArea = [&](const char* what) {
    EXPECT_GT(doc.Revision(), revisions.back()) << what;
    revisions.push_back(doc.Revision());
  };
  auto neither = [&](const char* what) { EXPECT_EQ(doc.Revision(), revisions.back()) << what; };

  doc.SetRowCount(3);
  rowsOrArea("row count up");
  doc.SetCell(0, 1, "A\xE9");
  rowsOrArea("cell");
  // The row count includes the header, so three rows are 0 to 2 and the added one gets index 3,
  // which ChangeRow then replaces.
  doc.AddRow({"B", "1", "2", "3", "00FF00"});
  rowsOrArea("added row");
  doc.ChangeRow(3, {"C", "2", "2", "1", "0000FF"});
  rowsOrArea("changed row");
  EXPECT_EQ(Shown(*doc.TileRows()), Expected(doc));
  // A lone E9 byte is not valid UTF-8, so this holds only if the model decodes the cell byte by
  // byte.
  EXPECT_EQ(Shown(*doc.TileRows())[1][0], QString::fromUtf8("A\u00e9"));  // Latin-1
  doc.RemoveRow(1);
  rowsOrArea("removed row");
  // Removing row 1 moves C from row 3 up to row 2; cutting the count to 2 then drops it.
  EXPECT_EQ(Shown(*doc.TileRows())[2][0], "C");
  doc.SetRowCount(2);
  rowsOrArea("row count down");
  EXPECT_EQ(Shown(*doc.TileRows()), Expected(doc));

  doc.SetAreaHeightText("7");
  rowsOrArea("height");
  doc.SetAreaWidth(9);
  rowsOrArea("width");
  // Just the height and the width count here; the six row operations before them raised no
  // areaChanged.
  EXPECT_EQ(area.count(), 2);
  doc.SetAreaWidthText("9");  // as it is: nothing changes
  neither("the same width");
  EXPECT_EQ(area.count(), 2);
  EXPECT_EQ(doc.Table().AreaWidth(), 9);

  doc.AddExclusion({1, 2, 3, 4});
  doc.AddExclusion({0, 0, 1, 1});
  doc.ChangeExclusion(1, {5, 6, 7, 8});
  doc.RemoveExclusion(0);
  // The changed entry was at index 1 and is the one left after index 0 goes.
  EXPECT_EQ(Shown(*doc.ExclusionRows()), (std::vector<QStringList>{{"5", "6", "7", "8"}}));
  doc.SetExclusions({{1, 1, 1, 1}, {2, 2, 2, 2}});
  EXPECT_EQ(Shown(*doc.ExclusionRows()).size(), 2u);
  neither("parts not to be tiled");

  doc.AddHeld("#1", {}, true);
  doc.AddHeld("#2", {}, false);
  doc.RemoveHeld(0);
  EXPECT_EQ(Shown(*doc.HeldRows()), (std::vector<QStringList>{{"#2"}}));
  // The flag has to move with its pattern: #1 was added with true, #2 with false, and #2 is now at
  // index 0.
  EXPECT_FALSE(doc.TilesTakenOut(0));
  doc.ClearHeld();
  EXPECT_EQ(doc.HeldPatternCount(), 0);
  neither("held patterns");

  // Every change above was told (the unchanged width was not).
  EXPECT_EQ(changed.count(), 6 + 2 + 5 + 4);
  // Each call here is refused at a boundary: the header row, column 5 where 0 to 4 exist, index 2
  // of two exclusions, and index 0 of an empty held list. None may emit changed, so the count
  // stays 17.
  EXPECT_THROW(doc.RemoveRow(0), tiling::Error);  // the header row stays
  EXPECT_THROW(doc.SetCell(5, 0, "x"), tiling::Error);
  EXPECT_THROW(doc.RemoveExclusion(2), tiling::Error);
  EXPECT_THROW(doc.RemoveHeld(0), tiling::Error);
  EXPECT_EQ(changed.count(), 17);
}

TEST_F(DocumentModelTest, AFailedOpenChangesNothingAndTellsNoViewAnOpenReplacesAllAtOnce) {
  doc.SetRowCount(2);
  for (int c = 0; c < 5; ++c) doc.SetCell(c, 0, std::string("H") + std::to_string(c));
  doc.ChangeRow(1, {"A", "1", "1", "4", "FF0000"});
  doc.SetAreaHeight(2);
  doc.AddExclusion({0, 0, 1, 1});
  doc.AddHeld("#5", {}, true);
  doc.SetHeldCount(5);
  for (int i = 0; i < 50; ++i) doc.SetCell(2, 1, std::to_string(i));  // a revision far from a new table's
  // The testers and spies are attached after the setup, so the counts below cover Open alone.
  Watch();
  const std::string before = doc.Document().Content();
  const uint64_t revision = doc.Revision();
  // QSignalSpy can't be copied, so the vector holds pointers.
  std::vector<std::unique_ptr<QSignalSpy>> resets;
  for (QAbstractItemModel* m : std::vector<QAbstractItemModel*>{doc.TileRows(), doc.ExclusionRows(), doc.HeldRows()})
    resets.push_back(std::make_unique<QSignalSpy>(m, &QAbstractItemModel::modelAboutToBeReset));
  QSignalSpy area(&doc, &TDocumentModel::areaChanged);
  QSignalSpy changed(&doc, &TDocumentModel::changed);

  // The first line is valid and the second fails at x, so an Open that applied lines as it read
  // them would already have altered the rows.
  const std::string damaged = Write("damaged.til", "TILE C,1,1,1,FFFFFF\r\nTABLESIZE 6,x\r\n");
  try {
    doc.Open(QString::fromStdString(damaged));
    ADD_FAILURE() << "a damaged file opened";
  } catch (const tiling::Error& e) {
    // The message must name the file, which is why the exception is caught here instead of using
    // EXPECT_THROW.
    EXPECT_NE(e.Message().find(damaged), std::string::npos) << e.Message();
  }
  EXPECT_EQ(doc.Document().Content(), before);
  EXPECT_EQ(doc.Revision(), revision);
  EXPECT_TRUE(doc.FileName().isEmpty());
  EXPECT_TRUE(doc.TilesTakenOut(0));
  for (const auto& spy : resets) EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(area.count(), 0);
  EXPECT_EQ(changed.count(), 0);

  const std::string good = Write("good.til",
                                 "TABLESIZE 4,3\r\nTILE P,1,2,6,00FF00\r\nTILE Q,1,1,2,0000FF\r\n"
                                 "PATTERN #9,4,3\r\nPLACE 0,0,2,1,P,65280\r\n");
  doc.Open(QString::fromStdString(good));
  // One reset per model and one signal of each kind show that the content is swapped in a single
  // step, not row by row.
  for (const auto& spy : resets) EXPECT_EQ(spy->count(), 1);
  EXPECT_EQ(area.count(), 1);
  EXPECT_EQ(changed.count(), 1);
  // A counter restarted with the new table would fall below the value reached by the fifty edits
  // above, and this would fail.
  EXPECT_GT(doc.Revision(), revision);  // the engine converts the new rows afresh
  EXPECT_EQ(doc.FileName().toStdString(), good);
  EXPECT_FALSE(doc.Modified());
  // The header plus P and Q. It asserts because the cell reads below need row 2 to exist.
  ASSERT_EQ(doc.RowCount(), 3);
  EXPECT_EQ(doc.Cell(0, 0), "H0");  // the header row stays
  EXPECT_EQ(doc.Cell(0, 2), "Q");
  EXPECT_EQ(Shown(*doc.TileRows()), Expected(doc));
  EXPECT_EQ(doc.Table().AreaWidth(), 4);
  EXPECT_EQ(doc.Table().AreaHeight(), 3);
  EXPECT_EQ(doc.ExclusionCount(), 0);
  ASSERT_EQ(doc.HeldPatternCount(), 1);
  EXPECT_EQ(doc.HeldLabel(0), "#9");
  EXPECT_FALSE(doc.TilesTakenOut(0));
  // Follows the label #9, replacing the earlier 5, although just one pattern is held.
  EXPECT_EQ(doc.HeldCount(), 9);
}

}  // namespace
