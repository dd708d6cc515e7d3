// SPDX-License-Identifier: MIT
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <thread>

#include "engine/laying_rules.h"
#include "support/stepping_host.h"
#include "support/window_fixture.h"
#include "ui/jointform.h"
#include "ui/mincutform.h"
#include "ui/usagegrid.h"

using tilearea::TForm1;
using windowtest::WindowTest;

namespace {

class OptionsTest : public WindowTest {
 protected:
  void UseExhaustive() {
    in->ExhaustiveSearch1->trigger();
    ASSERT_EQ(in->SearchMethod, tiling::SearchMethod::Exhaustive);
  }
  // The seconds written after `prefix` in a status text ("... tried in 1.02 s").
  static double SecondsAfter(const QString& text, const char* prefix) {
    const qsizetype at = text.indexOf(QLatin1String(prefix));
    if (at < 0) return -1;
    const QString rest = text.mid(at + qsizetype(qstrlen(prefix)));
    return QLocale().toDouble(rest.section(QLatin1Char(' '), 0, 0));
  }
  int64_t CoveredCells() const {
    int64_t cells = 0;
    for (const auto& p : form->Pattern().Placements) cells += int64_t{p.W} * p.H;
    return cells;
  }
};

TEST_F(OptionsTest, TheDefaultsAreThePlainRandomFill) {
  EXPECT_TRUE(in->RandomFill1->isChecked());
  EXPECT_FALSE(in->ExhaustiveSearch1->isChecked());
  EXPECT_FALSE(in->AvoidFourCorners1->isChecked());
  EXPECT_EQ(in->SearchMethod, tiling::SearchMethod::RandomFill);
  EXPECT_FALSE(in->Rules.Active());
  SetTable({{"A", "1", "2", "8", "0000FF"}}, 4, 4);
  ClickFind();
  EXPECT_FALSE(in->Engine().Rules().Active());
  EXPECT_EQ(CoveredCells(), 16);
  EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsTest, ExhaustiveSearchProvesImpossibilityAtOnce) {
  UseExhaustive();
  form->MaxRunSecs = 3600;  // a random fill would wait for this limit
  SetTable({{"A", "1", "2", "5", "0000FF"}}, 1, 3);
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], tiling::kNoTilingMessage);
  EXPECT_EQ(form->Pattern().Count(), 0);
  EXPECT_TRUE(in->SearchStatus->text().startsWith("No tiling exists")) << in->SearchStatus->text().toStdString();
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(form->SaveBtn->isEnabled());
}

TEST_F(OptionsTest, ExhaustiveSearchCoversWhatTheRandomFillRarelyDoes) {
  UseExhaustive();
  SetTable({{"S", "2", "3", "150", "908070"}}, 30, 30);
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form->Pattern().Count(), 150);
  EXPECT_EQ(CoveredCells(), 900);
  EXPECT_EQ(form->Pattern().AreaW, 30);
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Covered")) << in->SearchStatus->text().toStdString();
  EXPECT_TRUE(in->SearchStatus->text().endsWith("by the exhaustive search"));
  // The view was scaled for the area as the random fill scales it.
  EXPECT_GT(form->ViewFrame.CellW, 0);
}

TEST_F(OptionsTest, TheTimeLimitAndStopEndAnExhaustiveSearch) {
  UseExhaustive();
  // Under a laying rule the search keeps no memory of dead states: this takes long.
  in->AvoidFourCorners1->trigger();
  SetTable({{"T", "1", "3", "200", "0000FF"}, {"D", "1", "2", "200", "FF0000"}}, 20, 20);
  in->Rules.maxJointLength = 6;
  form->MaxRunSecs = 0;
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kCutShortMessage);

  messages.clear();
  form->MaxRunSecs = 3600;
  During(50, [this] { QTest::mouseClick(form->StopBtn, Qt::LeftButton); });
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped")) << in->SearchStatus->text().toStdString();
  EXPECT_FALSE(form->StopBtn->isEnabled());
}

