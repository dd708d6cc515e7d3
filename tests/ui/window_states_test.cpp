// SPDX-License-Identifier: MIT
// States of the main window that must stay true after unusual steps: what may be
// held, what a search that fails at its set-up or is stopped leaves on the screen,
// what a file whose first search fails shows, and what the usage grid says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPrinter>
#include <QRegion>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/pattern_paint.h"
#include "engine/search_host.h"
#include "printing/print_pages.h"
#include "support/window_fixture.h"
#include "ui/mainwindow.h"
#include "ui/usagegrid.h"

using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace {

using windowtest::Row;

class WindowStatesTest : public windowtest::WindowTest {
 protected:
  QString WriteFile(const char* name, const std::string& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content.data(), static_cast<qint64>(content.size()));
    return path;
  }
  std::vector<std::string> Counts() const {
    std::vector<std::string> counts;
    for (const Row& r : Rows()) counts.push_back(r[3]);
    return counts;
  }
  void Hold() { QTest::mouseClick(form->SaveBtn, Qt::LeftButton); }
  // What the drawing would paint now, and the frame and unit it paints at.
  struct Drawn {
    TSavedfig pattern;
    tiling::TDrawFrame frame;
    int32_t unit = 0;
    std::vector<tilearea::TUsageGrid::Column> usage;
    bool operator==(const Drawn&) const = default;
  };
  Drawn Now() const {
    const tilearea::PatternView v = in->PaintedView();
    return Drawn{*v.pattern, v.frame, v.unitSize, in->UsageGrid->Columns()};
  }

  QTemporaryDir dir;
};

const QString kNotCovering = QStringLiteral(
    "This pattern does not cover the area, so it has not been held.\n"
    "Only a pattern that covers every cell not left free can be held.");

// The L-shaped room of the samples.
const char* const kRoom =
    "TABLESIZE 480,360\r\nTILE L,60,60,20,8FC3D8\r\nTILE R,30,60,30,3C5AC0\r\nTILE S,30,30,30,908070\r\n"
    "EXCLUDE 300,0,180,150\r\nEXCLUDE 100,200,40,40\r\n";

// Only a pattern that covers the area is held: not the fill of a running search, not
// the one a Stop or a give-up leaves, not the empty one of the start; and then the
// counts stay as they are, Reduce ticked or not.
TEST_F(WindowStatesTest, OnlyAPatternThatCoversTheAreaIsHeld) {
  SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);  // 1 x 2 tiles never cover 3 x 1
  form->ReduceBox->setChecked(true);
  Hold();  // the empty pattern of the start
  form->MaxRunSecs = 100000;
  int heldDuringSearch = -1;
  During(30, [&] {
    Hold();
    heldDuringSearch = in->HeldPatternCount();
    QTest::mouseClick(form->StopBtn, Qt::LeftButton);
  });
  ClickFind();
  Hold();  // after Stop
  form->MaxRunSecs = -1;
  ClickFind();  // gives up at once with a partial fill
  ASSERT_EQ(form->Pattern().Count(), 1);
  Hold();
  EXPECT_EQ(heldDuringSearch, 0);
  EXPECT_EQ(in->HeldPatternCount(), 0);
  EXPECT_EQ(Counts(), std::vector<std::string>{"5"});
  EXPECT_FALSE(form->PatternHeld);
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const QString& m) { return m == kNotCovering; }), 4)
      << MessagesText();

  // A pattern that covers its area is held, and so is a held one shown again after
  // another search.
  SetTable({{"A", "1", "1", "8", "0000FF"}}, 2, 2);
  form->ReduceBox->setChecked(false);
  form->MaxRunSecs = 30;
  messages.clear();
  ClickFind();
  Hold();
  ASSERT_EQ(in->HeldPatternCount(), 1);
  ClickFind();
  SelectHeld(0);
  Hold();
  EXPECT_EQ(in->HeldPatternCount(), 2);
  EXPECT_EQ(in->HeldPattern(1), in->HeldPattern(0));
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

