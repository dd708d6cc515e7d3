// SPDX-License-Identifier: MIT
// Undo and Redo in the window: each command the user gives is one step (the tile
// buttons, typing an area, holding with reduced counts, deleting a held pattern, a
// part not to be tiled, Open), Ctrl+Z and Ctrl+Shift+Z reach them from the area
// edits too, a search is none; the title names the file with its modified mark;
// File > New asks first and starts an empty tile set; a tile file dropped on the
// window opens after the question.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>
#include <QUrl>
#include <string>

#include "support/files.h"
#include "support/window_fixture.h"
#include "tileset/tileform.h"

namespace {

class UndoWindowTest : public windowtest::WindowTest {
 protected:
  // The document as Save writes it, the header row and the area's texts with it.
  std::string State() const {
    const tilearea::TDocumentModel& d = in->Document();
    return d.Document().Content() + "|" + d.Table().AreaHeightText() + "," + d.Table().AreaWidthText() + "|" +
           std::to_string(d.RowCount());
  }
  QUndoStack& Stack() const { return *in->Document().UndoStack(); }
  void Undo() { in->Undo1->trigger(); }
  void Redo() { in->Redo1->trigger(); }
  // Undo takes the last command back and Redo makes it again, named `text` in the menu.
  void ExpectUndoAndRedo(const std::string& before, const QString& text) {
    const std::string after = State();
    EXPECT_NE(after, before);
    EXPECT_EQ(in->Undo1->text(), "&Undo " + text);
    Undo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(in->Redo1->text(), "&Redo " + text);
    Redo();
    EXPECT_EQ(State(), after);
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = files.path().toStdString() + "/" + name;
    testsupport::WriteAll(path, bytes);
    return path;
  }
  // A drag of `urls` over `target` (the window by default), and the drop if it was
  // taken; whether it was.
  bool Drop(const QList<QUrl>& dragged, QWidget* target = nullptr) {
    QWidget* w = target ? target : static_cast<QWidget*>(form.get());
    QMimeData data;
    data.setUrls(dragged);
    // As file managers offer it: as text too, which an edit would take.
    if (!dragged.isEmpty()) data.setText(dragged.front().toString());
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    QTest::qWait(20);  // opened once the drop has ended
    return drop.isAccepted();
  }
  QTemporaryDir files;
};

TEST_F(UndoWindowTest, EachCommandIsOneStepAndASearchIsNone) {
  SetTable({{"A", "1", "1", "4", "0000FF"}, {"B", "1", "2", "2", "00FF00"}}, 2, 2);
  in->Document().ForgetSteps();
  EXPECT_FALSE(in->Undo1->isEnabled());
  EXPECT_EQ(in->Undo1->text(), "&Undo");

  // The tile buttons, with the dialog answered.
  std::string before = State();
  in->execDialog = [&](QDialog&) {
    form->TileForm->IdEdt->setText("C");
    form->TileForm->HeightEdit->SetValue(2);
    form->TileForm->WidthEdit->SetValue(2);
    form->TileForm->CountEdit->SetValue(1);
    return int{QDialog::Accepted};
  };
  QTest::mouseClick(form->AddBtn, Qt::LeftButton);
  ExpectUndoAndRedo(before, "Add Tile");
  before = State();
  form->Tilegrid->SetRow(1);
  QTest::mouseClick(form->ChangeBtn, Qt::LeftButton);
  ExpectUndoAndRedo(before, "Change Tile");
  before = State();
  QTest::mouseClick(form->RemoveBtn, Qt::LeftButton);
  ExpectUndoAndRedo(before, "Remove Tile");
  Undo();
  Undo();
  Undo();
  ASSERT_EQ(form->Tilegrid->RowCount(), 3);

  // Typing into an area edit is one step however many keys; a search is none.
  form->AreaWidthEdit->setFocus();
  form->AreaWidthEdit->selectAll();
  before = State();
  QTest::keyClicks(form->AreaWidthEdit, "12");
  EXPECT_EQ(form->AreaWidthEdit->Value(), 12);
  ExpectUndoAndRedo(before, "Change Width");
  Undo();
  form->AreaWidthEdit->SetValue(2);
  const int steps = Stack().count();
  ClickFind();
  ASSERT_EQ(form->Pattern().Count() > 0, true) << MessagesText();
  EXPECT_EQ(Stack().count(), steps);

  // Holding with reduced counts: the pattern, its counts and its counting as held.
  form->ReduceBox->setChecked(true);
  before = State();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(in->HeldPatternCount(), 1);
  ASSERT_TRUE(form->PatternHeld);
  EXPECT_TRUE(in->PatternTilesTakenOut);
  ExpectUndoAndRedo(before, "Hold #1");
  Undo();
  EXPECT_EQ(in->HeldPatternCount(), 0);
  EXPECT_FALSE(form->PatternHeld);  // it can be held again
  EXPECT_FALSE(in->PatternTilesTakenOut);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.empty()) << MessagesText();
  ASSERT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(HeldLabel(0), "#2");  // no label is given twice

