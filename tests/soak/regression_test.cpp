// SPDX-License-Identifier: MIT
// Faults the random run found, each cut down to the few steps that show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/window_fixture.h"
#include "ui/mainwindow.h"

using tilearea::TForm1;
using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace {

class SoakRegressionTest : public windowtest::WindowTest {
 protected:
  // Runs `f` once a running search lets events through.
  void During(std::function<void()> f) {
    WindowTest::During(20, [this, f = std::move(f)] {
      ASSERT_TRUE(in->Searching());
      f();
    });
  }

  // Every placement lies within the area the pattern records, at unit 1.
  static void ExpectWithinItsArea(const TSavedfig& p) {
    for (const TPlacedTile& t : p.Placements) {
      EXPECT_LE(t.Col + t.W, p.AreaW) << "placement at column " << t.Col;
      EXPECT_LE(t.Row + t.H, p.AreaH) << "placement at row " << t.Row;
    }
  }
};

// A fill shown while a search runs records the area of that search; it used to
// record the area of the search before, so that holding, showing or printing it drew
// tiles outside the area it claimed. Such a fill is not held at all now: it does not
// cover its area.
TEST_F(SoakRegressionTest, APatternHeldDuringASearchRecordsTheAreaOfItsFill) {
  SetTable({{"A", "1", "1", "1", "0000FF"}}, 1, 1);
  form->GetNextBtn->click();  // covers 1 x 1: the pattern records 1 x 1
  ASSERT_EQ(form->Pattern().AreaW, 1);
  // 1 x 2 tiles in 3 x 1 cells: every fill ends at a dead end with one tile.
  SetTable({{"D", "1", "2", "5", "FF0000"}}, 1, 3);
  form->MaxRunSecs = 100000;
  TSavedfig fill;
  During([this, &fill] {
    fill = form->Pattern();
    form->SaveBtn->click();
    form->StopBtn->click();
  });
  form->GetNextBtn->click();
  EXPECT_EQ(fill.AreaW, 3);
  EXPECT_EQ(fill.AreaH, 1);
  ExpectWithinItsArea(fill);
  EXPECT_EQ(in->HeldPatternCount(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("This pattern does not cover the area")) << MessagesText();
}

// The area typed while a search lets events through at its last dead end, the one
// at which it gives up: the fill that is kept was made in the area before, and the
// pattern used to record the new one.
TEST_F(SoakRegressionTest, ASearchThatGivesUpRecordsTheAreaItsFillWasMadeIn) {
  SetTable({{"D", "1", "2", "5", "FF0000"}}, 1, 3);
  form->MaxRunSecs = 1;
  During([this] {
    form->AreaWidthEdit->SetValue(1);
    QTest::qSleep(1100);  // past the limit: this dead end gives up
  });
  form->GetNextBtn->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].toStdString(), tiling::kGaveUpMessage);
  const TSavedfig& p = form->Pattern();
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.AreaW, 3);
  ExpectWithinItsArea(p);
}

}  // namespace
