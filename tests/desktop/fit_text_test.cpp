// SPDX-License-Identifier: MIT
// The window's tables and area edits show their texts whole at any font and style:
// the usage grid at any number of tile types, the table of parts not to be tiled,
// the area's edits and their labels. Also run with QT_FONT_DPI=144, where a style
// sheet's points take half as many pixels again.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWheelEvent>

#include "support/window_fixture.h"
#include "ui/exclusiongrid.h"
#include "ui/usagegrid.h"

using tilearea::TUsageGrid;

namespace windowtest {
namespace {

// Whether every header text of `view` shows whole in its section: at least the
// text and the style's margins on both sides.
template <typename View>
void ExpectHeadersFit(const View& view, const std::string& how) {
  const QHeaderView* header = view.horizontalHeader();
  const QFontMetrics metrics = header->fontMetrics();
  const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  for (int c = 0; c < header->count(); ++c) {
    const QString text = view.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(text) + 2 * margin)
        << how << ": " << text.toStdString();
  }
  EXPECT_GE(header->height(), metrics.height()) << how;
}

tiling::PatternUsage UsageOf(int types) {
  tiling::PatternUsage usage;
  for (int i = 0; i < types; ++i) {
    const int64_t used = (i * 37) % 120;
    usage.rows.push_back({i + 1, "T" + std::to_string(100 + i), used, true, 100, 100 - used, 0});
  }
  return usage;
}

struct Look {
  const char* name;
  int pixels;         // the grid's font, 0 for the style sheet's
  const char* sheet;  // nullptr for none
};
const Look kLooks[] = {
    {"the designed font", 10, nullptr},
    {"24 pixels", 24, nullptr},
    {"a style sheet of 16 points", 0, "QWidget { font-size: 16pt }"},
    {"a dark style sheet with padded headers", 0,
     "QWidget { font-size: 16pt; background: #202020; color: #e0e0e0 }"
     " QHeaderView::section { padding: 0 6px; background: #303030; border: 1px solid #505050 }"},
};

// From one tile type to 256: every header and cell shows its text whole, the rows
// are as high as the font, and where the columns are wider than the grid it scrolls
// sideways to the last one, its scroll bar under the rows inside the height the grid
// asks for. At the designed font and a few types, the designed sizes.
TEST(FitsText, UsageGridAtAnyNumberOfTypesAndAnyFont) {
  for (const Look& look : kLooks)
    for (const int types : {1, 5, 40, 256}) {
      const std::string how = std::string(look.name) + ", " + std::to_string(types) + " types";
      SCOPED_TRACE(how);
      TUsageGrid grid;
      if (look.sheet) grid.setStyleSheet(look.sheet);
      if (look.pixels > 0) {
        QFont font = grid.font();
        font.setPixelSize(look.pixels);
        grid.setFont(font);
      }
      QObject::connect(&grid, &TUsageGrid::wantedHeightChanged, &grid,
                       [&grid](int height) { grid.resize(grid.width(), height); });
      grid.resize(265, TUsageGrid::kHeight);
      grid.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
      grid.Show(UsageOf(types));
      QTest::qWait(20);  // the fit runs once events run, and again at the new height
      ASSERT_EQ(grid.columnCount(), types);
      ExpectHeadersFit(grid, how);
      const QFontMetrics cells = grid.fontMetrics();
      int total = 0;
      for (int c = 0; c < types; ++c) {
        total += grid.columnWidth(c);
        for (int r = 0; r < 2; ++r)
          EXPECT_GE(grid.columnWidth(c), cells.horizontalAdvance(grid.item(r, c)->text()) + 2) << c << ", " << r;
      }
      for (int r = 0; r < 2; ++r) EXPECT_GE(grid.rowHeight(r), cells.height()) << r;
      const int rows = grid.horizontalHeader()->height() + grid.rowHeight(0) + grid.rowHeight(1);
      EXPECT_EQ(grid.height(), grid.WantedHeight());
      const QScrollBar* bar = grid.horizontalScrollBar();
      if (total > grid.viewport()->width()) {
        EXPECT_TRUE(bar->isVisible());
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_GE(grid.WantedHeight(), rows + bar->height());
        EXPECT_GE(grid.viewport()->height(), grid.rowHeight(0) + grid.rowHeight(1));
        // The mouse wheel scrolls it, as the scroll bar does, to the last column.
        const QPoint at = grid.viewport()->rect().center();
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid.viewport(), &wheel);
        EXPECT_GT(bar->value(), 0) << "the wheel scrolled";
        const QModelIndex last = grid.model()->index(1, types - 1);
        grid.scrollTo(last);
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(last))) << "the last column scrolled to";
      } else {
        EXPECT_FALSE(bar->isVisible());
        EXPECT_GE(grid.WantedHeight(), rows);
      }
      if (look.pixels == 10 && types <= 5) {
        EXPECT_EQ(grid.WantedHeight(), TUsageGrid::kHeight) << "as designed";
        EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        EXPECT_FALSE(bar->isVisible());
      }
    }
}

