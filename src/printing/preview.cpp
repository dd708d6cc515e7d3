#include "printing/preview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/errors.h"
#include "printing/page_drawing.h"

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
  setWindowTitle(QStringLiteral("Print Preview"));
  move(154, 113);
  resize(544, 458);

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  auto addItem = [this](const char* name, const char* caption, void (TPreviewForm::*handler)()) {
    QAction* item = MainMenu1->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, handler);
    return item;
  };
  // Left to right as on the menu bar.
  Print1 = addItem("Print1", "Print...", &TPreviewForm::Print1Click);
  NextPage1 = addItem("NextPage1", "  Next Page  ", &TPreviewForm::NextPage1Click);
  PrevPage1 = addItem("PrevPage1", "  Prev Page  ", &TPreviewForm::PrevPage1Click);
  CHangeLayout1 = addItem("CHangeLayout1", "   Change Layout   ", &TPreviewForm::CHangeLayout1Click);
  Close1 = addItem("Close1", "Close", &TPreviewForm::Close1Click);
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
}

void TPreviewForm::done(int result) {
  if (result == QDialog::Rejected) result = kClose;
  QDialog::done(result);
}

namespace {

void DrawPreviewPage(TPreviewForm& form, PrintHost& host, int64_t firstIndex) {
  QImage& bitmap = form.PreviewImage->Bitmap();
  {
    QPainter painter(&bitmap);
    TCanvas canvas(painter, bitmap.rect());
    canvas.SetBrushColor(0xFFFFFF);
    canvas.FillRect(bitmap.rect());
    form.PrevPage1->setEnabled(firstIndex > 0);
    form.NextPage1->setEnabled(firstIndex + host.PatternsPerPage() < host.HeldCount());
    canvas.SetPenWidth(2);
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
