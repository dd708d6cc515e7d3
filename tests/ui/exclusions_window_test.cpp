// SPDX-License-Identifier: MIT
// The parts of the area not to be tiled, in the main window: the table "Not to be
// tiled" with its buttons and dialog, drawing one by dragging over the pattern, the
// hatching, the tile file and the held patterns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "engine/exclusions.h"
#include "engine/search_command.h"
#include "support/modal.h"
#include "support/qt_files.h"
#include "support/window_fixture.h"
#include "ui/excludeform.h"
#include "ui/exclusion_drag.h"
#include "ui/exclusiongrid.h"

using testsupport::RunModal;
using tiling::TExclusion;

namespace {

class ExclusionsWindowTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    in->execDialog = [this](QDialog& d) {
      return RunModal(d, [this, &d] {
        if (whileOpen) whileOpen();
        if (d.isVisible()) d.reject();
      });
    };
    Start();
    // Tiles of 10 length units: an area of 60 x 40 is 6 x 4 cells.
    SetTable({{"S", "10", "10", "24", "0000FF"}}, 40, 60);
  }

  tilearea::TExcludeForm& dialog() { return *in->ExcludeForm; }
  // Presses `button` with the dialog answered by `answer` while it is open.
  void Click(QPushButton* button, std::function<void()> answer) {
    whileOpen = std::move(answer);
    button->click();
    whileOpen = {};
  }
  // Fills the dialog's fields and presses OK.
  std::function<void()> Fill(int64_t left, int64_t top, int64_t width, int64_t height) {
    return [=, this] {
      dialog().LeftEdit->SetValue(left);
      dialog().TopEdit->SetValue(top);
      dialog().WidthEdit->SetValue(width);
      dialog().HeightEdit->SetValue(height);
      dialog().OKBtn->click();
    };
  }

  // The pixel at the middle of cell (col, row) of the drawn pattern.
  QPoint CellCenter(int col, int row) const {
    const tiling::TDrawFrame& f = form->ViewFrame;
    return {f.Left + col * f.CellW + f.CellW / 2, f.Top + row * f.CellH + f.CellH / 2};
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), in->Surface->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(in->Surface, &e);
  }
  // Presses the left button at `from`, moves through `via` and releases at the last.
  void Drag(QPoint from, const std::vector<QPoint>& via) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& p : via) Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, via.empty() ? from : via.back(), Qt::LeftButton, Qt::NoButton);
  }

  std::function<void()> whileOpen;
};

TEST_F(ExclusionsWindowTest, AddChangeAndRemoveThroughTheDialog) {
  Click(in->ExcludeAddBtn, Fill(10, 0, 20, 30));
  Click(in->ExcludeAddBtn, Fill(-5, 35, 100, 5));
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{10, 0, 20, 30}, {-5, 35, 100, 5}}));
  EXPECT_EQ(in->ExcludeGrid->Row(), 1);  // the new row is selected
  EXPECT_EQ(in->ExcludeGrid->model()->index(1, 0).data().toString(), "-5");
  EXPECT_EQ(in->ExcludeGrid->model()->headerData(3, Qt::Horizontal).toString(), "Height");

  // Change opens with the row's values; Cancel keeps them.
  in->ExcludeGrid->SetRow(0);
  TExclusion shown;
  Click(in->ExcludeChangeBtn, [&] {
    shown = dialog().Exclusion();
    dialog().LeftEdit->SetValue(99);
    dialog().CancelBtn->click();
  });
  EXPECT_EQ(shown, (TExclusion{10, 0, 20, 30}));
  EXPECT_EQ(in->Exclusions()[0], (TExclusion{10, 0, 20, 30}));
  Click(in->ExcludeChangeBtn, Fill(20, 10, 10, 10));
  EXPECT_EQ(in->Exclusions()[0], (TExclusion{20, 10, 10, 10}));

  // Remove takes the selected row; the row below moves up into the selection.
  in->ExcludeRemoveBtn->click();
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{-5, 35, 100, 5}}));
  EXPECT_EQ(in->ExcludeGrid->Row(), 0);
  in->ExcludeRemoveBtn->click();
  EXPECT_TRUE(in->Exclusions().empty());
  EXPECT_EQ(in->ExcludeGrid->Row(), -1);
  // Del in the table removes the selected row too; double-click opens Change.
  in->AddExclusion({1, 2, 3, 4});
  in->AddExclusion({5, 6, 7, 8});
  in->ExcludeGrid->SetRow(0);
  QTest::keyClick(in->ExcludeGrid, Qt::Key_Delete);
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{5, 6, 7, 8}}));
  whileOpen = [&] {
    shown = dialog().Exclusion();
    dialog().CancelBtn->click();
  };
  const QRect cell = in->ExcludeGrid->visualRect(in->ExcludeGrid->model()->index(0, 1));
  // As a mouse does it: a press before the double click.
  QTest::mousePress(in->ExcludeGrid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(in->ExcludeGrid->viewport(), Qt::LeftButton, {}, cell.center());
  whileOpen = {};
  EXPECT_EQ(shown, (TExclusion{5, 6, 7, 8}));
  in->ExcludeRemoveBtn->click();
  // With nothing selected Remove and Change do nothing, and open no dialog.
  bool opened = false;
  Click(in->ExcludeChangeBtn, [&] { opened = true; });
  in->ExcludeRemoveBtn->click();
  EXPECT_FALSE(opened);
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST_F(ExclusionsWindowTest, TheDialogRefusesWhatCannotBeAPart) {
  struct Case {
    int64_t left, top, width, height;
    const char* message;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 10, tilearea::kExclusionSizeMessage},
      {0, 0, 10, -1, tilearea::kExclusionSizeMessage},
      {3000000000, 0, 10, 10, tilearea::kExclusionRangeMessage},
      {0, -2147483649, 10, 10, tilearea::kExclusionRangeMessage},
      {0, 0, 10, 2147483648, tilearea::kExclusionRangeMessage},
  };
  // A field that does not read as a number at all.
  auto blank = [this] {
    dialog().LeftEdit->setText("-");
    dialog().OKBtn->click();
  };
  for (const Case& c : cases) {
    messages.clear();
    bool stayedOpen = false;
    Click(in->ExcludeAddBtn, [&] {
      Fill(c.left, c.top, c.width, c.height)();
      stayedOpen = dialog().isVisible();
      dialog().CancelBtn->click();
    });
    EXPECT_TRUE(stayedOpen) << c.message;
    ASSERT_EQ(messages.size(), 1u) << c.message;
    EXPECT_EQ(messages[0], c.message);
  }
  messages.clear();
  Click(in->ExcludeAddBtn, [&] {
    blank();
    dialog().CancelBtn->click();
  });
  EXPECT_EQ(MessagesText(), tilearea::kExclusionRangeMessage);
  EXPECT_TRUE(in->Exclusions().empty());
  // The widest values that fit are taken.
  Click(in->ExcludeAddBtn, Fill(-2147483648, 2147483647, 2147483647, 1));
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{-2147483647 - 1, 2147483647, 2147483647, 1}}));
}

