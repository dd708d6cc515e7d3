// SPDX-License-Identifier: MIT
// TForm1's print commands: the page layout, the preview loop and printing of the
// held patterns, over the printing layer.
#include "printing/pattern_pages.h"
#include "printing/preview.h"
#include "printing/print_pages.h"
#include "printing/printlayout.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"

namespace tilearea {

// The window as the page drawing, the preview and the printer see it.
class TForm1::Pages final : public PrintHost {
 public:
  explicit Pages(TForm1& form) : form_(form) {}

  int HeldCount() const override { return form_.HeldPatternCount(); }
  const tiling::TSavedfig& Held(int index) const override { return form_.HeldPattern(index); }
  int64_t AreaHeight() const override { return form_.Table().AreaHeight(); }
  int64_t AreaWidth() const override { return form_.Table().AreaWidth(); }
  int32_t ComputeAndStoreUnitSize() override { return form_.ComputeAndStoreUnitSize(); }
  DrawOptions Options() const override { return form_.Options(); }
  bool Captions() const override { return form_.PrintLayoutForm->CaptionBox->isChecked(); }
  QString HeldLabel(int index) const override { return form_.document_->HeldLabel(index); }
  int64_t LayoutColumns() const override { return form_.PrintLayoutForm->ColumnsEdit->Value(); }
  int64_t LayoutRows() const override { return form_.PrintLayoutForm->RowsEdit->Value(); }
  int32_t PatternsPerPage() const override { return form_.PatternsPerPage; }
  // Called from inside the preview: errors go on up and end the preview.
  void ChangeLayout() override { form_.PrintOptions1Click(); }
  void PrintPages() override { form_.PrintSavedPages1Click(); }
  QString TileFileName() const override { return form_.FileName(); }
  int64_t PrintedPageWidth() const override {
    const QPrinter& printer = form_.PrintDialog1->Printer();
    return printer.pageLayout().paintRectPixels(printer.resolution()).width();
  }
  QSizeF PrintedPageMillimetres() const override {
    return form_.PrintDialog1->Printer().pageLayout().paintRect(QPageLayout::Millimeter).size();
  }

 private:
  TForm1& form_;
};

void TForm1::CreatePrintForms() {
  PrintLayoutForm = new TPrintLayoutForm(this);
  PrintLayoutForm->hide();
  PrintLayoutForm->showMessage = [this](const QString& text) { ShowMessage(text); };
  PreviewForm = new TPreviewForm(this);
  PreviewForm->hide();
  PrintDialog1 = std::make_shared<PagePrinter>();
}

int32_t TForm1::LayoutPatternsPerPage() { return LayoutProduct(*PrintLayoutForm); }

// The menu handlers run inside Guard, which shows what they raise.

void TForm1::PrintOptions1Click() {
  // Cancel, Escape and the close box have put back what the dialog opened with.
  if (ExecDialog(*PrintLayoutForm) != QDialog::Accepted) return;
  // Assigned only when the product fits, so a range error keeps the old value.
  PatternsPerPage = LayoutProduct(*PrintLayoutForm);
}

const QString TForm1::kNothingHeldMessage = QStringLiteral(QT_TRANSLATE_NOOP(
    "tilearea::TForm1",
    "There are no held patterns to print.\nHold the patterns you want with \"Hold this pattern\" first."));

void TForm1::PrintPreview1Click() {
  if (HeldPatternCount() == 0) {
    ShowMessage(tr(qPrintable(kNothingHeldMessage)));
    return;
  }
  Pages pages(*this);
  RunPreviewLoop(*PreviewForm, pages, [this](QDialog& dialog) { return ExecDialog(dialog); });
}

void TForm1::PrintSavedPages1Click() {
  if (HeldPatternCount() == 0) {
    ShowMessage(tr(qPrintable(kNothingHeldMessage)));
    return;
  }
  Pages pages(*this);
  // The print dialog waits for the user; the drawing of the pages is no search either.
  int sent = 0;
  WhileWaiting([&] { sent = PrintDialog1->PrintAll(pages, this); });
  if (sent == 0) return;
  const QPrinter& printer = PrintDialog1->Printer();
  const QString where = printer.outputFormat() == QPrinter::PdfFormat ? tr("PDF") : printer.printerName();
  Confirm(sent == 1 ? tr("Sent 1 page to %1").arg(where) : tr("Sent %1 pages to %2").arg(sent).arg(where));
}

}  // namespace tilearea