// The status line tells of the search that runs: the other method or another run time
// chosen meanwhile are the next search's, and change neither its progress nor its end.
TEST_F(OptionsTest, TheStatusLineTellsOfTheRunningSearchWhateverIsChosenMeanwhile) {
  SetTable({{"D", "1", "2", "5", "0000FF"}}, 1, 3);  // never covered
  form->MaxRunSecs = 100;
  QString progress;
  During(30, [&] {
    in->ExhaustiveSearch1->trigger();
    form->MaxRunSecs = 7;
    // Long enough for the next progress text, which comes every 150 ms.
    During(300, [&] {
      progress = in->SearchStatus->text();
      QTest::mouseClick(form->StopBtn, Qt::LeftButton);
    });
  });
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(progress.startsWith("Searching: ") && progress.contains(" s of 100 s")) << progress.toStdString();
  const QString end = in->SearchStatus->text();
  EXPECT_TRUE(end.startsWith("Stopped after") && end.contains(" fills, best ")) << end.toStdString();
  EXPECT_EQ(in->SearchMethod, tiling::SearchMethod::Exhaustive);  // for the next search
}

// "Search on all processor cores" is off at first; on, "Find pattern" fills on every
// processor thread: the window shows the cover and its status line, "Stop" ends a
// search that would run for an hour, the limit gives up with one message.
TEST_F(OptionsTest, SearchOnAllCores) {
  EXPECT_FALSE(in->AllCores1->isChecked());
  EXPECT_EQ(in->SearchRequest().jobs, 1);
  in->AllCores1->trigger();
  EXPECT_TRUE(in->SearchOnAllCores);
  EXPECT_EQ(in->SearchRequest().jobs, static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency())));

  SetTable({{"B", "4", "5", "20", "0000FF"}, {"S", "2", "3", "67", "FF0000"}}, 20, 20);
  form->MaxRunSecs = 3600;
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CoveredCells(), 400);
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Covered")) << in->SearchStatus->text().toStdString();

  // 3 x 1 cells and 1 x 2 tiles are never covered.
  SetTable({{"D", "1", "2", "10", "0000FF"}}, 1, 3);
  During(50, [this] { QTest::mouseClick(form->StopBtn, Qt::LeftButton); });
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped")) << in->SearchStatus->text().toStdString();
  EXPECT_FALSE(form->StopBtn->isEnabled());
  EXPECT_TRUE(form->SaveBtn->isEnabled());

  form->MaxRunSecs = 0;
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kGaveUpMessage);
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Gave up")) << in->SearchStatus->text().toStdString();

  in->AllCores1->trigger();
  EXPECT_FALSE(in->SearchOnAllCores);
  EXPECT_EQ(in->SearchRequest().jobs, 1);
}

// The fallback is off at first: the random fill gives up with its message and the
// status line names the exhaustive search. On, the random fill runs a second and the
// exhaustive search goes on: here it proves that no tiling exists, with its message
// alone, and the status line says so.
TEST_F(OptionsTest, TheFallbackToTheExhaustiveSearch) {
  EXPECT_FALSE(in->Fallback1->isChecked());
  EXPECT_FALSE(in->SearchRequest().fallback);
  SetTable({{"D", "1", "2", "10", "0000FF"}}, 1, 3);
  form->MaxRunSecs = 0;
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kGaveUpMessage);
  EXPECT_TRUE(in->SearchStatus->text().endsWith("; the exhaustive search (Options) may cover the area"))
      << in->SearchStatus->text().toStdString();

  in->Fallback1->trigger();
  EXPECT_TRUE(in->FallBackToExhaustive);
  EXPECT_TRUE(in->SearchRequest().fallback);
  EXPECT_EQ(in->SearchRequest().method, tiling::SearchMethod::RandomFill);
  messages.clear();
  form->MaxRunSecs = 30;
  ClickFind();
  EXPECT_EQ(messages, std::vector<QString>{QString::fromLatin1(tiling::kNoTilingMessage)});
  EXPECT_TRUE(in->SearchStatus->text().startsWith("No tiling exists")) << in->SearchStatus->text().toStdString();
  // The time is the whole command's, the random fill's second with it.
  EXPECT_GE(SecondsAfter(in->SearchStatus->text(), "tried in "), 1.0) << in->SearchStatus->text().toStdString();
  EXPECT_EQ(in->SearchMethod, tiling::SearchMethod::RandomFill);

  in->Fallback1->trigger();
  EXPECT_FALSE(in->SearchRequest().fallback);
}

