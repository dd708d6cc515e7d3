// SPDX-License-Identifier: MIT
// Printing every page of held patterns on the printer, through the print dialog.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "printing/pattern_pages.h"

class QPrintDialog;
class QWidget;

namespace tilearea {

class PagePrinter {
 public:
  // Pen width on the printer, in printer pixels.
  static constexpr int kPenWidth = 4;

  PagePrinter();
  ~PagePrinter();
  PagePrinter(const PagePrinter&) = delete;
  PagePrinter& operator=(const PagePrinter&) = delete;

  // The printer, kept from one print to the next with its settings. Without an
  // installed printer it writes a PDF file.
  QPrinter& Printer() { return *printer_; }
  const QPrinter& Printer() const { return *printer_; }

  // Shows the print dialog for `printer`; false when the user cancels. The print
  // dialog unless replaced (tests).
  std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter;
  // Asked once a job has been handed on: why the print system did not take it (a
  // queue that refuses jobs, a print service that has gone), empty when it did.
  // Qt's printer reports such a job as printed. PrintSystemRefusal unless replaced.
  std::function<QString(const QPrinter& printer)> jobRefusal;

  // PrintSavedPages1Click's work: the print dialog, then every page of held
  // patterns from the first, PatternsPerPage to a page, as one document (one job),
  // with pen width 4. Nothing is printed when the dialog is cancelled or nothing is
  // held. The job is named JobName(host.TileFileName()). Errors are raised as
  // tiling::Error; when a page's drawing fails the job is ended first, so what was
  // printed so far is kept and the printer is free again. A job the print system did
  // not take is an error too, saying which printer and why.
  // A PDF is made in memory and written as a whole (WriteFileReplacing): a file that
  // cannot be written in full ("Disk full", "'<name>' is not a regular file"...) leaves
  // no cut-off document and an older file of that name as it was.
  // Returns the pages sent: 0 when nothing was printed.
  int PrintAll(PrintHost& host, QWidget* parent = nullptr);

  // The file a PDF goes to when no name has been chosen yet and no tile file is in
  // use.
  static QString DefaultPdfName();
  // The name offered for a PDF of the tile file `tileFile`: its name with ".pdf",
  // beside it (or in DefaultPdfName's folder when that folder cannot be written);
  // DefaultPdfName() without a tile file.
  static QString SuggestedPdfName(const QString& tileFile);

 private:
  std::unique_ptr<QPrinter> printer_;
  QString pdfNamedFor_;  // the tile file the PDF's name was last suggested for
};

// The name of a print job (the print queue's list, the file a PDF printer writes):
// "Tile an area", and " - " and the tile file's name when there is one.
QString JobName(const QString& tileFile);

// Why the print system did not take the job just handed on to it, as it says, or
// empty: for a job through CUPS, its last error; for a PDF file, always empty.
QString PrintSystemRefusal(const QPrinter& printer);
// CUPS's last error as PrintSystemRefusal tells it: empty when the last request
// succeeded; PrintSystemNotRunning() when the scheduler cannot be reached (its own
// text then is only the socket's "No such file or directory").
QString CupsRefusal();
const QString& PrintSystemNotRunning();
// Whether the CUPS scheduler answers a connection (false without CUPS).
bool PrintSystemReachable();

// The print dialog as the program shows it: all pages, without the fields for a page
// range (the program prints every page), no selection, no current page. Printing to
// a file stays offered: it is the only way to print without a printer.
std::unique_ptr<QPrintDialog> MakePrintDialog(QPrinter& printer, QWidget* parent);
bool ShowPrintDialog(QPrinter& printer, QWidget* parent);

}  // namespace tilearea
