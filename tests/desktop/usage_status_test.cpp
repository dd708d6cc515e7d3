// SPDX-License-Identifier: MIT
// The tile usage grid and the search's status line of the main window.
#include <QImage>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <sstream>

#include "support/files.h"
#include "support/window_fixture.h"
#include "tools/tilefill.h"
#include "ui/search_status.h"
#include "ui/usagegrid.h"

using tilearea::TUsageGrid;
using Column = TUsageGrid::Column;
using tiling::SearchOutcome;
using tiling::SearchStats;
using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace windowtest {
namespace {

TSavedfig PatternOf(const std::vector<std::string>& ids) {
  TSavedfig p;
  int col = 0;
  for (const std::string& id : ids) p.Placements.push_back(TPlacedTile{col++, 0, 1, 1, id, 0xFF});
  return p;
}

class UsageTest : public WindowTest {};

TEST_F(UsageTest, CountsThePatternsTilesPerTypeAndWhatWouldBeLeft) {
  SetTable({{"A", "1", "1", "3", "0000FF"},
            {"B", "1", "1", "x", "0000FF"},
            {"C", "1", "1", "1", "0000FF"},
            {"D", "1", "1", "7", "0000FF"}},
           1, 8);
  // "a" differs from "A" in case only, and "Z" names no row: both count as other.
  in->Engine().SetPattern(PatternOf({"A", "C", "B", "A", "Z", "C", "a"}));
  in->UpdateUsage();
  EXPECT_EQ(
      in->UsageGrid->Columns(),
      (std::vector<Column>{{"A", "2", "1"}, {"B", "1", "?"}, {"C", "2", "-1"}, {"D", "0", "7"}, {"other", "2", ""}}));
  // Using more than the stock shows in red.
  EXPECT_EQ(in->UsageGrid->item(1, 2)->foreground().color(), QColor(Qt::red));
  EXPECT_NE(in->UsageGrid->item(1, 0)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(in->UsageGrid->horizontalHeaderItem(0)->text(), "A");
  EXPECT_EQ(in->UsageGrid->item(0, 0)->toolTip(), "A: 2 used, 1 of 3 left");
  // The grid stands in the gap between the tile group and "Find pattern", and never
  // scrolls: every column is inside it.
  EXPECT_GE(in->UsageGrid->y(), form->GroupBox2->geometry().bottom());
  EXPECT_LE(in->UsageGrid->geometry().bottom(), form->GetNextBtn->y());
  EXPECT_TRUE(in->UsageGrid->isVisible());
}

TEST_F(UsageTest, FollowsSearchesHoldingShowingHeldPatternsAndTableEdits) {
  SetTable({{"A", "1", "1", "10", "0000FF"}}, 2, 3);
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 6);
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "6", "4"}}));

  // Holding with reduced counts takes the pattern's tiles out of the stock: the
  // shown pattern's tiles are not taken out a second time, and no shortage shows.
  form->ReduceBox->setChecked(true);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(form->Tilegrid->Cell(3, 1), "4");
  QCoreApplication::processEvents();
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "6", "4"}}));

  // An edit of the table (a new row, a new count).
  form->Tilegrid->SetRowCount(3);
  for (int c = 0; c < 5; ++c) form->Tilegrid->SetCell(c, 2, Row{"B", "1", "1", "2", "00FF00"}[static_cast<size_t>(c)]);
  form->Tilegrid->SetCell(3, 1, "20");
  QCoreApplication::processEvents();
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "6", "20"}, {"B", "0", "2"}}));

  // A new search on a smaller area, then the held pattern shown again.
  form->AreaHeightEdit->SetValue(1);
  form->AreaWidthEdit->SetValue(1);
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 1);
  const Column a = in->UsageGrid->Columns()[0], b = in->UsageGrid->Columns()[1];
  EXPECT_EQ(std::stoi(a.used.toStdString()) + std::stoi(b.used.toStdString()), 1);
  // A new pattern's tiles are still in the stock.
  EXPECT_EQ(std::stoi(a.left.toStdString()), 20 - std::stoi(a.used.toStdString()));
  // The held pattern shown again: its tiles were taken out when it was held.
  SelectHeld(0);
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "6", "20"}, {"B", "0", "2"}}));
  EXPECT_TRUE(messages.empty());
}

