// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "fake_host.h"
#include "printing/preview.h"
#include "support/pattern_pictures.h"

using printing_test::CellsShown;
using printing_test::FakeHost;
using tilearea::RunPreviewLoop;
using tilearea::TPreviewForm;

TEST(PreviewForm, IsBuiltAsDesigned) {
  TPreviewForm form;
  EXPECT_EQ(form.windowTitle(), "Print Preview");
  EXPECT_EQ(form.size(), QSize(544, 458));
  const QList<QAction*> items = form.MainMenu1->actions();
  ASSERT_EQ(items.size(), 5);
  EXPECT_EQ(items[0], form.Print1);
  EXPECT_EQ(items[1], form.NextPage1);
  EXPECT_EQ(items[2], form.PrevPage1);
  EXPECT_EQ(items[3], form.CHangeLayout1);
  EXPECT_EQ(items[4], form.Close1);
  // With their mnemonics: Alt+P, Alt+N, Alt+R, Alt+L, Alt+C.
  EXPECT_EQ(form.Print1->text(), "&Print...");
  EXPECT_EQ(form.NextPage1->text(), "  &Next Page  ");
  EXPECT_EQ(form.PrevPage1->text(), "  P&rev Page  ");
  EXPECT_EQ(form.CHangeLayout1->text(), "   Change &Layout   ");
  EXPECT_EQ(form.Close1->text(), "&Close");
  EXPECT_TRUE(form.Print1->isEnabled());
  EXPECT_FALSE(form.NextPage1->isEnabled());
  EXPECT_FALSE(form.PrevPage1->isEnabled());
  EXPECT_TRUE(form.CHangeLayout1->isEnabled());
  EXPECT_TRUE(form.Close1->isEnabled());
  EXPECT_EQ(form.PreviewImage->size(), QSize(249, 337));
  EXPECT_EQ(form.PreviewImage->Bitmap().size(), QSize(249, 337));
  form.show();
  // The image sits at 144, 48 in the client area under the menu bar.
  EXPECT_EQ(form.PreviewImage->pos(), QPoint(144, 48));
  EXPECT_GE(form.PreviewImage->parentWidget()->y(), form.MainMenu1->height());
  form.hide();
}

struct CodeCase {
  const char* name;
  std::function<void(TPreviewForm&)> act;
  int code;
};

class PreviewCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PreviewCodes, EachWayOfClosingGivesItsCode) {
  TPreviewForm form;
  // Next and Prev start disabled, and trigger() does nothing on a disabled action: without these
  // two lines their cases would wait in exec() forever.
  form.NextPage1->setEnabled(true);
  form.PrevPage1->setEnabled(true);
  // exec() blocks, so the action is queued first and runs once the dialog's event loop turns.
  QTimer::singleShot(0, &form, [&] { GetParam().act(form); });
  EXPECT_EQ(form.exec(), GetParam().code);
}

// Close, the close box and Escape share 103, so a caller cannot tell them apart. QDialog's plain
// close() and reject() would give 0, so the last two rows show that the form sets its own code.
INSTANTIATE_TEST_SUITE_P(Menu, PreviewCodes,
                         ::testing::Values(CodeCase{"Print", [](TPreviewForm& f) { f.Print1->trigger(); }, 100},
                                           CodeCase{"Next", [](TPreviewForm& f) { f.NextPage1->trigger(); }, 101},
                                           CodeCase{"Prev", [](TPreviewForm& f) { f.PrevPage1->trigger(); }, 102},
                                           CodeCase{"Close", [](TPreviewForm& f) { f.Close1->trigger(); }, 103},
                                           CodeCase{"ChangeLayout", [](TPreviewForm& f) { f.CHangeLayout1->trigger(); },
                                                    104},
                                           CodeCase{"CloseBox", [](TPreviewForm& f) { f.close(); }, 103},
                                           CodeCase{"Escape", [](TPreviewForm& f) { f.reject(); }, 103}),
                         [](const auto& param) { return std::string(param.param.name); });

