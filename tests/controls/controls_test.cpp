// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <vector>

#include "controls/intedit.h"
#include "controls/updown.h"
#include "engine/errors.h"

using tilearea::TIntEdit;
using tilearea::TUpDown;

// Text that is not wholly a number in the 32-bit range reads as 0, so 0 alone does not tell an
// empty or bad text from a typed zero. A leading space is accepted and a trailing one is not. One
// past either end, such as 2147483648, gives 0 rather than wrapping or stopping at the limit.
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

// Writing and reading do not mirror each other: SetValue takes 64 bits and shows 2^40 in full, but
// Value() reads the text back under the 32-bit rule and gets 0.
TEST(IntEditValue, WritingShowsTheDecimalTextEvenOutsideTheReadableRange) {
  TIntEdit edit;
  edit.SetValue(-15);
  EXPECT_EQ(edit.text(), "-15");
  edit.SetValue(int64_t{1} << 40);
  EXPECT_EQ(edit.text(), "1099511627776");
  EXPECT_EQ(edit.Value(), 0);
}

// The filter judges single characters, not the number they form, so "12-+" may stand in the edit
// although it reads as 0. Each typed character raises exactly one of the two signals: of the seven
// sent here, four pass and three are rejected.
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
  QTest::keyClick(&edit, Qt::Key_B, Qt::ControlModifier);  // a control character, no command
  EXPECT_EQ(rejected.count(), 4);
  // Home puts the cursor before the "1" of "12-", so Delete takes that digit and leaves "2-",
  // whose trailing sign makes the value 0.
  QTest::keyClick(&edit, Qt::Key_Home);  // types no character: works as usual
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), "2-");
  EXPECT_EQ(edit.Value(), 0);
}

// The editing commands of any edit work, and a paste, by any way, lets in only what
// typing would.
TEST(IntEditKeys, EditingCommandsWorkAndPastesKeepOnlyDigitsAndSigns) {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Key selectAll{Qt::Key_A, Qt::ControlModifier}, copy{Qt::Key_C, Qt::ControlModifier},
      cut{Qt::Key_X, Qt::ControlModifier}, paste{Qt::Key_V, Qt::ControlModifier},
      shiftInsert{Qt::Key_Insert, Qt::ShiftModifier}, undo{Qt::Key_Z, Qt::ControlModifier}, five{Qt::Key_5, {}};
  // The filter works on what is inserted, not on the clipboard: pasting " 4a-5\n" after "123" adds
  // "4-5" and leaves the clipboard as it was. Only copy and cut may change it, hence the expected
  // clipboard in each case.
  struct Case {
    const char* name;
    const char* clipboard;
    std::vector<Key> keys;
    const char* text;
    const char* clipboardAfter;
  } cases[] = {
      {"select all, then typing replaces", "", {selectAll, five}, "5", ""},
      {"select all, copy", "", {selectAll, copy}, "123", "123"},
      {"select all, cut", "", {selectAll, cut}, "", "123"},
      {"paste at the end, filtered", " 4a-5\n", {paste}, "1234-5", " 4a-5\n"},
      {"paste over the selection", "77", {selectAll, paste}, "77", "77"},
      {"Shift+Insert is a paste too", "x9", {shiftInsert}, "1239", "x9"},
      {"a paste of nothing that passes changes nothing", "abc", {paste}, "123", "abc"},
      {"undo takes a paste back", "45", {paste, undo}, "123", "45"},
      {"undo takes a cut back", "", {selectAll, cut, undo}, "123", "123"},
  };
  for (const Case& c : cases) {
    // A new edit per case keeps one case's undo history out of the next. The clipboard is shared
    // by the whole application, so it is set afresh each time as well.
    TIntEdit edit;
    edit.setText("123");
    // Moves the cursor to the end without selecting, so that a plain paste appends to "123"
    // instead of replacing it.
    edit.end(false);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    for (const Key& k : c.keys) QTest::keyClick(&edit, k.key, k.modifiers);
    EXPECT_EQ(edit.text(), c.text) << c.name;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboardAfter) << c.name;
  }
}

