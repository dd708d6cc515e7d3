// SPDX-License-Identifier: MIT
// The drawing of a pattern through the main window (offscreen), at 30 x 30 cells (the
// largest area before areas grew to 1,000 cells a side) and at 1,000 x 1,000 cells:
// holding and showing it, repainting the window, the usage table, the print preview,
// printing to PDF and exporting PNG and SVG pictures. Each step runs --rounds times;
// the table gives the median and the range, and the size of the files made.
//
//   draw_bench [--rounds=N] [--only=large|today] [--out=DIR] [--show]
//
// --rounds: runs of each step (5)
// --out:    the folder the PDF and the pictures are left in (of the last pattern
//           timed); by default a temporary one
// --only:   the 1,000 x 1,000-cell pattern (500,000 placements of 1 x 2 cells) or
//           the 30 x 30-cell one alone
// --show:   no timing: the window on the screen ($DISPLAY), showing the held
//           1,000 x 1,000-cell pattern with a part not to be tiled, until it is
//           closed
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "drawing/pattern_paint.h"
#include "printing/preview.h"
#include "printing/print_pages.h"
#include "suite.h"
#include "support/form_access.h"
#include "support/pattern_pictures.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"
#include "ui/pattern_display.h"

namespace {

struct Pattern {
  const char* name;
  tiling::TSavedfig fig;
  const char* tileWidth;  // the table's one tile type: 1 high and this wide
};

// 500,000 tiles of 1 x 2 cells over 1,000 x 1,000 cells: squares of 125 cells in
// three colours, each tile a shade lighter or darker than its neighbours. With a
// pillar, the tiles of 200 x 150 cells are left out for a part not to be tiled.
Pattern Large(bool pillar = false) {
  const int32_t colours[3] = {0x3050E0, 0x20B040, 0xD08020};
  Pattern p{"1,000 x 1,000 cells, 500,000 tiles",
            testsupport::Dominoes(1000, 1000,
                                  [&](int c, int r) {
                                    const int32_t shade = ((c / 2 + r) % 2) * 0x181818;
                                    return colours[(c / 125 + r / 125) % 3] + shade;
                                  }),
            "2"};
  if (!pillar) return p;
  const tiling::TExclusion e{600, 300, 200, 150};
  std::erase_if(p.fig.Placements, [&](const tiling::TPlacedTile& t) {
    return t.Col < e.Left + e.Width && t.Col + t.W > e.Left && t.Row < e.Top + e.Height && t.Row + t.H > e.Top;
  });
  p.fig.Exclusions = {e};
  return p;
}

// A mosaic of 30 x 30 cells, the largest area before areas grew to 1,000 cells a side
// (which the window draws at 14 pixels a cell).
Pattern Today() {
  Pattern p{"30 x 30 cells", testsupport::Mosaic(30, 30, 11), "1"};
  p.fig.AreaW = p.fig.AreaH = 30;
  return p;
}

// The window with one tile type of 1 x w, after a search of a small area (which
// puts the drawing in its place), with the pattern held and shown.
void HoldAndShow(tilearea::TForm1& form, const Pattern& p) {
  const tilearea::TForm1Access in(form);
  form.Tilegrid->SetRowCount(2);
  const char* row[] = {"D", "1", p.tileWidth, "1000000", "E05030"};
  for (int c = 0; c < tiling::kTileColumns; ++c) form.Tilegrid->SetCell(c, 1, row[c]);
  form.AreaHeightEdit->setText(QStringLiteral("2"));
  form.AreaWidthEdit->setText(QStringLiteral("2"));
  form.GetNextBtnClick();
  form.AreaHeightEdit->setText(QString::number(p.fig.AreaH));
  form.AreaWidthEdit->setText(QString::number(p.fig.AreaW));
  form.RescaleView();
  in.ClearHeldPatterns();
  in.SetExclusions(p.fig.Exclusions);
  in.Engine().SetPattern(p.fig);
  form.PatternHeld = false;
  form.SaveBtnClick();
}

void ShowRow(tilearea::TForm1& form, int row) {
  const tilearea::TForm1Access in(form);
  form.SaveFigList->selectionModel()->setCurrentIndex(in.Document().HeldRows()->index(row),
                                                      QItemSelectionModel::ClearAndSelect);
  form.SaveFigListClick();
}

struct Figure {
  std::string step;
  std::vector<double> seconds;
  qint64 bytes = -1;
};

void Print(const char* name, const std::vector<Figure>& figures) {
  std::printf("\n%s\n\n| Step | Median | Min - max | File |\n|---|---:|---:|---:|\n", name);
  for (const Figure& f : figures) {
    std::vector<double> s = f.seconds;
    std::sort(s.begin(), s.end());
    const double median = s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    std::string file = f.bytes < 0       ? ""
                       : f.bytes < 10000 ? std::to_string(f.bytes) + " B"
                                         : std::to_string((f.bytes + 512) / 1024) + " KB";
    std::printf("| %s | %s | %s - %s | %s |\n", f.step.c_str(), bench::FormatTime(median, 0).c_str(),
                bench::FormatTime(s.front(), 0).c_str(), bench::FormatTime(s.back(), 0).c_str(), file.c_str());
  }
  std::fflush(stdout);
}

void Run(tilearea::TForm1& form, const Pattern& p, int rounds, const QString& dir) {
  const tilearea::TForm1Access in(form);
  std::vector<Figure> figures;
  auto time = [&](const std::string& step, const std::function<void()>& f, const QString& file = QString()) {
    Figure fig{step, {}, -1};
    for (int r = 0; r < rounds; ++r) {
      const double start = bench::Seconds();
      f();
      fig.seconds.push_back(bench::Seconds() - start);
      // What the step left queued runs outside its time, as after a click.
      QCoreApplication::processEvents();
    }
    if (!file.isEmpty()) fig.bytes = QFileInfo(file).size();
    figures.push_back(fig);
  };

  time("Hold this pattern (with the usage table)", [&] {
    in.Engine().SetPattern(p.fig);
    form.PatternHeld = false;
    form.SaveBtnClick();
  });
  time("Show a held pattern (scale, usage, repaint)", [&] { ShowRow(form, 0); });
  time("Repaint of the window", [&] { in.Surface->repaint(); });
  time("Repaint of the drawing (after a search)", [&] {
    in.Drawing->update();  // the part it painted last must be painted again
    in.Drawing->repaint(in.Drawing->rect());
  });
  time("Repaint of 100 x 100 pixels of it", [&] { in.Drawing->repaint(QRect(200, 200, 100, 100)); });
  form.TickBox->setChecked(true);
  time("Repaint with tick marks", [&] { in.Surface->repaint(); });
  form.TickBox->setChecked(false);
  time("Usage table", [&] { in.UpdateUsage(); });

  // One held pattern; the preview draws its page and closes.
  while (in.HeldPatternCount() > 1) in.Document().RemoveHeld(1);
  in.execDialog = [](QDialog& dialog) {
    return dialog.objectName() == QLatin1String("PreviewForm") ? tilearea::TPreviewForm::kClose : 0;
  };
  time("Print preview (one page)", [&] { form.PrintPreview1Click(); });
  const QString pdf = dir + QStringLiteral("/pattern.pdf");
  form.PrintDialog1->choosePrinter = [&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  time(
      "Print to PDF (one pattern)", [&] { form.PrintSavedPages1Click(); }, pdf);
  for (const auto& [step, name] : {std::pair{"Export PNG", "pattern.png"}, std::pair{"Export SVG", "pattern.svg"}}) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    time(
        step,
        [&] {
          const tilearea::PatternView view = tilearea::ForExport(in.PaintedView());
          const QString error = tilearea::ExportPattern(view, path, tilearea::ExportFormatForPath(path));
          if (!error.isEmpty()) std::fprintf(stderr, "export: %s\n", error.toLocal8Bit().constData());
        },
        path);
  }
  Print(p.name, figures);
}

}  // namespace

int main(int argc, char** argv) {
  const bool show = std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--show") == 0; });
  if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--rounds", 5)));
  std::string only;
  QString out;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    if (std::strncmp(argv[i], "--out=", 6) == 0) out = QString::fromLocal8Bit(argv[i] + 6);
  }

  tilearea::TForm1 form;
  const tilearea::TForm1Access in(form);
  in.SettingsFile.clear();  // the defaults, whatever the user's settings are
  in.showMessage = [](const QString& text) { std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData()); };
  form.CreateDialogs();
  form.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  form.FormActivate();

  if (show) {
    HoldAndShow(form, Large(true));
    ShowRow(form, 0);
    return QApplication::exec();
  }
  QTemporaryDir dir;
  for (const Pattern& p : {Today(), Large()}) {
    if (!only.empty() && only != (p.fig.Count() > 1000 ? "large" : "today")) continue;
    HoldAndShow(form, p);
    Run(form, p, rounds, out.isEmpty() ? dir.path() : out);
  }
  std::printf("\nThe window at its designed size on the offscreen platform; %d runs a step.\n", rounds);
  return 0;
}
