// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "engine/errors.h"
#include "fake_host.h"
#include "printing/print_pages.h"
#include "support/child_process.h"
#include "support/files.h"

using printing_test::FakeHost;
using tilearea::PagePrinter;

namespace {

// Pages of a PDF as Qt writes it: one "/Type /Page" object per page (the page tree
// is "/Type /Pages").
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(file.readAll());
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  return static_cast<int>(text.count(page));
}

class PrintToPdf : public ::testing::Test {
 protected:
  PrintToPdf() {
    pdf = dir.filePath("pages.pdf");
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    printer.Printer().setOutputFileName(pdf);
    printer.choosePrinter = [this](QPrinter&, QWidget*) {
      ++dialogs;
      return accept;
    };
  }

  std::string PrintAll() {
    try {
      printer.PrintAll(host);
    } catch (const tiling::Error& e) {
      return e.what();
    }
    return "";
  }

  QTemporaryDir dir;
  QString pdf;
  FakeHost host;
  PagePrinter printer;
  int dialogs = 0;
  bool accept = true;
};

}  // namespace

struct PagesCase {
  const char* name;
  int held;
  int64_t columns;
  int64_t rows;
  int pages;  // 0: no file written
};

class PrintPages : public PrintToPdf, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(PrintPages, EveryPageGoesIntoOneDocument) {
  const PagesCase& c = GetParam();
  host.Hold(c.held);
  host.columns = c.columns;
  host.rows = c.rows;
  host.patternsPerPage = static_cast<int32_t>(c.columns * c.rows);
  EXPECT_EQ(PrintAll(), "");
  EXPECT_EQ(dialogs, 1);
  if (c.pages == 0) {
    EXPECT_FALSE(QFile::exists(pdf));
  } else {
    EXPECT_EQ(PdfPages(pdf), c.pages);
  }
  EXPECT_EQ(host.unitCalls, c.pages);  // one page drawing per page
}