// A tile Id longer than a placement keeps ("LONGNAME" is placed as "LONGNA"): the
// usage grid and tilefill count the pattern's tiles alike, for the row they came
// from. Holding with reduced counts matches whole Ids, so it finds no row for them.
TEST_F(UsageTest, ALongIdIsCountedAlikeByTheGridAndTilefill) {
  testsupport::TempDir dir;
  const std::string file = dir.Write("long.til", "TABLESIZE 4,1\r\nTILE LONGNAME,1,2,5,0000FF\r\n");
  Open(QString::fromStdString(file));
  ASSERT_EQ(form->Pattern().Count(), 2) << MessagesText();
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"LONGNAME", "2", "3"}}));
  std::ostringstream out, err;
  ASSERT_EQ(tilefill::Run({file}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("\ntiles used: LONGNAME 1x2 2 of 5\n"), std::string::npos) << out.str();

  form->ReduceBox->setChecked(true);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  EXPECT_EQ(messages, std::vector<QString>(2, "System error: Tile with ID LONGNA not found "));
  EXPECT_EQ(form->Tilegrid->Cell(tiling::kColCount, 1), "5");
  EXPECT_TRUE(form->PatternHeld);
}

// A message box of the hold command (an Id not in the table) lets events run while
// the counts are being lowered, the grid's queued update among them: once the hold is
// done, the grid shows the counts as they stand, the pattern's tiles taken out.
TEST_F(UsageTest, HoldingEndsWithTheCountsAsTheyStandAfterAMessage) {
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 1, 2);
  TSavedfig shown = PatternOf({"A", "Z"});  // covering its area of 1 x 2, as found
  shown.AreaW = 2;
  shown.AreaH = 1;
  in->ComputeAndStoreUnitSize();
  in->Engine().SetPattern(shown);
  in->showMessage = [this](const QString& text) {
    messages.push_back(text);
    QCoreApplication::processEvents();  // as a message box's own loop does
  };
  form->ReduceBox->setChecked(true);
  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(messages, std::vector<QString>{"System error: Tile with ID Z not found "});
  QCoreApplication::processEvents();
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "1", "3"}, {"other", "1", ""}}));
}

// One grid shown one usage after another: every cell, tool tip and colour follows,
// whether a column's counts, its stock, its Ids or the number of columns change.
TEST(UsageGridTest, FollowsEachUsageShownAfterAnother) {
  using tiling::PatternUsage;
  using tiling::TileUsage;
  struct Step {
    const char* name;
    PatternUsage usage;
    std::vector<Column> columns;
    std::vector<QString> tips;
  };
  auto row = [](const char* id, int64_t used, int64_t count, bool known = true) {
    return TileUsage{0, id, used, known, count, count - used};
  };
  const std::vector<Step> steps = {
      {"first",
       {{row("A", 2, 3), row("B", 1, 0, false), row("C", 4, 3)}, 0, false},
       {{"A", "2", "1"}, {"B", "1", "?"}, {"C", "4", "-1"}},
       {"A: 2 used, 1 of 3 left", "B: 1 used; its count is not a number",
        "C: 4 used, -1 of 3 left, 1 short: the count is below zero, more tiles laid than there are"}},
      {"counts change, the shortage goes",
       {{row("A", 3, 3), row("B", 1, 0, false), row("C", 1, 3)}, 0, false},
       {{"A", "3", "0"}, {"B", "1", "?"}, {"C", "1", "2"}},
       {"A: 3 used, 0 of 3 left", "B: 1 used; its count is not a number", "C: 1 used, 2 of 3 left"}},
      {"the same counts, taken out",
       {{row("A", 3, 3), row("B", 1, 0, false), row("C", 1, 3)}, 0, true},
       {{"A", "3", "0"}, {"B", "1", "?"}, {"C", "1", "2"}},
       {"A: 3 used, taken out of the count already; 0 left", "B: 1 used; its count is not a number",
        "C: 1 used, taken out of the count already; 2 left"}},
      {"fewer columns, a new shortage",
       {{row("A", 5, 3), row("B", 0, 0, false)}, 2, false},
       {{"A", "5", "-2"}, {"B", "0", "?"}, {"other", "2", ""}},
       {"A: 5 used, -2 of 3 left, 2 short: the count is below zero, more tiles laid than there are",
        "B: 0 used; its count is not a number", "2 tiles whose Id is not in the table"}},
      {"other Ids, as many columns",
       {{row("X", 1, 1), row("Y", 0, 2), row("Z", 2, 1)}, 0, false},
       {{"X", "1", "0"}, {"Y", "0", "2"}, {"Z", "2", "-1"}},
       {"X: 1 used, 0 of 1 left", "Y: 0 used, 2 of 2 left",
        "Z: 2 used, -1 of 1 left, 1 short: the count is below zero, more tiles laid than there are"}},
  };
  TUsageGrid grid;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    grid.Show(step.usage);
    ASSERT_EQ(grid.Columns(), step.columns);
    ASSERT_EQ(grid.columnCount(), static_cast<int>(step.columns.size()));
    for (int c = 0; c < grid.columnCount(); ++c) {
      const Column& col = step.columns[static_cast<size_t>(c)];
      const QString& tip = step.tips[static_cast<size_t>(c)];
      EXPECT_EQ(grid.horizontalHeaderItem(c)->text(), col.id);
      EXPECT_EQ(grid.HeaderToolTip(c), tip);
      EXPECT_EQ(grid.item(0, c)->text(), col.used);
      EXPECT_EQ(grid.item(1, c)->text(), col.left);
      EXPECT_EQ(grid.item(0, c)->toolTip(), tip);
      EXPECT_EQ(grid.item(1, c)->toolTip(), tip);
      EXPECT_NE(grid.item(0, c)->foreground().color(), QColor(Qt::red));
      EXPECT_EQ(grid.item(1, c)->foreground().color() == QColor(Qt::red), col.left.startsWith('-')) << c;
    }
  }
}

