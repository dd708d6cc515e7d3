// SPDX-License-Identifier: MIT
// The main window driven through Qt Test on the offscreen platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/search_host.h"
#include "support/window_fixture.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"

using tilearea::TForm1;
using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace {

using windowtest::Row;

// Adds one table to the shared window fixture, from which form, in, messages and helpers such as
// SetTable and ClickFind come. ClickFind returns when its search is over, so whatever must happen
// during a search is armed with During beforehand.
class MainWindowTest : public windowtest::WindowTest {
 protected:
  // A table whose every fill ends at a dead end: 1 x 2 tiles in a 3 x 1 area.
  void SetDeadEndTable() {
    // The area is 1 high and 3 wide. One tile takes two of the three cells, and the cell left over
    // is too small for another, so no number of tiles in stock can finish the fill.
    SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);
    // 100000 seconds is more than 27 hours, so the time limit cannot end the search in place of
    // the test. A test using this table has to stop the search itself or lower the limit, or
    // ClickFind does not come back.
    form->MaxRunSecs = 100000;
  }
};

// Pins the state that the other tests start from: no sample file, so a grid of one header row, no
// held patterns, the hint panel in view, and Stop disabled while no search runs.
TEST_F(MainWindowTest, StartsWithTheHeaderRowAloneWithoutASampleBesideIt) {
  EXPECT_EQ(form->Tilegrid->RowCount(), 1);
  const char* headers[] = {"Id", "Height", "Width", "Count", "Color"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(form->Tilegrid->Cell(c, 0), headers[c]);
  EXPECT_EQ(in->HeldPatternCount(), 0);
  EXPECT_TRUE(form->Panel1->isVisible());
  EXPECT_EQ(form->Panel1->text(), "Click \"Find Pattern\" button");
  EXPECT_EQ(form->MaxRunSecs, 30);
  EXPECT_EQ(form->PatternsPerPage, 2);
  EXPECT_EQ(form->OpenDialog1.InitialDir, QCoreApplication::applicationDirPath());
  EXPECT_EQ(form->Pattern().Count(), 0);
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(form->SaveBtn->isEnabled());
  EXPECT_TRUE(messages.empty());
}

// Changes two values that the start-up steps set, then activates the window in three ways: a
// direct call, a sent event, and hiding and showing. A second run of the steps would bring back
// the limit of 30 and the header "Id".
TEST_F(MainWindowTest, StartUpStepsRunOnceWhateverActivationsCome) {
  form->MaxRunSecs = 77;
  form->Tilegrid->SetCell(0, 0, "changed");
  form->FormActivate();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(form.get(), &activate);
  form->hide();
  form->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->MaxRunSecs, 77);
  EXPECT_EQ(form->Tilegrid->Cell(0, 0), "changed");
}

// Sides of 2 in a 4 x 4 area give a grid unit of 2. Placements are counted in cells of that unit,
// while AreaH and AreaW stay in length units.
TEST_F(MainWindowTest, FindPatternCoversTheAreaAndLeavesTheWindowIdle) {
  SetTable({{"A", "2", "2", "4", "0000FF"}}, 4, 4);
  ClickFind();
  EXPECT_TRUE(messages.empty());
  const TSavedfig& p = form->Pattern();
  ASSERT_EQ(p.Count(), 4);
  EXPECT_EQ(p.AreaH, 4);
  EXPECT_EQ(p.AreaW, 4);
  int cells = 0;
  // W and H are cells, so four tiles of one cell each add up to 4, not to the 16 square length
  // units of the area.
  for (const TPlacedTile& t : p.Placements) cells += t.W * t.H;
  EXPECT_EQ(cells, 4);  // 2 x 2 cells of unit 2
  EXPECT_EQ(form->UnitSize(), 2);
  EXPECT_FALSE(form->Panel1->isVisible());
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(form->SaveBtn->isEnabled());
  EXPECT_FALSE(form->PatternHeld);
  // The view frame starts at the panel's corner, scaled by the rule for a 429 x 439
  // panel: longer side 4, so the smaller of (429 div 4) x 2 and (439 div 4) x 2 both
  // ways.
  EXPECT_EQ(form->ViewFrame.Left, 305);
  EXPECT_EQ(form->ViewFrame.Top, 7);
  // 429 div 4 is 107 and 439 div 4 is 109; times the unit of 2 that makes 214 and 218, and the
  // smaller serves both directions. Dividing before multiplying matters: 429 x 2 / 4 happens to be
  // 214 too, but 439 x 2 / 4 would be 219.
  EXPECT_EQ(form->ViewFrame.CellW, 214);
  EXPECT_EQ(form->ViewFrame.CellH, 214);
  // The up-downs step by the unit from one unit to the largest area, 1000 units.
  EXPECT_EQ(form->AreaHUD->Min(), 2);
  EXPECT_EQ(form->AreaHUD->Increment(), 2);
  EXPECT_EQ(form->AreaHUD->Max(), 2000);
  EXPECT_EQ(form->AreaWUD->Min(), 2);
  EXPECT_EQ(form->AreaWUD->Max(), 2000);
}

