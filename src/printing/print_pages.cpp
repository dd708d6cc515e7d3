// SPDX-License-Identifier: MIT
#include "printing/print_pages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QStandardPaths>
#include <exception>
#include <new>

#ifdef TILEAREA_HAVE_CUPS
#include <cups/cups.h>
#endif

#include "drawing/savefile.h"
#include "engine/errors.h"
#include "printing/page_drawing.h"

namespace tilearea {

PagePrinter::PagePrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  choosePrinter = ShowPrintDialog;
  jobRefusal = PrintSystemRefusal;
}

PagePrinter::~PagePrinter() = default;

QString PagePrinter::DefaultPdfName() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("Tile an area.pdf"));
}

QString PagePrinter::SuggestedPdfName(const QString& tileFile) {
  if (tileFile.isEmpty()) return DefaultPdfName();
  const QFileInfo tile(tileFile);
  // Beside the tile file, or where a PDF goes by default when that folder cannot
  // be written (the sample installed with the program).
  const QFileInfo folder(tile.absolutePath());
  const QString name = tile.completeBaseName() + QStringLiteral(".pdf");
  if (folder.isDir() && folder.isWritable()) return QDir(folder.absoluteFilePath()).filePath(name);
  return QFileInfo(DefaultPdfName()).dir().filePath(name);
}

QString JobName(const QString& tileFile) {
  const QString name = QStringLiteral("Tile an area");
  const QString file = QFileInfo(tileFile).fileName();
  return file.isEmpty() ? name : name + QStringLiteral(" - ") + file;
}

const QString& PrintSystemNotRunning() {
  static const QString text = QStringLiteral("The print system (CUPS) is not running, or cannot be reached.");
  return text;
}

bool PrintSystemReachable() {
#ifdef TILEAREA_HAVE_CUPS
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr);
  if (http == nullptr) return false;
  httpClose(http);
  return true;
#else
  return false;
#endif
}

QString CupsRefusal() {
#ifdef TILEAREA_HAVE_CUPS
  if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return QString();
  // A scheduler that is not there leaves only the socket's error ("No such file or
  // directory", "Connection refused"), which says nothing about printing.
  if (!PrintSystemReachable()) return PrintSystemNotRunning();
  return QString::fromUtf8(cupsLastErrorString());
#else
  return QString();
#endif
}

QString PrintSystemRefusal(const QPrinter& printer) {
  // Qt hands the job to CUPS when the painter ends and drops the answer; CUPS keeps
  // it as its last error, which every request sets, the job's own included.
  if (printer.outputFormat() != QPrinter::NativeFormat) return QString();
  return CupsRefusal();
}

namespace {

// Qt's print dialog, without the page range entries: with the page range option off
// Qt 6.4 still offers "Pages" and its field, which nothing here would read.
class TPrintDialog final : public QPrintDialog {
 public:
  using QPrintDialog::QPrintDialog;
  void setVisible(bool visible) override {
    QPrintDialog::setVisible(visible);  // sets the entries up from the options first
    if (!visible) return;
    for (const char* name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit"})
      if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();
    // The "to" between the two page numbers, in the language of Qt's own texts (and so
    // kept out of the program's: a text in a variable).
    static constexpr const char* kTo = "to";
    const QString to = QCoreApplication::translate("QPrintSettingsOutput", kTo);
    if (auto* from = findChild<QWidget*>(QStringLiteral("from")))
      for (auto* label : from->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (label->buddy() == nullptr && label->text() == to) label->hide();
  }
};

}  // namespace

std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent) {
  auto dialog = std::make_unique<TPrintDialog>(&printer, parent);
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
  dialog->setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog;
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  return MakePrintDialog(printer, parent)->exec() == QDialog::Accepted;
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
  try {
    WriteFileReplacing(printer.outputFileName(), std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), printer.outputFileName()));
  }
  if (drawFailure) std::rethrow_exception(drawFailure);
}

// The pages on the printer, as one job: each begin/end on a printer is one job.
void PrintNative(PrintHost& host, int32_t perPage, QPrinter& printer) {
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

}  // namespace

int PagePrinter::PrintAll(PrintHost& host, QWidget* parent) {
  QPrinter& printer = *printer_;
  // The print dialog offers the file name already set, so a PDF has a name before
  // it opens: named after the tile file, and named anew, in the folder last chosen,
  // once another tile file is in use. A name the user chose stays while the tile
  // file does.
  const QString tileFile = host.TileFileName();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    if (printer.outputFileName().isEmpty()) {
      printer.setOutputFileName(SuggestedPdfName(tileFile));
    } else if (tileFile != pdfNamedFor_) {
      const QString name = QFileInfo(SuggestedPdfName(tileFile)).fileName();
      printer.setOutputFileName(QFileInfo(printer.outputFileName()).dir().filePath(name));
    }
    pdfNamedFor_ = tileFile;
  }
  if (!choosePrinter(printer, parent)) return 0;

  const int32_t perPage = host.PatternsPerPage();
  if (perPage < 1) tiling::ThrowRangeError();  // the stepping below needs it
  if (host.HeldCount() <= 0) return 0;

  printer.setDocName(JobName(host.TileFileName()));
  if (printer.outputFormat() == QPrinter::PdfFormat)
    PrintPdf(host, perPage, printer);
  else
    PrintNative(host, perPage, printer);
  const QString refusal = jobRefusal ? jobRefusal(printer) : QString();
  if (refusal == PrintSystemNotRunning())
    throw tiling::Error(
        QStringLiteral(
            "The print job \"%1\" did not reach the printer%2: %3\nStart the print service, then print again.")
            .arg(printer.docName(),
                 printer.printerName().isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(printer.printerName()),
                 PrintSystemNotRunning().at(0).toLower() + PrintSystemNotRunning().mid(1))
            .toLatin1()
            .toStdString());
  if (!refusal.isEmpty())
    throw tiling::Error(
        QStringLiteral("The print job \"%1\" did not reach the printer%2.\nThe print system says: %3")
            .arg(printer.docName(),
                 printer.printerName().isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(printer.printerName()),
                 refusal)
            .toLatin1()  // the 8-bit form of the program's messages
            .toStdString());
  return static_cast<int>((int64_t{host.HeldCount()} + perPage - 1) / perPage);
}

}  // namespace tilearea