// The window under a large font: the usage grid of 40 tile types with its scroll bar
// pushes the buttons and the held list down instead of covering them; the table of
// parts not to be tiled shows its headers whole; the area's edits show their values
// and their labels whole, the width's panel clear of the check boxes. Back at the
// designed font and a few types, every control is where it was designed.
class FitsTextWindow : public WindowTest {
 protected:
  void TearDown() override {
    qApp->setStyleSheet(QString());
    WindowTest::TearDown();
  }
  void Settle() {
    QTest::qWait(30);
    QCoreApplication::processEvents();
  }
  void ExpectAreaControlsFit(const std::string& how) {
    SCOPED_TRACE(how);
    // Each edit shows its value with the text margins, beside its up-down.
    for (const auto& [edit, ud] :
         {std::pair{form->AreaHeightEdit, form->AreaHUD}, {form->AreaWidthEdit, form->AreaWUD}}) {
      EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 4) << edit->text().toStdString();
      EXPECT_GE(edit->height(), edit->fontMetrics().height());
      EXPECT_LE(edit->geometry().right(), ud->geometry().left() + 1);
    }
    for (QLabel* label : {form->HLabel, form->Label1}) {
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
      EXPECT_GE(label->height(), label->fontMetrics().height()) << label->text().toStdString();
    }
    EXPECT_LE(form->HLabel->geometry().right(), in->Surface->width() - 1);
    EXPECT_LE(form->HLabel->geometry().bottom(), form->AreaHeightEdit->y());
    EXPECT_LE(form->Label1->geometry().right(), form->AreaWidthEdit->x());
    const QRect panel = form->Panel2->rect();
    for (QWidget* w : {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->AreaWidthEdit),
                       static_cast<QWidget*>(form->AreaWUD)})
      EXPECT_TRUE(panel.contains(w->geometry())) << w->objectName().toStdString();
    for (QWidget* box : {form->SizeBox, form->TickBox, form->ColorBox}) {
      EXPECT_LT(box->geometry().right(), form->Panel2->x()) << box->objectName().toStdString();
      EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    }
    const QRect p1 = form->Panel1->geometry();
    EXPECT_EQ(p1.x() + p1.width() + 10, form->AreaHeightEdit->x());
  }
};

