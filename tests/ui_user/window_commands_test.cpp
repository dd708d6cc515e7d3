// Small things that read as faults: Save As of a bare name, the held list's
// selection, printing with nothing held.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "printing/print_pages.h"
#include "support/window_fixture.h"

namespace {

using windowtest::WindowTest;

const std::vector<windowtest::Row> kOneByOne = {{"A", "1", "1", "10", "0000FF"}};

TEST_F(WindowTest, SaveAsOfANameWithoutAnExtensionWritesATileFile) {
  QTemporaryDir dir;
  SetTable(kOneByOne, 2, 2);
  struct Case {
    const char* typed;
    const char* written;
  } cases[] = {{"patio", "patio.til"}, {"patio.v2", "patio.v2"}, {"garden.til", "garden.til"}};
  for (const Case& c : cases) {
    fileAnswers.push_back({dir.filePath(c.typed), {}});
    form->SaveAs1->trigger();
    EXPECT_EQ(fileDialogs.back().DefaultSuffix, "til") << "the dialog adds it before it asks about replacing";
    EXPECT_EQ(form->FileName(), dir.filePath(c.written)) << c.typed;
    EXPECT_TRUE(QFile::exists(dir.filePath(c.written))) << c.typed;
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("patio")));
  EXPECT_EQ(MessagesText(), "");
}

// The held list's selection names the pattern shown, or nothing.
TEST_F(WindowTest, TheHeldListsSelectionFollowsThePatternShown) {
  SetTable(kOneByOne, 2, 2);
  auto selected = [this] {
    const QModelIndexList rows = form->SaveFigList->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows[0].row() : rows.isEmpty() ? -1 : -2;
  };
  ClickFind();
  form->SaveBtn->click();
  EXPECT_EQ(selected(), 0) << "the pattern just held";
  ClickFind();
  EXPECT_EQ(selected(), -1) << "a new fill is none of the held ones";
  form->SaveBtn->click();
  EXPECT_EQ(selected(), 1);
  const QRect first = form->SaveFigList->visualRect(HeldIndex(0));
  QTest::mouseClick(form->SaveFigList->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(form->Pattern(), in->HeldPattern(0));
  EXPECT_EQ(MessagesText(), "");
}

TEST_F(WindowTest, PrintingWithNothingHeldSaysSo) {
  int dialogs = 0;
  in->execDialog = [&](QDialog&) {
    ++dialogs;
    return 0;
  };
  form->PrintDialog1->choosePrinter = [&](QPrinter&, QWidget*) {
    ++dialogs;
    return false;
  };
  for (QAction* command : {form->PrintPreview1, form->PrintSavedPages1}) {
    messages.clear();
    command->trigger();
    EXPECT_EQ(messages, std::vector<QString>{tilearea::TForm1Access::NothingHeldMessage()})
        << command->text().toStdString();
  }
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
