// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "engine/errors.h"
#include "ui/tilegrid.h"

using tilearea::TTileGrid;

TEST(TileGrid, StartsWithTheHeaderRowSelectedAndGrowsAndShrinks) {
  tilearea::TDocumentModel document;
  TTileGrid grid(document);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Row(), 0);
  grid.SetRowCount(4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(4, 3), "");
  grid.SetRow(3);
  grid.SetCell(0, 3, "C");
  grid.SetRowCount(3);  // the selected row goes: the new last row is selected
  EXPECT_EQ(grid.Row(), 2);
  grid.SetRowCount(4);
  EXPECT_EQ(grid.Cell(0, 3), "");  // a new row is empty
  grid.SetRow(1);
  grid.SetRowCount(2);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_THROW(grid.SetRowCount(0), tiling::Error);
}

TEST(TileGrid, CellsOutsideTheTableAreRangeErrors) {
  tilearea::TDocumentModel document;
  TTileGrid grid(document);
  grid.SetRowCount(2);
  const int bad[][2] = {{-1, 0}, {5, 0}, {0, 2}, {0, -1}};
  for (const auto& b : bad) {
    EXPECT_THROW(grid.Cell(b[0], b[1]), tiling::Error);
    EXPECT_THROW(grid.SetCell(b[0], b[1], "x"), tiling::Error);
  }
  EXPECT_THROW(grid.SetRow(2), tiling::Error);
  EXPECT_THROW(grid.SetRow(-1), tiling::Error);
}

TEST(TileGrid, RevisionChangesWithEveryChange) {
  tilearea::TDocumentModel document;
  TTileGrid grid(document);
  uint64_t rev = grid.Revision();
  grid.SetRowCount(2);
  EXPECT_NE(grid.Revision(), rev);
  rev = grid.Revision();
  grid.SetCell(2, 1, "7");
  EXPECT_NE(grid.Revision(), rev);
  rev = grid.Revision();
  grid.SetRow(1);  // selection is not content
  EXPECT_EQ(grid.Revision(), rev);
}

TEST(TileGrid, ShowsBytesAsLatin1WithoutEditingAndSelectsWholeRows) {
  tilearea::TDocumentModel document;
  TTileGrid grid(document);
  grid.resize(265, 113);
  grid.SetRowCount(3);
  grid.SetCell(0, 1, "\xE9t\xE9");
  EXPECT_EQ(grid.model()->data(grid.model()->index(1, 0), Qt::DisplayRole).toString(), QString::fromUtf8("été"));
  EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_FALSE(grid.horizontalHeader()->isVisible());
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
  EXPECT_EQ(grid.columnWidth(0), 48);
  EXPECT_EQ(grid.rowHeight(0), 20);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QSignalSpy selected(&grid, &TTileGrid::cellSelected);
  const QRect cell = grid.visualRect(grid.model()->index(2, 3));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(grid.Row(), 2);
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected[0][1].toInt(), 2);
  EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 5);  // the whole row
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(grid.Cell(3, 2), "");  // no editor opened, nothing changed
  EXPECT_EQ(grid.indexWidget(grid.model()->index(2, 3)), nullptr);
  // The header row is an ordinary row that can be selected.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                    grid.visualRect(grid.model()->index(0, 0)).center());
  EXPECT_EQ(grid.Row(), 0);
}

// Tab leaves the table for the next control instead of walking its cells; the
// arrows still move within it.
TEST(TileGrid, TabLeavesTheTable) {
  tilearea::TDocumentModel document;
  QWidget window;
  auto* grid = new TTileGrid(document, &window);
  auto* next = new QPushButton("Add", &window);
  next->move(0, 150);
  grid->SetRowCount(3);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 1);
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_EQ(grid->Row(), 1);
}

// Every column is as wide as its widest text needs, and the rows as high as the
// font, whatever the font or a style sheet make of them: "FFFFFF" in the Color column
// shows whole, never "FF…". At the designed font the designed sizes stay.
TEST(TileGrid, ColumnsFitTheirTextAtAnyFontAndStyle) {
  tilearea::TDocumentModel document;
  TTileGrid grid(document);
  grid.resize(265, 113);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  const char* header[] = {"Id", "Height", "Width", "Count", "Color"};
  const char* tile[] = {"W", "90", "90", "2", "FFFFFF"};
  grid.SetRowCount(2);
  for (int c = 0; c < 5; ++c) {
    grid.SetCell(c, 0, header[c]);
    grid.SetCell(c, 1, tile[c]);
  }
  auto fits = [&](const std::string& how) {
    QTest::qWait(20);  // the fit runs once events run
    const QFontMetrics metrics = grid.fontMetrics();
    for (int c = 0; c < 5; ++c)
      for (const char* text : {header[c], tile[c]})
        EXPECT_GE(grid.columnWidth(c), metrics.horizontalAdvance(QString::fromLatin1(text)) + 4) << how << ": " << text;
    EXPECT_GE(grid.rowHeight(1), metrics.height()) << how;
  };
  QFont small = grid.font();
  small.setPixelSize(10);
  grid.setFont(small);
  QTest::qWait(20);
  EXPECT_EQ(grid.columnWidth(0), TTileGrid::kColWidth) << "the designed width, where the text fits";
  fits("10 pixels");
  QFont large = grid.font();
  large.setPixelSize(24);
  grid.setFont(large);
  fits("24 pixels");
  EXPECT_GT(grid.columnWidth(4), TTileGrid::kColWidth);
  grid.setFont(small);
  grid.setStyleSheet("QTableView { font-size: 20pt; } QTableView::item { padding: 0 6px; }");
  fits("a style sheet");
  // A longer text than there was widens its column when it comes.
  grid.SetCell(4, 1, "FFFFFFFFFF");
  tile[4] = "FFFFFFFFFF";
  fits("a longer colour");
}