TEST_F(ExclusionsWindowTest, DraggingOverThePatternDrawsAPartInWholeCells) {
  // Before the first search the prompt covers the drawing: nothing to drag on.
  Drag(QPoint(400, 100), {QPoint(450, 150)});
  EXPECT_TRUE(in->Exclusions().empty());
  ClickFind();
  ASSERT_FALSE(form->Panel1->isVisible());

  struct Case {
    const char* what;
    QPoint from;
    std::vector<QPoint> via;
    std::vector<TExclusion> added;
  };
  // Past the area's bottom and right edges, the area is 6 x 4 cells.
  const QPoint below = CellCenter(2, 9), outside = CellCenter(12, 12);
  const std::vector<Case> cases = {
      {"down and right", CellCenter(1, 1), {CellCenter(2, 2), CellCenter(3, 2)}, {{10, 10, 30, 20}}},
      {"up and left", CellCenter(4, 3), {CellCenter(3, 3), CellCenter(2, 0)}, {{20, 0, 30, 40}}},
      {"held to the area", CellCenter(3, 1), {below, outside}, {{30, 10, 30, 30}}},
      {"within one cell, past the drag distance",
       CellCenter(0, 0) - QPoint(8, 8),
       {CellCenter(0, 0) + QPoint(8, 8)},
       {{0, 0, 10, 10}}},
      {"a click", CellCenter(2, 2), {}, {}},
      {"a press outside the area", CellCenter(7, 1), {CellCenter(3, 1)}, {}},
  };
  for (const Case& c : cases) {
    in->SetExclusions({});
    Drag(c.from, c.via);
    EXPECT_EQ(in->Exclusions(), c.added) << c.what;
  }

  // The right button or Escape during a drag drops it.
  in->SetExclusions({});
  Mouse(QEvent::MouseButtonPress, CellCenter(1, 1), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, CellCenter(3, 3), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, CellCenter(3, 3), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, CellCenter(3, 3), Qt::LeftButton, Qt::RightButton);
  Mouse(QEvent::MouseButtonPress, CellCenter(1, 1), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, CellCenter(3, 3), Qt::NoButton, Qt::LeftButton);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(in->Surface, &escape);
  Mouse(QEvent::MouseButtonRelease, CellCenter(3, 3), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(in->Exclusions().empty());
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST(ExclusionDrag, CellsBetweenStayWithin32Bits) {
  tilearea::TExclusionDrag::Grid grid{{0, 0, 10, 10}, 30, 30, 32767};
  EXPECT_EQ(tilearea::TExclusionDrag::CellsBetween(grid, {5, 5}, {295, 15}), (TExclusion{0, 0, 30 * 32767, 2 * 32767}));
  grid.cols = grid.rows = 100000;  // lengths past 2^31
  EXPECT_EQ(tilearea::TExclusionDrag::CellsBetween(grid, {5, 5}, {999995, 15}), std::nullopt);
  grid.unit = 0;
  EXPECT_EQ(tilearea::TExclusionDrag::CellsBetween(grid, {5, 5}, {15, 15}), std::nullopt);
}

TEST_F(ExclusionsWindowTest, TheExcludedCellsAreHatchedInTheWindow) {
  ClickFind();
  in->AddExclusion({25, 15, 10, 10});  // rounded outward: cells 2..3 across, 1..2 down
  QCoreApplication::processEvents();
  const QImage shot = in->Surface->grab().toImage();
  const tiling::TDrawFrame& f = form->ViewFrame;
  int grey = 0;
  for (int y = f.Top + f.CellH + 2; y < f.Top + 3 * f.CellH - 2; ++y)
    for (int x = f.Left + 2 * f.CellW + 2; x < f.Left + 4 * f.CellW - 2; ++x)
      grey += shot.pixelColor(x, y) == QColor(128, 128, 128);
  EXPECT_GT(grey, f.CellW);
  // A tile's cell elsewhere shows its colour.
  EXPECT_EQ(shot.pixelColor(CellCenter(5, 3)), QColor(255, 0, 0));
}

TEST_F(ExclusionsWindowTest, SavedAfterTheTilesAndReadBackOrCleared) {
  QTemporaryDir dir;
  const QString path = dir.filePath("room.til");
  in->AddExclusion({20, 0, 40, 20});
  in->AddExclusion({-1, 30, 0, 5});  // kept as typed, though it takes no cell
  fileAnswers = {{path, {}}};
  form->SaveAs1->trigger();
  EXPECT_EQ(testsupport::ReadAll(path),
            "TABLESIZE 60,40\r\nTILE S,10,10,24,0000FF\r\nEXCLUDE 20,0,40,20\r\nEXCLUDE -1,30,0,5\r\n");

  in->SetExclusions({});
  fileAnswers = {{path, {}}};
  form->OpenTileSet1->trigger();
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{20, 0, 40, 20}, {-1, 30, 0, 5}}));
  // A file without them leaves the whole area to tile.
  testsupport::WriteAll(path, "TABLESIZE 60,40\r\nTILE S,10,10,24,0000FF\r\n");
  fileAnswers = {{path, {}}};
  form->OpenTileSet1->trigger();
  EXPECT_TRUE(in->Exclusions().empty());
  // One that fails to load leaves them as they were.
  in->AddExclusion({0, 0, 10, 10});
  testsupport::WriteAll(path, "TILE S,10,10,24,0000FF\r\nEXCLUDE 1,2,3,4\r\nTABLESIZE 5\r\n");
  fileAnswers = {{path, {}}};
  form->OpenTileSet1->trigger();
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{0, 0, 10, 10}}));
  EXPECT_EQ(MessagesText(), "'' is not a valid integer value\n" + path.toStdString());  // and which file
}