// Stops a search from its own event handling: the callback clicks Stop while ClickFind is still on
// the stack. What it sees is kept in flags and checked afterwards, when the buttons and cursor
// have changed back.
TEST_F(MainWindowTest, StopEndsASearchThatKeepsReachingDeadEnds) {
  SetDeadEndTable();
  bool stopEnabledDuringSearch = false;
  bool cursorDuringSearch = false;
  // Has to be armed before ClickFind, which does not return until the search has ended.
  During(30, [&] {
    stopEnabledDuringSearch = form->StopBtn->isEnabled();
    cursorDuringSearch = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QTest::mouseClick(form->StopBtn, Qt::LeftButton);
  });
  ClickFind();
  EXPECT_TRUE(stopEnabledDuringSearch);
  EXPECT_TRUE(cursorDuringSearch);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form->Pattern().Count(), 0);  // the dead end that saw the request started afresh
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(form->SaveBtn->isEnabled());
  EXPECT_FALSE(in->Searching());
}

// Nests two callbacks: the outer one clicks Find during the first search, the inner one stops the
// second search. Without the inner stop the second search would go on, since its table is the same
// dead-end one.
TEST_F(MainWindowTest, AnotherFindPatternStopsTheRunningSearchBeforeItsOwn) {
  SetDeadEndTable();
  int depthAtSecondClick = -1;
  bool newSearchRunning = false;
  During(20, [&] {
    // A click during a search does not start another inside it. It sets the stop request, seen as
    // Tag 1, and the first search is still running when the click returns.
    ClickFind();  // returns at once: the running search is asked to stop
    depthAtSecondClick = in->Searching() ? 1 : 0;
    EXPECT_EQ(form->Tag, 1);
    During(40, [&] {
      // Only a new search start clears the stop request.
      newSearchRunning = in->Searching() && form->Tag == 0;
      QTest::mouseClick(form->StopBtn, Qt::LeftButton);
    });
  });
  // Comes back after both searches have run, so the flag set by the inner callback can be checked
  // straight away.
  ClickFind();
  EXPECT_EQ(depthAtSecondClick, 1);
  EXPECT_TRUE(newSearchRunning);
  EXPECT_FALSE(in->Searching());
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(messages.empty());
}

// Closing is put off while a search is on the stack: close() returns false and the search is told
// to stop. The window goes away once the event loop runs again, hence the processEvents before the
// last check.
TEST_F(MainWindowTest, ClosingDuringASearchStopsItAndThenCloses) {
  SetDeadEndTable();
  bool closedAtOnce = true;
  During(20, [&] { closedAtOnce = form->close(); });
  ClickFind();
  EXPECT_FALSE(closedAtOnce);  // the handler below was still running
  EXPECT_FALSE(in->Searching());
  QCoreApplication::processEvents();
  EXPECT_FALSE(form->isVisible());
}

// Each case makes the search fail at a different point, from reading a cell to the limits of the
// grid. Whatever the error, there must be exactly one message, no wait cursor, and the buttons as
// they were before the search.
TEST_F(MainWindowTest, SearchEndingByAnErrorRestoresCursorAndButtons) {
  struct Case {
    std::vector<Row> rows;
    int64_t height, width;
    const char* message;
    tiling::TCutMode cut = tiling::TCutMode::None;
  } cases[] = {
      {{{"A", "x", "2", "1", ""}}, 2, 2, "'x' is not a valid integer value"},
      {{{"A", "1", "1001", "1", ""}},
       2,
       2,
       "Range check error\nTile type \"A\" has a side of 1001 grid units; a side may be 1 to 1000 grid units."},
      {{{"A", "1", "1", "1", ""}}, 0, 0, "Division by zero"},
      {{{"A", "1", "1", "1", ""}},
       1001,
       1,
       "Range check error\nThe area is 1001 grid cells high; it may be 0 to 1000."},
      // Cut at the edges, the last part of a cell takes a cell of its own.
      {{{"A", "30", "30", "1", ""}},
       300,
       30001,
       "Range check error\nThe area is 1001 grid cells wide (30001 length units at a grid unit of 30, cut at the "
       "edges); it may be 0 to 1000.",
       tiling::TCutMode::End},
  };
  // In the last case 30001 / 30 is 1000 with 1 left over. Cut at the edges, that remainder needs a
  // cell of its own, which makes 1001 and passes the limit of 1000.
  for (const Case& c : cases) {
    messages.clear();
    // Set for each case, so that no cut mode carries over from one case to the next.
    in->CutEdges = c.cut;
    SetTable(c.rows, c.height, c.width);
    ClickFind();
    ASSERT_EQ(messages.size(), 1u) << c.message;
    EXPECT_EQ(messages[0], c.message);
    // A null override cursor means that the wait cursor was taken off Qt's cursor stack; one left
    // there would cover the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.message;
    EXPECT_FALSE(form->StopBtn->isEnabled()) << c.message;
    EXPECT_TRUE(form->SaveBtn->isEnabled()) << c.message;
    EXPECT_FALSE(in->Searching());
  }
}

// Elapsed time is at least 0 and so already above a limit of -1, which ends the search at its
// first dead end without the test having to wait.
TEST_F(MainWindowTest, TheTimeLimitEndsTheSearchWithItsMessage) {
  SetDeadEndTable();
  form->MaxRunSecs = -1;  // any dead end is past the limit
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kGaveUpMessage);
  // Giving up keeps the unfinished fill, here one tile of the 1 x 3 area. Stop differs: it leaves
  // an empty pattern after the same kind of dead end.
  EXPECT_EQ(form->Pattern().Count(), 1);
  EXPECT_FALSE(form->StopBtn->isEnabled());
}