// A pattern covering its area except the parts left free counts as covering.
TEST_F(WindowStatesTest, APatternAroundThePartsLeftFreeIsHeld) {
  SetTable({{"A", "1", "1", "10", "0000FF"}}, 2, 2);
  in->AddExclusion(tiling::TExclusion{0, 0, 1, 1});
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 3);
  Hold();
  EXPECT_EQ(in->HeldPatternCount(), 1);
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

// Adding a 25 x 30 tile to the L-shaped room makes the unit 5; with a count that is
// no number the search fails at its set-up, and the drawing, its scale, the ticks,
// the hatching and the usage stay as they were.
TEST_F(WindowStatesTest, ASearchThatFailsAtItsSetUpLeavesTheDrawingAsItWas) {
  form->TickBox->setChecked(true);
  Open(WriteFile("room.til", kRoom));
  ASSERT_TRUE(messages.empty()) << MessagesText();
  ASSERT_GT(form->Pattern().Count(), 0);
  const Drawn before = Now();
  ASSERT_EQ(before.unit, 30);
  const int rows = form->Tilegrid->RowCount();
  form->Tilegrid->SetRowCount(rows + 1);
  const Row big{"B", "25", "30", "x", "00FF00"};
  for (int c = 0; c < 5; ++c) form->Tilegrid->SetCell(c, rows, big[static_cast<size_t>(c)]);
  QApplication::processEvents();  // the usage follows the new row
  const std::vector<tilearea::TUsageGrid::Column> usageWithB = in->UsageGrid->Columns();
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "'x' is not a valid integer value") << MessagesText();
  Drawn after = Now();
  EXPECT_EQ(after.pattern, before.pattern);
  EXPECT_EQ(after.frame, before.frame);
  EXPECT_EQ(after.unit, 30);
  EXPECT_EQ(after.usage, usageWithB);
  for (const auto& c : after.usage) EXPECT_FALSE(c.left.startsWith('-')) << c.id.toStdString();
  // Still the pattern it was: it may be held.
  messages.clear();
  Hold();
  EXPECT_EQ(in->HeldPatternCount(), 1);
}

// Opening a file whose first search fails (a side too long, a negative area), also
// during a running search, shows the file's area empty, with its usage: nothing of the
// previous file's pattern is drawn or can be held and saved with the new tiles.
TEST_F(WindowStatesTest, AFileWhoseFirstSearchFailsShowsItsAreaEmpty) {
  const QString good = WriteFile("good.til", "TABLESIZE 4,4\r\nTILE A,2,2,4,0000FF\r\n");
  const QString dead = WriteFile("dead.til", "TABLESIZE 1,3\r\nTILE D,1,2,9,00FF00\r\n");
  struct Case {
    const char* name;
    std::string content;
    int64_t height, width;
  } cases[] = {
      {"long.til", "TABLESIZE 60,60\r\nTILE L,3,3003,9,00FF00\r\n", 60, 60},
      {"negative.til", "TABLESIZE -5,10\r\nTILE N,5,5,9,00FF00\r\n", 10, -5},
  };
  for (bool duringSearch : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + (duringSearch ? " during a search" : "");
      Open(good);
      ASSERT_EQ(form->Pattern().Count(), 4) << what;
      const QString bad = WriteFile(c.name, c.content);
      messages.clear();
      if (duringSearch) {
        form->MaxRunSecs = 100000;
        During(30, [&] { Open(bad); });
        Open(dead);  // its first search runs until the file is opened
      } else {
        Open(bad);
      }
      EXPECT_FALSE(in->Searching());
      ASSERT_EQ(messages.size(), 1u) << what << ": " << MessagesText();
      EXPECT_EQ(form->Pattern().Count(), 0) << what;
      EXPECT_EQ(form->AreaHeightEdit->Value(), c.height) << what;
      EXPECT_EQ(form->AreaWidthEdit->Value(), c.width) << what;
      // The usage is the file's tile, none used.
      ASSERT_EQ(in->UsageGrid->Columns().size(), 1u) << what;
      EXPECT_EQ(in->UsageGrid->Columns()[0].used, "0") << what;
      // Drawn inside the drawing's panel, not over the width box.
      const QRect extent = tilearea::PaintedExtent(in->PaintedView());
      const QRect panel = form->Panel1->geometry().adjusted(-2, -2, 20, 20);
      EXPECT_TRUE(extent.isEmpty() || panel.contains(extent)) << what;
      messages.clear();
      Hold();
      EXPECT_EQ(in->HeldPatternCount(), 0) << what;
      EXPECT_EQ(MessagesText(), kNotCovering.toStdString()) << what;
      form->MaxRunSecs = 30;
    }
  }
}

