#include "printing/print_pages.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QStandardPaths>
#include <exception>
#include <new>

#include "drawing/savefile.h"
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

[[noreturn]] void ThrowCannotPrint() { throw tiling::Error("Printer selected is not valid"); }

// Every page of held patterns on `device`, through the painter begun on it; `page` is
// the printable area, in device pixels. Stops at the first page that fails to draw.
void DrawPages(PrintHost& host, int32_t perPage, QPainter& painter, QPagedPaintDevice& device, const QRect& page) {
  for (int64_t first = 0; first < host.HeldCount(); first += perPage) {
    if (first > 0 && !device.newPage()) ThrowCannotPrint();
    TCanvas canvas(painter, page);
    canvas.SetPenWidth(PagePrinter::kPenWidth);
    DrawPatternPage(host, first, host.LayoutColumns(), host.LayoutRows(), canvas);
  }
}

QRect PageRect(const QPageLayout& layout, int resolution) {
  const QRect r = layout.paintRectPixels(resolution);
  return QRect(0, 0, r.width(), r.height());
}

// A PDF is made in memory with the printer's page set-up and written in one go: Qt's
// own PDF output does not report a write that failed, and would leave a cut-off file.
// When a page fails to draw, the pages before it are still written.
void PrintPdf(PrintHost& host, int32_t perPage, const QPrinter& printer) {
  QByteArray pdf;
  std::exception_ptr drawFailure;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(printer.pageLayout());
    writer.setResolution(printer.resolution());
    writer.setPdfVersion(printer.pdfVersion());
    writer.setCreator(printer.creator());
    writer.setTitle(printer.docName());
    QPainter painter;
    if (!painter.begin(&writer)) throw std::bad_alloc();  // a buffer only fails for want of memory
    try {
      DrawPages(host, perPage, painter, writer, PageRect(writer.pageLayout(), writer.resolution()));
    } catch (...) {
      drawFailure = std::current_exception();
    }
    painter.end();
  }
  WriteFileReplacing(printer.outputFileName(), std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  if (drawFailure) std::rethrow_exception(drawFailure);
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

  printer.setDocName(QString());
  if (printer.outputFormat() == QPrinter::PdfFormat) return PrintPdf(host, perPage, printer);

  // One painter for all pages: each begin/end on a printer is one job.
  QPainter painter;
  if (!painter.begin(&printer)) ThrowCannotPrint();
  try {
    DrawPages(host, perPage, painter, printer, PageRect(printer.pageLayout(), printer.resolution()));
  } catch (...) {
    // End the job, so that the pages drawn so far are kept and the printer can be
    // used again, then let the error be shown.
    painter.end();
    throw;
  }
  if (!painter.end()) ThrowCannotPrint();
}

}  // namespace tilearea