// PatternHeld guards against holding one pattern twice. Holding sets it and a new search clears
// it, so the second click gives a message and adds nothing to the list.
TEST_F(MainWindowTest, HoldingTwiceGivesTheMessageAndANewSearchTheNextNumber) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Current pattern has already been retained");
  ASSERT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(HeldLabel(0), "#1");
  // The list holds the pattern as it is on show, placements and area included.
  EXPECT_EQ(in->HeldPattern(0), form->Pattern());
  EXPECT_TRUE(form->PatternHeld);
  ClickFind();
  EXPECT_FALSE(form->PatternHeld);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(in->HeldPatternCount(), 2);
  EXPECT_EQ(HeldLabel(1), "#2");
  // The numbering survives emptying the list.
  in->ClearHeldPatterns();
  ClickFind();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  // The new entry is in row 0 but is labelled #3, so labels come from a running number and not
  // from the length of the list.
  EXPECT_EQ(HeldLabel(0), "#3");
}

// The expected counts are worked out from the pattern found, not fixed in advance. With one B
// covering the area, a is 0 and b is 1, so the count of A stays 3 and that of B falls from 1 to 0.
TEST_F(MainWindowTest, HoldingWithReducedCountsLowersEachTypeByItsTiles) {
  // 2 x 2 cells: four A's, or one B.
  SetTable({{"A", "1", "1", "3", "0000FF"}, {"B", "2", "2", "1", "00FF00"}}, 2, 2);
  form->ReduceBox->setChecked(true);
  ClickFind();
  int a = 0, b = 0;
  for (const TPlacedTile& t : form->Pattern().Placements) (t.Id == "A" ? a : b) += 1;
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  EXPECT_TRUE(messages.empty());
  // Cell takes the column first: column 3 is Count, and row 1 is the first tile below the header.
  EXPECT_EQ(form->Tilegrid->Cell(3, 1), std::to_string(3 - a));
  EXPECT_EQ(form->Tilegrid->Cell(3, 2), std::to_string(1 - b));
  EXPECT_TRUE(form->PatternHeld);
}

// Edits the table between finding and holding, so that the pattern no longer agrees with it. Three
// cases follow: too small a count, an Id that is gone, and a count that is not a number.
TEST_F(MainWindowTest, HoldingCountsBelowZeroAndReportsIdsNotInTheTable) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 4);
  form->Tilegrid->SetCell(3, 1, "1");  // fewer than the pattern uses
  form->ReduceBox->setChecked(true);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  // 1 in stock less the 4 tiles of the pattern gives -3; the count is not held at zero and no
  // message appears.
  EXPECT_EQ(form->Tilegrid->Cell(3, 1), "-3");
  EXPECT_TRUE(messages.empty());

  form->Tilegrid->SetCell(3, 1, "4");
  ClickFind();
  form->Tilegrid->SetCell(0, 1, "a");  // differs only in case: not found
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  // One message for each placed tile, not for each Id: the four tiles of the pattern are looked up
  // one by one. The pattern still counts as held.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "System error: Tile with ID A not found ");
  EXPECT_TRUE(form->PatternHeld);

  form->Tilegrid->SetCell(0, 1, "A");
  ClickFind();
  // Changed after the search, since the search reads the counts as well and would fail on this
  // text itself.
  form->Tilegrid->SetCell(3, 1, "many");
  messages.clear();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'many' is not a valid integer value");
  EXPECT_FALSE(form->PatternHeld);  // the handler stopped there
}

// The three areas differ in height or width, so the two area fields alone tell which held pattern
// is on show.
TEST_F(MainWindowTest, ShowingAndDeletingHeldPatterns) {
  SetTable({{"A", "1", "1", "100", "0000FF"}}, 2, 2);
  // Three patterns of different areas: 2 x 2, 1 x 3, 3 x 1.
  const int64_t areas[3][2] = {{2, 2}, {1, 3}, {3, 1}};
  for (const auto& a : areas) {
    form->AreaHeightEdit->SetValue(a[0]);
    form->AreaWidthEdit->SetValue(a[1]);
    ClickFind();
    QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  }
  ASSERT_EQ(in->HeldPatternCount(), 3);
  // Clicks the middle of a row. The event goes to the viewport, because a scrolling Qt view
  // receives its mouse events there and not on its frame.
  auto clickItem = [&](int row) {
    QTest::mouseClick(form->SaveFigList->viewport(), Qt::LeftButton, Qt::NoModifier, HeldRect(row).center());
  };
  // Gives height first and then width, the same order as the areas above.
  auto shown = [&] { return std::pair<int64_t, int64_t>{form->AreaHeightEdit->Value(), form->AreaWidthEdit->Value()}; };

  clickItem(1);
  EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{1, 3}));
  EXPECT_EQ(form->Pattern(), in->HeldPattern(1));
  // The longer side is 3: 429 div 3 is 143 and 439 div 3 is 146, so both directions use 143.
  EXPECT_EQ(form->ViewFrame.CellW, 429 / 3);  // the rule at the current unit, 1
  EXPECT_EQ(form->ViewFrame.CellH, 429 / 3);

  // Del on the first of three selects and shows the new first.
  clickItem(0);
  // #1 goes and #2 moves up into row 0. The labels stay with their patterns and are not counted
  // afresh.
  QTest::keyClick(form->SaveFigList, Qt::Key_Delete);
  ASSERT_EQ(in->HeldPatternCount(), 2);
  EXPECT_EQ(CurrentHeld(), 0);
  EXPECT_EQ(HeldLabel(0), "#2");
  EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{1, 3}));

  // Del on the last selects the new last.
  clickItem(1);
  // Row 1 now holds #3, the area 3 high and 1 wide, as the first pattern is gone.
  EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{3, 1}));
  QTest::keyClick(form->SaveFigList, Qt::Key_Delete);
  ASSERT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(HeldLabel(0), "#2");
  EXPECT_TRUE(HeldSelected(0));
  EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{1, 3}));

  // Del on the only item empties the list and keeps the drawing.
  const TSavedfig before = form->Pattern();
  // With nothing left to select, no other pattern is shown, so the current one has to stay as it
  // is.
  QTest::keyClick(form->SaveFigList, Qt::Key_Delete);
  EXPECT_EQ(in->HeldPatternCount(), 0);
  EXPECT_EQ(form->Pattern(), before);
  EXPECT_TRUE(messages.empty());
}