// While the exhaustive search goes on after the random fill, the status line shows its
// progress, and the time runs on from the random fill's start, through to the end.
TEST_F(OptionsTest, TheFallbackShowsTheExhaustiveProgressOnTheCommandsClock) {
  in->Fallback1->trigger();
  // Under a laying rule the exhaustive search keeps no memory of dead states: this
  // takes long, and the random fill never covers it.
  in->AvoidFourCorners1->trigger();
  SetTable({{"T", "1", "3", "200", "0000FF"}, {"D", "1", "2", "200", "FF0000"}}, 20, 21);
  in->Rules.maxJointLength = 6;
  form->MaxRunSecs = 900;
  QString progress;
  During(1500, [&] {
    progress = in->SearchStatus->text();
    QTest::mouseClick(form->StopBtn, Qt::LeftButton);
  });
  ClickFind();
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(progress.startsWith("Exhaustive search: ") && progress.contains(" s of 900 s, "))
      << progress.toStdString();
  EXPECT_GE(SecondsAfter(progress, "Exhaustive search: "), 1.0) << progress.toStdString();
  const QString end = in->SearchStatus->text();
  ASSERT_TRUE(end.startsWith("Stopped after ") && end.endsWith(" of exhaustive search")) << end.toStdString();
  EXPECT_GE(SecondsAfter(end, "Stopped after "), 1.0) << end.toStdString();
}

TEST_F(OptionsTest, TheRuleItemsSetTheRulesTheSearchesUse) {
  in->AvoidFourCorners1->trigger();
  EXPECT_TRUE(in->Rules.avoidFourCorners);
  in->execDialog = [](QDialog& d) {
    static_cast<tilearea::TJointForm&>(d).JointEdit->SetValue(120);
    return int(QDialog::Accepted);
  };
  in->LongestJoint1->trigger();
  EXPECT_EQ(in->Rules.maxJointLength, 120);
  EXPECT_TRUE(in->LongestJoint1->isChecked());
  EXPECT_EQ(in->LongestJoint1->text(), "Longest straight &joint: 120...");
  in->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
  in->LongestJoint1->trigger();  // cancelled: the limit stays
  EXPECT_EQ(in->Rules.maxJointLength, 120);
  // 1 x 1 tiles can never avoid four-corner joints: the search gives up at once.
  SetTable({{"A", "1", "1", "30", "0000FF"}}, 3, 3);
  form->MaxRunSecs = 0;
  ClickFind();
  EXPECT_EQ(in->Engine().Rules(), in->Rules);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kGaveUpMessage);
  in->AvoidFourCorners1->trigger();
  EXPECT_FALSE(in->Rules.avoidFourCorners);
  // Tiles of one size kept apart: 1 x 1 tiles alone never can be, and the search that
  // proves it says so.
  in->ApartSizes1->trigger();
  EXPECT_TRUE(in->Rules.apartSizes);
  in->ApartTypes1->trigger();
  EXPECT_TRUE(in->Rules.apartTypes);
  in->ExhaustiveSearch1->trigger();
  messages.clear();
  ClickFind();
  EXPECT_EQ(in->Engine().Rules(), in->Rules);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kNoTilingMessage);
  in->ApartSizes1->trigger();
  in->ApartTypes1->trigger();
  EXPECT_FALSE(in->Rules.apartSizes || in->Rules.apartTypes);
}