INSTANTIATE_TEST_SUITE_P(Held, PrintPages,
                         ::testing::Values(PagesCase{"NothingHeld", 0, 1, 2, 0}, PagesCase{"One", 1, 1, 2, 1},
                                           PagesCase{"ThreeAtOneByTwo", 3, 1, 2, 2},
                                           PagesCase{"FourAtOneByTwo", 4, 1, 2, 2},
                                           PagesCase{"FiveAtTwoByTwo", 5, 2, 2, 2},
                                           PagesCase{"SevenAtOneByOne", 7, 1, 1, 7}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrintToPdf, CancellingTheDialogPrintsNothing) {
  host.Hold(3);
  accept = false;
  EXPECT_EQ(PrintAll(), "");
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(host.unitCalls, 0);
}

// A page whose drawing fails ends the job: the pages so far are in the file, the
// error comes out, and the printer can print again.
TEST_F(PrintToPdf, FailingPageEndsTheJobCleanly) {
  host.Hold(5);
  host.held[2].Placements.push_back({10000, 0, 1, 1, "far", 0});  // beyond 65535 pixels
  EXPECT_EQ(PrintAll(), tiling::kRangeCheckError);
  EXPECT_EQ(PdfPages(pdf), 2);  // page 1, and page 2 as far as it was drawn
  EXPECT_EQ(host.unitCalls, 2);

  host.held[2].Placements.pop_back();
  EXPECT_EQ(PrintAll(), "");
  EXPECT_EQ(PdfPages(pdf), 3);
}

TEST_F(PrintToPdf, AFileThatCannotBeWrittenIsReported) {
  host.Hold(1);
  const QString bad = dir.filePath("missing/folder/pages.pdf");
  printer.Printer().setOutputFileName(bad);
  const std::string message = PrintAll();
  EXPECT_EQ(message, "Invalid filename\n" + bad.toStdString());  // the platform's text, then the file
  EXPECT_FALSE(QFile::exists(bad));
}

// A PDF that cannot be written in full leaves no cut-off file and says why; an older
// file of that name stays as it was. Both a document smaller than Qt's 16 KB write
// buffer and a larger one.
TEST_F(PrintToPdf, AFullDiskLeavesNoCutOffPdfAndSaysWhy) {
  for (int held : {1, 60}) {
    SCOPED_TRACE(std::to_string(held) + " held");
    host.Hold(held);
    QFile::remove(pdf);
    ASSERT_EQ(PrintAll(), "");
    const qint64 size = QFileInfo(pdf).size();
    EXPECT_EQ(size < 16384, held == 1) << size << " bytes";
    const std::string old = "%PDF-1.4 an older document";
    {
      QFile f(pdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(old.data(), static_cast<qint64>(old.size()));
    }
    const std::string message = testsupport::RunInChild(
        [this] { return PrintAll(); }, testsupport::ChildLimits().DiskFullAt(static_cast<rlim_t>(size / 2)));
    EXPECT_EQ(message, "Disk full\n" + pdf.toStdString());
    EXPECT_TRUE(testsupport::FileHolds(pdf.toStdString(), old));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pages.pdf"});
  }
}

// A FIFO or a device as the PDF's name is refused at once and left as it was.
TEST_F(PrintToPdf, ASpecialFileIsRefusedAndLeftAsItWas) {
  host.Hold(2);
  const QString fifo = dir.filePath("pages.pdf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const std::string message =
      testsupport::RunInChild([this] { return PrintAll(); }, testsupport::ChildLimits().Timeout(10));
  EXPECT_EQ(message, "'" + fifo.toStdString() + "' is not a regular file");
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(PrintToPdf, PatternsPerPageBelowOneIsARangeError) {
  host.Hold(2);
  host.patternsPerPage = 0;
  EXPECT_EQ(PrintAll(), tiling::kRangeCheckError);
  EXPECT_FALSE(QFile::exists(pdf));
}

// The job is named after the program and the tile file; the name reaches the PDF.
// The PDF's name follows the tile file, in the folder chosen last; the name chosen
// stays while the tile file does.
TEST_F(PrintToPdf, TheJobIsNamedAfterTheTileFile) {
  struct Case {
    const char* tileFile;
    const char* job;
    QString pdf;
  } cases[] = {{"", "Tile an area", pdf},
               {"/home/ann/patio.til", "Tile an area - patio.til", QFileInfo(pdf).dir().filePath("patio.pdf")},
               {"/home/ann/patio.til", "Tile an area - patio.til", QFileInfo(pdf).dir().filePath("patio.pdf")},
               {"", "Tile an area", QFileInfo(pdf).dir().filePath("Tile an area.pdf")}};
  host.Hold(1);
  for (const Case& c : cases) {
    host.tileFile = c.tileFile;
    EXPECT_EQ(PrintAll(), "");
    EXPECT_EQ(printer.Printer().docName(), c.job);
    EXPECT_EQ(printer.Printer().outputFileName(), c.pdf);
    QFile file(c.pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PDF's title, as Qt writes it: UTF-16 with a byte order mark.
    QByteArray title("\xFE\xFF");
    for (const QChar ch : QString::fromLatin1(c.job)) title += QByteArray(1, '\0') + QByteArray(1, ch.toLatin1());
    EXPECT_TRUE(file.readAll().contains(title)) << c.job;
  }
}

// A job the print system did not take is reported, naming the job and saying why;
// one it took is not.
TEST_F(PrintToPdf, AJobThePrintSystemRefusedIsReported) {
  host.Hold(1);
  host.tileFile = "/home/ann/patio.til";
  QString refusal = "Destination \"Garage\" is not accepting jobs.";
  int asked = 0;
  printer.jobRefusal = [&](const QPrinter&) {
    ++asked;
    return refusal;
  };
  EXPECT_EQ(PrintAll(),
            "The print job \"Tile an area - patio.til\" did not reach the printer.\n"
            "The print system says: Destination \"Garage\" is not accepting jobs.");
  EXPECT_EQ(asked, 1);
  refusal.clear();
  EXPECT_EQ(PrintAll(), "");
  // Nothing handed on, nothing asked.
  host.Hold(0);
  EXPECT_EQ(PrintAll(), "");
  EXPECT_EQ(asked, 2);
}

// A print system that is not running is said so in words, not by the socket's error
// ("No such file or directory") that CUPS is left with.
TEST_F(PrintToPdf, APrintSystemThatIsNotRunningIsSaidSo) {
  host.Hold(1);
  printer.jobRefusal = [](const QPrinter&) { return tilearea::PrintSystemNotRunning(); };
  EXPECT_EQ(PrintAll(),
            "The print job \"Tile an area\" did not reach the printer: the print system (CUPS) is not running, or "
            "cannot be reached.\nStart the print service, then print again.");
  // A scheduler at an address where none listens is not reached (in a child: CUPS
  // keeps the address it read first).
  const std::string reached = testsupport::RunInChild([] {
    qputenv("CUPS_SERVER", "/nonexistent/tilearea-test/cups.sock");
    return std::string(tilearea::PrintSystemReachable() ? "reached" : "not reached");
  });
  EXPECT_EQ(reached, "not reached");
}

// The dialog offers no page range: every page is printed, whatever it would say.
TEST(PagePrinterDefaults, ThePrintDialogOffersNoPageRange) {
  QPrinter printer;
  std::unique_ptr<QPrintDialog> dialog = tilearea::MakePrintDialog(printer, nullptr);
  dialog->open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  // Qt's print range group, with its entries.
  QRadioButton* printAll = dialog->findChild<QRadioButton*>("printAll");
  ASSERT_NE(printAll, nullptr);
  EXPECT_TRUE(printAll->isChecked());
  QStringList offered;
  for (QWidget* w : printAll->parentWidget()->findChildren<QWidget*>())
    if (w != printAll && w->isVisibleTo(printAll->parentWidget()) &&
        (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
      offered << w->objectName();
  EXPECT_TRUE(offered.isEmpty()) << offered.join(", ").toStdString();
  dialog->reject();
}

TEST(PagePrinterDefaults, APdfGetsAFileNameBeforeTheDialogOpens) {
  PagePrinter printer;
  printer.Printer().setOutputFormat(QPrinter::PdfFormat);
  printer.Printer().setOutputFileName(QString());
  QString nameSeen;
  printer.choosePrinter = [&](QPrinter& p, QWidget*) {
    nameSeen = p.outputFileName();
    return false;
  };
  FakeHost host;
  printer.PrintAll(host);
  EXPECT_EQ(nameSeen, PagePrinter::DefaultPdfName());
  EXPECT_TRUE(nameSeen.endsWith(".pdf"));
}

// The name offered for a PDF follows the tile file: beside it, or where a PDF goes
// by default when its folder cannot be written.
TEST(PagePrinterDefaults, ThePdfOfferedIsNamedAfterTheTileFile) {
  QTemporaryDir dir;
  const QString tile = dir.filePath("bath room.til");
  const QString elsewhere = QFileInfo(PagePrinter::DefaultPdfName()).dir().filePath("patio.pdf");
  EXPECT_EQ(PagePrinter::SuggestedPdfName(tile), dir.filePath("bath room.pdf"));
  EXPECT_EQ(PagePrinter::SuggestedPdfName("/nonexistent-folder/patio.til"), elsewhere);
  EXPECT_EQ(PagePrinter::SuggestedPdfName(""), PagePrinter::DefaultPdfName());
  // The print dialog opens with it.
  PagePrinter printer;
  printer.Printer().setOutputFormat(QPrinter::PdfFormat);
  printer.Printer().setOutputFileName(QString());
  QString nameSeen;
  printer.choosePrinter = [&](QPrinter& p, QWidget*) {
    nameSeen = p.outputFileName();
    return false;
  };
  FakeHost host;
  host.tileFile = tile;
  printer.PrintAll(host);
  EXPECT_EQ(nameSeen, dir.filePath("bath room.pdf"));
}

// The real print dialog, accepted as it comes up, prints to the file name that was
// set before it opened.
TEST(PagePrinterDefaults, ThePrintDialogPrintsToThePresetFile) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("dialog.pdf");
  PagePrinter printer;
  printer.Printer().setOutputFormat(QPrinter::PdfFormat);
  printer.Printer().setOutputFileName(pdf);
  FakeHost host;
  host.Hold(3);
  bool sawDialog = false;
  std::function<void()> acceptWhenShown = [&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      QTimer::singleShot(10, acceptWhenShown);
      return;
    }
    sawDialog = true;
    dialog->accept();
  };
  QTimer::singleShot(0, acceptWhenShown);
  printer.PrintAll(host);
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(PdfPages(pdf), 2);
}
