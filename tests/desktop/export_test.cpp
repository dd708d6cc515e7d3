// SPDX-License-Identifier: MIT
// "Export Pattern..." of the main window: through its file dialog seam, drawn with
// the window's check boxes; failures go to the message seam.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "drawing/pattern_paint.h"
#include "support/window_fixture.h"
#include "ui/exportsizeform.h"

using tiling::TPlacedTile;
using tiling::TSavedfig;

namespace windowtest {
namespace {

class ExportTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // A red and a green tile side by side in an area 1 high and 2 wide.
    SetTable({{"R", "1", "1", "1", "0000FF"}, {"G", "1", "1", "1", "00FF00"}}, 1, 2);
    in->ComputeAndStoreUnitSize();
    TSavedfig p;
    p.Placements = {TPlacedTile{0, 0, 1, 1, "R", 0x0000FF}, TPlacedTile{1, 0, 1, 1, "G", 0x00FF00}};
    p.AreaH = 1;
    p.AreaW = 2;
    in->Engine().SetPattern(p);
    frame = tilearea::ExportFrame(1, 2, 1);
  }

  QString Export(const QString& name, const QString& filter) {
    QString path = dir.filePath(name);
    fileAnswers.push_back({path, filter});
    in->ExportPattern1->trigger();
    return path;
  }

  QTemporaryDir dir;
  tiling::TDrawFrame frame;
  const QString png = QStringLiteral("PNG image (*.png)");
  const QString svg = QStringLiteral("SVG drawing (*.svg)");
};