// Makes the shown pattern differ from the held one by searching again at height 3. Otherwise Enter
// could do nothing at all and the test would still pass.
TEST_F(MainWindowTest, EnterShowsTheSelectedPatternAndNothingWithoutOne) {
  SetTable({{"A", "1", "1", "100", "0000FF"}}, 2, 2);
  ClickFind();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  const TSavedfig held = in->HeldPattern(0);
  form->AreaHeightEdit->SetValue(3);
  ClickFind();
  const TSavedfig current = form->Pattern();
  form->SaveFigList->setFocus();
  QTest::keyClick(form->SaveFigList, Qt::Key_Return);  // nothing selected
  EXPECT_EQ(form->Pattern(), current);
  SelectHeld(0);
  QTest::keyClick(form->SaveFigList, Qt::Key_Return);
  EXPECT_EQ(form->Pattern(), held);
  // Showing a held pattern brings back its area as well: the height returns from 3 to 2.
  EXPECT_EQ(form->AreaHeightEdit->Value(), 2);
}

// An empty pattern of no area (as a file may hold; "Hold this pattern" holds only
// patterns that cover their area) has no area to scale: showing it fails before
// anything changes, the area and the pattern shown included.
TEST_F(MainWindowTest, ShowingAnEmptyHeldPatternOfNoAreaDividesByZeroAndChangesNothing) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  // A default TSavedfig has no placements and sides of 0. Scaling divides by the longer side, and
  // this has to fail before the area fields, the pattern or the frame are written.
  in->Document().AddHeld("#1", TSavedfig{}, false);  // the empty pattern of the start
  ClickFind();
  const TSavedfig shown = form->Pattern();
  const tiling::TDrawFrame frame = form->ViewFrame;
  messages.clear();
  SelectHeld(0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Division by zero");
  EXPECT_EQ(form->AreaHeightEdit->Value(), 2);
  EXPECT_EQ(form->AreaWidthEdit->Value(), 2);
  EXPECT_EQ(form->Pattern(), shown);
  EXPECT_EQ(form->ViewFrame, frame);
}

// A pattern held before the tile sizes changed may need more cells than its area has
// at the new grid unit: it is not drawn over the window, and nothing changes.
TEST_F(MainWindowTest, AHeldPatternThatDoesNotFitTheGridUnitIsNotShown) {
  // Runs the same 2 x 2 area at two grid units. At unit 1 the held tiles reach 2 x 2 cells; at
  // unit 2 the area is 2 / 2 = 1 cell each way, so they would run past it.
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);  // 2 x 2 cells of 1
  SetTable({{"A", "2", "2", "1", "0000FF"}}, 2, 2);
  ClickFind();  // 1 x 1 cells of 2
  const TSavedfig shown = form->Pattern();
  const tiling::TDrawFrame frame = form->ViewFrame;
  messages.clear();
  SelectHeld(0);
  EXPECT_EQ(MessagesText(),
            "#1 cannot be drawn with the tile sizes of the table: its tiles reach 2 x 2 cells, and at a grid unit "
            "of 2 its area of 2 x 2 is 1 x 1 cells");
  EXPECT_EQ(form->Pattern(), shown);
  EXPECT_EQ(form->ViewFrame, frame);
  EXPECT_EQ(form->AreaWidthEdit->Value(), 2);
  // Back at the unit it was found with, it shows.
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  // The search is what brings the grid unit back to 1; filling in the table again is not enough
  // for the held pattern to fit.
  ClickFind();
  messages.clear();
  SelectHeld(0);
  EXPECT_TRUE(messages.empty()) << MessagesText();
  EXPECT_EQ(form->Pattern(), in->HeldPattern(0));
}