// The grid paints its cells from pictures of them: the very pixels the styled
// delegate paints, the first time a text is shown and from then on.
TEST(UsageGridTest, PaintsItsCellsAsTheStyledDelegate) {
  TUsageGrid grid;
  grid.resize(265, TUsageGrid::kHeight);
  auto row = [](const char* id, int64_t used, int64_t count) {
    return tiling::TileUsage{0, id, used, true, count, count - used};
  };
  const std::vector<tiling::PatternUsage> usages = {
      {{row("A", 2, 3), row("B", 12, 10), row("C", 0, 7)}, 1, false},
      {{row("A", 3, 3), row("B", 1, 10), row("C", 8, 7)}, 0, false},
      {{row("A", 2, 3), row("B", 12, 10), row("C", 0, 7)}, 1, false},
  };
  for (size_t i = 0; i < usages.size(); ++i) {
    SCOPED_TRACE(i);
    grid.Show(usages[i]);
    QAbstractItemDelegate* own = grid.itemDelegate();
    const QImage shown = grid.grab().toImage();
    QStyledItemDelegate styled;
    grid.setItemDelegate(&styled);
    const QImage expected = grid.grab().toImage();
    grid.setItemDelegate(own);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown == expected);
    // The comparison sees the counts: other counts paint other pixels.
    if (i == 1) {
      grid.Show(usages[0]);
      EXPECT_FALSE(grid.grab().toImage() == expected);
    }
  }
}

// ---------------------------------------------------------------------------

struct TextCase {
  const char* name;
  SearchStats stats;
  double secs;
  const char* progress;  // with a limit of 30 s
  const char* covered;
  const char* gaveUp;
  const char* stopped;
};

class StatusTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

