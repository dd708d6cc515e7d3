// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "printing/preview.h"
#include "printing/print_pages.h"
#include "printing/printlayout.h"
#include "support/window_fixture.h"
#include "ui/mainwindow.h"
#include "ui/maxrunform.h"

using tilearea::TForm1;
using tilearea::TPreviewForm;
using tilearea::TPrintLayoutForm;

namespace {

int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

int32_t Color(int i) { return 0x204060 + i * 0x101010; }

// The main window, never shown (so its start-up steps do not run), with one tile
// type of 1 x 1, an area of 12 x 8, `held` patterns that each cover the area with one
// tile in their own colour, and every dialog answered by `answer`.
class WindowPrinting : public windowtest::WindowTest {
 protected:
  void SetUp() override {}
  void SetUpWindow(int held) {
    SetTable({{"A", "1", "1", "10", "0000FF"}}, 12, 8);
    for (int i = 0; i < held; ++i) {
      tiling::TSavedfig fig;
      fig.Placements.push_back({0, 0, 8, 12, "A", Color(i)});
      in->Document().AddHeld("#" + std::to_string(i + 1), fig);
    }
    in->execDialog = [this](QDialog& dialog) {
      ++execs;
      return answer ? answer(dialog) : 0;
    };
    pdf = dir.filePath("held.pdf");
    form->PrintDialog1->Printer().setOutputFormat(QPrinter::PdfFormat);
    form->PrintDialog1->Printer().setOutputFileName(pdf);
    form->PrintDialog1->choosePrinter = [this](QPrinter&, QWidget* parent) {
      ++printDialogs;
      EXPECT_EQ(parent, form.get());
      return true;
    };
  }

  // Held pattern shown in the preview's cell, sampled inside the pattern's corner.
  int PreviewCell(int x, int y) {
    const QColor c = form->PreviewForm->PreviewImage->Bitmap().pixelColor(x, y);
    for (int i = 0; i < in->HeldPatternCount(); ++i)
      if (c == tilearea::ColorFromValue(Color(i))) return i;
    return c == QColor(Qt::white) ? -1 : -2;
  }

  QTemporaryDir dir;
  QString pdf;
  std::function<int(QDialog&)> answer;
  int execs = 0;
  int printDialogs = 0;
};

}  // namespace

TEST_F(WindowPrinting, TheDialogsAreCreatedHiddenAfterTheRunTimeDialog) {
  SetUpWindow(0);
  ASSERT_NE(form->PrintLayoutForm, nullptr);
  ASSERT_NE(form->PreviewForm, nullptr);
  EXPECT_FALSE(form->PrintLayoutForm->isVisible());
  EXPECT_FALSE(form->PreviewForm->isVisible());
  const QObjectList children = form->children();
  const auto at = [&](QObject* o) { return children.indexOf(o); };
  EXPECT_LT(at(form->MaxRunForm), at(form->PrintLayoutForm));
  EXPECT_LT(at(form->PrintLayoutForm), at(form->PreviewForm));
  EXPECT_EQ(in->LayoutPatternsPerPage(), 2);
}

TEST_F(WindowPrinting, PageLayoutSetsPatternsPerPage) {
  SetUpWindow(0);
  answer = [this](QDialog& dialog) {
    EXPECT_EQ(&dialog, form->PrintLayoutForm);
    form->PrintLayoutForm->ColumnsEdit->SetValue(2);
    form->PrintLayoutForm->RowsEdit->SetValue(3);
    return int{QDialog::Accepted};
  };
  form->PrintOptions1->trigger();
  EXPECT_EQ(form->PatternsPerPage, 6);
  EXPECT_TRUE(messages.empty());
}

