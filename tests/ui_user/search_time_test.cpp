// SPDX-License-Identifier: MIT
// The search's figures are search time: what the user spends in a dialog opened
// during a search, or in the box the search ends with, neither counts towards the
// status line's seconds nor uses up the run-time limit. The clock is the test's:
// it moves a microsecond at each reading, and jumps while a box or dialog waits.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QScreen>

#include "support/window_fixture.h"
#include "ui/usagegrid.h"

namespace {

using windowtest::WindowTest;

class SearchTimeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    in->SetSearchClock([this] { return now += 1e-6; });
    in->showMessage = [this](const QString& text) {
      messages.push_back(text);
      now += waitInBox;  // the user reads the box
    };
  }
  // The seconds the status line gives.
  double StatusSeconds() const {
    static const QRegularExpression seconds(QStringLiteral("(?:after|in) ([0-9.]+) s"));
    const QRegularExpressionMatch m = seconds.match(in->SearchStatus->text());
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
  }
  double now = 1000;
  double waitInBox = 0;
};

// 1 x 2 tiles in a 3 x 1 area: every fill ends at a dead end, and no tiling exists.
const std::vector<windowtest::Row> kDeadEnds = {{"A", "1", "2", "5", "0000FF"}};

TEST_F(SearchTimeTest, TheBoxASearchEndsWithDoesNotCount) {
  struct Case {
    const char* name;
    tiling::SearchMethod method;
    const char* status;  // how the status line begins
  } cases[] = {
      {"random fill giving up", tiling::SearchMethod::RandomFill, "Gave up after"},
      {"exhaustive search finding none", tiling::SearchMethod::Exhaustive, "No tiling exists"},
  };
  for (const Case& c : cases) {
    SetTable(kDeadEnds, 1, 3);
    in->SearchMethod = c.method;
    form->MaxRunSecs = 0;  // the first dead end after any time gives up
    waitInBox = 20;
    messages.clear();
    ClickFind();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_TRUE(in->SearchStatus->text().startsWith(c.status))
        << c.name << ": " << in->SearchStatus->text().toStdString();
    EXPECT_GE(StatusSeconds(), 0) << c.name;
    EXPECT_LT(StatusSeconds(), 1) << c.name << ": " << in->SearchStatus->text().toStdString();
  }
}

TEST_F(SearchTimeTest, ADialogOpenDuringASearchNeitherCountsNorUsesUpTheLimit) {
  SetTable(kDeadEnds, 1, 3);
  form->MaxRunSecs = 30;
  bool searchingAfterDialog = false;
  // The run-time dialog, opened during the search and left open for 100 s.
  in->execDialog = [this](QDialog& dialog) {
    now += 100;
    return dialog.result();
  };
  During(20, [this] { form->SetMaxRunTime1->trigger(); });
  During(60, [&] {
    searchingAfterDialog = in->Searching();
    form->StopBtnClick();
  });
  ClickFind();
  EXPECT_TRUE(searchingAfterDialog) << "the search gave up on the dialog's time";
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped after")) << in->SearchStatus->text().toStdString();
  EXPECT_LT(StatusSeconds(), 1) << in->SearchStatus->text().toStdString();
  EXPECT_TRUE(messages.empty());
}

// A message over a dialog that was opened during a search (a value refused in it)
// stands the clock still once, within the dialog's time: the search's own 5 s count.
TEST_F(SearchTimeTest, AMessageOverADialogStandsTheClockStillOnce) {
  SetTable(kDeadEnds, 1, 3);
  form->MaxRunSecs = 30;
  waitInBox = 20;
  in->execDialog = [this](QDialog& dialog) {
    now += 100;
    in->ShowMessage(QStringLiteral("That value is refused."));
    return dialog.result();
  };
  During(20, [this] { form->SetMaxRunTime1->trigger(); });
  During(60, [this] { now += 5; });
  During(100, [this] { form->StopBtnClick(); });
  ClickFind();
  ASSERT_EQ(messages.size(), 1u) << MessagesText();
  EXPECT_TRUE(in->SearchStatus->text().startsWith("Stopped after")) << in->SearchStatus->text().toStdString();
  EXPECT_NEAR(StatusSeconds(), 5, 0.5) << in->SearchStatus->text().toStdString();
}

// At every moment of a search the drawing shows the fill the usage table counts:
// an exhaustive search, which repaints nothing until it ends, starts from an empty
// drawing, not from the pattern before it.
TEST_F(SearchTimeTest, TheDrawingAndTheUsageAgreeDuringASearch) {
  SetTable({{"A", "1", "1", "900", "0000FF"}}, 2, 2);
  ClickFind();
  ASSERT_EQ(form->Pattern().Count(), 4);
  // Where the red pattern lies on the screen: the middle of its first tile.
  const QPoint tile = in->Drawing->mapTo(form.get(), QPoint(form->ViewFrame.Left + form->ViewFrame.CellW / 2,
                                                            form->ViewFrame.Top + form->ViewFrame.CellH / 2));
  auto onScreen = [&] {
    // What the window shows: its last painted image, not a fresh paint.
    const QImage shown = form->screen()->grabWindow(form->winId()).toImage();
    return shown.pixelColor(tile * shown.devicePixelRatio());
  };
  ASSERT_EQ(onScreen(), QColor(255, 0, 0));
  // An exhaustive search that takes long to prove there is no tiling: 812 cells of
  // 2 x 3 tiles and one 1 x 5.
  SetTable({{"A", "2", "3", "900", "0000FF"}, {"B", "1", "5", "1", "00FF00"}}, 29, 28);
  in->SearchMethod = tiling::SearchMethod::Exhaustive;
  form->MaxRunSecs = 100000;
  QColor shownDuring;
  QString usedDuring;
  int placementsDuring = -1;
  During(50, [&] {
    shownDuring = onScreen();
    usedDuring = in->UsageGrid->Columns().at(0).used;
    placementsDuring = form->Pattern().Count();
    form->StopBtnClick();
  });
  ClickFind();
  EXPECT_EQ(placementsDuring, 0);
  EXPECT_EQ(usedDuring, "0");
  EXPECT_NE(shownDuring, QColor(255, 0, 0)) << "the drawing still showed the pattern before the search";
}

}  // namespace
