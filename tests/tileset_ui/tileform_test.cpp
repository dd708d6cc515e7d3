// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/intedit.h"
#include "drawing/canvas.h"
#include "support/modal.h"
#include "tileset/tileform.h"

using testsupport::RunModal;
using tilearea::TTileForm;

namespace {

// Checks the tile dialog and its two-character Id field by driving the real widgets with clicks,
// key presses and direct calls. A test sets the fields, either calls SizeChange itself or opens
// the dialog through RunModal, and compares the widgets with worked-out values. Code that needs
// the dialog open runs as a callback, which ends by closing it so that the modal call returns. One
// form lives through a whole test, so later openings see what earlier ones left behind; several
// tests rely on that. The Id field is also tested alone, without a form around it.
class TileFormTest : public ::testing::Test {
 protected:
  TileFormTest() {
    // Set in the constructor body, when both members already exist. Reports pile up in `errors`,
    // so a test that opens the dialog repeatedly clears the list between rounds.
    form.SetErrorHandler([this](const QString& m) { errors << m; });
  }
  void SetSize(int64_t h, int64_t w) {
    form.HeightEdit->SetValue(h);
    form.WidthEdit->SetValue(w);
  }
  // Opens the dialog, lets `whileOpen` look at it and closes it with Cancel.
  int OpenAndCancel(const std::function<void()>& whileOpen = {}) {
    return RunModal(form, [&] {
      // An empty std::function throws when called, so the default argument has to be skipped here.
      if (whileOpen) whileOpen();
      form.TileCancelBtn->click();
    });
  }
  TTileForm form;
  QStringList errors;
};

TEST_F(TileFormTest, StartsWithTheDesignedFieldsAndLayout) {
  EXPECT_EQ(form.windowTitle(), "Tile");
  EXPECT_EQ(form.size(), QSize(289, 271));
  EXPECT_EQ(form.IdEdt->text(), "A");
  EXPECT_EQ(form.HeightEdit->Value(), 1);
  EXPECT_EQ(form.WidthEdit->Value(), 2);
  EXPECT_EQ(form.CountEdit->Value(), 1);
  EXPECT_EQ(form.TileColor(), 0xFFFFFF);
  EXPECT_EQ(form.HeightEdit->geometry(), QRect(96, 48, 33, 21));
  EXPECT_EQ(form.WidthEdit->geometry(), QRect(96, 80, 33, 21));
  EXPECT_EQ(form.CountEdit->geometry(), QRect(96, 112, 33, 21));
  EXPECT_TRUE(form.Edit1->isHidden());
  EXPECT_TRUE(form.Edit2->isHidden());
  EXPECT_TRUE(form.Edit3->isHidden());
  EXPECT_TRUE(form.Panel1->isHidden());
  EXPECT_EQ(form.prototile->geometry(), QRect(152, 16, 57, 57));
}

// Tab walks the fields from the top down, then OK and Cancel; the Id field has the
// focus when the dialog first opens.
TEST_F(TileFormTest, TabOrderRunsDownTheFieldsThenOkAndCancel) {
  std::vector<QWidget*> chain;
  QWidget* w = &form;
  // Stops at seven widgets or back at the form; the limit of 40 steps keeps a broken chain from
  // looping forever.
  for (int i = 0; i < 40 && chain.size() < 7; ++i) {
    w = w->nextInFocusChain();
    if (w == &form) break;
    // Uses isHidden() because the form has not been shown: isVisible() would be false for every
    // child, while isHidden() picks out those hidden on purpose, such as Edit1.
    if (w->isWindow() || w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    chain.push_back(w);
  }
  const std::vector<QWidget*> expected = {form.IdEdt,   form.HeightEdit, form.WidthEdit,    form.CountEdit,
                                          form.Button1, form.TileOKBtn,  form.TileCancelBtn};
  EXPECT_EQ(chain, expected);
  // focusWidget() answers for a window that is not active or shown, so the test needs no real
  // keyboard focus.
  EXPECT_EQ(form.focusWidget(), form.IdEdt);
}

// Height comes first in both pairs, the reverse of QSize, which takes the width first.
struct PreviewCase {
  int64_t h, w;
  int previewH, previewW;
};

// The larger side becomes 116 pixels and the other keeps the proportion. The exact halves decide
// the rounding: 1 x 8 gives 14.5 and so 14, 3 x 8 gives 43.5 and so 44, 5 x 8 gives 72.5 and so
// 72. Rounding halves up would fail on the first and third.
TEST_F(TileFormTest, PreviewLongerSideIs116AndHalvesRoundToEven) {
  const PreviewCase cases[] = {
      {1, 1, 116, 116}, {1, 2, 58, 116}, {2, 1, 116, 58},  {2, 3, 77, 116}, {1, 3, 39, 116},    {1, 8, 14, 116},
      {3, 8, 44, 116},  {5, 8, 72, 116}, {7, 8, 102, 116}, {8, 1, 116, 14}, {40, 40, 116, 116},
  };
  for (const auto& c : cases) {
    SetSize(c.h, c.w);
    form.SizeChange();
    EXPECT_EQ(form.prototile->height(), c.previewH) << c.h << " x " << c.w;
    EXPECT_EQ(form.prototile->width(), c.previewW) << c.h << " x " << c.w;
    EXPECT_EQ(form.prototile->pos(), QPoint(152, 16));
  }
}

TEST_F(TileFormTest, PreviewIsSizedWhenTheDialogOpensAndNotWhileItIsOpen) {
  SetSize(1, 8);
  QSize whileOpen, afterTyping;
  OpenAndCancel([&] {
    whileOpen = form.prototile->size();
    // Selecting first makes the typed 3 replace the 1 instead of joining it.
    form.HeightEdit->selectAll();
    QTest::keyClicks(form.HeightEdit, "3");
    afterTyping = form.prototile->size();
  });
  EXPECT_EQ(whileOpen, QSize(116, 14));
  EXPECT_EQ(afterTyping, QSize(116, 14));
  // The typed height counts only now, at the second opening: 116 * 3 / 8 = 43.5, rounded to the
  // even 44.
  OpenAndCancel([&] { whileOpen = form.prototile->size(); });
  EXPECT_EQ(whileOpen, QSize(116, 44));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TileFormTest, NegativeSidesGiveAnEmptyPreviewNotAFailure) {
  SetSize(-1, 2);  // larger side 2: height -58
  form.SizeChange();
  // The computed height stays negative; it is the widget that ends up with height 0.
  EXPECT_EQ(form.PreviewHeight(), -58);
  EXPECT_EQ(form.PreviewWidth(), 116);
  EXPECT_EQ(form.prototile->size(), QSize(116, 0));
}

TEST_F(TileFormTest, PreviewOutsideThe32BitRangeIsARangeError) {
  SetSize(1, 2);
  form.SizeChange();
  SetSize(-1, -2147483647);  // larger side -1: width 116 * 2147483647
  // The inner catch checks the text and throws again, so that EXPECT_THROW still sees the
  // exception.
  EXPECT_THROW(
      {
        try {
          form.SizeChange();
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Range check error");
          throw;
        }
      },
      std::exception);
  // Still the preview of 1 x 2: a failed SizeChange must leave both sides alone, not just the one
  // out of range.
  EXPECT_EQ(form.prototile->size(), QSize(116, 58));
}

TEST_F(TileFormTest, ZeroSizeReportsTheDivisionAndTheDialogStillOpens) {
  SetSize(2, 3);
  form.SetTileColor(0x0000FF);
  OpenAndCancel();  // sizes the preview, colour dialog starts from red
  ASSERT_TRUE(errors.isEmpty());
  form.SetTileColor(0x00FF00);
  // The division is by the larger side, so -3 x 0 fails just as 0 x 0 does.
  for (const auto& [h, w] : {std::pair{0, 0}, std::pair{-3, 0}}) {
    errors.clear();
    SetSize(h, w);
    bool opened = false;
    QSize preview;
    const int result = OpenAndCancel([&] {
      opened = form.isVisible();
      preview = form.prototile->size();
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(errors, QStringList{"Floating point division by zero"});
    // Left over from the 2 x 3 opening above: 116 * 2 / 3 = 77.3, rounded to 77.
    EXPECT_EQ(preview, QSize(116, 77));
    // The failure came before the colour dialog's start was set: still red.
    EXPECT_EQ(tilearea::ValueFromColor(form.ColorDialog1->currentColor()), 0x0000FF);
  }
}

TEST_F(TileFormTest, OkAcceptsCancelAndCloseBoxReject) {
  EXPECT_EQ(RunModal(form, [&] { form.TileOKBtn->click(); }), QDialog::Accepted);
  EXPECT_EQ(RunModal(form, [&] { form.TileCancelBtn->click(); }), QDialog::Rejected);
  EXPECT_EQ(RunModal(form, [&] { form.close(); }), QDialog::Rejected);
}

TEST_F(TileFormTest, EnterInAFieldConfirms) {
  for (QWidget* field : std::initializer_list<QWidget*>{form.IdEdt, form.HeightEdit, form.WidthEdit, form.CountEdit}) {
    const int result = RunModal(form, [&] {
      // setFocus() takes effect only in an active window, so activation has to be waited for
      // before the key is sent.
      form.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted) << field->objectName().toStdString();
  }
  EXPECT_EQ(RunModal(form, [&] { QTest::keyClick(form.CountEdit, Qt::Key_Escape); }), QDialog::Rejected);
}

TEST_F(TileFormTest, FieldsStayAsTheLastUseLeftThem) {
  RunModal(form, [&] {
    form.IdEdt->selectAll();
    QTest::keyClicks(form.IdEdt, "q");
    // An empty field stays empty but reads as 0, which is why its text and its value are checked
    // separately below.
    form.HeightEdit->setText("");
    form.WidthEdit->SetValue(7);
    form.CountEdit->SetValue(-4);
    form.SetTileColor(0x123456);
    form.TileCancelBtn->click();
  });
  QString id;
  QString height;
  int64_t width = 0, count = 0;
  int32_t color = 0;
  // The values are read while the dialog is open and before OK, so a reset on opening would show
  // up.
  RunModal(form, [&] {
    id = form.IdEdt->text();
    height = form.HeightEdit->text();
    width = form.WidthEdit->Value();
    count = form.CountEdit->Value();
    color = form.TileColor();
    form.TileOKBtn->click();
  });
  EXPECT_EQ(id, "Q");
  EXPECT_EQ(height, "");
  EXPECT_EQ(form.HeightEdit->Value(), 0);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(count, -4);
  EXPECT_EQ(color, 0x123456);
  EXPECT_TRUE(errors.isEmpty());
}

// Answers the colour dialog that Button1Click opens.
void ChooseColor(TTileForm& form, const QColor& pick, bool confirm) {
  // Queued before Button1Click, because that call does not return until the colour dialog is
  // answered; the timer fires in the dialog's own event loop. Callers can therefore read the
  // resulting colour straight afterwards.
  QTimer::singleShot(0, form.ColorDialog1, [&form, pick, confirm] {
    form.ColorDialog1->setCurrentColor(pick);
    if (confirm)
      form.ColorDialog1->accept();
    else
      form.ColorDialog1->reject();
  });
  form.Button1Click();
}

TEST_F(TileFormTest, ChooseColorShowsAtOnceAndCancelKeepsTheColour) {
  form.SetTileColor(0x0000FF);
  QColor startedFrom;
  int32_t shownAfterPick = 0, shownAfterCancel = 0;
  QColor startAfterCancel;
  RunModal(form, [&] {
    startedFrom = form.ColorDialog1->currentColor();
    ChooseColor(form, QColor(0, 0, 255), true);
    shownAfterPick = form.TileColor();
    ChooseColor(form, QColor(0, 255, 0), false);
    shownAfterCancel = form.TileColor();
    // The rejected green must not linger in the colour dialog either: it is back at blue, the
    // tile's colour.
    startAfterCancel = form.ColorDialog1->currentColor();
    form.TileOKBtn->click();
  });
  EXPECT_EQ(startedFrom, QColor(255, 0, 0));
  EXPECT_EQ(shownAfterPick, 0xFF0000);  // blue is 00BBGGRR = FF0000
  EXPECT_EQ(shownAfterCancel, 0xFF0000);
  EXPECT_EQ(startAfterCancel, QColor(0, 0, 255));
}

class IdEditTest : public ::testing::Test {
 protected:
  tilearea::TIdEdit edit;
};

TEST_F(IdEditTest, TypedLettersBecomeCapitalsAndAThirdCharacterIsRefused) {
  struct Case {
    const char* start;
    const char* typed;
    const char* result;
  } cases[] = {
      {"", "ab", "AB"}, {"", "abc", "AB"}, {"A", "b", "AB"}, {"", "1z", "1Z"}, {"AB", "c", "AB"},
  };
  for (const auto& c : cases) {
    edit.setText(QString::fromUtf8(c.start));
    edit.end(false);
    QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.result)) << c.start << " + " << c.typed;
  }
}

// The field is full, yet the key is accepted: selected characters count as room because they are
// about to go.
TEST_F(IdEditTest, TypingOverASelectionReplacesIt) {
  edit.setText("AB");
  edit.selectAll();
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "X");
}

// The limit and the capitals apply to what the user enters, not to setText(). With four characters
// present, typing is refused until deletions bring the text below two; then one z fits after the
// "a", which keeps its lower case.
TEST_F(IdEditTest, ALongerOrLowerCaseTextSetByTheProgramIsShownUnchanged) {
  edit.setText("abcd");
  EXPECT_EQ(edit.text(), "abcd");
  edit.end(false);
  QTest::keyClicks(&edit, "e");
  EXPECT_EQ(edit.text(), "abcd");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "ab");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, "zz");
  EXPECT_EQ(edit.text(), "aZ");
}

// The room is two minus what is already there: "xyz" gives "XY" in an empty field but adds only
// "X" after "Q".
TEST_F(IdEditTest, PasteIsCutToTheRoomLeftAndUpperCased) {
  QGuiApplication::clipboard()->setText("xyz");
  edit.setText("");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "XY");
  edit.setText("Q");
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "QX");
  // The context menu's "Paste" goes through the same filter.
  edit.setText("");
  edit.show();
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit.mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(&edit, &event);
  // The field creates its menu itself, so the test has to look for it among the visible top-level
  // widgets.
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  QAction* pasteItem = tilearea::PasteItemOf(*menu);
  ASSERT_NE(pasteItem, nullptr);
  pasteItem->trigger();
  menu->close();
  EXPECT_EQ(edit.text(), "XY");
}

}  // namespace
