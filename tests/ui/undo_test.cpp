// SPDX-License-Identifier: MIT
// Undo and Redo over the document: every operation goes back and forth exactly
// (Qt's model tester watching every view), a step is one command, typing into an area
// edit is one, Open and New swap whole documents with their saved states; the
// document's saved state follows Undo and Redo; what is no change (a step without
// one, the start-up steps, a failed Open) is no command.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "support/files.h"
#include "ui/document_model.h"

using tilearea::TDocumentModel;

namespace {

// Everything the document holds that a change may touch, the header row and the
// area's texts as typed included.
struct Snapshot {
  std::string content;
  std::vector<TDocumentModel::Row> rows;
  std::string height, width, fileName;
  std::vector<bool> takenOut;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TDocumentModel& d) {
  Snapshot s{d.Document().Content(),    d.Table().Rows(),  d.Table().AreaHeightText(),
             d.Table().AreaWidthText(), d.FileNameBytes(), {}};
  for (int i = 0; i < d.HeldPatternCount(); ++i) s.takenOut.push_back(d.TilesTakenOut(i));
  return s;
}

tiling::TSavedfig Pattern(int32_t w, int32_t h) {
  tiling::TSavedfig p;
  p.AreaW = w;
  p.AreaH = h;
  p.Placements.push_back({0, 0, w, h, "A", 255});
  return p;
}

class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A document with something of every kind, where Undo begins.
    doc.AddRow({"A", "1", "2", "3", "0000FF"});
    doc.AddRow({"B", "2", "2", "1", "00FF00"});
    doc.AddRow({"C", "1", "1", "9", "FF0000"});
    doc.SetAreaHeightText("4");
    doc.SetAreaWidthText("6");
    doc.AddExclusion({0, 0, 1, 1});
    doc.AddExclusion({2, 2, 1, 1});
    doc.AddHeld("#1", Pattern(6, 4), true);
    doc.AddHeld("#2", Pattern(6, 4), false);
    doc.SetHeldCount(2);
    doc.ForgetSteps();
    for (QAbstractItemModel* m : std::vector<QAbstractItemModel*>{doc.TileRows(), doc.ExclusionRows(), doc.HeldRows()})
      testers.push_back(
          std::make_unique<QAbstractItemModelTester>(m, QAbstractItemModelTester::FailureReportingMode::Fatal));
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.path().toStdString() + "/" + name;
    testsupport::WriteAll(path, bytes);
    return path;
  }
  QUndoStack& Stack() { return *doc.UndoStack(); }

  QTemporaryDir dir;
  TDocumentModel doc;
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(UndoTest, EveryOperationIsOneCommandThatUndoAndRedoTakeBackAndMakeAgain) {
  const std::string file = Write("other.til", "TABLESIZE 9,8\r\nTILE Z,1,1,72,FFFFFF\r\nEXCLUDE 1,1,2,2\r\n");
  struct Case {
    const char* what;
    std::function<void(TDocumentModel&)> change;
    QString text;  // the command's name, as Undo shows it
  };
  const std::vector<Case> cases = {
      {"a cell", [](TDocumentModel& d) { d.SetCell(3, 2, "7"); }, "Change Tile"},
      {"more rows", [](TDocumentModel& d) { d.SetRowCount(6); }, "Add Tiles"},
      {"fewer rows, their cells gone", [](TDocumentModel& d) { d.SetRowCount(2); }, "Remove Tiles"},
      {"a row added",
       [](TDocumentModel& d) {
         d.AddRow({"D", "3", "3", "1", "FFFFFF"});
       },
       "Add Tile"},
      {"a row changed",
       [](TDocumentModel& d) {
         d.ChangeRow(2, {"B", "2", "4", "5", "00FF00"});
       },
       "Change Tile"},
      {"a row in the middle removed", [](TDocumentModel& d) { d.RemoveRow(2); }, "Remove Tile"},
      {"the height", [](TDocumentModel& d) { d.SetAreaHeightText("12"); }, "Change Height"},
      {"the width, as text that does not read", [](TDocumentModel& d) { d.SetAreaWidthText("x"); }, "Change Width"},
      {"all parts not to be tiled",
       [](TDocumentModel& d) {
         d.SetExclusions({{1, 1, 1, 1}});
       },
       "Change Parts Not to Be Tiled"},
      {"a part added",
       [](TDocumentModel& d) {
         d.AddExclusion({3, 3, 1, 1});
       },
       "Add Part Not to Be Tiled"},
      {"a part changed",
       [](TDocumentModel& d) {
         d.ChangeExclusion(1, {4, 0, 2, 2});
       },
       "Change Part Not to Be Tiled"},
      {"the first part removed", [](TDocumentModel& d) { d.RemoveExclusion(0); }, "Remove Part Not to Be Tiled"},
      {"a pattern held", [](TDocumentModel& d) { d.AddHeld("#3", Pattern(6, 4), true); }, "Hold #3"},
      {"the first held pattern deleted", [](TDocumentModel& d) { d.RemoveHeld(0); }, "Delete #1"},
      {"every held pattern deleted", [](TDocumentModel& d) { d.ClearHeld(); }, "Delete Held Patterns"},
      {"another file opened", [&file](TDocumentModel& d) { d.Open(file); }, "Open other.til"},
      {"a new tile set", [](TDocumentModel& d) { d.New(); }, "New Tile Set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Snapshot before = Take(doc);
    const uint64_t revision = doc.Revision();
    c.change(doc);
    const Snapshot after = Take(doc);
    ASSERT_NE(after, before);
    ASSERT_EQ(Stack().count(), 1);
    EXPECT_EQ(Stack().undoText(), c.text);
    Stack().undo();
    EXPECT_EQ(Take(doc), before);
    // The engine never mistakes a table Undo brought back for the one it converted.
    if (after.rows != before.rows || after.height != before.height || after.width != before.width) {
      EXPECT_GT(doc.Revision(), revision);
    }
    Stack().redo();
    EXPECT_EQ(Take(doc), after);
    Stack().undo();
    EXPECT_EQ(Take(doc), before);
    Stack().clear();
  }
}

TEST_F(UndoTest, AStepIsOneCommandAndWhatChangesNothingIsNone) {
  const Snapshot before = Take(doc);
  {
    TDocumentModel::Step step(doc, "Hold #3");
    doc.AddHeld("#3", Pattern(6, 4), true);
    {
      TDocumentModel::Step inner(doc, "inner");  // belongs to the outer step
      doc.SetCell(3, 1, "2");
    }
    doc.SetCell(3, 1, "1");
  }
  ASSERT_EQ(Stack().count(), 1);
  EXPECT_EQ(Stack().undoText(), "Hold #3");
  const Snapshot after = Take(doc);
  Stack().undo();
  EXPECT_EQ(Take(doc), before);
  Stack().redo();
  EXPECT_EQ(Take(doc), after);

  {
    TDocumentModel::Step step(doc, "nothing");
    doc.SetCell(3, 1, "1");  // as it is
    doc.SetExclusions(doc.Exclusions());
  }
  {
    TDocumentModel::Unrecorded startup(doc);
    doc.SetCell(0, 0, "Id");
  }
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(doc.Cell(0, 0), "Id");

  // A file that fails to read is no command either.
  const std::string damaged = Write("damaged.til", "TILE C,1,1,1,FFFFFF\r\nTABLESIZE 6,x\r\n");
  EXPECT_THROW(doc.Open(damaged), tiling::Error);
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(Stack().undoText(), "Hold #3");
}

TEST_F(UndoTest, TypingIntoAnAreaEditIsOneCommandButNeverAcrossTheSavedState) {
  for (const char* typed : {"", "1", "12", "120"}) doc.SetAreaHeightText(typed);
  doc.SetAreaWidthText("60");
  ASSERT_EQ(Stack().count(), 2);  // the height, then the width
  Stack().undo();
  Stack().undo();
  EXPECT_EQ(doc.Table().AreaHeightText(), "4");
  EXPECT_EQ(doc.Table().AreaWidthText(), "6");
  Stack().redo();
  EXPECT_EQ(doc.Table().AreaHeightText(), "120");

  // Typed back to where it began: no change, no command.
  doc.SetAreaHeightText("12");
  doc.SetAreaHeightText("120");
  EXPECT_EQ(Stack().count(), 1);

  doc.MarkSaved();
  ASSERT_TRUE(doc.AtSavedState());
  doc.SetAreaHeightText("1200");
  EXPECT_EQ(Stack().count(), 2);  // not merged into what was saved
  EXPECT_FALSE(doc.AtSavedState());
  doc.SetAreaHeightText("120");  // back to the saved text: the command goes
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_TRUE(doc.AtSavedState());

  // A search writes the area in normal form, no command of its own: Undo and Redo
  // then show the text as it was shown, on either side of the commands between.
  doc.SetAreaWidthText("x");
  doc.AddRow({"D", "1", "1", "1", "FFFFFF"});
  {
    TDocumentModel::Unrecorded search(doc);
    doc.SetAreaWidthText("0");
  }
  ASSERT_EQ(Stack().count(), 3);
  Stack().undo();
  Stack().undo();
  EXPECT_EQ(doc.Table().AreaWidthText(), "6");
  Stack().redo();
  EXPECT_EQ(doc.Table().AreaWidthText(), "0");
}

TEST_F(UndoTest, TheSavedStateFollowsUndoAndRedoAcrossOpenAndNew) {
  const std::string a = Write("a.til", "TABLESIZE 2,2\r\nTILE A,1,1,4,FFFFFF\r\n");
  const std::string b = Write("b.til", "TABLESIZE 3,1\r\nTILE B,1,1,3,FFFFFF\r\n");
  QSignalSpy savedState(&doc, &TDocumentModel::savedStateChanged);
  // The saved state as the stack tracks it agrees with what Save would write.
  auto saved = [this](bool expected, const char* when) {
    EXPECT_EQ(doc.AtSavedState(), expected) << when;
    EXPECT_EQ(!doc.Modified(), expected) << when;
  };
  doc.MarkSaved();
  saved(true, "marked saved");
  doc.Open(a);
  saved(true, "a opened");
  doc.SetCell(3, 1, "5");
  saved(false, "a changed");
  doc.Open(b);
  saved(true, "b opened");
  doc.New();
  saved(true, "new");
  EXPECT_TRUE(doc.FileName().isEmpty());
  EXPECT_EQ(doc.RowCount(), 1);
  EXPECT_EQ(doc.HeldCount(), 2);  // the numbering goes on

  Stack().undo();
  EXPECT_EQ(doc.FileNameBytes(), b);
  saved(true, "back to b");
  Stack().undo();
  EXPECT_EQ(doc.FileNameBytes(), a);
  EXPECT_EQ(doc.Cell(3, 1), "5");
  saved(false, "back to a, changed");
  Stack().undo();
  saved(true, "back to a as opened");
  Stack().undo();
  EXPECT_TRUE(doc.FileName().isEmpty());
  EXPECT_EQ(doc.Cell(0, 3), "C");
  saved(true, "back to the start");
  for (int i = 0; i < 4; ++i) Stack().redo();
  saved(true, "new again");

  // Saved, then undone and something else done: that saved state is gone for good.
  Stack().undo();
  Stack().undo();
  doc.SaveAs(QString::fromStdString(dir.path().toStdString() + "/c.til"));
  saved(true, "saved as c");
  Stack().undo();
  saved(false, "undone after the save");
  doc.SetCell(3, 1, "6");
  Stack().undo();
  EXPECT_FALSE(doc.AtSavedState());
  EXPECT_GT(savedState.count(), 10);
}

TEST_F(UndoTest, TheDocumentsKeptForUndoOfOpenStayWithinTheirBounds) {
  const std::string file = Write("big.til", "TABLESIZE 6,4\r\nTILE A,4,6,1,FFFFFF\r\n");
  doc.SetCell(3, 1, "8");
  doc.Open(file);
  ASSERT_EQ(Stack().count(), 2);
  EXPECT_GT(doc.UndoMemory(), 0u);
  Stack().clear();
  EXPECT_EQ(doc.UndoMemory(), 0u);

  // Past the bound, an Open forgets the steps before it (and itself): the document
  // opened is where Undo stops, saved.
  doc.SetCell(3, 1, "7");
  doc.SetUndoMemoryLimit(1);
  doc.Open(file);
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_EQ(doc.UndoMemory(), 0u);
  EXPECT_TRUE(doc.AtSavedState());
  EXPECT_EQ(doc.Cell(0, 1), "A");
  doc.New();
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_TRUE(doc.AtSavedState());
}

TEST_F(UndoTest, UndoOfAnOpenKeepsTheNumberingOfHeldPatternsGoingOn) {
  const std::string file = Write("held.til",
                                 "TABLESIZE 6,4\r\nTILE A,4,6,1,FFFFFF\r\nPATTERN #40,6,4\r\n"
                                 "PLACE 0,0,6,4,A,255\r\n");
  doc.Open(file);
  EXPECT_EQ(doc.HeldCount(), 40);
  Stack().undo();
  EXPECT_EQ(doc.HeldPatternCount(), 2);
  EXPECT_EQ(doc.HeldCount(), 40);  // no label is given twice
}

}  // namespace