TEST_P(StatusTextTest, ReadsAsDesigned) {
  const TextCase& c = GetParam();
  EXPECT_EQ(tilearea::SearchProgressText(c.stats, c.secs, 30), c.progress);
  EXPECT_EQ(tilearea::SearchEndText(SearchOutcome::Covered, c.stats, c.secs), c.covered);
  EXPECT_EQ(tilearea::SearchEndText(SearchOutcome::GaveUp, c.stats, c.secs), c.gaveUp);
  EXPECT_EQ(tilearea::SearchEndText(SearchOutcome::Stopped, c.stats, c.secs), c.stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTextTest,
    ::testing::Values(TextCase{"Typical",
                               {5000, 1234, 87, 100},
                               3.24,
                               "Searching: 1,234 fills tried, 3.24 s of 30 s, best fill 87 % of the area",
                               "Covered in 3.24 s after 1,234 fills",
                               "Gave up after 3.24 s (1,234 fills, best 87 %)",
                               "Stopped after 3.24 s (1,234 fills, best 87 %)"},
                      // One fill; the share is rounded down, so 100 % means covered.
                      TextCase{"OneFill",
                               {10, 1, 299, 300},
                               0.421,
                               "Searching: 1 fill tried, 0.42 s of 30 s, best fill 99 % of the area",
                               "Covered in 0.42 s after 1 fill",
                               "Gave up after 0.42 s (1 fill, best 99 %)",
                               "Stopped after 0.42 s (1 fill, best 99 %)"},
                      TextCase{"Long",
                               {0, 4567000, 93, 100},
                               30.04,
                               "Searching: 4,567,000 fills tried, 30.0 s of 30 s, best fill 93 % of the area",
                               "Covered in 30.0 s after 4,567,000 fills",
                               "Gave up after 30.0 s (4,567,000 fills, best 93 %)",
                               "Stopped after 30.0 s (4,567,000 fills, best 93 %)"},
                      // Times in one form: what rounds to ten seconds has one decimal.
                      TextCase{"JustUnderTen",
                               {0, 2, 50, 100},
                               9.996,
                               "Searching: 2 fills tried, 10.0 s of 30 s, best fill 50 % of the area",
                               "Covered in 10.0 s after 2 fills",
                               "Gave up after 10.0 s (2 fills, best 50 %)",
                               "Stopped after 10.0 s (2 fills, best 50 %)"},
                      // An area without cells (set-up failed) has no share to divide by.
                      TextCase{"NoArea",
                               {0, 0, 0, 0},
                               0.0,
                               "Searching: 0 fills tried, 0.00 s of 30 s, best fill 0 % of the area",
                               "Covered in 0.00 s after 0 fills",
                               "Gave up after 0.00 s (0 fills, best 0 %)",
                               "Stopped after 0.00 s (0 fills, best 0 %)"}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

class StatusLineTest : public WindowTest {
 protected:
  QString Status() const { return in->SearchStatus->text(); }
  static bool Matches(const QString& text, const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
  }
};

TEST_F(StatusLineTest, SaysHowEachSearchEnded) {
  // The status line sits at the bottom, under the credit line.
  EXPECT_TRUE(in->SearchStatus->isVisible());
  EXPECT_GE(in->StatusBar1->mapTo(form.get(), QPoint(0, 0)).y(),
            form->StaticText1->mapTo(form.get(), QPoint(0, form->StaticText1->height())).y());

  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  ClickFind();
  EXPECT_TRUE(Matches(Status(), R"(Covered in \d+\.\d\d s after 1 fill)")) << Status().toStdString();

  // 1 x 2 tiles in a 3 x 1 area: every fill covers two of the three cells.
  SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);
  form->MaxRunSecs = 0;
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(Matches(
      Status(),
      R"(Gave up after \d+\.\d\d s \([\d,]+ fills?, best 66 %\); the exhaustive search \(Options\) may cover the area)"))
      << Status().toStdString();

  // While it runs: progress; after "Stop": the figures it ended with.
  form->MaxRunSecs = 100000;
  QString during;
  During(400, [&] {
    during = Status();
    QTest::mouseClick(form->StopBtn, Qt::LeftButton);
  });
  ClickFind();
  EXPECT_TRUE(Matches(
      during, R"(Searching: [\d,]+ fills tried, (\d\.\d\d|\d\d+\.\d) s of 100,000 s, best fill 66 % of the area)"))
      << during.toStdString();
  EXPECT_TRUE(Matches(Status(), R"(Stopped after \d+\.\d\d s \([\d,]+ fills, best 66 %\))")) << Status().toStdString();
  const QString fills = QLocale().toString(static_cast<qulonglong>(in->Engine().Stats().fills));
  EXPECT_TRUE(Status().contains("(" + fills + " fills")) << Status().toStdString();
  EXPECT_EQ(messages.size(), 1u);
}

// A search that gives up at its first dead end lets no events through before its
// message: the box still comes with "Stop" enabled and the progress on the status line,
// and the window is idle and says how it ended once the box is closed.
TEST_F(StatusLineTest, AMessageDuringTheSearchComesWithItsProgress) {
  SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);
  form->MaxRunSecs = 0;
  QString during;
  bool stopEnabled = false;
  in->showMessage = [&](const QString& text) {
    messages.push_back(text);
    during = Status();
    stopEnabled = form->StopBtn->isEnabled();
  };
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(
      Matches(during, R"(Searching: [\d,]+ fills? tried, (\d\.\d\d|\d\d+\.\d) s of 0 s, best fill 66 % of the area)"))
      << during.toStdString();
  EXPECT_TRUE(stopEnabled);
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(Matches(
      Status(),
      R"(Gave up after \d+\.\d\d s \([\d,]+ fills?, best 66 %\); the exhaustive search \(Options\) may cover the area)"))
      << Status().toStdString();
  // Then one that covers at once: straight to its outcome, "Stop" never enabled.
  SetTable({{"A", "1", "1", "4", "0000FF"}}, 2, 2);
  form->MaxRunSecs = 30;
  ClickFind();
  EXPECT_TRUE(Matches(Status(), R"(Covered in \d+\.\d\d s after 1 fill)")) << Status().toStdString();
  EXPECT_EQ(in->UsageGrid->Columns(), (std::vector<Column>{{"A", "4", "0"}}));
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StatusLineTest, ASearchThatFailsSaysSo) {
  SetTable({{"A", "1", "x", "5", "0000FF"}}, 1, 3);
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(Matches(Status(), R"(Search ended by an error after \d+\.\d\d s: .+)")) << Status().toStdString();
  EXPECT_TRUE(Status().endsWith(": " + messages[0])) << Status().toStdString();
}

}  // namespace
}  // namespace windowtest