TEST_F(ExclusionsWindowTest, FindPatternLeavesThemFree) {
  // An L-shaped room: 6 x 4 cells less the top-right 4 x 2, and a pillar.
  in->AddExclusion({20, 0, 40, 20});
  in->AddExclusion({5, 25, 5, 5});
  ClickFind();
  const tiling::TSavedfig& p = form->Pattern();
  EXPECT_EQ(p.Count(), 24 - 8 - 1);
  EXPECT_TRUE(tiling::CoversArea(p, 10, 6, 4));
  EXPECT_EQ(p.Exclusions, in->Exclusions());
  EXPECT_TRUE(messages.empty()) << MessagesText();

  // And so does the exhaustive search.
  in->ExhaustiveSearch1->trigger();
  ClickFind();
  EXPECT_TRUE(tiling::CoversArea(form->Pattern(), 10, 6, 4));
  EXPECT_EQ(form->Pattern().Exclusions, in->Exclusions());
  EXPECT_TRUE(messages.empty()) << MessagesText();
}

TEST_F(ExclusionsWindowTest, AHeldPatternKeepsItsExclusionsAndShowingItBringsThemBack) {
  in->AddExclusion({0, 0, 20, 20});
  ClickFind();
  form->SaveBtn->click();  // held as #1 with the corner left free
  in->SetExclusions({{30, 10, 10, 10}});
  ClickFind();
  form->SaveBtn->click();  // #2 with a pillar
  in->SetExclusions({});
  ASSERT_EQ(in->HeldPatternCount(), 2);
  EXPECT_EQ(in->HeldPattern(0).Exclusions, (std::vector<TExclusion>{{0, 0, 20, 20}}));
  SelectHeld(0);
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{0, 0, 20, 20}}));
  EXPECT_EQ(form->Pattern().Exclusions, in->Exclusions());
  SelectHeld(1);
  EXPECT_EQ(in->Exclusions(), (std::vector<TExclusion>{{30, 10, 10, 10}}));
  // What the next search is asked to leave free.
  EXPECT_EQ(in->SearchRequest().exclusions, in->Exclusions());
}

}  // namespace
