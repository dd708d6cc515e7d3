// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "engine/errors.h"
#include "printing/printlayout.h"

using tilearea::RunPrintLayout;
using tilearea::TPrintLayoutForm;

namespace {

class LayoutDialog : public ::testing::Test {
 protected:
  LayoutDialog() {
    // Also notes whether the dialog was still up when it complained; with several messages, the
    // last one decides the flag.
    form.showMessage = [this](const QString& text) {
      messages.push_back(text);
      visibleAtMessage = form.isVisible();
    };
  }

  // Runs PrintOptions1Click's work, doing `whileShown` inside the modal dialog.
  int32_t Run(const std::function<void()>& whileShown) {
    // A zero timer fires only once an event loop runs, which here is the dialog's own, so it must
    // be queued before RunPrintLayout blocks.
    QTimer::singleShot(0, &form, [this, whileShown] {
      shown = form.isVisible();
      whileShown();
      if (form.isVisible()) form.reject();  // never leave the test hanging
    });
    return RunPrintLayout(form);
  }

  // Clears the edit first, so an empty `text` leaves it empty, then sends real key events rather
  // than setting the text directly.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }

  TPrintLayoutForm form;
  std::vector<QString> messages;
  bool visibleAtMessage = false;
  bool shown = false;
};

}  // namespace

TEST_F(LayoutDialog, IsBuiltAsDesigned) {
  EXPECT_EQ(form.windowTitle(), "Print Layout");
  EXPECT_EQ(form.size(), QSize(230, 222));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.Label2->text(), "Col&umns");
  EXPECT_EQ(form.Label2->buddy(), form.ColumnsEdit);
  EXPECT_EQ(form.Label2->pos(), QPoint(80, 56));
  EXPECT_EQ(form.Label3->text(), "&Rows");
  EXPECT_EQ(form.Label3->buddy(), form.RowsEdit);
  EXPECT_EQ(form.Label3->pos(), QPoint(80, 112));
  EXPECT_EQ(form.BitBtn1->text(), "&OK");
  EXPECT_TRUE(form.BitBtn1->isDefault());
  // The captions' box over the two buttons that close the dialog.
  EXPECT_EQ(form.BitBtn1->geometry(), QRect(32, 180, 75, 25));
  EXPECT_EQ(form.CancelBtn->text(), "&Cancel");
  EXPECT_EQ(form.CancelBtn->geometry(), QRect(123, 180, 75, 25));
  EXPECT_LT(form.CaptionBox->geometry().bottom(), form.BitBtn1->y());
  EXPECT_GT(form.CaptionBox->y(), form.RowsEdit->geometry().bottom());
  EXPECT_EQ(form.ColumnsEdit->text(), "1");
  EXPECT_EQ(form.ColumnsEdit->geometry(), QRect(32, 48, 33, 21));
  EXPECT_EQ(form.RowsEdit->text(), "2");
  EXPECT_EQ(form.RowsEdit->geometry(), QRect(32, 104, 33, 21));
  // The placeholders are gone; the integer edits are the only edits.
  EXPECT_EQ(form.findChild<QLineEdit*>("Edit1"), nullptr);
  EXPECT_EQ(form.findChild<QLineEdit*>("Edit2"), nullptr);
  EXPECT_EQ(form.findChildren<QLineEdit*>().size(), 2);
  EXPECT_EQ(form.BitBtn1->nextInFocusChain(), form.ColumnsEdit);
  EXPECT_EQ(form.ColumnsEdit->nextInFocusChain(), form.RowsEdit);
  EXPECT_EQ(tilearea::LayoutProduct(form), 2);
}

struct CloseCase {
  const char* name;
  const char* columns;
  const char* rows;
  std::function<void(TPrintLayoutForm&)> close;
  // Expected result, columns times rows.
  int32_t patternsPerPage;
};

// LayoutDialog already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LayoutClose : public LayoutDialog, public ::testing::WithParamInterface<CloseCase> {};

