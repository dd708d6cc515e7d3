// SPDX-License-Identifier: MIT
// The tile table buttons and the tile file commands, through the main window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

#include "document/format.h"
#include "drawing/canvas.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/modal.h"
#include "support/qt_files.h"
#include "support/window_fixture.h"
#include "tileset/tileform.h"
#include "ui/mainwindow.h"
#include "ui/tilegrid.h"
#include "ui/usagegrid.h"

using testsupport::ReadAll;
using testsupport::RunModal;
using testsupport::WriteAll;
using tilearea::TForm1;
using windowtest::Row;

namespace {

class TilesWindowTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    in->execDialog = [this](QDialog& d) {
      ++dialogsShown;
      return RunModal(d, [this, &d] {
        if (whileOpen) whileOpen();
        if (d.isVisible()) pressOk ? tile().TileOKBtn->click() : tile().TileCancelBtn->click();
      });
    };
    Start();  // the start-up steps: header row, open dialog's folder
    QCoreApplication::processEvents();
    messages.clear();
  }

  tilearea::TTileForm& tile() { return *form->TileForm; }
  QString Path(const QString& name) const { return dir.filePath(name); }

  void Hold(int count) {
    for (int i = 0; i < count; ++i) {
      in->Document().SetHeldCount(form->HeldCount() + 1);
      in->Document().AddHeld("#" + std::to_string(form->HeldCount()), {});
    }
  }
  void Click(QPushButton* b, bool ok = true, std::function<void()> open = {}) {
    pressOk = ok;
    whileOpen = std::move(open);
    b->click();
    whileOpen = {};
  }

  QTemporaryDir dir;
  int dialogsShown = 0;
  bool pressOk = true;
  std::function<void()> whileOpen;
};

// A small set that the search covers at once.
const std::string kGoodFile = "TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\n";

TEST_F(TilesWindowTest, FileCommandsHaveTheirKeys) {
  struct Case {
    QAction* action;
    QKeySequence::StandardKey key;
    QKeySequence common;
  } cases[] = {
      {form->OpenTileSet1, QKeySequence::Open, QKeySequence("Ctrl+O")},
      {form->Save1, QKeySequence::Save, QKeySequence("Ctrl+S")},
      {form->SaveAs1, QKeySequence::SaveAs, QKeySequence("Ctrl+Shift+S")},
      {form->N1, QKeySequence::Quit, QKeySequence("Ctrl+Q")},
  };
  for (const auto& c : cases) {
    const QList<QKeySequence> bound = QKeySequence::keyBindings(c.key);
    EXPECT_EQ(c.action->shortcuts(), bound.isEmpty() ? QList<QKeySequence>{c.common} : bound)
        << c.action->objectName().toStdString();
  }
  // Pressed in the window, the keys run the commands.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::keySequence(form.get(), form->OpenTileSet1->shortcut());
  QTest::keySequence(form.get(), form->SaveAs1->shortcut());
  ASSERT_EQ(fileDialogs.size(), 2u);
  EXPECT_EQ(fileDialogs[0].kind, tilearea::TFileDialog::Open);
  EXPECT_EQ(fileDialogs[1].kind, tilearea::TFileDialog::Save);
}