TEST_F(FitsTextWindow, LargeFontsMoveAndWidenWhatTheyNeed) {
  TUsageGrid* usage = in->UsageGrid;
  // Three types at the designed font: every control where it was designed.
  SetTable({{"A", "30", "30", "20", "8FC3D8"}, {"B", "30", "60", "20", "3C5AC0"}, {"C", "60", "60", "20", "908070"}},
           310, 365);
  ClickFind();
  Settle();
  EXPECT_EQ(usage->geometry(), QRect(13, 173, 265, TUsageGrid::kHeight));
  EXPECT_EQ(form->GetNextBtn->geometry(), QRect(20, 219, 125, 26));
  EXPECT_EQ(form->StopBtn->geometry(), QRect(180, 220, 109, 26));
  EXPECT_EQ(form->SaveBtn->geometry(), QRect(20, 259, 269, 26));
  EXPECT_EQ(form->SaveFigList->geometry().top(), 324);
  EXPECT_EQ(form->AreaHeightEdit->geometry(), QRect(744, 56, 33, 21));
  EXPECT_EQ(form->Panel2->size(), QSize(121, 41));
  // The caption as wide as its text, as the window always placed captions.
  EXPECT_EQ(form->Label1->geometry(), QRect(13, 12, std::max(28, form->Label1->sizeHint().width()), 13));
  EXPECT_EQ(form->AreaWidthEdit->geometry(), QRect(48, 8, 29, 21));
  EXPECT_EQ(form->AreaWUD->geometry(), QRect(81, 5, 18, 26));
  ExpectHeadersFit(*usage, "usage, 3 types");
  ExpectAreaControlsFit("the designed font");

  // Forty types: the grid's scroll bar alone moves the buttons down.
  std::vector<Row> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({"T" + std::to_string(10 + i), "30", "30", "20", "8FC3D8"});
  SetTable(rows, 310, 365);
  ClickFind();
  Settle();
  const QScrollBar* bar = usage->horizontalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(usage->geometry(), QRect(13, 173, 265, TUsageGrid::kHeight + bar->height()));
  EXPECT_EQ(form->GetNextBtn->geometry(), QRect(20, 219 + bar->height(), 125, 26));
  ExpectHeadersFit(*usage, "usage, 40 types");

  // Sixteen points.
  qApp->setStyleSheet("QWidget { font-size: 16pt }");
  Settle();
  EXPECT_EQ(usage->height(), usage->WantedHeight());
  EXPECT_GT(usage->height(), TUsageGrid::kHeight + bar->height());
  ExpectHeadersFit(*usage, "usage, 16 points");
  // Down the left column nothing overlaps.
  const QWidget* column[] = {usage, form->GetNextBtn, form->SaveBtn, form->ReduceBox, form->SaveFigList};
  for (size_t i = 1; i < std::size(column); ++i)
    EXPECT_LT(column[i - 1]->geometry().bottom(), column[i]->y()) << column[i]->objectName().toStdString();
  EXPECT_EQ(form->StopBtn->y() - form->GetNextBtn->y(), 1) << "the buttons keep their places beside each other";
  ExpectHeadersFit(*in->ExcludeGrid, "not to be tiled");
  EXPECT_GE(in->ExcludeGrid->verticalHeader()->defaultSectionSize(), in->ExcludeGrid->fontMetrics().height());
  ExpectAreaControlsFit("16 points");
}

// Whether a button's caption shows whole inside the style's contents rectangle.
void ExpectCaptionFits(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
  EXPECT_GE(contents.width(), text.width()) << button.text().toStdString();
  EXPECT_GE(contents.height(), text.height()) << button.text().toStdString();
}

// Whether a check box's caption, in every line, shows whole beside its indicator.
void ExpectCaptionFits(const QCheckBox& box) {
  QStyleOptionButton option;
  option.initFrom(&box);
  option.text = box.text();
  const QRect contents = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
  const QSize text = box.fontMetrics().size(Qt::TextShowMnemonic, box.text());
  EXPECT_GE(contents.width(), text.width()) << box.text().toStdString();
  EXPECT_GE(box.height(), text.height()) << box.text().toStdString();
  EXPECT_GE(box.height(), box.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &box));
}

// Whether a group's title shows whole, above everything in the group.
void ExpectTitleFits(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
  const std::string title = group.title().toStdString();
  EXPECT_LE(label.x() + group.fontMetrics().horizontalAdvance(group.title()), group.width()) << title;
  EXPECT_GE(label.height(), group.fontMetrics().height()) << title;
  for (const QWidget* child : group.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisibleTo(&group)) continue;
    EXPECT_GT(child->y(), label.bottom()) << title << ": " << child->objectName().toStdString();
    EXPECT_TRUE(group.rect().contains(child->geometry())) << title << ": " << child->objectName().toStdString();
  }
}

// Whether no two of `widgets`, siblings, overlap.
void ExpectApart(const std::vector<const QWidget*>& widgets, const std::string& where) {
  for (size_t i = 0; i < widgets.size(); ++i)
    for (size_t j = i + 1; j < widgets.size(); ++j)
      EXPECT_FALSE(widgets[i]->geometry().intersects(widgets[j]->geometry()))
          << where << ": " << widgets[i]->objectName().toStdString() << " and "
          << widgets[j]->objectName().toStdString();
}