  // Del of a held pattern.
  SelectHeld(0);
  before = State();
  QTest::keyClick(form->SaveFigList, Qt::Key_Delete);
  EXPECT_EQ(in->HeldPatternCount(), 0);
  ExpectUndoAndRedo(before, "Delete #2");
  Undo();
  EXPECT_EQ(HeldLabel(0), "#2");

  // A part not to be tiled, drawn over the pattern.
  before = State();
  in->AddExclusion({0, 0, 1, 1});
  ExpectUndoAndRedo(before, "Add Part Not to Be Tiled");
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST_F(UndoWindowTest, CtrlZAndCtrlShiftZUndoAndRedoAlsoFromTheAreaEdits) {
  EXPECT_EQ(in->Undo1->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(in->Redo1->shortcut(), QKeySequence("Ctrl+Shift+Z"));
  EXPECT_EQ(in->New1->shortcut(), QKeySequence("Ctrl+N"));
  QStringList edit;
  for (QAction* a : in->EditMenu1->actions()) edit << a->text();
  EXPECT_EQ(edit, QStringList({"&Undo", "&Redo"}));

  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  in->Document().ForgetSteps();
  form->AreaHeightEdit->setFocus();
  form->AreaHeightEdit->selectAll();
  QTest::keyClicks(form->AreaHeightEdit, "30");
  form->AreaWidthEdit->setFocus();
  form->AreaWidthEdit->selectAll();
  QTest::keyClicks(form->AreaWidthEdit, "40");
  // The edit's own undo would take back its own typing only, and then type again
  // as a change of the document.
  QTest::keyClick(form->AreaWidthEdit, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(form->AreaWidthEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->AreaWidthEdit->text(), "2");
  EXPECT_EQ(form->AreaHeightEdit->text(), "2");
  EXPECT_EQ(Stack().index(), 0);
  QTest::keyClick(form->AreaWidthEdit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->AreaHeightEdit->text(), "30");
  EXPECT_EQ(Stack().index(), 1);
}

TEST_F(UndoWindowTest, TheTitleNamesTheFileWithAMarkWhileThereIsSomethingToSave) {
  EXPECT_EQ(form->windowTitle(), "Tile an area");
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  EXPECT_EQ(form->windowTitle(), "Untitled* \u2014 Tile an area");
  const QString bathroom = files.filePath("bathroom.til");
  SaveAs(bathroom);
  EXPECT_EQ(form->windowTitle(), "bathroom.til \u2014 Tile an area");
  form->AreaWidthEdit->SetValue(3);
  EXPECT_EQ(form->windowTitle(), "bathroom.til* \u2014 Tile an area");
  Undo();
  EXPECT_EQ(form->windowTitle(), "bathroom.til \u2014 Tile an area");
  Redo();
  form->Save1->trigger();
  EXPECT_EQ(form->windowTitle(), "bathroom.til \u2014 Tile an area");

  const std::string kitchen = WriteFile("kitchen.til", "TABLESIZE 2,2\r\nTILE K,1,1,4,FFFFFF\r\n");
  Open(QString::fromStdString(kitchen));
  EXPECT_EQ(form->windowTitle(), "kitchen.til \u2014 Tile an area");
  Undo();  // back to bathroom.til as it was saved
  EXPECT_EQ(form->windowTitle(), "bathroom.til \u2014 Tile an area");
  EXPECT_EQ(form->FileName(), bathroom);
  // Message boxes keep the program's name.
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST_F(UndoWindowTest, UndoOfAnOpenShowsNoPatternOfTheOtherTileSet) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  const std::string other = WriteFile("other.til", "TABLESIZE 3,1\r\nTILE B,1,1,3,FFFFFF\r\n");
  Open(QString::fromStdString(other));
  ASSERT_EQ(form->Pattern().Count(), 3) << MessagesText();
  ASSERT_FALSE(form->Panel1->isVisible());
  const std::string opened = State();

  Undo();
  EXPECT_EQ(form->Tilegrid->Cell(0, 1), "A");
  EXPECT_EQ(form->Pattern().Count(), 0);
  EXPECT_TRUE(form->Panel1->isVisible());
  EXPECT_FALSE(form->PatternHeld);
  Redo();
  EXPECT_EQ(State(), opened);
  EXPECT_EQ(form->Pattern().Count(), 0);

  // Undone while the file's first search runs (every fill of it ends at a dead
  // end): the search stops, and nothing of it stays.
  form->MaxRunSecs = 100000;
  const std::string dead = WriteFile("dead.til", "TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n");
  bool undone = false;
  During(50, [&] {
    undone = in->Searching();
    Undo();
  });
  Open(QString::fromStdString(dead));
  EXPECT_TRUE(undone);
  EXPECT_EQ(State(), opened);
  EXPECT_FALSE(in->Searching());
  EXPECT_EQ(form->Pattern().Count(), 0);
  EXPECT_TRUE(form->Panel1->isVisible());
}

TEST_F(UndoWindowTest, NewAsksFirstThenStartsAnEmptyTileSetThatUndoTakesBack) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  const std::string before = State();

  saveAnswers = {SaveAnswer::Cancel};
  in->New1->trigger();
  EXPECT_EQ(questions, std::vector<QString>{"Untitled"});
  EXPECT_EQ(State(), before);

  saveAnswers = {SaveAnswer::Discard};
  in->New1->trigger();
  EXPECT_EQ(form->Tilegrid->RowCount(), 1);
  EXPECT_EQ(form->Tilegrid->Cell(0, 0), "Id");  // the header row stays
  EXPECT_EQ(in->HeldPatternCount(), 0);
  EXPECT_EQ(in->Exclusions().size(), 0u);
  EXPECT_EQ(form->AreaHeightEdit->text(), "1");
  EXPECT_TRUE(form->FileName().isEmpty());
  EXPECT_FALSE(in->Modified());
  EXPECT_EQ(form->windowTitle(), "Tile an area");
  EXPECT_EQ(form->Pattern().Count(), 0);
  EXPECT_TRUE(form->Panel1->isVisible());
  EXPECT_TRUE(in->SearchStatus->text().isEmpty());  // it told of the search of the former
  EXPECT_EQ(in->Undo1->text(), "&Undo New Tile Set");

  // Nothing to lose: no question.
  questions.clear();
  in->New1->trigger();
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Stack().undoText(), "New Tile Set");

  Undo();
  Undo();
  EXPECT_EQ(State(), before);
  EXPECT_EQ(form->windowTitle(), "Untitled* \u2014 Tile an area");
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST_F(UndoWindowTest, ATileFileDroppedOnTheWindowOpensAfterTheQuestion) {
  const std::string file = WriteFile("dropped.til", "TABLESIZE 3,1\r\nTILE D,1,1,3,FFFFFF\r\n");
  const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
  const std::string picture = WriteFile("picture.png", "not a tile set");
  // Only one file, and a tile file, is taken.
  EXPECT_FALSE(Drop({QUrl::fromLocalFile(QString::fromStdString(picture))}));
  EXPECT_FALSE(Drop({url, url}));
  EXPECT_FALSE(Drop({QUrl("https://example.com/a.til")}));

  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  const std::string before = State();
  saveAnswers = {SaveAnswer::Cancel};
  EXPECT_TRUE(Drop({url}));
  EXPECT_EQ(questions, std::vector<QString>{"Untitled"});
  EXPECT_EQ(State(), before);

  // Dropped on an area edit: the window's, not text typed into the edit.
  saveAnswers = {SaveAnswer::Discard};
  EXPECT_TRUE(Drop({url}, form->AreaWidthEdit));
  EXPECT_EQ(form->FileName().toStdString(), file);
  EXPECT_EQ(form->Tilegrid->Cell(0, 1), "D");
  EXPECT_EQ(form->AreaWidthEdit->text(), "3");
  EXPECT_EQ(form->Pattern().Count(), 3) << MessagesText();  // its search ran
  ASSERT_FALSE(in->RecentFiles.isEmpty());
  EXPECT_EQ(in->RecentFiles.front().toStdString(), file);
  EXPECT_EQ(form->windowTitle(), "dropped.til \u2014 Tile an area");
  EXPECT_EQ(in->Undo1->text(), "&Undo Open dropped.til");
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

}  // namespace