// The paints of the drawing widget, as regions.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

// With tick marks on: a search of a 600-high area, Stop, the area set to 300 (the
// edit repainted meanwhile, as its text and cursor are), and a search: the ticks of
// the 600 area are painted over.
TEST_F(WindowStatesTest, OldTickMarksArePaintedOver) {
  form->TickBox->setChecked(true);
  // 1 x 2 tiles in 3 x 30 cells less one: never covered.
  SetTable({{"A", "20", "40", "100", "0000FF"}}, 600, 60);
  in->AddExclusion(tiling::TExclusion{0, 0, 20, 20});
  form->MaxRunSecs = 100000;
  During(30, [&] { QTest::mouseClick(form->StopBtn, Qt::LeftButton); });
  ClickFind();
  QApplication::processEvents();
  ASSERT_EQ(form->Pattern().Count(), 0);
  const QRect oldTicks = tilearea::PaintedExtent(in->PaintedView());
  PaintLog log(in->Drawing);
  form->AreaHeightEdit->SetValue(300);
  form->AreaHeightEdit->repaint();
  log.painted = QRegion();
  During(30, [&] { QTest::mouseClick(form->StopBtn, Qt::LeftButton); });
  ClickFind();
  QApplication::processEvents();
  // The bottom ticks of the 600 area lie below the 300 area's drawing.
  const QRect newExtent = tilearea::PaintedExtent(in->PaintedView());
  ASSERT_GT(oldTicks.bottom(), newExtent.bottom());
  const QRect belowNew(oldTicks.left(), newExtent.bottom() + 1, oldTicks.width(),
                       oldTicks.bottom() - newExtent.bottom());
  EXPECT_TRUE((QRegion(belowNew) - log.painted).isEmpty());
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

// Stop on all cores leaves the area with no tiles, as on one core.
TEST_F(WindowStatesTest, StopOnAllCoresLeavesTheAreaEmptyAsOnOne) {
  // 2 x 1 tiles in 29 x 29 cells: never covered, with fills long enough that the
  // threads are stopped in the middle of one.
  SetTable({{"D", "1", "2", "1000", "0000FF"}}, 29, 29);
  form->MaxRunSecs = 100000;
  for (bool allCores : {false, true}) {
    if (allCores) in->AllCores1->trigger();
    ASSERT_EQ(in->SearchOnAllCores, allCores);
    During(60, [&] { QTest::mouseClick(form->StopBtn, Qt::LeftButton); });
    ClickFind();
    EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped")) << in->SearchStatus->text().toStdString();
    EXPECT_EQ(form->Pattern().Count(), 0) << (allCores ? "all cores" : "one core");
    EXPECT_EQ(form->Pattern().AreaH, 29);
    EXPECT_EQ(form->Pattern().AreaW, 29);
  }
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

// A count driven below zero by holding says so in words on the usage grid's tool tip,
// not only in red.
TEST_F(WindowStatesTest, ACountBelowZeroIsSaidInWordsOnTheToolTip) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  form->Tilegrid->SetCell(3, 1, "1");  // fewer than the pattern uses
  form->ReduceBox->setChecked(true);
  Hold();
  ASSERT_EQ(Counts(), std::vector<std::string>{"-3"});
  QApplication::processEvents();
  const QString tip = in->UsageGrid->HeaderToolTip(0);
  EXPECT_TRUE(tip.contains("3 short")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("below zero")) << tip.toStdString();
  EXPECT_EQ(in->UsageGrid->item(1, 0)->toolTip(), tip);
  // Without a shortfall the tip says none.
  form->Tilegrid->SetCell(3, 1, "9");
  QApplication::processEvents();
  EXPECT_FALSE(in->UsageGrid->HeaderToolTip(0).contains("below zero"));
}

// A search that plainly cannot work is not made: the reason with its figures in a
// message and on the status line, and the drawing as it was.
TEST_F(WindowStatesTest, WhatCannotWorkIsSaidAtOnceAndNotSearched) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  const Drawn before = Now();
  struct Case {
    std::vector<Row> rows;
    int64_t height, width;
    const char* message;
  } cases[] = {
      {{{"A", "1", "1", "0", "0000FF"}}, 2, 2, "No tiles are in stock: every count is 0."},
      {{{"A", "1", "1", "3", "0000FF"}},
       2,
       2,
       "The tiles in stock cannot cover the area: together they cover 3 grid cells, and the area has 4 to cover (1 "
       "short)."},
      {{{"A", "2", "3", "50", "0000FF"}},
       2,
       1,
       "The area cannot be covered: it is 1 wide, and no sum of the tile sides in stock (2 and 3) makes 1."},
  };
  form->MaxRunSecs = 100000;  // a search would run on
  for (const Case& c : cases) {
    messages.clear();
    SetTable(c.rows, c.height, c.width);
    QApplication::processEvents();
    const std::vector<tilearea::TUsageGrid::Column> usage = in->UsageGrid->Columns();
    ClickFind();
    ASSERT_EQ(messages.size(), 1u) << c.message;
    EXPECT_TRUE(messages[0].startsWith(c.message)) << MessagesText();
    EXPECT_EQ(in->SearchStatus->text(), "Not searched: " + QString::fromLatin1(c.message));
    const Drawn after = Now();
    EXPECT_EQ(after.pattern, before.pattern) << c.message;
    EXPECT_EQ(after.frame, before.frame) << c.message;
    EXPECT_EQ(after.unit, before.unit) << c.message;
    EXPECT_EQ(after.usage, usage) << c.message;
    EXPECT_FALSE(form->StopBtn->isEnabled());
  }
}