TEST_F(ExportTest, PngHasTheTilesPixelsWithTheWindowsCheckBoxes) {
  EXPECT_EQ(in->ExportPattern1->text(), "&Export Pattern...");
  EXPECT_EQ(in->ExportPattern1->parent(), form->File1);
  Export("colours", png);  // the chosen filter gives the missing extension
  ASSERT_EQ(fileDialogs.size(), 1u);
  EXPECT_TRUE(in->ExportDialog1.Filter.contains("*.png") && in->ExportDialog1.Filter.contains("*.svg"));
  QImage image(dir.filePath("colours.png"));
  ASSERT_FALSE(image.isNull());
  const int x1 = frame.Left, xm = frame.Left + frame.CellW, x2 = frame.Left + 2 * frame.CellW;
  const int y1 = frame.Top, y2 = frame.Top + frame.CellH, ym = (y1 + y2) / 2;
  EXPECT_EQ(image.size(), QSize(x2 + 10, y2 + 10));
  struct Px {
    int x, y;
    QRgb rgb;
  };
  const Px colours[] = {
      {x1 - 1, ym, qRgb(255, 255, 255)}, {x1, ym, qRgb(0, 0, 0)},         {x1 + 1, ym, qRgb(255, 0, 0)},
      {xm - 2, ym, qRgb(255, 0, 0)},     {xm - 1, ym, qRgb(0, 0, 0)},     {xm, ym, qRgb(0, 0, 0)},
      {xm + 1, ym, qRgb(0, 255, 0)},     {x2 - 1, ym, qRgb(0, 0, 0)},     {x2, ym, qRgb(255, 255, 255)},
      {xm + 5, y1, qRgb(0, 0, 0)},       {xm + 5, y2 - 1, qRgb(0, 0, 0)}, {xm + 5, y2, qRgb(255, 255, 255)}};
  for (const Px& p : colours) EXPECT_EQ(image.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;

  // Colours off, tick marks on: white tiles, and the picture grows to hold the ticks.
  form->ColorBox->setChecked(false);
  form->TickBox->setChecked(true);
  Export("plain.png", svg);  // a name with its extension keeps it
  QImage plain(dir.filePath("plain.png"));
  ASSERT_FALSE(plain.isNull());
  EXPECT_FALSE(QFile::exists(dir.filePath("plain.png.svg")));
  EXPECT_EQ(plain.size(), QSize(x2 + 10 + 16, y2 + 10 + 16));
  EXPECT_EQ(plain.pixel(x1 + 1, ym), qRgb(255, 255, 255));
  EXPECT_EQ(plain.pixel(xm + 1, ym), qRgb(255, 255, 255));
  EXPECT_EQ(plain.pixel(xm, y2 + 5), qRgb(0, 0, 0));  // the tick of length unit 1
  EXPECT_EQ(plain.pixel(xm, y2 + 14), qRgb(0, 0, 0));
  EXPECT_EQ(plain.pixel(xm, y2 + 15), qRgb(255, 255, 255));

  // Ids on: there is ink in the middle of each tile, and none without them.
  auto inkAround = [](const QImage& img, int cx, int cy) {
    int ink = 0;
    for (int y = cy - 8; y <= cy + 8; ++y)
      for (int x = cx - 8; x <= cx + 8; ++x) ink += qGray(img.pixel(x, y)) < 128;
    return ink;
  };
  EXPECT_EQ(inkAround(plain, (x1 + xm) / 2, ym), 0);
  form->SizeBox->setChecked(true);
  Export("ids.png", png);
  QImage ids(dir.filePath("ids.png"));
  EXPECT_GT(inkAround(ids, (x1 + xm) / 2, ym), 0);
  EXPECT_GT(inkAround(ids, (xm + x2) / 2, ym), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ExportTest, SvgHasOneRectanglePerTileFillAndOutline) {
  Export("drawing", svg);
  QFile file(dir.filePath("drawing.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("<svg"));
  // Each tile: its fill and its outline.
  EXPECT_EQ(text.count("<rect"), 4) << text.toStdString();
  EXPECT_TRUE(text.contains("#ff0000"));
  EXPECT_TRUE(text.contains("#00ff00"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ExportTest, CancelWritesNothingAndAFailingPathShowsAMessage) {
  in->ExportPattern1->trigger();  // the dialog cancelled
  EXPECT_EQ(fileDialogs.size(), 1u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
  EXPECT_TRUE(messages.empty());

  const QString bad = Export("no/such/folder/p.png", png);
  ASSERT_EQ(messages.size(), 1u);
  // What went wrong first, then the file.
  EXPECT_TRUE(messages[0].startsWith("The pattern could not be exported: ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith("\n" + bad)) << messages[0].toStdString();
  EXPECT_FALSE(QFile::exists(bad));

  // Over a folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.svg"));
  Export("taken.svg", svg);
  EXPECT_EQ(messages.size(), 2u);

  // With no unit to scale by (an empty table) the drawing cannot be scaled.
  form->Tilegrid->SetRowCount(1);
  in->SetUnitSize(0);
  Export("empty.png", png);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2], "Division by zero");
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.png")));
}

// The user chooses the picture's size: the area's longer side in pixels, 800 at
// first. The dialog tells the exact size of the picture of the pattern shown, and
// that is the size written; Cancel keeps the size, and a size out of range is refused.
TEST_F(ExportTest, ThePicturesSizeIsTheUsersChoiceAndTheDialogTellsIt) {
  EXPECT_EQ(in->ExportSide, 800);
  std::vector<QString> told;
  auto choose = [&](const QString& side, bool ok) {
    in->execDialog = [&, side, ok](QDialog& d) {
      auto& dialog = dynamic_cast<tilearea::TExportSizeForm&>(d);
      QTimer::singleShot(0, &dialog, [&, side, ok] {
        told.push_back(dialog.ResultLabel->text());
        dialog.SideEdit->selectAll();
        QTest::keyClicks(dialog.SideEdit, side);
        told.push_back(dialog.ResultLabel->text());
        if (ok)
          QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
        else
          QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
        if (dialog.isVisible()) dialog.reject();  // refused: not left open
      });
      return dialog.exec();
    };
    in->ExportSize1->trigger();
  };
  choose("300", true);
  EXPECT_EQ(in->ExportSide, 300);
  // 1 x 2 units: 150 pixels a unit, a margin of 10 on each side.
  EXPECT_EQ(told, (std::vector<QString>{"The picture of this pattern: 820 \u00D7 420 pixels.",
                                        "The picture of this pattern: 320 \u00D7 170 pixels."}));
  Export("small.png", png);
  EXPECT_EQ(QImage(dir.filePath("small.png")).size(), QSize(320, 170));

  told.clear();
  choose("1000", false);
  EXPECT_EQ(in->ExportSide, 300);
  choose("5", true);
  EXPECT_EQ(in->ExportSide, 300);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The longer side must be from 16 to 16000 pixels.");
  EXPECT_EQ(told.back(), "From 16 to 16000 pixels.");
  Export("again.png", png);
  EXPECT_EQ(QImage(dir.filePath("again.png")).size(), QSize(320, 170));
}

}  // namespace
}  // namespace windowtest
