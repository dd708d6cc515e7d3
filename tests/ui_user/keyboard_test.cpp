// The main window by keyboard: Tab walks every control in reading order, out of
// the tile table and on to the credit line, which Enter follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "support/window_fixture.h"

namespace {

using windowtest::WindowTest;

class KeyboardTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The object names of the controls that `count` presses of `key` land on.
  std::vector<QString> Walk(Qt::Key key, Qt::KeyboardModifiers modifiers, int count) {
    std::vector<QString> names;
    for (int i = 0; i < count; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
      names.push_back(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("(none)"));
    }
    return names;
  }
};

TEST_F(KeyboardTest, TabWalksEveryControlInReadingOrder) {
  form->Tilegrid->setFocus();
  const std::vector<QString> forward = {
      "AddBtn",      "RemoveBtn",     "ChangeBtn",        "GetNextBtn",       "SaveBtn",  "ReduceBox", "SaveFigList",
      "ExcludeGrid", "ExcludeAddBtn", "ExcludeRemoveBtn", "ExcludeChangeBtn", "IntEdit1", "SizeBox",   "TickBox",
      "ColorBox",    "IntEdit2",      "StaticText1",      "Tilegrid"};  // "Stop" is disabled while idle
  EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier, static_cast<int>(forward.size())), forward);
  // Shift+Tab walks back the same way.
  std::vector<QString> back(forward.rbegin() + 1, forward.rend());
  back.emplace_back("Tilegrid");
  EXPECT_EQ(Walk(Qt::Key_Backtab, Qt::ShiftModifier, static_cast<int>(back.size())), back);
}

TEST_F(KeyboardTest, EnterAndSpaceOnTheCreditLineFollowIt) {
  in->HomePage = "https://example.org/";
  form->StaticText1->setFocus();
  ASSERT_TRUE(form->StaticText1->hasFocus());
  QTest::keyClick(form->StaticText1, Qt::Key_Return);
  QTest::keyClick(form->StaticText1, Qt::Key_Space);
  EXPECT_EQ(urls.size(), 2u);
}

}  // namespace
