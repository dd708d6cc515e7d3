// SPDX-License-Identifier: MIT
// Opening large tile files in the main window against the reader alone. For each file
// it times tiling::LoadTileFile by itself, then "Open Tile Set" in a TForm1 on the
// offscreen platform (the load, the search that follows and its failure message,
// the usage table) up to the moment the window has painted once, and then one more
// paint of the whole window (QWidget::grab). Prints a table.
//
//   open_bench [--rounds=N]
//
// --rounds: times each measurement is taken; the best is shown (3)
//
// Opening any file the reader accepts is to cost at most a few times the reader.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/format.h"
#include "suite.h"
#include "support/form_access.h"
#include "ui/mainwindow.h"

namespace {

struct File {
  const char* name;
  std::string bytes;
};

std::vector<File> Files() {
  std::vector<File> files;
  {
    QFile sample(QStringLiteral(TILEAREA_SAMPLE_TIL));
    sample.open(QIODevice::ReadOnly);
    files.push_back({"sample.til", sample.readAll().toStdString()});
  }
  std::string rows = "TABLESIZE 300,300\r\n";
  for (int i = 0; i < 100000; ++i) rows += "TILE T" + std::to_string(i) + ",10,20,5,FFFFFF\r\n";
  files.push_back({"100,000 TILE rows", rows});
  files.push_back({"an Id of 10 MB", "TABLESIZE 20,20\r\nTILE " + std::string(10 << 20, 'I') + ",10,10,4,0000FF\r\n"});
  std::string tiny;
  while (tiny.size() + 5 <= tiling::kMaxTileFileBytes) tiny += "TILE\n";
  files.push_back({"32 MB of bare TILE lines", tiny});
  // Held patterns of 1 x 1 tiles over the largest area, a million tiles in all.
  std::string held = "TABLESIZE 30,30\r\nTILE A,1,1,900,0000FF\r\n";
  const int side = tiling::kMaxAreaCells;
  for (int placed = 0, pattern = 1; placed < 1000000; ++pattern) {
    held += "PATTERN #" + std::to_string(pattern) + "," + std::to_string(side) + "," + std::to_string(side) + "\r\n";
    for (int cell = 0; cell < side * side && placed < 1000000; ++cell, ++placed)
      held += "PLACE " + std::to_string(cell % side) + "," + std::to_string(cell / side) + ",1,1,A,255\r\n";
  }
  files.push_back({"1,000,000 PLACE records", held});
  return files;
}

double Best(int rounds, const std::function<void()>& f) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const double start = bench::Seconds();
    f();
    best = std::min(best, bench::Seconds() - start);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--rounds", 3)));
  QTemporaryDir dir;

  tilearea::TForm1 form;
  tilearea::TForm1Access in(form);
  in.SettingsFile.clear();                 // the defaults, whatever the user's settings are
  in.showMessage = [](const QString&) {};  // the search's failure: no box to close
  form.CreateDialogs();
  form.show();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  form.FormActivate();

  std::printf("| File | Size | Reader alone | Open in the window | Open / reader | Repaint of the window |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const File& f : Files()) {
    const QString path = dir.filePath(QStringLiteral("bench.til"));
    {
      QFile out(path);
      out.open(QIODevice::WriteOnly | QIODevice::Truncate);
      out.write(f.bytes.data(), static_cast<qint64>(f.bytes.size()));
    }
    const std::string native = QFile::encodeName(path).toStdString();
    const double reader = Best(rounds, [&] { tiling::LoadTileFile(native); });
    const double open = Best(rounds, [&] {
      try {
        form.Loadtiles(path);
      } catch (const std::exception&) {
        // the search after the load fails on more than 16 tile types: part of opening
      }
      QCoreApplication::processEvents();  // queued updates
      form.grab();                        // the first paint of the whole window
    });
    const double repaint = Best(rounds, [&] { form.grab(); });
    std::printf("| %s | %.1f MB | %s | %s | %.1f | %s |\n", f.name, static_cast<double>(f.bytes.size()) / 1e6,
                bench::FormatTime(reader, 0).c_str(), bench::FormatTime(open, 0).c_str(), open / reader,
                bench::FormatTime(repaint, 0).c_str());
    std::fflush(stdout);
  }
  return 0;
}
