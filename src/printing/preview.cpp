// SPDX-License-Identifier: MIT
#include "printing/preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/errors.h"
#include "printing/page_drawing.h"
#include "printing/print_pages.h"

namespace tilearea {

TImage::TImage(int width, int height, QWidget* parent) : QWidget(parent), bitmap_(width, height, QImage::Format_RGB32) {
  bitmap_.fill(Qt::white);
  setFixedSize(width, height);
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect().topLeft(), bitmap_, event->rect());
}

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

  // The client area lies under the menu bar; the image keeps its designed place in it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  auto* client = new QWidget(this);
  layout->addWidget(client);
  PreviewImage = new TImage(249, 337, client);
  PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
  PreviewImage->move(144, 48);
  // Which page is shown, over it.
  PageLabel = new QLabel(client);
  PageLabel->setObjectName(QStringLiteral("PageLabel"));
  PageLabel->setGeometry(144, 20, 249, 20);
  PageLabel->setAlignment(Qt::AlignCenter);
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
  for (;;) {
    // Stepping by a page needs at least one pattern per page.
    if (host.PatternsPerPage() < 1) tiling::ThrowRangeError();
    DrawPreviewPage(form, host, firstIndex);
    int code = showModal ? showModal(form) : form.exec();
    // A window hidden or destroyed without closing (the program shutting down)
    // leaves the rejected result: that ends the preview too.
    if (code == QDialog::Rejected) code = TPreviewForm::kClose;
    switch (code) {
      case TPreviewForm::kPrint:
        host.PrintPages();
        return;
      case TPreviewForm::kNextPage:
        firstIndex += host.PatternsPerPage();
        break;
      case TPreviewForm::kPrevPage:
        firstIndex -= host.PatternsPerPage();
        break;
      case TPreviewForm::kClose:
        return;
      case TPreviewForm::kChangeLayout:
        host.ChangeLayout();
        firstIndex = 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace tilearea