TEST_F(TilesWindowTest, OpenReadsEachLineIntoTheCellsItNames) {
  struct Line {
    const char* text;
    bool givesRow;
    Row cells;
  } lines[] = {
      {"TILE A,1,2,3,0000FF", true, {"A", "1", "2", "3", "0000FF"}},
      {"TILE A 1 2 3 0000FF", true, {"A", "1", "2", "3", "0000FF"}},
      {"tile A, 1, 2, 3, 0000FF", true, {"A", "1", "2", "3", "0000FF"}},
      {"TILE,A,1,2,3,0000FF,more", true, {"A", "1", "2", "3", "0000FF"}},
      {"TILE A ,1,2,3,0000FF", true, {"A", "", "1", "2", "3"}},
      {"TILE A B,1,2,3,0000FF", true, {"A", "B", "1", "2", "3"}},
      {"TILE A,,2,3", true, {"A", "", "2", "3", "008080"}},
      {"TILE A,1,2", true, {"A", "1", "2", "", "008080"}},
      {"TILE", true, {"", "", "", "", "008080"}},
      {"", false, {}},
      {"   ", false, {}},
      {"TILES B,1,1,1,FFFFFF", false, {}},
      {"; a comment line", false, {}},
      {"TaBlEsIzE 6,4", false, {}},
      {"Tile b,2,2,1,ff0000", true, {"b", "2", "2", "1", "ff0000"}},
  };
  // The program writes CR LF; a text editor on Linux writes LF, an old Mac CR.
  for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CR LF" : "CR");
    std::string bytes;
    std::vector<Row> expected;
    for (const auto& l : lines) {
      bytes += std::string(l.text) + lineEnd;
      if (l.givesRow) expected.push_back(l.cells);
    }
    const QString path = Path("lines.til");
    WriteAll(path, bytes);
    Hold(2);
    fileDialogs.clear();
    messages.clear();
    Open(path);

    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(fileDialogs[0].Filter, "Tile files (*.til);;All files (*)");
    // At first the program's folder, then the folder of the file opened last.
    EXPECT_EQ(fileDialogs[0].InitialDir,
              lineEnd == std::string("\r\n") ? QCoreApplication::applicationDirPath() : dir.path());
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(form->AreaWidthEdit->Value(), 6);
    EXPECT_EQ(form->AreaHeightEdit->Value(), 4);
    EXPECT_EQ(form->FileName(), path);
    EXPECT_EQ(in->HeldPatternCount(), 0);
    EXPECT_EQ(form->Tilegrid->Row(), 0);
    EXPECT_EQ(form->Tilegrid->Cell(0, 0), "Id");
    // The search that follows the load reports the empty Height of the fifth row.
    EXPECT_EQ(messages, std::vector<QString>{"'' is not a valid integer value"});
  }
}