TEST_F(MainWindowTest, RunTimeDialogShowsMinutesAndSecondsAndSetsTheLimit) {
  // Opening splits the limit into minutes and seconds, and OK joins them again. 125 shows as 2 and
  // 5; 1 and 90 give 60 + 90 = 150, so seconds above 59 are accepted. The split rounds towards
  // zero: -61 shows as -1 and -1.
  struct Case {
    int32_t before;
    int64_t shownMin, shownSec;
    const char* typedMin;
    const char* typedSec;
    int32_t after;
  } cases[] = {
      {30, 0, 30, "0", "30", 30},
      {125, 2, 5, "2", "5", 125},
      {30, 0, 30, "1", "90", 150},
      {-61, -1, -1, "0", "-5", -5},
  };
  // OK sets the limit; Cancel, Escape and the close box keep it.
  for (const Case& c : cases) {
    form->MaxRunSecs = c.before;
    // Values that no case expects, so a dialog that was never opened fails the checks below.
    int64_t min = -99, sec = -99;
    // Takes the place of the dialog's modal run: it gets the dialog already filled in, reads and
    // types into its fields, and returns the result as if a button had been pressed.
    in->execDialog = [&](QDialog& d) {
      EXPECT_EQ(&d, form->MaxRunForm);
      min = form->MaxRunForm->MinutesEdit->Value();
      sec = form->MaxRunForm->SecondsEdit->Value();
      form->MaxRunForm->MinutesEdit->setText(c.typedMin);
      form->MaxRunForm->SecondsEdit->setText(c.typedSec);
      return int{QDialog::Accepted};
    };
    form->SetMaxRunTime1->trigger();
    EXPECT_EQ(min, c.shownMin) << c.before;
    EXPECT_EQ(sec, c.shownSec) << c.before;
    EXPECT_EQ(form->MaxRunSecs, c.after) << c.before;
    // Seven minutes would make the limit at least 420 seconds, so a cancelled dialog that still
    // applied its fields would be noticed.
    in->execDialog = [&](QDialog&) {
      form->MaxRunForm->MinutesEdit->setText("7");
      return int{QDialog::Rejected};
    };
    form->SetMaxRunTime1->trigger();
    EXPECT_EQ(form->MaxRunSecs, c.after) << c.before << ", cancelled";
  }
  EXPECT_TRUE(messages.empty());

  // Out of range: the limit keeps its value.
  form->MaxRunSecs = 40;
  in->execDialog = [&](QDialog&) {
    // 2147483647 minutes times 60 does not fit the 32-bit limit. The result is refused with an
    // error instead of wrapping round to some other limit.
    form->MaxRunForm->MinutesEdit->setText("2147483647");
    return int{QDialog::Accepted};
  };
  form->SetMaxRunTime1->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Range check error");
  EXPECT_EQ(form->MaxRunSecs, 40);
}

// Runs the dialog for real, without execDialog. The dialog opens at 2 minutes 5 seconds; typing
// sets the seconds to 7 and one click on the up arrow takes the minutes from 2 to 3.
TEST_F(MainWindowTest, RunTimeDialogClosesWithItsOkButton) {
  form->MaxRunSecs = 125;
  // Queued before the trigger, because the trigger does not return until the dialog is closed; the
  // timer fires in the dialog's own event loop.
  QTimer::singleShot(0, form.get(), [&] {
    ASSERT_TRUE(form->MaxRunForm->isVisible());
    EXPECT_EQ(form->MaxRunForm->windowTitle(), "Set maximun run time");
    form->MaxRunForm->SecondsEdit->setText("");
    QTest::keyClicks(form->MaxRunForm->SecondsEdit, "7");
    QTest::mouseClick(form->MaxRunForm->UpDown1->findChild<QWidget*>("up"), Qt::LeftButton);
    QTest::mouseClick(form->MaxRunForm->Button1, Qt::LeftButton);
  });
  form->SetMaxRunTime1->trigger();
  EXPECT_FALSE(form->MaxRunForm->isVisible());
  EXPECT_EQ(form->MaxRunSecs, 3 * 60 + 7);
}

// Goes through both ways out with 59 typed in. Had it been applied, the limit would be 2 x 60 + 59
// = 179 instead of 125.
TEST_F(MainWindowTest, RunTimeDialogsCancelAndEscapeKeepTheLimit) {
  for (const bool escape : {false, true}) {
    form->MaxRunSecs = 125;
    QTimer::singleShot(0, form.get(), [&] {
      ASSERT_TRUE(form->MaxRunForm->isVisible());
      form->MaxRunForm->SecondsEdit->setText("59");
      if (escape)
        QTest::keyClick(form->MaxRunForm->SecondsEdit, Qt::Key_Escape);
      else
        QTest::mouseClick(form->MaxRunForm->CancelBtn, Qt::LeftButton);
    });
    form->SetMaxRunTime1->trigger();
    EXPECT_FALSE(form->MaxRunForm->isVisible());
    EXPECT_EQ(form->MaxRunSecs, 125) << (escape ? "Escape" : "Cancel");
  }
}

