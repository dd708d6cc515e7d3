#include "printing/print_pages.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QStandardPaths>

#include "engine/errors.h"
#include "printing/page_drawing.h"

namespace tilearea {

PagePrinter::PagePrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  choosePrinter = ShowPrintDialog;
}

PagePrinter::~PagePrinter() = default;

QString PagePrinter::DefaultPdfName() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("Tile an area.pdf"));
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

[[noreturn]] void ThrowCannotPrint(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat)
    throw tiling::Error("Cannot create file \"" + QDir::toNativeSeparators(printer.outputFileName()).toStdString() +
                        "\"");
  throw tiling::Error("Printer selected is not valid");
}

}  // namespace

void PagePrinter::PrintAll(PrintHost& host, QWidget* parent) {
  QPrinter& printer = *printer_;
  // The print dialog offers the file name already set, so a PDF has a name before
  // it opens.
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
    printer.setOutputFileName(DefaultPdfName());
  if (!choosePrinter(printer, parent)) return;

  const int32_t perPage = host.PatternsPerPage();
  if (perPage < 1) tiling::ThrowRangeError();  // the stepping below needs it
  if (host.HeldCount() <= 0) return;

  // One painter for all pages: each begin/end on a printer is one job, and for a
  // PDF file a second job would replace the first.
  printer.setDocName(QString());
  QPainter painter;
  if (!painter.begin(&printer)) ThrowCannotPrint(printer);
  // The page is the printable area, in printer pixels, with the painter's origin
  // at its top-left corner.
  const QRect pageRect = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRect page(0, 0, pageRect.width(), pageRect.height());
  try {
    for (int64_t first = 0; first < host.HeldCount(); first += perPage) {
      if (first > 0 && !printer.newPage()) ThrowCannotPrint(printer);
      TCanvas canvas(painter, page);
      canvas.SetPenWidth(kPenWidth);
      DrawPatternPage(host, first, host.LayoutColumns(), host.LayoutRows(), canvas);
    }
  } catch (...) {
    // End the job, so that the pages drawn so far are kept and the printer can be
    // used again, then let the error be shown.
    painter.end();
    throw;
  }
  if (!painter.end()) ThrowCannotPrint(printer);
}

}  // namespace tilearea