namespace {

// What the preview showed each time it was shown.
struct Shown {
  bool prev;
  bool next;
  // Index of the held pattern in each cell, from 0, or -1 for an empty cell. With 3 held at 1 x 2,
  // the second page is {2, -1}.
  std::vector<int> cells;
  bool operator==(const Shown&) const = default;
};

// googletest finds this through argument-dependent lookup, so it must stay in the namespace of
// Shown; failures then print readable values instead of raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{prev " << s.prev << ", next " << s.next << ", cells";
  for (int c : s.cells) *os << " " << c;
  *os << "}";
}

// Drives the modal preview: each time the window is shown, records what it shows and
// then does the next step of the script (the close box once the script runs out).
class PreviewDriver : public QObject {
 public:
  // Keeps references to the form and the host, so both must outlive the driver. Construct it
  // before the loop starts, or the first Show event is missed.
  PreviewDriver(TPreviewForm& form, FakeHost& host, std::vector<std::function<void(TPreviewForm&)>> script)
      : form_(form), host_(host), script_(std::move(script)) {
    form_.installEventFilter(this);
  }
  std::vector<Shown> shown;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      // The Show event arrives while the window is still being shown. The zero timer puts the step
      // off until the event loop runs, when closing the dialog can end it.
      QTimer::singleShot(0, &form_, [this] {
        shown.push_back({form_.PrevPage1->isEnabled(), form_.NextPage1->isEnabled(),
                         CellsShown(form_.PreviewImage->Bitmap(), host_, static_cast<int>(host_.columns),
                                    static_cast<int>(host_.rows))});
        // The record is already pushed here, so script steps run on the first 19 shows at most;
        // from the 20th on, the window is closed instead.
        if (step_ < script_.size() && shown.size() < 20)
          script_[step_++](form_);
        else
          form_.close();
      });
    }
    // Returning true would keep the event from the form.
    return false;
  }

 private:
  TPreviewForm& form_;
  FakeHost& host_;
  std::vector<std::function<void(TPreviewForm&)>> script_;
  size_t step_ = 0;
};

// A script may trigger only items enabled on the page then shown. A disabled one is ignored, which
// leaves the window open with no further step queued.
void Next(TPreviewForm& f) { f.NextPage1->trigger(); }
void Prev(TPreviewForm& f) { f.PrevPage1->trigger(); }
void CloseItem(TPreviewForm& f) { f.Close1->trigger(); }
void ChangeLayout(TPreviewForm& f) { f.CHangeLayout1->trigger(); }
void Print(TPreviewForm& f) { f.Print1->trigger(); }

}  // namespace

struct LoopCase {
  const char* name;
  int held;
  std::vector<std::function<void(TPreviewForm&)>> script;
  // One entry per show: as many as the script has steps when it ends with CloseItem, one more when
  // the close box ends it.
  std::vector<Shown> shown;
};

class PreviewLoop : public ::testing::TestWithParam<LoopCase> {};

// Layout 1 x 2: pages step by two patterns; "  Prev Page  " is on past the first
// page, "  Next Page  " while patterns are left beyond the page.
TEST_P(PreviewLoop, StepsThroughThePagesWithTheRightItemsEnabled) {
  const LoopCase& c = GetParam();
  FakeHost host;
  host.Hold(c.held);
  TPreviewForm form;
  PreviewDriver driver(form, host, c.script);
  RunPreviewLoop(form, host);
  EXPECT_EQ(driver.shown, c.shown);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(host.printCalls, 0);
  EXPECT_EQ(host.changeLayoutCalls, 0);
  // The page is drawn once per show, even with nothing held.
  EXPECT_EQ(host.unitCalls, static_cast<int>(c.shown.size()));
}