// Cancel, Escape and the close box leave the layout, and PatternsPerPage, as they
// were, whatever was typed.
TEST_F(WindowPrinting, ACancelledPageLayoutChangesNothing) {
  SetUpWindow(0);
  TPrintLayoutForm& layout = *form->PrintLayoutForm;
  for (const char* how : {"Cancel", "Escape", "close box"}) {
    SCOPED_TRACE(how);
    answer = [&](QDialog& dialog) {
      // The real dialog, shown and closed by the user's way out.
      QTimer::singleShot(0, &dialog, [&, how] {
        layout.ColumnsEdit->SetValue(3);
        layout.RowsEdit->SetValue(4);
        layout.CaptionBox->setChecked(true);
        if (std::string(how) == "Cancel")
          QTest::mouseClick(layout.CancelBtn, Qt::LeftButton);
        else if (std::string(how) == "Escape")
          QTest::keyClick(layout.RowsEdit, Qt::Key_Escape);
        else
          layout.close();
      });
      return dialog.exec();
    };
    form->PrintOptions1->trigger();
    EXPECT_FALSE(layout.isVisible());
    EXPECT_EQ(form->PatternsPerPage, 2);
    EXPECT_EQ(layout.ColumnsEdit->Value(), 1);
    EXPECT_EQ(layout.RowsEdit->Value(), 2);
    EXPECT_FALSE(layout.CaptionBox->isChecked());
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(WindowPrinting, PageLayoutBeyondThirtyTwoBitsKeepsPatternsPerPage) {
  SetUpWindow(0);
  answer = [this](QDialog&) {
    form->PrintLayoutForm->ColumnsEdit->SetValue(70000);
    form->PrintLayoutForm->RowsEdit->SetValue(70000);
    return int{QDialog::Accepted};
  };
  form->PrintOptions1->trigger();
  EXPECT_EQ(form->PatternsPerPage, 2);
  EXPECT_EQ(messages, std::vector<QString>{tiling::kRangeCheckError});
}

TEST_F(WindowPrinting, TheLayoutDialogsRefusalIsShownThroughTheWindow) {
  SetUpWindow(0);
  form->PrintLayoutForm->ColumnsEdit->SetValue(0);
  form->PrintLayoutForm->accept();
  EXPECT_EQ(messages, std::vector<QString>{"Columns and rows must be at least 1."});
  EXPECT_EQ(form->PrintLayoutForm->ColumnsEdit->Value(), 1);
}

// Three held at 1 x 2: page one with "  Next Page  ", page two with "  Prev Page  ",
// "   Change Layout   " to 2 x 2 back on page one, then "Print..." prints every page
// of the new layout, which is one page.
TEST_F(WindowPrinting, PreviewStepsChangesLayoutAndPrints) {
  SetUpWindow(3);
  struct Seen {
    bool prev, next;
    int first, second;  // the cells at (26, 18) and the second one of the layout
  };
  std::vector<Seen> seen;
  std::vector<int> codes = {TPreviewForm::kNextPage, TPreviewForm::kChangeLayout, TPreviewForm::kPrint};
  answer = [&](QDialog& dialog) -> int {
    if (&dialog == form->PrintLayoutForm) {
      form->PrintLayoutForm->ColumnsEdit->SetValue(2);
      form->PrintLayoutForm->RowsEdit->SetValue(2);
      return QDialog::Accepted;
    }
    EXPECT_EQ(&dialog, form->PreviewForm);
    const bool twoColumns = form->PrintLayoutForm->ColumnsEdit->Value() == 2;
    seen.push_back({form->PreviewForm->PrevPage1->isEnabled(), form->PreviewForm->NextPage1->isEnabled(),
                    PreviewCell(twoColumns ? 15 : 26, 18), twoColumns ? PreviewCell(139, 18) : PreviewCell(26, 186)});
    if (seen.size() > codes.size()) return TPreviewForm::kClose;
    return codes[seen.size() - 1];
  };
  form->PrintPreview1->trigger();
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(!seen[0].prev && seen[0].next && seen[0].first == 0 && seen[0].second == 1);
  EXPECT_TRUE(seen[1].prev && !seen[1].next && seen[1].first == 2 && seen[1].second == -1);
  EXPECT_TRUE(!seen[2].prev && !seen[2].next && seen[2].first == 0 && seen[2].second == 1);
  EXPECT_EQ(form->PatternsPerPage, 4);
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(PdfPages(pdf), 1);
}

TEST_F(WindowPrinting, PrintSavedPagesPrintsThreeHeldAtOneByTwoOnTwoPages) {
  SetUpWindow(3);
  form->PrintSavedPages1->trigger();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(printDialogs, 1);
  EXPECT_EQ(PdfPages(pdf), 2);
}

// Errors of the page drawing end the command with their message, in the preview
// before the window is shown.
TEST_F(WindowPrinting, DrawingErrorsAreShownAndEndTheCommand) {
  SetUpWindow(3);
  form->AreaHeightEdit->SetValue(0);
  form->AreaWidthEdit->SetValue(0);
  form->PrintPreview1->trigger();
  EXPECT_EQ(execs, 0);
  form->PrintSavedPages1->trigger();
  EXPECT_EQ(messages, (std::vector<QString>{tiling::kDivisionByZero, tiling::kDivisionByZero}));
  EXPECT_EQ(form->PatternsPerPage, 2);
}
