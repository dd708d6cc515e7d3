// SPDX-License-Identifier: MIT
// TPreviewForm: the print preview window. It shows one page image, zoomed and
// scrolled within the window, and closes with a result code that tells the main
// window's preview loop what the user chose.
#pragma once

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeF>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <utility>

#include "printing/pattern_pages.h"

namespace tilearea {

// An image control: a bitmap, shown from its Origin() on at the control's size (the
// bitmap's size unless a scrolling pane makes it smaller).
class TImage : public QWidget {
  Q_OBJECT
 public:
  TImage(int width, int height, QWidget* parent = nullptr);
  QImage& Bitmap() { return bitmap_; }
  const QImage& Bitmap() const { return bitmap_; }
  // A white bitmap of `size` in place of the old one; false, the old one kept, where
  // there is no memory for it.
  bool ResizeBitmap(QSize size);
  // The bitmap's point shown at the control's top-left corner.
  QPoint Origin() const { return origin_; }
  void SetOrigin(QPoint origin);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage bitmap_;
  QPoint origin_;
};

// The preview's page area: the page's image under its page number, with scroll bars
// where the page is larger than the pane. Ctrl and the mouse wheel zoom (zoomByWheel,
// in steps: positive in), the wheel alone and the arrow and page keys scroll.
class TPreviewPane : public QWidget {
  Q_OBJECT
 public:
  // The band over the page that holds its number.
  static constexpr int kBand = 48;

  explicit TPreviewPane(QWidget* parent = nullptr);

  TImage* Image = nullptr;
  QLabel* Label = nullptr;
  QScrollBar* HScroll = nullptr;
  QScrollBar* VScroll = nullptr;
  std::function<void()> resized;
  std::function<void(int steps, QPoint at)> zoomByWheel;

  // Places the image, its number and the scroll bars for the bitmap's size: a page
  // that fits lies at the designed place (centred a little to the left) under the
  // band, a larger one from the pane's left edge, scrolled.
  void LayOut();
  // Scrolls so that the page's point `page` lies at the pane's point `at`, as near
  // as the scroll bars allow.
  void ScrollTo(QPoint page, QPoint at);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int wheelAngle_ = 0;  // Ctrl+wheel turns not yet a whole step
};

class TPreviewForm : public QDialog {
  Q_OBJECT
 public:
  // Result codes of the menu items.
  static constexpr int kPrint = 100;
  static constexpr int kNextPage = 101;
  static constexpr int kPrevPage = 102;
  static constexpr int kClose = 103;
  static constexpr int kChangeLayout = 104;

  // The zoom steps, in percent of the printed size; the start is the whole page.
  static constexpr std::array<int, 8> kZoomSteps = {25, 50, 75, 100, 150, 200, 300, 400};
  // The whole page at the window's design size; larger where the window is.
  static constexpr QSize kFitPage{249, 337};
  // The most pixels a zoomed page has (128 MB): large paper is not zoomed into as
  // far.
  static constexpr int64_t kMaxPagePixels = int64_t{1} << 25;

  explicit TPreviewForm(QWidget* parent = nullptr);

  TPreviewPane* Pane = nullptr;
  TImage* PreviewImage = nullptr;
  QLabel* PageLabel = nullptr;  // "Page 2 of 3"
  QMenuBar* MainMenu1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* NextPage1 = nullptr;
  QAction* Close1 = nullptr;
  QAction* PrevPage1 = nullptr;
  QAction* CHangeLayout1 = nullptr;
  // The zoom commands (Ctrl+0, Ctrl+1, Ctrl++, Ctrl+-) and their buttons over the page.
  QAction* ZoomFit1 = nullptr;
  QAction* ZoomActual1 = nullptr;
  QAction* ZoomIn1 = nullptr;
  QAction* ZoomOut1 = nullptr;
  QWidget* ZoomBar = nullptr;
  QPushButton* FitBtn = nullptr;
  QPushButton* ActualSizeBtn = nullptr;
  QPushButton* ZoomInBtn = nullptr;
  QPushButton* ZoomOutBtn = nullptr;
  QLabel* ZoomLabel = nullptr;  // "32 %"

  void Close1Click() { done(kClose); }
  void Print1Click() { done(kPrint); }
  void NextPage1Click() { done(kNextPage); }
  void PrevPage1Click() { done(kPrevPage); }
  void CHangeLayout1Click() { done(kChangeLayout); }

  // The whole page (in the window's room, at least kFitPage), the printed size,
  // the next zoom step in or out; the page is drawn again at its new size, about
  // the middle of what is shown (from the whole page, at its top).
  void ZoomToFit();
  void ZoomToActualSize();
  void ZoomIn();
  void ZoomOut();
  // Whether the whole page is shown, and at what size in percent of the printed one
  // (for the whole page, as far as both its sides fit).
  bool Fitted() const { return zoom_ == 0; }
  int ZoomPercent() const;
  // The printable part of the printer's page, in millimetres, which 100 % shows at
  // its real size on the screen; A4 where not known.
  void SetPaperSize(QSizeF millimetres);
  // The page's pixels at the zoom and the window's size.
  QSize PageSize() const;
  // The bitmap made PageSize() (kept where there is no memory for it).
  void SizeBitmap();

  // Draws the page afresh at the bitmap's size, set by the preview loop while it
  // runs. What it raises ends the preview: the window closes with "Close" and
  // TakeDrawFailure() gives the error.
  std::function<void()> drawPage;
  std::exception_ptr TakeDrawFailure() { return std::exchange(drawFailure_, nullptr); }

 protected:
  // FormClose: closing by the close box, Escape or the window manager rejects the
  // dialog; that counts as "Close". The menu's codes pass unchanged.
  void done(int result) override;

 private:
  void SetZoom(int zoom, QPoint at);
  int SteppedZoom(int steps) const;
  void ZoomByKeys(int zoom);
  void PageResized();
  void Redraw();
  void ShowZoom();
  QSize ActualPage() const;
  QSize PageAt(int percent) const;
  static bool Drawable(QSize page);

  int zoom_ = 0;  // percent; 0 for the whole page
  QSizeF paper_{210, 297};
  std::exception_ptr drawFailure_;
};

// The preview's pen, as heavy on its page as the printer's pen of
// PagePrinter::kPenWidth pixels is on a page `printedWidth` pixels wide: in
// proportion, at least 1 pixel; 1 when the printed width is not known.
int PreviewPenWidth(int64_t previewWidth, int64_t printedWidth);

// PrintPreview1Click's loop: draws each page into the preview's image before it is
// shown, shows the window modally and acts on its result code until "Close" (or the
// close box). The preview starts with the whole page; zooming draws the page again
// while the window is shown, at the zoom kept from page to page. "Print..." prints
// every page and ends the preview; "   Change Layout   " runs the layout dialog and
// starts again at the first page. Errors are raised; the preview then ends.
// `showModal` shows the window modally and returns its result (QDialog::exec unless
// given).
void RunPreviewLoop(TPreviewForm& form, PrintHost& host, const std::function<int(QDialog&)>& showModal = nullptr);

}  // namespace tilearea
