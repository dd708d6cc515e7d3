// SPDX-License-Identifier: MIT
#include "printing/preview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/errors.h"
#include "printing/page_drawing.h"
#include "printing/print_pages.h"

namespace tilearea {

TImage::TImage(int width, int height, QWidget* parent) : QWidget(parent), bitmap_(width, height, QImage::Format_RGB32) {
  bitmap_.fill(Qt::white);
  resize(width, height);
}

bool TImage::ResizeBitmap(QSize size) {
  if (size == bitmap_.size()) return true;
  QImage bitmap(size, QImage::Format_RGB32);
  if (bitmap.isNull()) return false;
  bitmap.fill(Qt::white);
  bitmap_.swap(bitmap);
  update();
  return true;
}

void TImage::SetOrigin(QPoint origin) {
  if (origin == origin_) return;
  origin_ = origin;
  update();
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), bitmap_, event->rect().translated(origin_));
}

TPreviewPane::TPreviewPane(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  Image = new TImage(TPreviewForm::kFitPage.width(), TPreviewForm::kFitPage.height(), this);
  Image->setObjectName(QStringLiteral("PreviewImage"));
  Image->move(144, kBand);
  // Which page is shown, over it.
  Label = new QLabel(this);
  Label->setObjectName(QStringLiteral("PageLabel"));
  Label->setGeometry(144, 20, TPreviewForm::kFitPage.width(), 20);
  Label->setAlignment(Qt::AlignCenter);
  HScroll = new QScrollBar(Qt::Horizontal, this);
  VScroll = new QScrollBar(Qt::Vertical, this);
  for (QScrollBar* bar : {HScroll, VScroll}) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(20);
    bar->setRange(0, 0);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this,
            [this] { Image->SetOrigin(QPoint(HScroll->value(), VScroll->value())); });
  }
}

void TPreviewPane::LayOut() {
  const QSize page = Image->Bitmap().size();
  const int w = width(), h = height() - kBand;
  const int barW = VScroll->sizeHint().width(), barH = HScroll->sizeHint().height();
  bool across = page.width() > w, down = page.height() > h;
  // A bar takes room from the other direction.
  if (across && !down) down = page.height() > h - barH;
  if (down && !across) across = page.width() > w - barW;
  const int roomW = std::max(0, w - (down ? barW : 0)), roomH = std::max(0, h - (across ? barH : 0));
  // The designed place of the page at the window's design size: 144 of the 295
  // pixels beside it on its left.
  const int x = across ? 0 : (roomW - page.width()) * 144 / 295;
  const QSize shown(std::min(page.width(), roomW), std::min(page.height(), roomH));
  Image->setGeometry(x, kBand, shown.width(), shown.height());
  Label->setGeometry(x, 20, std::max(shown.width(), 1), 20);
  HScroll->setRange(0, std::max(0, page.width() - roomW));
  HScroll->setPageStep(std::max(1, roomW));
  VScroll->setRange(0, std::max(0, page.height() - roomH));
  VScroll->setPageStep(std::max(1, roomH));
  HScroll->setGeometry(0, kBand + roomH, roomW, barH);
  VScroll->setGeometry(roomW, kBand, barW, roomH);
  HScroll->setVisible(across);
  VScroll->setVisible(down);
  Image->SetOrigin(QPoint(HScroll->value(), VScroll->value()));
}

void TPreviewPane::ScrollTo(QPoint page, QPoint at) {
  HScroll->setValue(page.x() - (at.x() - Image->x()));
  VScroll->setValue(page.y() - (at.y() - Image->y()));
}

void TPreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (resized)
    resized();
  else
    LayOut();
}