TEST(IntEditKeys, TheContextMenusPasteIsFilteredToo) {
  QWidget window;
  TIntEdit edit(&window);
  edit.setText("1");
  edit.end(false);
  window.show();
  QGuiApplication::clipboard()->setText("2 x3");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
  // The handler has to return with the menu still open, since the lines below look for it among
  // the visible top-level widgets. A menu run in its own event loop would hold the test here.
  QCoreApplication::sendEvent(&edit, &event);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction* pasteItem = tilearea::PasteItemOf(*menu);
  ASSERT_NE(pasteItem, nullptr);
  pasteItem->trigger();
  menu->close();
  // The "1" was there before; of "2 x3" only the "2" and the "3" get in.
  EXPECT_EQ(edit.text(), "123");
}

// Escape is not the edit's: it closes the dialog the edit sits in, as Cancel.
TEST(IntEditKeys, EscapeReachesTheDialog) {
  QDialog dialog;
  auto* edit = new TIntEdit(&dialog);
  // open() shows the dialog modally but returns at once, unlike exec(), so the test can go on to
  // send the key.
  dialog.open();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The placeholder's text passes through the number reading, so "007" comes out as "7" and
// unreadable or empty text as "0". The new edit's name is the placeholder's with "Int" in front.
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
    // The edit only hides its placeholder and does not delete it, so both are deleted here before
    // the next case.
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
  // Associating writes the position into the edit. From then on a step starts from the edit's
  // text, not from the last position: after "99" is set by hand, the next step up gives 100, not
  // 32.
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
  // With Min 2 and steps of 2 the values run 7, 5, 3, 2, 2. They are not rounded to multiples of
  // the increment, and the step from 3, which would reach 1, is cut short at Min.
  edit.setText("7");
  ud.StepDown();
  EXPECT_EQ(edit.Value(), 5);
  ud.StepDown();
  ud.StepDown();
  ud.StepDown();
  EXPECT_EQ(edit.Value(), 2);  // stops at Min
  EXPECT_EQ(ud.Position(), 2);
  // A number outside the range goes to the nearer end first.
  edit.setText("150");
  // Coming back into range uses up the step: 150 goes down to 100, not 98, and below, -4 goes up
  // to 2, not 4.
  ud.StepDown();
  EXPECT_EQ(edit.Value(), 100);
  edit.setText("-4");
  ud.StepUp();
  EXPECT_EQ(edit.Value(), 2);
}

// Up and Down in the edit step like the arrows; with a modifier they do not.
TEST(UpDown, TheArrowKeysInItsEditStepIt) {
  QWidget window;
  TIntEdit edit(&window);
  TUpDown ud(&window);
  ud.SetMin(30);
  ud.SetMax(900);
  ud.SetIncrement(30);
  ud.Associate(&edit);
  edit.setText("300");
  // From 300 the three keys give 330, 300 and 270, so the key with Shift has to leave 270, and the
  // click at the end brings it back to 300.
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.Value(), 330);
  QTest::keyClick(&edit, Qt::Key_Down);
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.Value(), 270);
  QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(edit.Value(), 270);
  // A click on the arrow button itself.
  QTest::mouseClick(ud.findChild<QToolButton*>("up"), Qt::LeftButton);
  EXPECT_EQ(edit.Value(), 300);
}

TEST(UpDown, SixteenBitPropertiesRefuseOutOfRangeValues) {
  // Min and Position take -32768 to 32767 and throw on anything outside instead of cutting it down
  // to 16 bits. No edit is associated, so the checks do not depend on one.
  TUpDown ud;
  EXPECT_THROW(ud.SetMin(32768), tiling::Error);
  EXPECT_THROW(ud.SetPosition(-32769), tiling::Error);
  EXPECT_NO_THROW(ud.SetMin(-32768));
  try {
    ud.SetPosition(40000);
    FAIL();
  } catch (const tiling::Error& e) {
    EXPECT_STREQ(e.what(), "Range check error");
  }
  // The upper end is 32-bit: 30 steps of the largest increment fit.
  EXPECT_NO_THROW(ud.SetMax(30 * 32767));
  // 2^31 is one more than the largest 32-bit integer. It is built as a 64-bit number so that it
  // reaches the range check without overflowing first.
  EXPECT_THROW(ud.SetMax(int64_t{1} << 31), tiling::Error);
}