// In "Five" the pages start at patterns 0, 2 and 4; Next is on while start + 2 < 5, so it goes off
// at 4. "Four" covers the exact fit: 2 + 2 is not below 4, so the full second page is the last.
INSTANTIATE_TEST_SUITE_P(
    Held, PreviewLoop,
    ::testing::Values(
        LoopCase{"None", 0, {CloseItem}, {{false, false, {-1, -1}}}},
        LoopCase{"One", 1, {CloseItem}, {{false, false, {0, -1}}}},
        LoopCase{"Three",
                 3,
                 {Next, Prev, Next},  // then the close box
                 {{false, true, {0, 1}}, {true, false, {2, -1}}, {false, true, {0, 1}}, {true, false, {2, -1}}}},
        LoopCase{"Four", 4, {Next, CloseItem}, {{false, true, {0, 1}}, {true, false, {2, 3}}}},
        LoopCase{
            "Five", 5, {Next, Next, CloseItem}, {{false, true, {0, 1}}, {true, true, {2, 3}}, {true, false, {4, -1}}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PreviewLoopCommands, ChangeLayoutReturnsToTheFirstPageInTheNewLayout) {
  FakeHost host;
  host.Hold(5);
  host.onChangeLayout = [&] {
    host.columns = 2;
    host.rows = 2;
    // Set along with columns and rows, since the host holds it as a separate value.
    host.patternsPerPage = 4;
  };
  TPreviewForm form;
  // The layout changes while the page starting at pattern 2 is shown. Keeping that start would
  // give {2, 3, 4, -1} instead of the first page.
  PreviewDriver driver(form, host, {Next, ChangeLayout, Next, CloseItem});
  RunPreviewLoop(form, host);
  EXPECT_EQ(host.changeLayoutCalls, 1);
  ASSERT_EQ(driver.shown.size(), 4u);
  EXPECT_EQ(driver.shown[1], (Shown{true, true, {2, 3}}));
  // Back on the first page, two columns and two rows.
  EXPECT_EQ(driver.shown[2], (Shown{false, true, {0, 1, 2, 3}}));
  EXPECT_EQ(driver.shown[3], (Shown{true, false, {4, -1, -1, -1}}));
}

// Over the page, which page it is; Next and Prev move it.
TEST(PreviewLoopCommands, ThePageNumberShowsOverThePage) {
  FakeHost host;
  host.Hold(5);
  TPreviewForm form;
  std::vector<QString> labels;
  PreviewDriver driver(form, host, {Next, Next, Prev, CloseItem});
  QObject::connect(&form, &QDialog::finished, &form, [&] { labels.push_back(form.PageLabel->text()); });
  RunPreviewLoop(form, host);
  EXPECT_EQ(labels, (std::vector<QString>{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3", "Page 2 of 3"}));
  EXPECT_TRUE(form.PageLabel->isVisibleTo(&form));
  EXPECT_LT(form.PageLabel->geometry().bottom(), form.PreviewImage->y());
  // Nothing held: one empty page.
  host.Hold(0);
  TPreviewForm empty;
  PreviewDriver once(empty, host, {CloseItem});
  RunPreviewLoop(empty, host);
  EXPECT_EQ(empty.PageLabel->text(), "Page 1 of 1");
}

// The preview's lines are as heavy on its page as the printer's on paper: its pen
// is the printer's in proportion to the page widths, never below a pixel.
TEST(PreviewLoopCommands, ThePreviewsLinesAreAsHeavyAsPrintedOnes) {
  struct Case {
    int64_t preview, printed;
    int pen;
  } cases[] = {{249, 9600, 1}, {249, 4760, 1}, {249, 498, 2}, {249, 249, 4}, {249, 100, 4}, {249, 0, 1}, {0, 100, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(tilearea::PreviewPenWidth(c.preview, c.printed), c.pen) << c.preview << " on " << c.printed;
  // On the page: an outline of one pixel for a printed page of a usual printer.
  FakeHost host;
  host.Hold(1);
  host.printedWidth = 9600;
  TPreviewForm form;
  PreviewDriver driver(form, host, {CloseItem});
  RunPreviewLoop(form, host);
  const QImage& page = form.PreviewImage->Bitmap();
  // The pattern's outline at its top edge (10 % in: row 16), then its colour.
  EXPECT_EQ(page.pixelColor(100, 16), QColor(Qt::black));
  EXPECT_EQ(printing_test::PatternAt(page, host, 100, 17), 0);
}

TEST(PreviewLoopCommands, PrintPrintsEverythingThenEndsThePreview) {
  FakeHost host;
  host.Hold(3);
  // Stays -1 if the pages are not printed at all.
  int shownWhenPrinted = -1;
  TPreviewForm form;
  PreviewDriver driver(form, host, {Next, Print});
  host.onPrintPages = [&] { shownWhenPrinted = static_cast<int>(driver.shown.size()); };
  RunPreviewLoop(form, host);
  EXPECT_EQ(host.printCalls, 1);
  // Printing comes after the second show; the count below, still 2, shows that the preview does
  // not reopen afterwards.
  EXPECT_EQ(shownWhenPrinted, 2);
  EXPECT_EQ(driver.shown.size(), 2u);
}

TEST(PreviewLoopCommands, ErrorsRaisedByTheCommandsEndThePreview) {
  FakeHost host;
  host.Hold(3);
  host.onChangeLayout = [] { tiling::ThrowRangeError(); };
  TPreviewForm form;
  PreviewDriver driver(form, host, {ChangeLayout});
  // The error thrown in the host's callback must reach the caller, with the window already hidden
  // and not shown a second time.
  EXPECT_THROW(RunPreviewLoop(form, host), tiling::Error);
  EXPECT_EQ(driver.shown.size(), 1u);
  EXPECT_FALSE(form.isVisible());
}

// A page that cannot be drawn ends the preview before the window is shown.
TEST(PreviewLoopCommands, DrawingFailureEndsThePreviewBeforeShowing) {
  FakeHost host;
  host.Hold(3);
  host.areaHeight = 0;
  host.areaWidth = 0;
  TPreviewForm form;
  // With an empty script, a window that did appear would be recorded and closed at once, so the
  // test would fail rather than hang.
  PreviewDriver driver(form, host, {});
  try {
    RunPreviewLoop(form, host);
    FAIL() << "no error";
  } catch (const tiling::Error& e) {
    EXPECT_STREQ(e.what(), tiling::kDivisionByZero);
  }
  EXPECT_TRUE(driver.shown.empty());
}

namespace {

// Each Ctrl+wheel notch (a notch is 120) over the pane at `at`, as the mouse sends it.
void CtrlWheel(TPreviewForm& form, int angle, QPoint at) {
  QWheelEvent wheel(at, form.Pane->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(form.Pane, &wheel);
}

// The page at `percent` of the printed size on a screen of the form's resolution.
QSize PageAt(const TPreviewForm& form, QSizeF millimetres, int percent) {
  return QSize(static_cast<int>(std::lround(millimetres.width() / 25.4 * form.logicalDpiX())) * percent / 100,
               static_cast<int>(std::lround(millimetres.height() / 25.4 * form.logicalDpiY())) * percent / 100);
}

}  // namespace

// Fit (the start), 100 % of the printed size and the steps between 25 % and 400 %,
// by the commands and by the keys; each draws the page afresh at its new size, with
// the right page number over it and the layout's cells where they belong.
TEST(PreviewZoom, TheCommandsAndTheirKeysStepThroughTheSizes) {
  FakeHost host;
  host.Hold(3);
  host.paper = QSizeF(203.2, 279.4);  // 8 x 11 inches
  TPreviewForm form;
  struct Seen {
    QSize page;
    QString zoom, number;
    std::vector<int> cells;
  };
  std::vector<Seen> seen;
  auto record = [&] {
    const QImage& page = form.PreviewImage->Bitmap();
    seen.push_back({page.size(), form.ZoomLabel->text(), form.PageLabel->text(), CellsShown(page, host, 1, 2)});
  };
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
    QTest::keyClick(&form, k, m);
    record();
  };
  PreviewDriver driver(form, host,
                       {[&](TPreviewForm& f) {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                          record();
                          f.ZoomActual1->trigger();
                          record();
                          // From the whole page to its top, in the middle across.
                          const QImage& page = f.PreviewImage->Bitmap();
                          EXPECT_EQ(f.PreviewImage->Origin().y(), 0);
                          EXPECT_NEAR(f.PreviewImage->Origin().x(), (page.width() - f.PreviewImage->width()) / 2, 2);
                          f.ZoomIn1->trigger();
                          record();
                          f.Pane->VScroll->setValue(f.Pane->VScroll->maximum());
                          f.NextPage1->trigger();  // the zoom stays for the next page
                        },
                        [&](TPreviewForm& f) {
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                          EXPECT_EQ(f.PreviewImage->Origin().y(), 0);  // shown from its top
                          record();
                          for (int i = 0; i < 4; ++i) key(Qt::Key_Plus);
                          key(Qt::Key_Minus);
                          key(Qt::Key_0);
                          key(Qt::Key_Minus);
                          key(Qt::Key_Minus);
                          key(Qt::Key_1);
                          key(Qt::Key_Equal);
                          f.Close1->trigger();
                        }});
  RunPreviewLoop(form, host);
  const QSize fit = TPreviewForm::kFitPage;
  const std::vector<int> first = {0, 1}, second = {2, -1};
  const int fitZoom = static_cast<int>(std::lround(
      100.0 * std::min(249.0 / PageAt(form, host.paper, 100).width(), 337.0 / PageAt(form, host.paper, 100).height())));
  struct Expected {
    QSize page;
    int zoom;
    const char* number;
    std::vector<int> cells;
  } expected[] = {
      {fit, fitZoom, "Page 1 of 2", first},
      {PageAt(form, host.paper, 100), 100, "Page 1 of 2", first},
      {PageAt(form, host.paper, 150), 150, "Page 1 of 2", first},
      {PageAt(form, host.paper, 150), 150, "Page 2 of 2", second},
      {PageAt(form, host.paper, 200), 200, "Page 2 of 2", second},
      {PageAt(form, host.paper, 300), 300, "Page 2 of 2", second},
      {PageAt(form, host.paper, 400), 400, "Page 2 of 2", second},
      {PageAt(form, host.paper, 400), 400, "Page 2 of 2", second},  // no step past 400 %
      {PageAt(form, host.paper, 300), 300, "Page 2 of 2", second},
      {fit, fitZoom, "Page 2 of 2", second},
      {PageAt(form, host.paper, 25), 25, "Page 2 of 2", second},
      {PageAt(form, host.paper, 25), 25, "Page 2 of 2", second},  // none below 25 %
      {PageAt(form, host.paper, 100), 100, "Page 2 of 2", second},
      {PageAt(form, host.paper, 150), 150, "Page 2 of 2", second},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].page, expected[i].page);
    EXPECT_EQ(seen[i].zoom, QStringLiteral("%1 %").arg(expected[i].zoom));
    EXPECT_EQ(seen[i].number, expected[i].number);
    EXPECT_EQ(seen[i].cells, expected[i].cells);
  }
  // The next preview starts with the whole page again.
  PreviewDriver again(form, host, {});
  RunPreviewLoop(form, host);
  EXPECT_EQ(form.PreviewImage->Bitmap().size(), fit);
  EXPECT_TRUE(form.Fitted());
}

// Ctrl and the wheel zoom about the mouse: the point of the page under it stays
// there. The wheel alone, the arrows and the page keys scroll a page larger than
// the window; a page that fits has no scroll bars.
TEST(PreviewZoom, CtrlWheelZoomsAboutTheMouseAndTheWheelScrolls) {
  FakeHost host;
  host.Hold(2);
  TPreviewForm form;
  PreviewDriver driver(form, host, {[&](TPreviewForm& f) {
                         EXPECT_FALSE(f.Pane->HScroll->isVisible());
                         EXPECT_FALSE(f.Pane->VScroll->isVisible());
                         const QPoint at = f.PreviewImage->pos() + QPoint(100, 200);
                         CtrlWheel(f, 120, at);
                         EXPECT_EQ(f.ZoomPercent(), 50);
                         CtrlWheel(f, 60, at);  // half a notch: not yet
                         EXPECT_EQ(f.ZoomPercent(), 50);
                         CtrlWheel(f, 60, at);
                         EXPECT_EQ(f.ZoomPercent(), 75);
                         // The page's point under the mouse, at 75 % and then at 100 %.
                         auto under = [&] { return at - f.PreviewImage->pos() + f.PreviewImage->Origin(); };
                         const QPoint before = under();
                         const QSize page = f.PreviewImage->Bitmap().size();
                         CtrlWheel(f, 120, at);
                         EXPECT_EQ(f.ZoomPercent(), 100);
                         const QSize larger = f.PreviewImage->Bitmap().size();
                         EXPECT_NEAR(under().x(), before.x() * larger.width() / page.width(), 2);
                         EXPECT_NEAR(under().y(), before.y() * larger.height() / page.height(), 2);
                         EXPECT_GT(f.PreviewImage->Origin().x(), 0);
                         EXPECT_GT(f.PreviewImage->Origin().y(), 0);
                         EXPECT_TRUE(f.Pane->VScroll->isVisible());
                         EXPECT_TRUE(f.Pane->HScroll->isVisible());
                         // The page shown is cut to the pane, under the page number.
                         EXPECT_LE(f.PreviewImage->geometry().right(), f.Pane->width());
                         EXPECT_LT(f.PageLabel->geometry().bottom(), f.PreviewImage->y());
                         EXPECT_TRUE(f.PageLabel->isVisible());
                         EXPECT_EQ(f.PageLabel->text(), "Page 1 of 1");

                         f.Pane->VScroll->setValue(0);
                         QWheelEvent down(QPointF(50, 100), f.Pane->mapToGlobal(QPointF(50, 100)), QPoint(),
                                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                         QApplication::sendEvent(f.Pane, &down);
                         EXPECT_GT(f.Pane->VScroll->value(), 0);
                         EXPECT_EQ(f.PreviewImage->Origin().y(), f.Pane->VScroll->value());
                         const int y = f.Pane->VScroll->value();
                         QTest::keyClick(f.Pane, Qt::Key_PageDown);
                         EXPECT_GT(f.Pane->VScroll->value(), y);
                         QTest::keyClick(f.Pane, Qt::Key_Right);
                         EXPECT_GT(f.Pane->HScroll->value(), 0);
                         QTest::keyClick(f.Pane, Qt::Key_Home);
                         EXPECT_EQ(f.PreviewImage->Origin(), QPoint(0, 0));
                         CtrlWheel(f, -480, at);
                         EXPECT_EQ(f.ZoomPercent(), 25);
                         EXPECT_FALSE(f.Pane->VScroll->isVisible());
                         // Enter presses a focused zoom button, and in the page it is no zoom.
                         f.ZoomInBtn->setFocus();
                         QTest::keyClick(f.ZoomInBtn, Qt::Key_Return);
                         EXPECT_EQ(f.ZoomPercent(), 50);
                         f.Pane->setFocus();
                         QTest::keyClick(f.Pane, Qt::Key_Return);
                         EXPECT_EQ(f.ZoomPercent(), 50);
                         EXPECT_TRUE(f.isVisible());
                         f.Close1->trigger();
                       }});
  RunPreviewLoop(form, host);
}

// The whole page fills a larger window, in its designed shape, and follows the
// window's size; a zoomed page keeps its size.
TEST(PreviewZoom, TheWholePageGrowsWithTheWindow) {
  FakeHost host;
  host.Hold(1);
  TPreviewForm form;
  std::vector<QSize> pages;
  QSize pane;  // in the larger window
  PreviewDriver driver(form, host, {[&](TPreviewForm& f) {
                         f.resize(900, 1000);
                         QTest::qWait(50);
                         pages.push_back(f.PreviewImage->Bitmap().size());
                         pane = f.Pane->size();
                         // Whole within the pane, no scroll bars.
                         EXPECT_TRUE(f.Pane->rect().contains(f.PreviewImage->geometry()));
                         EXPECT_FALSE(f.Pane->VScroll->isVisible());
                         EXPECT_EQ(CellsShown(f.PreviewImage->Bitmap(), host, 1, 2), (std::vector<int>{0, -1}));
                         f.ZoomActual1->trigger();
                         const QSize actual = f.PreviewImage->Bitmap().size();
                         f.resize(700, 700);
                         QTest::qWait(50);
                         EXPECT_EQ(f.PreviewImage->Bitmap().size(), actual);
                         f.ZoomFit1->trigger();
                         pages.push_back(f.PreviewImage->Bitmap().size());
                         f.Close1->trigger();
                       }});
  RunPreviewLoop(form, host);
  ASSERT_EQ(pages.size(), 2u);
  for (const QSize& page : pages) EXPECT_NEAR(page.width() * 337.0 / 249.0, page.height(), 1.5);
  EXPECT_GT(pages[0].height(), 337 * 2);
  EXPECT_LE(pages[0].height() + 2 * tilearea::TPreviewPane::kBand, pane.height());
  EXPECT_LE(pages[0].width() + 2 * tilearea::TPreviewPane::kBand, pane.width());
  EXPECT_GT(pages[0].height(), pages[1].height());
}

// A 300 x 300-cell pattern seen at 100 %: its tiles' colours, not their outlines.
TEST(PreviewZoom, ALargePatternShowsItsColoursWhenZoomed) {
  FakeHost host;
  host.held = {testsupport::Mosaic(300, 300, 3)};
  host.areaHeight = host.areaWidth = 300;
  host.rows = 1;
  host.patternsPerPage = 1;
  host.printedWidth = 9583;
  TPreviewForm form;
  int64_t outline = 0, colour = 0;
  PreviewDriver driver(form, host, {[&](TPreviewForm& f) {
                         f.ZoomActual1->trigger();
                         const QImage& page = f.PreviewImage->Bitmap();
                         for (int y = 0; y < page.height(); ++y)
                           for (int x = 0; x < page.width(); ++x) {
                             const QColor c = page.pixelColor(x, y);
                             outline += c == QColor(Qt::black);
                             colour += c != QColor(Qt::black) && c != QColor(Qt::white);
                           }
                         f.Close1->trigger();
                       }});
  RunPreviewLoop(form, host);
  EXPECT_GT(colour, 0);
  EXPECT_GT(colour, 9 * outline);
}

// A page that cannot be drawn at a new zoom ends the preview with its error, as at
// its first drawing.
TEST(PreviewZoom, AFailedDrawingEndsThePreview) {
  FakeHost host;
  host.Hold(2);
  TPreviewForm form;
  PreviewDriver driver(form, host, {[&](TPreviewForm& f) {
                         host.unitFailure = [] { tiling::ThrowRangeError(); };
                         f.ZoomIn1->trigger();
                       }});
  try {
    RunPreviewLoop(form, host);
    FAIL() << "no error";
  } catch (const tiling::Error& e) {
    EXPECT_STREQ(e.what(), tiling::kRangeCheckError);
  }
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(driver.shown.size(), 1u);
  // Nothing draws once the preview has ended.
  host.unitFailure = nullptr;
  const int calls = host.unitCalls;
  form.ZoomIn();
  EXPECT_EQ(host.unitCalls, calls);
}

// The zoom stops short of a page too large to hold (128 MB of pixels) on large
// paper, and paper of no size or of an impossible one counts as A4.
TEST(PreviewZoom, LargePaperZoomsOnlyAsFarAsItsPageCanBeHeld) {
  struct Case {
    QSizeF paper;
    int largest;
    QSizeF counted;
  } cases[] = {
      {{841, 1189}, 150, {841, 1189}},  // A0: 200 % would be 57 million pixels
      {{210, 297}, 400, {210, 297}},   {{}, 400, {210, 297}},
      {{1e12, 1e12}, 400, {210, 297}}, {{-5, 297}, 400, {210, 297}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.paper.width()) + " x " + std::to_string(c.paper.height()));
    FakeHost host;
    host.Hold(1);
    host.paper = c.paper;
    TPreviewForm form;
    PreviewDriver driver(form, host, {[&](TPreviewForm& f) {
                           for (int i = 0; i < 10; ++i) f.ZoomIn();
                           EXPECT_EQ(f.ZoomPercent(), c.largest);
                           EXPECT_FALSE(f.ZoomIn1->isEnabled());
                           EXPECT_EQ(f.PreviewImage->Bitmap().size(), PageAt(f, c.counted, c.largest));
                           EXPECT_LE(int64_t{f.PreviewImage->Bitmap().width()} * f.PreviewImage->Bitmap().height(),
                                     TPreviewForm::kMaxPagePixels);
                           f.Close1->trigger();
                         }});
    RunPreviewLoop(form, host);
  }
}