// Save, Export and Print say on the status line what they did.
TEST_F(WindowStatesTest, TheStatusLineConfirmsSaveExportAndPrint) {
  SetTable({{"A", "1", "1", "40", "0000FF"}}, 2, 2);
  ClickFind();
  SaveAs(dir.filePath("bathroom.til"));
  EXPECT_EQ(in->StatusBar1->currentMessage(), "Saved bathroom.til");
  in->StatusBar1->clearMessage();
  form->Save1->trigger();
  EXPECT_EQ(in->StatusBar1->currentMessage(), "Saved bathroom.til");

  fileAnswers = {{dir.filePath("floor.png"), {}}};
  in->ExportPattern1->trigger();
  EXPECT_TRUE(QFile::exists(dir.filePath("floor.png")));
  EXPECT_EQ(in->StatusBar1->currentMessage(), "Exported the pattern to floor.png");

  for (int i = 0; i < 3; ++i) {
    ClickFind();
    Hold();
  }
  const QString pdf = dir.filePath("held.pdf");
  form->PrintDialog1->choosePrinter = [&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  form->PrintSavedPages1->trigger();  // two to a page
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(in->StatusBar1->currentMessage(), "Sent 2 pages to PDF");
  EXPECT_TRUE(messages.empty()) << MessagesText();
  // Cancelled: nothing sent, nothing said.
  in->StatusBar1->clearMessage();
  form->PrintDialog1->choosePrinter = [](QPrinter&, QWidget*) { return false; };
  form->PrintSavedPages1->trigger();
  EXPECT_EQ(in->StatusBar1->currentMessage(), "");
}

}  // namespace