// Every caption of the window at every font: the group titles, the buttons, the
// check boxes, the credit line and a long status report show whole, and no two controls overlap.
// The window grows no smaller than its controls need.
TEST_F(FitsTextWindow, EveryCaptionShowsWholeAndNoControlsOverlap) {
  SetTable({{"A", "30", "30", "20", "8FC3D8"}, {"B", "30", "60", "20", "3C5AC0"}}, 300, 360);
  ClickFind();
  const QString report = QStringLiteral(
      "Gave up after 10.0 s (1234567 fills, best 98 %); the exhaustive search (Options) may cover the area");
  const char* const sheets[] = {nullptr, "QWidget { font-size: 16pt }", "QWidget { font-size: 24px }",
                                "QWidget { font-size: 16pt; background: #202020; color: #e0e0e0 }"
                                " QPushButton { padding: 2px 8px; border: 2px solid #808080 }"};
  for (const char* sheet : sheets) {
    const std::string how = sheet ? sheet : "the designed font";
    SCOPED_TRACE(how);
    qApp->setStyleSheet(sheet ? sheet : "");
    in->SearchStatus->setText(report);
    Settle();
    Settle();
    for (QGroupBox* group : {form->GroupBox2, in->GroupBox3}) ExpectTitleFits(*group);
    for (QPushButton* button : {form->AddBtn, form->RemoveBtn, form->ChangeBtn, form->GetNextBtn, form->StopBtn,
                                form->SaveBtn, in->ExcludeAddBtn, in->ExcludeRemoveBtn, in->ExcludeChangeBtn})
      ExpectCaptionFits(*button);
    for (QCheckBox* box : {form->ReduceBox, form->SizeBox, form->TickBox, form->ColorBox}) ExpectCaptionFits(*box);
    EXPECT_EQ(form->ReduceBox->text().simplified(), "Reduce supply tile counts when patterns are held");

    // The status report: whole inside the window, in as many lines as it needs.
    const QLabel* status = in->SearchStatus;
    const QRect lines = status->fontMetrics().boundingRect(QRect(0, 0, status->contentsRect().width(), 10000),
                                                           Qt::TextWordWrap, report);
    EXPECT_GE(status->contentsRect().height(), lines.height());
    EXPECT_LE(status->mapTo(form.get(), status->rect().bottomRight()).x(), form->width());
    EXPECT_TRUE(in->StatusBar1->rect().contains(status->geometry()));

    EXPECT_GE(form->StaticText1->height(), form->StaticText1->fontMetrics().height()) << "the credit line";

    // Nothing overlaps, in the window and in the groups, and all is inside it. (The
    // height's edit meets its up-down by a pixel, as designed.)
    const std::vector<const QWidget*> controls = {
        form->GroupBox2,   in->UsageGrid,  form->GetNextBtn, form->StopBtn,    form->SaveBtn, form->ReduceBox,
        form->SaveFigList, in->GroupBox3,  form->Panel1,     form->HLabel,     form->AreaHUD, form->SizeBox,
        form->TickBox,     form->ColorBox, form->Panel2,     form->StaticText1};
    ExpectApart(controls, "the window");
    ExpectApart({form->AreaHeightEdit, form->HLabel, form->Panel1}, "beside the drawing");
    for (const QWidget* w : controls)
      EXPECT_TRUE(in->Surface->rect().contains(w->geometry())) << w->objectName().toStdString();
    ExpectApart({form->Tilegrid, form->AddBtn, form->RemoveBtn, form->ChangeBtn}, "the tiles' group");
    ExpectApart({in->ExcludeGrid, in->ExcludeAddBtn, in->ExcludeRemoveBtn, in->ExcludeChangeBtn},
                "the group of parts not to be tiled");
    // At the least size the window can take, the same.
    const QSize before = form->size();
    form->resize(1, 1);
    Settle();
    EXPECT_GT(form->SaveFigList->height(), 0);
    ExpectApart(controls, "the window at its least size");
    form->resize(before);
    Settle();
  }
}

}  // namespace
}  // namespace windowtest
