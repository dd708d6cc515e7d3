// SPDX-License-Identifier: MIT
// The area's arrows and keys step by one grid unit within the area the search takes.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "support/window_fixture.h"

namespace {

using windowtest::WindowTest;

// The sample's tiles: sides of 30, 60 and 90, so one grid unit is 30 length units.
const std::vector<windowtest::Row> kSample = {{"L", "60", "60", "10", "8FC3D8"},
                                              {"R", "30", "60", "16", "3C5AC0"},
                                              {"S", "30", "30", "24", "908070"},
                                              {"W", "90", "90", "2", "C08040"}};

class AreaStepsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetTable(kSample, 300, 360);
    form->RescaleView();  // works the unit out, as any resize or search does
  }
  static void Click(tilearea::TUpDown* ud, const char* arrow) {
    QTest::mouseClick(ud->findChild<QToolButton*>(arrow), Qt::LeftButton);
  }
};

TEST_F(AreaStepsTest, EachArrowClickMovesOneGridUnitWithinAThousandUnits) {
  struct Step {
    tilearea::TUpDown* tilearea::TForm1::*upDown;
    const char* arrow;
    int64_t height, width;  // after the click
  };
  const Step steps[] = {
      {&tilearea::TForm1::AreaHUD, "up", 330, 360},   {&tilearea::TForm1::AreaHUD, "down", 300, 360},
      {&tilearea::TForm1::AreaHUD, "down", 270, 360}, {&tilearea::TForm1::AreaWUD, "up", 270, 390},
      {&tilearea::TForm1::AreaWUD, "down", 270, 360},
  };
  for (const Step& s : steps) {
    Click(form.get()->*s.upDown, s.arrow);
    EXPECT_EQ(form->AreaHeightEdit->Value(), s.height);
    EXPECT_EQ(form->AreaWidthEdit->Value(), s.width);
  }
  // The ends: one unit, and 1000 units (30000), the largest area a search takes.
  form->AreaHeightEdit->SetValue(29910);
  for (int i = 0; i < 5; ++i) Click(form->AreaHUD, "up");
  EXPECT_EQ(form->AreaHeightEdit->Value(), 30000);
  for (int i = 0; i < 40; ++i) Click(form->AreaWUD, "down");
  EXPECT_EQ(form->AreaWidthEdit->Value(), 30);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AreaStepsTest, UpAndDownInAnAreaEditStepLikeItsArrows) {
  struct Case {
    tilearea::TIntEdit* tilearea::TForm1::*edit;
    Qt::Key key;
    int64_t value;
  } cases[] = {
      {&tilearea::TForm1::AreaHeightEdit, Qt::Key_Up, 330},
      {&tilearea::TForm1::AreaHeightEdit, Qt::Key_Down, 300},
      {&tilearea::TForm1::AreaWidthEdit, Qt::Key_Down, 330},
      {&tilearea::TForm1::AreaWidthEdit, Qt::Key_Up, 360},
  };
  for (const Case& c : cases) {
    QTest::keyClick(form.get()->*c.edit, c.key);
    EXPECT_EQ((form.get()->*c.edit)->Value(), c.value);
  }
}

// The range follows the unit of the tile set in use.
TEST_F(AreaStepsTest, TheRangeFollowsTheUnit) {
  SetTable({{"A", "25", "50", "10", "0000FF"}}, 100, 100);
  form->RescaleView();
  EXPECT_EQ(form->AreaHUD->Min(), 25);
  EXPECT_EQ(form->AreaHUD->Max(), 25000);
  EXPECT_EQ(form->AreaWUD->Increment(), 25);
  EXPECT_EQ(form->AreaWUD->Max(), 25000);
  // A unit past the 16 bits of the lower end still steps.
  SetTable({{"A", "20000", "20000", "10", "0000FF"}}, 20000, 20000);
  form->RescaleView();
  Click(form->AreaHUD, "up");
  EXPECT_EQ(form->AreaHeightEdit->Value(), 40000);
  EXPECT_EQ(form->AreaHUD->Max(), 20000000);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