void TPreviewPane::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // A step for each notch (120 eighths of a degree), fine-grained wheels adding up.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / 120;
    wheelAngle_ -= steps * 120;
    if (steps != 0 && zoomByWheel) zoomByWheel(steps, event->position().toPoint());
    event->accept();
    return;
  }
  const bool across = (event->modifiers() & Qt::ShiftModifier) || event->angleDelta().y() == 0;
  QScrollBar* bar = across ? HScroll : VScroll;
  if (bar->maximum() > 0) {
    const int delta = across && event->angleDelta().y() == 0 ? event->angleDelta().x() : event->angleDelta().y();
    bar->setValue(bar->value() - delta * bar->singleStep() * 3 / 120);
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

void TPreviewPane::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      HScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      HScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_Up:
      VScroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
    case Qt::Key_Down:
      VScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      break;
    case Qt::Key_PageUp:
      VScroll->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case Qt::Key_PageDown:
      VScroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case Qt::Key_Home:
      HScroll->setValue(0);
      VScroll->setValue(0);
      break;
    case Qt::Key_End:
      VScroll->setValue(VScroll->maximum());
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

namespace {

// A zoom button: Enter or Space presses it while it has the focus. It is no default
// button of the window (which would take Enter pressed in the page as a zoom).
class TZoomButton final : public QPushButton {
 public:
  TZoomButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { setAutoDefault(false); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

}  // namespace

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PreviewForm"));
  setWindowTitle(tr("Print Preview"));
  resize(544, 458);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  auto addItem = [this](const char* name, const QString& caption, void (TPreviewForm::*handler)()) {
    QAction* item = MainMenu1->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, handler);
    return item;
  };
  // Left to right as on the menu bar.
  Print1 = addItem("Print1", tr("&Print..."), &TPreviewForm::Print1Click);
  NextPage1 = addItem("NextPage1", tr("  &Next Page  "), &TPreviewForm::NextPage1Click);
  PrevPage1 = addItem("PrevPage1", tr("  P&rev Page  "), &TPreviewForm::PrevPage1Click);
  CHangeLayout1 = addItem("CHangeLayout1", tr("   Change &Layout   "), &TPreviewForm::CHangeLayout1Click);
  Close1 = addItem("Close1", tr("&Close"), &TPreviewForm::Close1Click);
  NextPage1->setEnabled(false);
  PrevPage1->setEnabled(false);

  // The zoom commands: shortcuts of the window, each with its button in a row over
  // the page.
  ZoomBar = new QWidget(this);
  ZoomBar->setObjectName(QStringLiteral("ZoomBar"));
  auto* row = new QHBoxLayout(ZoomBar);
  row->setContentsMargins(6, 4, 6, 0);
  auto addZoom = [&](const char* name, const char* buttonName, const QString& caption, const QString& tip,
                     QList<QKeySequence> keys, void (TPreviewForm::*handler)()) -> std::pair<QAction*, QPushButton*> {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
    auto* button = new TZoomButton(caption, ZoomBar);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setToolTip(tip.arg(keys.front().toString(QKeySequence::NativeText)));
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [action, button] { button->setEnabled(action->isEnabled()); });
    row->addWidget(button);
    return {action, button};
  };
  // Ctrl++ is typed with Shift on many keyboards; Ctrl+= is the same key without.
  QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
  if (zoomInKeys.isEmpty()) zoomInKeys = {QKeySequence(Qt::CTRL | Qt::Key_Plus)};
  zoomInKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
  QList<QKeySequence> zoomOutKeys = QKeySequence::keyBindings(QKeySequence::ZoomOut);
  if (zoomOutKeys.isEmpty()) zoomOutKeys = {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
  std::tie(ZoomFit1, FitBtn) = addZoom("ZoomFit1", "FitBtn", tr("&Fit"), tr("The whole page (%1)"),
                                       {QKeySequence(Qt::CTRL | Qt::Key_0)}, &TPreviewForm::ZoomToFit);
  std::tie(ZoomActual1, ActualSizeBtn) =
      addZoom("ZoomActual1", "ActualSizeBtn", tr("&100 %"), tr("The page at the size it prints (%1)"),
              {QKeySequence(Qt::CTRL | Qt::Key_1)}, &TPreviewForm::ZoomToActualSize);
  std::tie(ZoomIn1, ZoomInBtn) =
      addZoom("ZoomIn1", "ZoomInBtn", tr("Zoom &In"), tr("Zoom in (%1)"), zoomInKeys, &TPreviewForm::ZoomIn);
  std::tie(ZoomOut1, ZoomOutBtn) =
      addZoom("ZoomOut1", "ZoomOutBtn", tr("Zoom &Out"), tr("Zoom out (%1)"), zoomOutKeys, &TPreviewForm::ZoomOut);
  ZoomLabel = new QLabel(ZoomBar);
  ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
  row->addSpacing(8);
  row->addWidget(ZoomLabel);
  row->addStretch(1);

  // The client area lies under the menu bar and the zoom buttons; at the start the
  // image keeps its designed place in it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ZoomBar);
  Pane = new TPreviewPane(this);
  Pane->setObjectName(QStringLiteral("PreviewPane"));
  layout->addWidget(Pane, 1);
  PreviewImage = Pane->Image;
  PageLabel = Pane->Label;
  Pane->resized = [this] { PageResized(); };
  Pane->zoomByWheel = [this](int steps, QPoint at) { SetZoom(SteppedZoom(steps), at); };
  // The arrow and page keys scroll the page from the start.
  Pane->setFocus();
  ShowZoom();
}

QSize TPreviewForm::ActualPage() const {
  const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96, dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
  return QSize(std::max(1, static_cast<int>(std::lround(paper_.width() / 25.4 * dpiX))),
               std::max(1, static_cast<int>(std::lround(paper_.height() / 25.4 * dpiY))));
}

QSize TPreviewForm::PageSize() const {
  if (zoom_ > 0) return PageAt(zoom_);
  // The page's designed shape in the pane's room (a margin of a band on each side),
  // never smaller than designed.
  const int roomW = Pane->width() - 2 * TPreviewPane::kBand, roomH = Pane->height() - 2 * TPreviewPane::kBand;
  const int64_t w = std::min<int64_t>(roomW, int64_t{roomH} * kFitPage.width() / kFitPage.height());
  if (w <= kFitPage.width()) return kFitPage;
  return QSize(static_cast<int>(w), static_cast<int>(w * kFitPage.height() / kFitPage.width()));
}

int TPreviewForm::ZoomPercent() const {
  if (zoom_ > 0) return zoom_;
  const QSize page = PageSize(), actual = ActualPage();
  return static_cast<int>(std::lround(100.0 * std::min(static_cast<double>(page.width()) / actual.width(),
                                                       static_cast<double>(page.height()) / actual.height())));
}

void TPreviewForm::SetPaperSize(QSizeF millimetres) {
  // A page of up to 10 metres a side; none, or a nonsense one, counts as A4.
  const auto usable = [](double side) { return side >= 1 && side <= 10000; };
  paper_ = millimetres.isValid() && usable(millimetres.width()) && usable(millimetres.height()) ? millimetres
                                                                                                : QSizeF(210, 297);
  ShowZoom();
}

void TPreviewForm::SizeBitmap() { PreviewImage->ResizeBitmap(PageSize()); }

void TPreviewForm::ZoomToFit() { SetZoom(0, Pane->rect().center()); }
void TPreviewForm::ZoomToActualSize() { ZoomByKeys(100); }
void TPreviewForm::ZoomIn() { ZoomByKeys(SteppedZoom(1)); }
void TPreviewForm::ZoomOut() { ZoomByKeys(SteppedZoom(-1)); }

int TPreviewForm::SteppedZoom(int steps) const {
  int zoom = ZoomPercent();
  for (; steps > 0; --steps) {
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    if (next != kZoomSteps.end()) zoom = *next;
  }
  for (; steps < 0; ++steps) {
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoom);
    if (next != kZoomSteps.begin()) zoom = *(next - 1);
  }
  return zoom;
}