// The paint, pixel by pixel: background, tiles (outline in black over columns X1 to
// X2 - 1, inside in the fill) and tick marks, each worked out here from the frame.
TEST_F(MainWindowTest, PaintDrawsThePatternAtTheViewFrame) {
  // This search is run for its side effects; the pattern that gets painted is the one built by
  // hand below. Its cell in column 1 of row 1 is left bare, so the background inside the area is
  // compared too.
  SetTable({{"A", "1", "2", "4", "0000FF"}, {"B", "1", "1", "4", "00FF00"}}, 2, 3);
  ClickFind();  // hides the panel, sets the unit
  TSavedfig p;
  p.Placements.push_back(TPlacedTile{0, 0, 2, 1, "A", 0x0000FF});
  p.Placements.push_back(TPlacedTile{2, 0, 1, 2, "B", 0x00FF00});
  p.Placements.push_back(TPlacedTile{0, 1, 1, 1, "B", 0x00FF00});
  p.AreaH = 2;
  p.AreaW = 3;
  struct Case {
    bool colors, ticks;
  } cases[] = {{true, false}, {false, false}, {true, true}};
  for (const Case& c : cases) {
    // Set directly in the engine, past the search, so that the placements are known and the
    // expected picture can be worked out from them.
    in->Engine().SetPattern(p);
    // Cells 12 wide and 9 high: with unequal sides, a mix-up of width and height shows in the
    // picture. The first tile then covers x from 310 to 333 and y from 10 to 18.
    form->ViewFrame = tiling::TDrawFrame{310, 10, 12, 9};
    form->ColorBox->setChecked(c.colors);
    form->TickBox->setChecked(c.ticks);
    // grab renders the widget into a pixmap whatever the screen shows. Both pictures are brought
    // to the same format so that their pixels can be compared directly.
    const QImage shot = in->Surface->grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QColor bg = in->Surface->palette().color(QPalette::Window);
    QImage expected(shot.size(), QImage::Format_RGB32);
    expected.fill(bg);
    // The right and bottom bounds are exclusive, so neighbouring tiles do not overlap and each
    // draws its own outline, two pixels thick where they meet.
    auto fill = [&](int x1, int y1, int x2, int y2, QColor inside) {
      for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
          expected.setPixelColor(x, y, (x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1) ? QColor(Qt::black) : inside);
    };
    const tiling::TDrawFrame& f = form->ViewFrame;
    for (const TPlacedTile& t : p.Placements) {
      // The lowest byte of Color is red, so 0x0000FF paints red and not blue. Without colours the
      // inside is white, which still differs from an uncovered cell if the window's background
      // does.
      const QColor inside =
          c.colors ? QColor(t.Color & 0xFF, (t.Color >> 8) & 0xFF, (t.Color >> 16) & 0xFF) : QColor(Qt::white);
      fill(t.Col * f.CellW + f.Left, t.Row * f.CellH + f.Top, (t.Col + t.W) * f.CellW + f.Left,
           (t.Row + t.H) * f.CellH + f.Top, inside);
    }
    if (c.ticks) {  // unit 1: one tick per cell edge, 10 pixels, 5 off the edge
      // The pattern ends at y = 2 x 9 + 10 = 28 and x = 3 x 12 + 310 = 346. The ticks therefore
      // take y 33 to 42 below it and x 351 to 360 beside it, all inside the region compared.
      const int yb = 2 * f.CellH + f.Top, xr = 3 * f.CellW + f.Left;
      // Both ends count: three cells across have four edges, and two cells down have three.
      for (int k = 0; k <= 3; ++k)
        for (int y = yb + 5; y < yb + 15; ++y) expected.setPixelColor(k * f.CellW + f.Left, y, Qt::black);
      for (int k = 0; k <= 2; ++k)
        for (int x = xr + 5; x < xr + 15; ++x) expected.setPixelColor(x, k * f.CellH + f.Top, Qt::black);
    }
    const QRect region(300, 0, 100, 60);  // the pattern and its ticks, clear of other controls
    // Differences are counted and checked once, so a shifted picture gives one failure and not one
    // for every pixel.
    int differing = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
      for (int x = region.left(); x <= region.right(); ++x)
        if (shot.pixel(x, y) != expected.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "colors " << c.colors << " ticks " << c.ticks;
  }
  EXPECT_TRUE(messages.empty());
}

// An error in painting cannot open a message box there and then, as a box would bring on more
// painting. It is kept until the event loop runs, and repeated failures of the same picture are
// not reported again.
TEST_F(MainWindowTest, APaintFailureIsShownOnceAfterThePaint) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  TSavedfig p;
  p.Placements.push_back(TPlacedTile{0, 0, 1, 1, "A", 0});
  in->Engine().SetPattern(p);
  form->ViewFrame = tiling::TDrawFrame{305, 7, 70000, 10};  // past the coordinate limit
  // repaint paints at once, before it returns, so the failure has already happened when the next
  // line finds no message.
  in->Surface->repaint();
  EXPECT_TRUE(messages.empty());  // not from inside the paint
  in->Surface->repaint();
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Range check error");
  in->Surface->repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.size(), 1u);
}

// Checks the layout at three sizes as offsets from the design size. Controls anchored right move
// by dw, those anchored at the bottom by dh, and Panel1 takes up the space between.
TEST_F(MainWindowTest, ResizingKeepsTheTenPixelGapsAndRescales) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  const QSize sizes[] = {{1000, 700}, {900, 600}, {808, 570}};
  for (const QSize& client : sizes) {
    // The sizes are those of the drawing surface; the menu bar and the status bar need their
    // height on top.
    form->resize(client.width(), client.height() + form->MainMenu1->height() + in->StatusBar1->height());
    QCoreApplication::processEvents();
    ASSERT_EQ(in->Surface->size(), client);
    const int dw = client.width() - TForm1::kDesignClientWidth, dh = client.height() - TForm1::kDesignClientHeight;
    EXPECT_EQ(form->AreaHeightEdit->x(), 744 + dw);  // anchored top-right
    EXPECT_EQ(form->AreaHUD->x(), 776 + dw);
    EXPECT_EQ(form->SizeBox->y(), 456 + dh);  // anchored bottom-left
    // The held patterns grow down to the "Not to be tiled" group, which keeps to the
    // bottom-left corner.
    EXPECT_EQ(form->SaveFigList->height(), 106 + dh);
    EXPECT_EQ(in->GroupBox3->geometry(), QRect(5, 434 + dh, 262, 108));
    EXPECT_LT(form->SaveFigList->geometry().bottom(), in->GroupBox3->y());
    EXPECT_LT(in->GroupBox3->geometry().right(), form->SizeBox->x());
    EXPECT_EQ(form->StaticText1->geometry(), QRect(0, client.height() - 24, client.width(), 24));
    const QRect p1 = form->Panel1->geometry();
    EXPECT_EQ(p1.topLeft(), QPoint(305, 7));
    EXPECT_EQ(p1.x() + p1.width() + 10, form->AreaHeightEdit->x());
    EXPECT_EQ(p1.y() + p1.height() + 10, form->SizeBox->y());
    // Panel2 stays centred below Panel1, with the same gap of ten pixels.
    EXPECT_EQ(form->Panel2->x(), (p1.width() - form->Panel2->width()) / 2 + p1.x());
    EXPECT_EQ(form->Panel2->y(), p1.y() + p1.height() + 10);
    // The 2 x 2 area at unit 1 is two cells along its longer side, so a cell is half the shorter
    // side of the panel, rounded down. Resizing has to work the frame out again without a new
    // search.
    EXPECT_EQ(form->ViewFrame.CellW, std::min(p1.width(), p1.height()) / 2);
    EXPECT_EQ(form->ViewFrame.CellH, form->ViewFrame.CellW);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
  // No search is running, so the window closes within the trigger and no turn of the event loop is
  // needed.
  form->N1->trigger();
  EXPECT_FALSE(form->isVisible());
}