// OK and Enter take the values typed; Cancel, the close box and Escape put back what
// the dialog opened with (1 x 2).
TEST_P(LayoutClose, SetsPatternsPerPageToColumnsTimesRows) {
  const CloseCase& c = GetParam();
  const int32_t result = Run([&] {
    Type(form.ColumnsEdit, c.columns);
    Type(form.RowsEdit, c.rows);
    c.close(form);
    // Checked here because Run rejects a dialog left open, which would hide a close that did not
    // work.
    EXPECT_FALSE(form.isVisible());
  });
  // Proves the callback ran; otherwise its expectations would have been skipped silently.
  EXPECT_TRUE(shown);
  EXPECT_EQ(result, c.patternsPerPage);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LayoutClose,
    ::testing::Values(
        CloseCase{"OkButton", "2", "3", [](TPrintLayoutForm& f) { QTest::mouseClick(f.BitBtn1, Qt::LeftButton); }, 6},
        CloseCase{"EnterKey", "4", "1", [](TPrintLayoutForm& f) { QTest::keyClick(f.RowsEdit, Qt::Key_Return); }, 4},
        CloseCase{"CancelButton", "3", "2", [](TPrintLayoutForm& f) { QTest::mouseClick(f.CancelBtn, Qt::LeftButton); },
                  2},
        CloseCase{"CloseBox", "3", "2", [](TPrintLayoutForm& f) { f.close(); }, 2},
        CloseCase{"Escape", "5", "7", [](TPrintLayoutForm& f) { QTest::keyClick(f.BitBtn1, Qt::Key_Escape); }, 2}),
    [](const auto& param) { return std::string(param.param.name); });

struct RefuseCase {
  const char* name;
  const char* columns;
  const char* rows;
  const char* columnsAfter;  // what the edits show after the refusal
  const char* rowsAfter;
};

class LayoutRefuse : public LayoutDialog, public ::testing::WithParamInterface<RefuseCase> {};

// A value below 1 is refused with a message, that edit gets the last good value back
// and the dialog stays open; a value that was good is kept.
TEST_P(LayoutRefuse, KeepsTheLastGoodValue) {
  const RefuseCase& c = GetParam();
  // A first round leaves 3 x 4 as the last good layout.
  ASSERT_EQ(Run([&] {
              Type(form.ColumnsEdit, "3");
              Type(form.RowsEdit, "4");
              form.accept();
            }),
            12);
  bool openAfterRefusal = false;
  const int32_t result = Run([&] {
    Type(form.ColumnsEdit, c.columns);
    Type(form.RowsEdit, c.rows);
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    openAfterRefusal = form.isVisible();
    EXPECT_EQ(form.ColumnsEdit->text(), c.columnsAfter);
    EXPECT_EQ(form.RowsEdit->text(), c.rowsAfter);
    form.accept();  // now good: closes
  });
  EXPECT_TRUE(openAfterRefusal);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Columns and rows must be at least 1.");
  EXPECT_TRUE(visibleAtMessage);
  EXPECT_EQ(result, QString(c.columnsAfter).toInt() * QString(c.rowsAfter).toInt());
}

// The edits are judged separately: ZeroRows keeps the new 2 columns and returns rows to 4, giving
// 8, while ZeroColumns gives 3 x 5 = 15.
INSTANTIATE_TEST_SUITE_P(Values, LayoutRefuse,
                         ::testing::Values(RefuseCase{"ZeroColumns", "0", "5", "3", "5"},
                                           RefuseCase{"ZeroRows", "2", "0", "2", "4"},
                                           RefuseCase{"NegativeBoth", "-1", "-7", "3", "4"},
                                           RefuseCase{"EmptyReadsAsZero", "", "2", "3", "2"},
                                           RefuseCase{"SignOnly", "-", "+", "3", "4"}),
                         [](const auto& param) { return std::string(param.param.name); });

// The close box cancels: a value below 1 typed before it is put back, unasked.
TEST_F(LayoutDialog, TheCloseBoxCancelsAValueBelowOneWithoutAMessage) {
  bool openAfterClose = true;
  const int32_t result = Run([&] {
    Type(form.RowsEdit, "0");
    form.close();
    openAfterClose = form.isVisible();
  });
  EXPECT_FALSE(openAfterClose);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(form.RowsEdit->Value(), 2);
  EXPECT_EQ(result, 2);
}

// 100000 x 100000 is 10^10, far above the 32-bit maximum of 2147483647. The error leaves through
// Run, and the same form is then used for a second round.
TEST_F(LayoutDialog, ProductBeyondThirtyTwoBitsIsARangeError) {
  try {
    Run([&] {
      Type(form.ColumnsEdit, "100000");
      Type(form.RowsEdit, "100000");
      form.accept();
    });
    FAIL() << "no error";
  } catch (const tiling::Error& e) {
    EXPECT_STREQ(e.what(), tiling::kRangeCheckError);
  }
  // 46340 x 46341 lies just below 2^31.
  EXPECT_EQ(Run([&] {
              // The product is 2147441940, which fits; 46341 x 46341 would already be too large.
              Type(form.ColumnsEdit, "46340");
              Type(form.RowsEdit, "46341");
              form.accept();
            }),
            46340 * 46341);
}