void TPreviewForm::ZoomByKeys(int zoom) {
  // About the middle of what is shown; from the whole page, at its top, where its
  // first pattern is, in the middle across.
  const bool whole = Fitted();
  SetZoom(zoom, QPoint(Pane->width() / 2, TPreviewPane::kBand + (Pane->height() - TPreviewPane::kBand) / 2));
  if (!whole) return;
  Pane->HScroll->setValue((Pane->HScroll->maximum() + 1) / 2);
  Pane->VScroll->setValue(0);
}

void TPreviewForm::SetZoom(int zoom, QPoint at) {
  // The page's point under `at` stays there, in proportion.
  const QSize before = PreviewImage->Bitmap().size();
  const QPoint point = at - PreviewImage->pos() + PreviewImage->Origin();
  const int old = zoom_;
  zoom_ = zoom;
  const QSize after = PageSize();
  if (!Drawable(after)) {
    zoom_ = old;  // a page too large to hold
    return;
  }
  if (after != before) {
    if (!PreviewImage->ResizeBitmap(after)) {
      zoom_ = old;  // no memory for a page of that size
      return;
    }
    Redraw();
  }
  Pane->LayOut();
  Pane->ScrollTo(QPoint(static_cast<int>(int64_t{point.x()} * after.width() / std::max(1, before.width())),
                        static_cast<int>(int64_t{point.y()} * after.height() / std::max(1, before.height()))),
                 at);
  ShowZoom();
}

void TPreviewForm::PageResized() {
  // The whole page grows and shrinks with the window.
  if (Fitted() && PageSize() != PreviewImage->Bitmap().size()) {
    SizeBitmap();
    Redraw();
  }
  Pane->LayOut();
  ShowZoom();
}

void TPreviewForm::Redraw() {
  if (!drawPage) return;
  try {
    drawPage();
  } catch (...) {
    // Not on through the event loop: the preview loop raises it once the window has
    // closed.
    drawFailure_ = std::current_exception();
    done(kClose);
  }
}