// Compares whole lists, so an item added, moved or renamed fails here. Spaces count as well:
// "&Save " ends in one, and "Show  tile Ids " has two in the middle.
TEST_F(MainWindowTest, MenusAndCaptions) {
  EXPECT_EQ(form->windowTitle(), "Tile an area");
  // Separators are written as "-", which pins their places among the items.
  auto texts = [](QWidget* w) {
    QStringList list;
    for (QAction* a : w->actions()) list << (a->isSeparator() ? QString("-") : a->text());
    return list;
  };
  // With their mnemonics: Alt+F opens "File", then O "Open Tile Set"...
  EXPECT_EQ(texts(form->MainMenu1), QStringList({"&File", "&Edit", "&Options", "&Help"}));
  EXPECT_EQ(texts(form->File1),
            QStringList({"&New", "&Open Tile Set", "Open &Recent", "&Save ", "Save &As...", "&Export Pattern...",
                         "Export Picture Si&ze...", "Print Pre&view", "&Print Saved Page(s)...", "-", "E&xit"}));
  EXPECT_EQ(texts(form->Oprtions1),
            QStringList({"Set &Max Run Time...", "Print Page &Layout...", "-", "&Random fill", "&Exhaustive search",
                         "Cou&nt the tilings",
                         "&Go on with the exhaustive search when the random fill has not covered "
                         "the area in a second",
                         "-", "Avoid &four-corner joints", "Longest straight &joint...",
                         "Keep tiles of one si&ze apart", "Keep tiles of one t&ype apart", "-",
                         "Search on all processor &cores", "-", "Cut &tiles at the edges", "&Smallest cut piece..."}));
  EXPECT_EQ(texts(in->CutEdgesMenu), QStringList({"at the &right and bottom", "&centred"}));
  EXPECT_EQ(texts(in->Help1), QStringList({"&User Guide", "-", "&About Tile an area"}));
  EXPECT_EQ(form->SizeBox->text(), "Show  tile Ids ");
  EXPECT_EQ(form->ReduceBox->text(), "Reduce supply tile counts when patterns are held");
  EXPECT_FALSE(form->Edit1->isVisible());
  EXPECT_FALSE(form->Edit2->isVisible());
  EXPECT_EQ(form->AreaHeightEdit->geometry(), QRect(744, 56, 33, 21));
}

// The window as the engine's tile table.
TEST_F(MainWindowTest, TileTableSeamFollowsTheGridAndTheEdits) {
  // The engine reads the window through this interface. Revision has to change with each kind of
  // edit below; the checks ask for a different value, not for a particular step.
  tiling::TileTable& table = in->Table();
  uint64_t rev = table.Revision();
  form->Tilegrid->SetRowCount(2);
  EXPECT_NE(table.Revision(), rev);
  rev = table.Revision();
  form->Tilegrid->SetCell(1, 1, "4");
  EXPECT_EQ(table.Cell(1, 1), "4");
  EXPECT_NE(table.Revision(), rev);
  rev = table.Revision();
  QTest::keyClicks(form->AreaWidthEdit, "5");
  EXPECT_NE(table.Revision(), rev);
  // The typed 5 is added to the text already in the field, so the table sees 15 and not 5.
  EXPECT_EQ(table.AreaWidth(), 15);
  table.SetHeightStep(3);
  // One call sets both the smallest value and the step of the up-down, so the area moves in whole
  // grid units.
  EXPECT_EQ(form->AreaHUD->Min(), 3);
  EXPECT_EQ(form->AreaHUD->Increment(), 3);
  EXPECT_THROW(table.SetWidthStep(40000), tiling::Error);
}

// Does without the fixture, because the sample has to be in place before the window exists.
TEST(StartUp, LoadsTheSampleBesideTheProgramAndRunsAFirstSearch) {
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("sample.til");
  // The test writes and later removes this path, so it goes no further if a file is already there.
  ASSERT_FALSE(QFile::exists(path));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Width comes first in TABLESIZE, but height comes first in TILE: an area 4 wide and 2 high,
    // and four tiles 1 high and 2 wide. That is 8 cells for 8, so covering it uses the whole
    // stock.
    f.write("TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\n");
  }
  // Removes the sample in its destructor, so it is gone even when an ASSERT leaves the test early.
  // A sample left behind would change how the windows of other tests start.
  struct Remove {
    QString p;
    ~Remove() { QFile::remove(p); }
  } remove{path};
  windowtest::TestWindow window;
  TForm1& form = *window.form;
  tilearea::TForm1Access& in = *window.in;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QCoreApplication::processEvents();  // the start-up steps come from the event loop
  ASSERT_TRUE(in.StartupDone());
  EXPECT_TRUE(window.messages.empty());
  EXPECT_EQ(form.Tilegrid->RowCount(), 2);
  EXPECT_EQ(form.Tilegrid->Cell(0, 0), "Id");
  EXPECT_EQ(form.Tilegrid->Cell(0, 1), "A");
  EXPECT_EQ(form.FileName(), path);
  EXPECT_EQ(form.Pattern().Count(), 4);  // 4 x 2 covered by 1 x 2 tiles
  EXPECT_EQ(form.Pattern().AreaW, 4);
  EXPECT_FALSE(form.Panel1->isVisible());
  EXPECT_EQ(in.HeldPatternCount(), 0);
}