// What is not a tile set, or not a file at all, is refused with its name at once and
// changes nothing: not the table, the area, the held patterns, nor the file Save
// writes to, so that Ctrl+S afterwards cannot write over it. A FIFO would block the
// window and /dev/zero would fill the memory: each case runs in a child process with
// a time limit.
TEST_F(TilesWindowTest, WhatIsNotATileSetIsRefusedAndChangesNothing) {
  const std::string list = "milk\neggs, 12\nTILES for the bathroom\n";
  WriteAll(Path("list.txt"), list);
  // Before any file was opened, Save has no file to write to.
  Open(Path("list.txt"));
  EXPECT_EQ(messages, std::vector<QString>{"'" + Path("list.txt") + "' is not a tile file"});
  EXPECT_TRUE(form->FileName().isEmpty());
  form->Save1->trigger();
  EXPECT_TRUE(testsupport::FileHolds(Path("list.txt").toStdString(), list));

  const QString good = Path("good.til");
  WriteAll(good, kGoodFile);
  Open(good);
  Hold(2);
  messages.clear();
  const std::vector<Row> rowsBefore = Rows();
  std::string noise;
  for (uint32_t i = 0; i < 4000; ++i) noise.push_back(static_cast<char>((i * 2654435761u) >> 11));
  WriteAll(Path("empty.til"), "");
  WriteAll(Path("noise.png"), noise);
  WriteAll(Path("comments.til"), "; no records\r\nTILES 1\r\n\x1ATILE A,1,1,1\r\n");
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.til")).constData(), 0644), 0);
  {
    QFile big(Path("big.til"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(static_cast<qint64>(tiling::kMaxTileFileBytes) + 1));
  }
  struct Case {
    QString path;
    const char* says;
  } cases[] = {
      {Path("list.txt"), "is not a tile file"},          {Path("empty.til"), "is not a tile file"},
      {Path("noise.png"), "is not a tile file"},         {Path("comments.til"), "is not a tile file"},
      {Path("fifo.til"), "is not a regular file"},       {"/dev/zero", "is not a regular file"},
      {Path("big.til"), "is too large for a tile file"},
  };
  for (const auto& c : cases) {
    const std::string outcome = testsupport::RunInChild(
        [&] {
          Open(c.path);
          std::string changed;
          if (Rows() != rowsBefore) changed += " table";
          if (form->AreaWidthEdit->Value() != 4 || form->AreaHeightEdit->Value() != 2) changed += " area";
          if (in->HeldPatternCount() != 2) changed += " held patterns";
          if (form->FileName() != good) changed += " file name";
          return MessagesText() + (changed.empty() ? "" : ";" + changed + " changed");
        },
        testsupport::ChildLimits().Timeout(20).MemoryAt(rlim_t{6} << 30));
    EXPECT_EQ(outcome, "'" + c.path.toStdString() + "' " + c.says);
  }
  // Save still writes the file that loaded, and nothing else.
  form->Tilegrid->SetCell(3, 1, "9");
  form->Save1->trigger();
  EXPECT_TRUE(testsupport::FileHolds(good.toStdString(),
                                     "TABLESIZE 4,2\r\nTILE A,1,2,9,0000FF\r\nPATTERN #1,0,0\r\nPATTERN #2,0,0\r\n"));
  EXPECT_TRUE(testsupport::FileHolds(Path("list.txt").toStdString(), list));
  EXPECT_TRUE(testsupport::FileHolds(Path("empty.til").toStdString(), ""));
}

// A message quotes a value whole: a NUL byte in it shows as \0 instead of ending the
// text there. Memory that runs out while a file is read says "Out of memory" (not
// "std::bad_alloc") and changes nothing.
TEST_F(TilesWindowTest, MessagesShowTheWholeValueAndSayOutOfMemory) {
  WriteAll(Path("nul.til"), std::string("TILE A,1,1,1\r\nTABLESIZE 4\0x,2\r\n", 31));
  Open(Path("nul.til"));
  EXPECT_EQ(messages, std::vector<QString>{"'4\\0x' is not a valid integer value\n" + Path("nul.til")});

#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "no memory limit under AddressSanitizer";
#else
  // Some 6.7 million rows of five cells: more than a gigabyte, given 400 MB.
  std::string rows;
  while (rows.size() + 5 <= tiling::kMaxTileFileBytes) rows += "TILE\n";
  WriteAll(Path("rows.til"), rows);
  const std::string outcome = testsupport::RunInChild(
      [&] {
        messages.clear();
        Open(Path("rows.til"));
        return MessagesText() + (form->FileName().isEmpty() && Rows().empty() ? "" : "; the window changed");
      },
      testsupport::ChildLimits().MemoryHeadroom(rlim_t{400} << 20));
  EXPECT_EQ(outcome, "Out of memory");
#endif
}

// Large files open whole, and what the window shows of them stays small: the usage
// table gives 255 tile types a column and one to the rest (a column per row made
// 100,000 rows take over a minute), and a cell or a header shows the start of a 10 MB
// Id (laying all of it out made every repaint take seconds). Save writes all of it back.
TEST_F(TilesWindowTest, LargeFilesOpenWholeAndShowLittle) {
  std::string rows = "TABLESIZE 4,2\r\n";
  for (int i = 0; i < 100000; ++i) rows += "TILE T" + std::to_string(i) + ",1,2,4,0000FF\r\n";
  const QString many = Path("many.til");
  WriteAll(many, rows);
  Open(many);
  EXPECT_EQ(messages, std::vector<QString>{"Range check error\nThe table holds 100000 tile types; a search takes at "
                                           "most 256."});
  ASSERT_EQ(form->Tilegrid->RowCount(), 100001);
  EXPECT_EQ(form->Tilegrid->Cell(0, 100000), "T99999");
  const auto& columns = in->UsageGrid->Columns();
  ASSERT_EQ(columns.size(), tilearea::TUsageGrid::kMaxTypeColumns);
  EXPECT_EQ(in->UsageGrid->columnCount(), static_cast<int>(tilearea::TUsageGrid::kMaxTypeColumns));
  EXPECT_EQ(columns[254].id, "T254");
  EXPECT_EQ(columns[255].id, "+99745");
  form->Save1->trigger();
  EXPECT_TRUE(testsupport::FileHolds(many, rows));

  const std::string id(10 << 20, 'I');
  const QString big = Path("big-id.til");
  WriteAll(big, "TABLESIZE 4,2\r\nTILE " + id + ",1,2,4,0000FF\r\n");
  messages.clear();
  Open(big);
  EXPECT_TRUE(messages.empty()) << MessagesText();
  ASSERT_EQ(form->Tilegrid->RowCount(), 2);
  EXPECT_EQ(form->Tilegrid->Cell(0, 1), id);
  const QString shown = form->Tilegrid->model()->index(1, 0).data().toString();
  EXPECT_LE(shown.size(), tilearea::TTileGridModel::kMaxShownChars + 1);
  EXPECT_TRUE(QString::fromStdString(id).startsWith(shown.chopped(1)));
  ASSERT_GE(in->UsageGrid->columnCount(), 1);  // and "other": placements keep 6 characters of an Id
  EXPECT_LE(in->UsageGrid->horizontalHeaderItem(0)->text().size(), 41);
  EXPECT_LE(in->UsageGrid->item(0, 0)->toolTip().size(), 100);
  form->Save1->trigger();
  EXPECT_TRUE(testsupport::FileHolds(big, "TABLESIZE 4,2\r\nTILE " + id + ",1,2,4,0000FF\r\n"));
}

TEST_F(TilesWindowTest, SaveAndOpenGiveBackTheTableAndTheArea) {
  const std::vector<Row> rows = {{"A", "1", "2", "4", "0000FF"}, {"b", "2", "2", "1", "ff0000"}};
  SetRows(rows);
  form->AreaWidthEdit->SetValue(4);
  form->AreaHeightEdit->SetValue(2);
  SaveAs(Path("set"));  // ".til" is added
  const QString path = Path("set.til");
  EXPECT_TRUE(messages.empty()) << MessagesText();
  EXPECT_EQ(form->FileName(), path);
  EXPECT_EQ(ReadAll(path), "TABLESIZE 4,2\r\nTILE A,1,2,4,0000FF\r\nTILE b,2,2,1,ff0000\r\n");

  SetRows({{"Z", "9", "9", "9", "000000"}});
  form->AreaWidthEdit->SetValue(1);
  form->AreaHeightEdit->SetValue(1);
  Open(path);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(form->AreaWidthEdit->Value(), 4);
  EXPECT_EQ(form->AreaHeightEdit->Value(), 2);
  EXPECT_TRUE(messages.empty()) << MessagesText();
  // The search after the load covered the area read from the file.
  EXPECT_EQ(form->Pattern().AreaW, 4);
  EXPECT_EQ(form->Pattern().AreaH, 2);
  EXPECT_GE(form->Pattern().Count(), 3);

  // Save rewrites the file that was opened.
  form->Tilegrid->SetCell(3, 1, "7");
  form->Save1->trigger();
  EXPECT_EQ(ReadAll(path), "TABLESIZE 4,2\r\nTILE A,1,2,7,0000FF\r\nTILE b,2,2,1,ff0000\r\n");
}

TEST_F(TilesWindowTest, SaveWithoutAFileNameDoesNothing) {
  SetRows({{"A", "1", "1", "1", "008080"}});
  form->Save1->trigger();
  EXPECT_TRUE(fileDialogs.empty());
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(TilesWindowTest, CancelledDialogsDoNothing) {
  SetRows({{"A", "1", "1", "1", "008080"}});
  fileAnswers.clear();
  form->OpenTileSet1->trigger();
  form->SaveAs1->trigger();
  EXPECT_EQ(fileDialogs.size(), 2u);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_TRUE(form->FileName().isEmpty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A full disk: the old file stays byte for byte, nothing is left beside it and the
// message says why. Tables whose file is smaller than Qt's 16 KB write buffer (every
// real one) and larger; Save and Save As alike.
TEST_F(TilesWindowTest, ASaveOnAFullDiskLeavesTheOldFileAndSaysSo) {
  const QString path = Path("a.til");
  WriteAll(path, kGoodFile);
  Open(path);
  ASSERT_TRUE(messages.empty());
  for (size_t idLength : {size_t{1}, size_t{2000}, size_t{200000}}) {
    for (QAction* command : {form->Save1, form->SaveAs1}) {
      SCOPED_TRACE(std::to_string(idLength) + " byte Id, " + command->objectName().toStdString());
      form->Tilegrid->SetCell(0, 1, std::string(idLength, 'X'));
      const std::string message = testsupport::RunInChild(
          [&] {
            fileAnswers = {{path, {}}};
            command->trigger();
            // Save offers Save As with the reason; Save As says it.
            for (const QString& offer : saveAsOffers) messages.push_back(offer);
            return MessagesText();
          },
          testsupport::ChildLimits().DiskFullAt(std::min<rlim_t>(20, idLength)));
      // Save offers Save As with the reason; Save As says it.
      EXPECT_EQ(message,
                "Disk full\n" + path.toStdString() + (command == form->Save1 ? "\nSave it under another name?" : ""));
      EXPECT_TRUE(testsupport::FileHolds(path.toStdString(), kGoodFile));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.til"});
    }
  }
}

// Save As onto a FIFO or a device node is refused and leaves the node; onto a
// symlink it writes the file the link points to.
TEST_F(TilesWindowTest, SaveAsWritesThroughSymlinksAndNeverReplacesSpecialFiles) {
  SetRows({{"A", "1", "1", "1", "008080"}});
  const QString fifo = Path("fifo.til");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const std::string message = testsupport::RunInChild(
      [&] {
        SaveAs(fifo);
        return MessagesText();
      },
      testsupport::ChildLimits().Timeout(20));
  EXPECT_EQ(message, "'" + fifo.toStdString() + "' is not a regular file");
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

  WriteAll(Path("target.til"), "old");
  ASSERT_TRUE(QFile::link(Path("target.til"), Path("link.til")));
  SaveAs(Path("link.til"));
  EXPECT_TRUE(messages.empty()) << MessagesText();
  EXPECT_TRUE(QFileInfo(Path("link.til")).isSymLink());
  EXPECT_TRUE(testsupport::FileHolds(Path("target.til").toStdString(), "TABLESIZE 1,1\r\nTILE A,1,1,1,008080\r\n"));
}

TEST_F(TilesWindowTest, SaveAsThatCannotWriteShowsWhyAndKeepsTheChosenName) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  struct Case {
    QString path;
    const char* message;
  } cases[] = {
      {Path("missing/x.til"), "Invalid filename"},
      {Path("folder"), "File access denied"},
  };
  SetRows({{"A", "1", "1", "1", "008080"}});
  for (const auto& c : cases) {
    messages.clear();
    SaveAs(c.path);
    EXPECT_EQ(messages, std::vector<QString>{c.message + ("\n" + c.path)}) << c.path.toStdString();
    EXPECT_EQ(form->FileName(), c.path);
  }
  EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
  EXPECT_TRUE(QDir(Path("folder")).isEmpty());
}

TEST_F(TilesWindowTest, AFailedLoadChangesNothing) {
  const QString good = Path("good.til");
  WriteAll(good, kGoodFile);
  Open(good);
  ASSERT_TRUE(messages.empty());
  Hold(2);
  const std::vector<Row> rowsBefore = Rows();
  const uint64_t revisionBefore = form->Tilegrid->Revision();
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  WriteAll(Path("short.til"), "TILE B,1,1,1,FFFFFF\r\nTABLESIZE 3\r\nTILE C,1,1,1\r\n");
  WriteAll(Path("letters.til"), "TILE B,1,1,1,FFFFFF\r\nTABLESIZE 3,four\r\n");
  struct Case {
    QString path;
    const char* message;
  } cases[] = {
      {Path("short.til"), "'' is not a valid integer value"},
      {Path("letters.til"), "'four' is not a valid integer value"},
      {Path("nothing.til"), "File not found"},
      {Path("missing/x.til"), "Invalid filename"},
  };
  for (const auto& c : cases) {
    messages.clear();
    Open(c.path);
    EXPECT_EQ(messages, std::vector<QString>{c.message + ("\n" + c.path)}) << c.path.toStdString();
    EXPECT_EQ(Rows(), rowsBefore);
    EXPECT_EQ(form->Tilegrid->Revision(), revisionBefore);
    EXPECT_EQ(form->AreaWidthEdit->Value(), 4);
    EXPECT_EQ(form->AreaHeightEdit->Value(), 2);
    EXPECT_EQ(in->HeldPatternCount(), 2);
    EXPECT_EQ(form->FileName(), good);
  }
  // So Save still writes the file that loaded, not the one that failed.
  form->Save1->trigger();
  EXPECT_EQ(ReadAll(good), std::string(kGoodFile) + "PATTERN #1,0,0\r\nPATTERN #2,0,0\r\n");
  EXPECT_FALSE(QFileInfo::exists(Path("nothing.til")));
}

TEST_F(TilesWindowTest, FirstAddConfirmedAtOnceAddsTheDesignedTile) {
  Click(form->AddBtn);
  EXPECT_EQ(Rows(), (std::vector<Row>{{"A", "1", "2", "1", "FFFFFF"}}));
  EXPECT_EQ(form->Tilegrid->Row(), 1);
  EXPECT_EQ(dialogsShown, 1);
}

TEST_F(TilesWindowTest, AddCancelledAddsNothingAndKeepsWhatWasTyped) {
  Click(form->AddBtn, false, [&] {
    tile().IdEdt->selectAll();
    QTest::keyClicks(tile().IdEdt, "xyz");
    tile().HeightEdit->selectAll();
    QTest::keyClicks(tile().HeightEdit, "3");
    tile().CountEdit->selectAll();
    QTest::keyClicks(tile().CountEdit, "12");
  });
  EXPECT_TRUE(Rows().empty());
  QString id;
  int64_t height = 0, count = 0;
  Click(form->AddBtn, true, [&] {
    id = tile().IdEdt->text();
    height = tile().HeightEdit->Value();
    count = tile().CountEdit->Value();
    tile().HeightEdit->clear();  // an emptied field gives 0
  });
  EXPECT_EQ(id, "XY");
  EXPECT_EQ(height, 3);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(Rows(), (std::vector<Row>{{"XY", "0", "2", "12", "FFFFFF"}}));
}

TEST_F(TilesWindowTest, AddsAreSelectedAndPreviewFollowsTheLastUse) {
  Click(form->AddBtn);
  QSize preview;
  Click(form->AddBtn, true, [&] {
    preview = tile().prototile->size();
    tile().HeightEdit->SetValue(1);
    tile().WidthEdit->SetValue(8);
  });
  EXPECT_EQ(preview, QSize(116, 58));  // 1 high, 2 wide
  Click(form->AddBtn, false, [&] { preview = tile().prototile->size(); });
  EXPECT_EQ(preview, QSize(116, 14));
  EXPECT_EQ(form->Tilegrid->Row(), 2);
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(TilesWindowTest, ChangeFillsTheDialogFromTheRowAndWritesItBack) {
  SetRows({{"a", "1", "8", "3", "ff0000"}, {"B", "2", "2", "2", "008080"}});
  form->Tilegrid->SetRow(1);
  QString id;
  QSize preview;
  QColor shown, dialogStart;
  Click(form->ChangeBtn, true, [&] {
    id = tile().IdEdt->text();
    preview = tile().prototile->size();
    shown = tilearea::ColorFromValue(tile().TileColor());
    dialogStart = tile().ColorDialog1->currentColor();
  });
  EXPECT_EQ(id, "a");  // shown as the file has it
  EXPECT_EQ(preview, QSize(116, 14));
  EXPECT_EQ(shown, QColor(Qt::blue));
  EXPECT_EQ(dialogStart, QColor(Qt::blue));
  EXPECT_EQ(Rows()[0], (Row{"a", "1", "8", "3", "FF0000"}));
  EXPECT_EQ(Rows()[1], (Row{"B", "2", "2", "2", "008080"}));
}

TEST_F(TilesWindowTest, ChangeCancelledLeavesTheRow) {
  SetRows({{"a", "1", "8", "3", "ff0000"}});
  form->Tilegrid->SetRow(1);
  Click(form->ChangeBtn, false, [&] { tile().CountEdit->SetValue(99); });
  EXPECT_EQ(Rows()[0], (Row{"a", "1", "8", "3", "ff0000"}));
}

TEST_F(TilesWindowTest, ChangeOnARowWithoutACountShowsTheConversionErrorAndNoDialog) {
  SetRows({{"Q", "4", "5", "", "008080"}});
  form->Tilegrid->SetRow(1);
  Click(form->ChangeBtn);
  EXPECT_EQ(messages, std::vector<QString>{"'' is not a valid integer value"});
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(tile().IdEdt->text(), "Q");
  EXPECT_EQ(tile().HeightEdit->Value(), 4);
  EXPECT_EQ(tile().WidthEdit->Value(), 5);
  EXPECT_EQ(Rows()[0], (Row{"Q", "4", "5", "", "008080"}));
}

TEST_F(TilesWindowTest, ChangeOnAZeroSizedTileShowsTheDivisionThenTheDialog) {
  SetRows({{"Z", "0", "0", "1", "00FF00"}});
  form->Tilegrid->SetRow(1);
  bool opened = false;
  Click(form->ChangeBtn, true, [&] {
    opened = tile().isVisible();
    QCoreApplication::processEvents();  // the message comes once the dialog is up
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(messages, std::vector<QString>{"Floating point division by zero"});
  EXPECT_EQ(Rows()[0], (Row{"Z", "0", "0", "1", "00FF00"}));
}

TEST_F(TilesWindowTest, ChangeWithChooseColorWritesTheNewColour) {
  SetRows({{"A", "1", "2", "1", "0000FF"}});
  form->Tilegrid->SetRow(1);
  Click(form->ChangeBtn, true, [&] {
    QTimer::singleShot(0, tile().ColorDialog1, [&] {
      tile().ColorDialog1->setCurrentColor(QColor(0x12, 0x34, 0x56));
      tile().ColorDialog1->accept();
    });
    tile().Button1->click();
  });
  EXPECT_EQ(Rows()[0][4], "563412");
}

TEST_F(TilesWindowTest, RemoveAndChangeDoNothingOnTheHeaderRow) {
  WriteAll(Path("two.til"), "TABLESIZE 2,2\r\nTILE A,1,1,4,0000FF\r\nTILE B,2,2,0,00FF00\r\n");
  Open(Path("two.til"));
  ASSERT_EQ(form->Tilegrid->Row(), 0);
  const auto before = Rows();
  Click(form->RemoveBtn);
  Click(form->ChangeBtn);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(dialogsShown, 0);
  EXPECT_EQ(form->Tilegrid->Cell(0, 0), "Id");
}

TEST_F(TilesWindowTest, RemoveShiftsTheRowsUpAndKeepsTheSelectedRowNumber) {
  const Row r1{"1", "1", "1", "1", "000001"}, r2{"2", "1", "1", "1", "000002"}, r3{"3", "1", "1", "1", "000003"},
      r4{"4", "1", "1", "1", "000004"};
  SetRows({r1, r2, r3, r4});
  form->Tilegrid->SetRow(2);
  Click(form->RemoveBtn);
  EXPECT_EQ(Rows(), (std::vector<Row>{r1, r3, r4}));
  EXPECT_EQ(form->Tilegrid->Row(), 2);
  form->Tilegrid->SetRow(3);
  Click(form->RemoveBtn);  // the last row: the selection moves to the new last row
  EXPECT_EQ(Rows(), (std::vector<Row>{r1, r3}));
  EXPECT_EQ(form->Tilegrid->Row(), 2);
  Click(form->RemoveBtn);
  Click(form->RemoveBtn);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(form->Tilegrid->Row(), 0);  // the header row alone, selected
  EXPECT_EQ(form->Tilegrid->Cell(0, 0), "Id");
  EXPECT_EQ(dialogsShown, 0);
}

// The real save dialog, driven as a user would: it asks before it replaces a file.
TEST_F(TilesWindowTest, SaveAsAsksBeforeReplacingAFile) {
  in->runFileDialog = ownFileDialog;
  const QString path = Path("old.til");
  WriteAll(path, "old content\r\n");
  SetRows({{"A", "1", "1", "1", "008080"}});
  for (const bool replace : {false, true}) {
    QString question;
    QTimer::singleShot(0, form.get(), [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      QTimer::singleShot(0, form.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
      });
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();  // asks; a "No" leaves the dialog open
      if (dialog->isVisible()) dialog->reject();
    });
    form->SaveAs1->trigger();
    EXPECT_TRUE(question.contains("old.til")) << question.toStdString();
    EXPECT_EQ(ReadAll(path), replace ? "TABLESIZE 1,1\r\nTILE A,1,1,1,008080\r\n" : "old content\r\n");
  }
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

}  // namespace