void TPreviewForm::ShowZoom() {
  const int percent = ZoomPercent();
  ZoomLabel->setText(tr("%1 %").arg(percent));
  ZoomIn1->setEnabled(percent < kZoomSteps.back() && Drawable(PageAt(SteppedZoom(1))));
  ZoomOut1->setEnabled(percent > kZoomSteps.front());
}

QSize TPreviewForm::PageAt(int percent) const {
  const QSize actual = ActualPage();
  return QSize(static_cast<int>(int64_t{actual.width()} * percent / 100),
               static_cast<int>(int64_t{actual.height()} * percent / 100));
}

bool TPreviewForm::Drawable(QSize page) {
  return page.width() >= 1 && page.height() >= 1 && int64_t{page.width()} * page.height() <= kMaxPagePixels;
}

void TPreviewForm::done(int result) {
  if (result == QDialog::Rejected) result = kClose;
  QDialog::done(result);
}

int PreviewPenWidth(int64_t previewWidth, int64_t printedWidth) {
  if (previewWidth <= 0 || printedWidth <= 0) return 1;
  const int64_t pen = (int64_t{PagePrinter::kPenWidth} * previewWidth + printedWidth / 2) / printedWidth;
  return static_cast<int>(std::clamp<int64_t>(pen, 1, PagePrinter::kPenWidth));
}

namespace {

void DrawPreviewPage(TPreviewForm& form, PrintHost& host, int64_t firstIndex) {
  form.SizeBitmap();
  QImage& bitmap = form.PreviewImage->Bitmap();
  const int64_t perPage = host.PatternsPerPage();
  const int64_t pages = std::max<int64_t>(1, (host.HeldCount() + perPage - 1) / perPage);
  form.PageLabel->setText(
      TPreviewForm::tr("Page %1 of %2").arg(std::clamp<int64_t>(firstIndex / perPage + 1, 1, pages)).arg(pages));
  {
    QPainter painter(&bitmap);
    TCanvas canvas(painter, bitmap.rect());
    canvas.SetBrushColor(0xFFFFFF);
    canvas.FillRect(bitmap.rect());
    form.PrevPage1->setEnabled(firstIndex > 0);
    form.NextPage1->setEnabled(firstIndex + host.PatternsPerPage() < host.HeldCount());
    canvas.SetPenWidth(PreviewPenWidth(bitmap.width(), host.PrintedPageWidth()));
    // The painter ends on the way out whether or not the drawing fails, so the
    // bitmap keeps what was drawn and can be painted on again.
    DrawPatternPage(host, firstIndex, host.LayoutColumns(), host.LayoutRows(), canvas);
  }
  form.PreviewImage->update();
}

}  // namespace

void RunPreviewLoop(TPreviewForm& form, PrintHost& host, const std::function<int(QDialog&)>& showModal) {
  int64_t firstIndex = 0;
  // Each preview starts with the whole page; zooming draws the page shown while the
  // loop runs, and not once it has ended.
  form.drawPage = nullptr;
  form.SetPaperSize(host.PrintedPageMillimetres());
  form.ZoomToFit();
  struct EndDrawing {
    TPreviewForm& form;
    ~EndDrawing() { form.drawPage = nullptr; }
  } endDrawing{form};
  (void)form.TakeDrawFailure();
  form.drawPage = [&] { DrawPreviewPage(form, host, firstIndex); };
  for (;;) {
    // Stepping by a page needs at least one pattern per page.
    if (host.PatternsPerPage() < 1) tiling::ThrowRangeError();
    DrawPreviewPage(form, host, firstIndex);
    int code = showModal ? showModal(form) : form.exec();
    if (std::exception_ptr failure = form.TakeDrawFailure()) std::rethrow_exception(failure);
    // A window hidden or destroyed without closing (the program shutting down)
    // leaves the rejected result: that ends the preview too.
    if (code == QDialog::Rejected) code = TPreviewForm::kClose;
    switch (code) {
      case TPreviewForm::kPrint:
        host.PrintPages();
        return;
      case TPreviewForm::kNextPage:
        firstIndex += host.PatternsPerPage();
        form.Pane->VScroll->setValue(0);  // another page shows from its top
        break;
      case TPreviewForm::kPrevPage:
        firstIndex -= host.PatternsPerPage();
        form.Pane->VScroll->setValue(0);
        break;
      case TPreviewForm::kClose:
        return;
      case TPreviewForm::kChangeLayout:
        host.ChangeLayout();
        firstIndex = 0;
        form.Pane->VScroll->setValue(0);
        break;
      default:
        break;
    }
  }
}

}  // namespace tilearea