// The file a start-up opens in place of the sample (tilearea FILE). A sample stands
// beside the program in these tests, to show that it is not what gets loaded.
class StartUpWithFile : public ::testing::Test {
 protected:
  // The sample's tile is called S, while the files under test use P or fail to load, so a window
  // that fell back on the sample would show it in its grid.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(QFile::exists(sample));
    QFile f(sample);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TABLESIZE 4,2\r\nTILE S,1,2,4,0000FF\r\n");
  }
  void TearDown() override { QFile::remove(sample); }
  // Starts a window whose start-up steps open `file`, as the event loop runs them.
  void StartWith(const QString& file) {
    // Replaces the window of an earlier call, so each case in a loop gets its own first start-up
    // and an empty list of messages.
    window = std::make_unique<windowtest::TestWindow>();
    // Must be set before show: the start-up steps read it, and they run once.
    window->form->StartupFile = file;
    window->form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->form.get()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->in->StartupDone());
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The file is
  // closed when f goes out of scope, so its bytes are on disk before a window opens it.
  QString Write(const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  const QString sample = QDir(QCoreApplication::applicationDirPath()).filePath("sample.til");
  QTemporaryDir dir;
  // Declared after dir and so destroyed before it: the window is gone by the time the folder is
  // removed.
  std::unique_ptr<windowtest::TestWindow> window;
};

// Two tiles 2 high and 3 wide make 12 cells, exactly the area of 6 x 2. Beyond loading, the file
// must become the current one, head the recent files and set the folder of both dialogs.
TEST_F(StartUpWithFile, OpensItAsOpenDoesAndRunsAFirstSearch) {
  const QString file = Write("patio.til", "TABLESIZE 6,2\r\nTILE P,2,3,2,00FF00\r\nEXCLUDE 0,0,0,0\r\n");
  StartWith(file);
  TForm1& form = *window->form;
  const tilearea::TForm1Access& in = *window->in;
  EXPECT_TRUE(window->messages.empty()) << window->MessagesText();
  ASSERT_EQ(form.Tilegrid->RowCount(), 2);
  EXPECT_EQ(form.Tilegrid->Cell(0, 0), "Id");
  EXPECT_EQ(form.Tilegrid->Cell(0, 1), "P");
  EXPECT_EQ(form.FileName(), file);
  EXPECT_EQ(form.Pattern().Count(), 2);  // 6 x 2 covered by two 2 x 3 tiles
  EXPECT_EQ(form.Pattern().AreaW, 6);
  EXPECT_FALSE(form.Panel1->isVisible());
  ASSERT_FALSE(in.RecentFiles.isEmpty());
  // The recent list keeps the canonical path, which differs from the path given where the
  // temporary folder is reached through a symbolic link.
  EXPECT_EQ(in.RecentFiles.front(), QFileInfo(file).canonicalFilePath());
  EXPECT_EQ(form.OpenDialog1.InitialDir, dir.path());
  EXPECT_EQ(form.SaveDialog1.InitialDir, dir.path());
}

// A start-up file that fails must leave the same state as a start without any file: one message,
// the header row alone, no file name and no search. The sample is not loaded in its place.
TEST_F(StartUpWithFile, OneThatCannotBeReadShowsItsMessageAndTheTableStartsEmpty) {
  const QString missing = dir.filePath("missing.til");
  const QString fifo = dir.filePath("fifo.til");
  // Opening a named pipe for reading waits until something writes to it. The window has to turn it
  // down by its kind, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  struct Case {
    QString file;
    QString message;
  } cases[] = {
      {missing, "File not found\n" + missing},
      {Write("notes.til", "milk\neggs\n"), "'" + dir.filePath("notes.til") + "' is not a tile file"},
      {Write("bad.til", "TABLESIZE 6,x\r\nTILE P,2,3,2,00FF00\r\n"),
       "'x' is not a valid integer value\n" + dir.filePath("bad.til")},
      {fifo, "'" + fifo + "' is not a regular file"},
      {dir.path(), ""},  // a folder: the system's message
  };
  for (const Case& c : cases) {
    StartWith(c.file);
    TForm1& form = *window->form;
    const tilearea::TForm1Access& in = *window->in;
    ASSERT_EQ(window->messages.size(), 1u) << c.file.toStdString() << ": " << window->MessagesText();
    // An empty message in the table means that the wording comes from the system and is not
    // compared; that there is exactly one message has been checked above.
    if (!c.message.isEmpty()) {
      EXPECT_EQ(window->messages[0], c.message);
    }
    // One row shows both that nothing of the failed file was kept and that the sample's tile was
    // not loaded.
    EXPECT_EQ(form.Tilegrid->RowCount(), 1) << c.file.toStdString();
    EXPECT_EQ(form.Tilegrid->Cell(0, 0), "Id");
    EXPECT_TRUE(form.FileName().isEmpty()) << form.FileName().toStdString();
    EXPECT_EQ(form.Pattern().Count(), 0);
    EXPECT_TRUE(form.Panel1->isVisible());
    // A file that could not be read must not be offered again under the recent files.
    EXPECT_FALSE(in.RecentFiles.contains(c.file)) << c.file.toStdString();
    EXPECT_FALSE(in.Searching());
  }
}

}  // namespace