// The smallest cut piece: the item's dialog sets it; a search on tiles that cannot keep
// it at an edge is refused with the edge and the lengths, and one that can keeps it on
// every tile cut there, in both methods.
TEST_F(OptionsTest, TheSmallestCutPieceIsSetRefusedWhereNoTileKeepsItAndKeptWhereOneDoes) {
  in->execDialog = [](QDialog& d) {
    static_cast<tilearea::TMinCutForm&>(d).MinCutEdit->SetValue(40);
    return int(QDialog::Accepted);
  };
  in->MinCut1->trigger();
  EXPECT_EQ(in->Rules.minCut, 40);
  EXPECT_TRUE(in->MinCut1->isChecked());
  EXPECT_EQ(in->MinCut1->text(), "&Smallest cut piece: 40...");
  in->execDialog = [](QDialog&) { return int(QDialog::Rejected); };
  in->MinCut1->trigger();  // cancelled: the limit stays
  EXPECT_EQ(in->Rules.minCut, 40);
  in->CutAtEnd1->trigger();
  // 95 wide on the 30 grid: 4 cells, the last one holding a strip of 5.
  SetTable({{"A", "30", "30", "40", "0000FF"}, {"B", "30", "60", "20", "FF0000"}}, 60, 95);
  messages.clear();
  ClickFind();
  const std::string why =
      "The smallest cut piece of 40 cannot be kept at the right edge: the grid leaves a strip of 5 there, and the "
      "tile sides in stock (30 and 60) leave at most 35.";
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0].section('\n', 0, 0).toStdString(), why);
  EXPECT_TRUE(in->SearchStatus->text().contains(QString::fromStdString(why))) << in->SearchStatus->text().toStdString();
  in->execDialog = [](QDialog& d) {
    static_cast<tilearea::TMinCutForm&>(d).MinCutEdit->SetValue(30);
    return int(QDialog::Accepted);
  };
  in->MinCut1->trigger();
  for (bool exhaustive : {false, true}) {
    (exhaustive ? in->ExhaustiveSearch1 : in->RandomFill1)->trigger();
    for (int k = 0; k < 3; ++k) {
      messages.clear();
      ClickFind();
      ASSERT_TRUE(messages.empty()) << messages[0].toStdString();
      ASSERT_EQ(CoveredCells(), 8);
      EXPECT_EQ(in->Engine().Rules().minCut, 30);
      // Every tile reaching the last column is two cells wide: it keeps 35.
      for (const tiling::TPlacedTile& p : form->Pattern().Placements)
        EXPECT_TRUE(p.Col + p.W < 4 || p.W == 2) << exhaustive << " " << p.Col << " " << p.W;
    }
  }
}

TEST_F(OptionsTest, TheJointDialogRefusesANegativeLimit) {
  tilearea::TJointForm& dialog = *in->JointForm;
  dialog.show();
  dialog.JointEdit->setText("-2");
  dialog.OKBtn->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], tilearea::kNegativeJointMessage);
  dialog.JointEdit->setText("0");
  dialog.OKBtn->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace

namespace {

TEST_F(OptionsTest, BothMethodsHonourTheLayingRules) {
  SetTable({{"A", "1", "2", "40", "0000FF"}, {"B", "2", "2", "20", "FF0000"}}, 6, 8);
  in->AvoidFourCorners1->trigger();
  for (bool exhaustive : {false, true}) {
    (exhaustive ? in->ExhaustiveSearch1 : in->RandomFill1)->trigger();
    for (int k = 0; k < 3; ++k) {
      messages.clear();
      ClickFind();
      ASSERT_TRUE(messages.empty()) << messages[0].toStdString();
      ASSERT_EQ(CoveredCells(), 48);
      EXPECT_TRUE(tiling::ObeysLayingRules(form->Pattern(), 8, 6, form->UnitSize(), in->Rules)) << exhaustive;
    }
  }
}

}  // namespace

