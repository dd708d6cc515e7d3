// SPDX-License-Identifier: MIT
// Small things that read as faults: Save As of a bare name, the held list's
// selection, printing with nothing held, dialogs placed apart from the window, the
// file dialogs' titles and filters.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "printing/preview.h"
#include "printing/print_pages.h"
#include "printing/printlayout.h"
#include "support/window_fixture.h"
#include "tileset/tileform.h"
#include "ui/maxrunform.h"

namespace {

using windowtest::WindowTest;

// A 1 x 1 tile fits any free cell, so the fills of a 2 x 2 area below meet no dead end.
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

// Every dialog opens centred over the main window, wherever that stands.
TEST_F(WindowTest, DialogsOpenOverTheMainWindow) {
  // Small enough to stand on the test's screen (800 x 600) anywhere it is put: Qt
  // keeps a dialog on the screen.
  form->resize(700, 540);
  for (const QPoint at : {QPoint(0, 0), QPoint(90, 50)}) {
    form->move(at);
    QCoreApplication::processEvents();
    const QPoint centre = form->frameGeometry().center();
    for (QDialog* dialog : std::vector<QDialog*>{form->TileForm, form->MaxRunForm, form->PrintLayoutForm,
                                                 form->PreviewForm, in->JointForm, in->ExcludeForm}) {
      dialog->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
      const QPoint offset = dialog->frameGeometry().center() - centre;
      EXPECT_LE(offset.manhattanLength(), 4) << dialog->objectName().toStdString() << " at " << at.x() << "," << at.y()
                                             << ": off by " << offset.x() << "," << offset.y();
      dialog->hide();
    }
  }
}

// Open and Save As offer tile files and every file; Export names itself.
TEST_F(WindowTest, TheFileDialogsTitlesAndFilters) {
  SetTable(kOneByOne, 2, 2);
  ClickFind();
  form->OpenTileSet1->trigger();
  form->SaveAs1->trigger();
  in->ExportPattern1->trigger();
  ASSERT_EQ(fileDialogs.size(), 3u);
  EXPECT_EQ(fileDialogs[0].Title, "Open Tile Set");
  EXPECT_EQ(fileDialogs[1].Title, "Save As");
  EXPECT_EQ(fileDialogs[2].Title, "Export Pattern");
  for (size_t i : {0u, 1u}) EXPECT_EQ(fileDialogs[i].Filter, "Tile files (*.til);;All files (*)") << i;
  EXPECT_EQ(fileDialogs[2].Filter, "PNG image (*.png);;SVG drawing (*.svg)");
  // Qt's dialog as it is made of them: the title, and both filters to choose from.
  QTimer::singleShot(0, form.get(), [] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Save As");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Tile files (*.til)", "All files (*)"}));
    EXPECT_EQ(dialog->parentWidget(), QApplication::activeModalWidget()->parentWidget());
    dialog->reject();
  });
  tilearea::TFileDialog saveAs = fileDialogs[1];
  EXPECT_FALSE(tilearea::RunFileDialog(form.get(), saveAs));
  EXPECT_EQ(MessagesText(), "");
}

}  // namespace
