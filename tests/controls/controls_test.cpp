#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "controls/intedit.h"
#include "controls/updown.h"
#include "engine/errors.h"

using tilearea::TIntEdit;
using tilearea::TUpDown;

TEST(IntEditValue, ReadsTheTextAsA32BitInteger) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"", 0},
      {"42", 42},
      {" 42", 42},
      {"42 ", 0},
      {"-7", -7},
      {"+7", 7},
      {"--", 0},
      {"1-2", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", -2147483648LL},
      {"-2147483649", 0},
      {"$1F", 31},
      {"0x10", 16},
      {"abc", 0},
      {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(TIntEdit::ReadValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IntEditValue, WritingShowsTheDecimalTextEvenOutsideTheReadableRange) {
  TIntEdit edit;
  edit.SetValue(-15);
  EXPECT_EQ(edit.text(), "-15");
  edit.SetValue(int64_t{1} << 40);
  EXPECT_EQ(edit.text(), "1099511627776");
  EXPECT_EQ(edit.Value(), 0);
}

TEST(IntEditKeys, OnlyDigitsSignsBackspaceAndEnterPass) {
  TIntEdit edit;
  edit.setText("");
  QSignalSpy passed(&edit, &TIntEdit::keyPressed);
  QSignalSpy rejected(&edit, &TIntEdit::keyRejected);
  QTest::keyClicks(&edit, "1a2-+ x");
  EXPECT_EQ(edit.text(), "12-+");
  EXPECT_EQ(passed.count(), 4);
  EXPECT_EQ(rejected.count(), 3);  // "a", " ", "x"
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "12-");
  QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // a control character
  EXPECT_EQ(rejected.count(), 4);
  QTest::keyClick(&edit, Qt::Key_Home);  // types no character: works as usual
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), "2-");
  EXPECT_EQ(edit.Value(), 0);
}

TEST(IntEditPlaceholder, TakesOverPlaceSizeParentAndNumber) {
  QWidget window;
  struct Case {
    const char* designed;
    const char* shown;
  } cases[] = {{"007", "7"}, {"abc", "0"}, {"", "0"}, {"-3", "-3"}};
  for (const auto& c : cases) {
    auto* placeholder = new QLineEdit(QString::fromLatin1(c.designed), &window);
    placeholder->setObjectName("Edit1");
    placeholder->setGeometry(96, 48, 33, 21);
    auto* edit = new TIntEdit(&window, placeholder);
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_EQ(edit->objectName(), "IntEdit1");
    EXPECT_EQ(edit->geometry(), QRect(96, 48, 33, 21));
    EXPECT_EQ(edit->parentWidget(), &window);
    EXPECT_TRUE(placeholder->isHidden());
    delete edit;
    delete placeholder;
  }
}

TEST(UpDown, StepsFromTheEditsNumberWithinItsRangeWithoutWrapping) {
  QWidget window;
  TIntEdit edit(&window);
  TUpDown ud(&window);
  ud.SetMin(0);
  ud.SetMax(100);
  ud.SetPosition(30);
  ud.Associate(&edit);
  EXPECT_EQ(edit.text(), "30");
  ud.StepUp();
  EXPECT_EQ(edit.Value(), 31);
  edit.setText("99");
  ud.StepUp();
  ud.StepUp();
  EXPECT_EQ(edit.Value(), 100);  // stops at Max
  ud.SetMin(2);
  ud.SetIncrement(2);
  edit.setText("7");
  ud.StepDown();
  EXPECT_EQ(edit.Value(), 5);
  ud.StepDown();
  ud.StepDown();
  ud.StepDown();
  EXPECT_EQ(edit.Value(), 2);  // stops at Min
  EXPECT_EQ(ud.Position(), 2);
}

TEST(UpDown, SixteenBitPropertiesRefuseOutOfRangeValues) {
  TUpDown ud;
  EXPECT_THROW(ud.SetMin(32768), tiling::Error);
  EXPECT_THROW(ud.SetPosition(-32769), tiling::Error);
  EXPECT_NO_THROW(ud.SetMin(-32768));
  try {
    ud.SetMax(40000);
    FAIL();
  } catch (const tiling::Error& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
}