namespace {

// What the search command alone does with the window's generator seeded alike.
TEST_F(OptionsTest, WithTheDefaultsFindPatternIsThePlainSearchCommand) {
  const std::vector<windowtest::Row> rows = {
      {"A", "20", "40", "30", "0000FF"}, {"B", "40", "40", "10", "FF0000"}, {"C", "20", "20", "12", "00FF00"}};
  for (uint64_t seed : {1u, 5u, 99u}) {
    SetTable(rows, 160, 200);
    in->SeedRandom(seed);
    ClickFind();
    const tiling::TSavedfig shown = form->Pattern();
    const tiling::TDrawFrame frame = form->ViewFrame;

    tiling::PlainTileTable table;
    for (const auto& r : rows) table.AddRow({r[0], r[1], r[2], r[3], r[4]});
    table.SetAreaHeight(160);
    table.SetAreaWidth(200);
    auto engine = tiling::MakeReferenceEngine(table);
    tiling::test::SteppingHost host(seed);
    tiling::TDrawFrame direct{frame.Left, frame.Top, 0, 0};
    tiling::SearchRequest request;
    request.panelWidth = form->Panel1->width();
    request.panelHeight = form->Panel1->height();
    EXPECT_EQ(tiling::Search(*engine, host, request, direct).outcome, tiling::SearchOutcome::Covered);
    EXPECT_EQ(shown, engine->Pattern()) << seed;
    EXPECT_EQ(frame, direct) << seed;
  }
}

// The dialog's label shows its whole text, in whatever font the desktop gives it.
TEST_F(OptionsTest, TheJointDialogShowsItsWholeLabel) {
  tilearea::TJointForm* form1 = in->JointForm;
  form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1));
  const QLabel* label = form1->Label1;
  QString shown = label->text();  // as shown: the mnemonic's marker is not drawn
  shown.remove(QLatin1Char('&'));
  EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
  EXPECT_TRUE(form1->rect().contains(label->geometry()));
  form1->hide();
}

TEST_F(OptionsTest, ANegativeLimitEndsAnExhaustiveSearchAtItsFirstCheck) {
  UseExhaustive();
  in->AvoidFourCorners1->trigger();
  SetTable({{"T", "1", "3", "200", "0000FF"}, {"D", "1", "2", "200", "FF0000"}}, 20, 20);
  in->Rules.maxJointLength = 6;
  form->MaxRunSecs = -5;
  ClickFind();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kCutShortMessage);
}

}  // namespace

// Options › Cut tiles at the edges: off at first, where a search says what the whole
// cells leave bare; at most one way checked; a search cuts as chosen, says what it cut,
// and the pattern held keeps its grid.
TEST_F(OptionsTest, CutTilesAtTheEdges) {
  EXPECT_FALSE(in->CutAtEnd1->isChecked());
  EXPECT_FALSE(in->CutCentred1->isChecked());
  EXPECT_EQ(in->SearchRequest().cutEdges, tiling::TCutMode::None);
  SetTable({{"S", "30", "30", "200", "0000FF"}}, 310, 365);
  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CoveredCells(), 12 * 10);
  EXPECT_TRUE(in->SearchStatus->text().endsWith(
      QString::fromUtf8(". 5 length units of the width and 10 of the height are not tiled; Options \u203a Cut tiles at "
                        "the edges covers them")))
      << in->SearchStatus->text().toStdString();

  in->CutCentred1->trigger();
  EXPECT_EQ(in->CutEdges, tiling::TCutMode::Centre);
  in->CutAtEnd1->trigger();
  EXPECT_EQ(in->CutEdges, tiling::TCutMode::End);
  EXPECT_FALSE(in->CutCentred1->isChecked());
  in->CutAtEnd1->trigger();  // unchecked: off again
  EXPECT_EQ(in->CutEdges, tiling::TCutMode::None);
  in->CutCentred1->trigger();
  EXPECT_EQ(in->SearchRequest().cutEdges, tiling::TCutMode::Centre);

  ClickFind();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(CoveredCells(), 13 * 11);
  EXPECT_EQ(form->Pattern().Cut, (tiling::TCutGrid{tiling::TCutMode::Centre, 30, -12, -10}));
  // Every tile along the four edges is cut: 2 x 13 + 2 x 9; what is cut off is the
  // grid's 390 x 330 less the area's 365 x 310.
  EXPECT_TRUE(
      in->SearchStatus->text().endsWith(". 44 tiles cut, 15,550 of their area cut off (12.1% of the tiles used)"))
      << in->SearchStatus->text().toStdString();
  const auto& columns = in->UsageGrid->Columns();
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].used, "99+44");
  EXPECT_EQ(columns[1].id, "cut off");
  EXPECT_EQ(columns[1].used, "12%");
  EXPECT_EQ(columns[1].left, "15550");

  QTest::mouseClick(form->SaveBtn, Qt::LeftButton);
  ASSERT_EQ(in->HeldPatternCount(), 1);
  EXPECT_EQ(in->HeldPattern(0).Cut, form->Pattern().Cut);
}
