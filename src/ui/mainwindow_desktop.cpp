// The main window's extras beyond its designed layout: the tile usage of the pattern
// shown, the search's status line and "Export Pattern...".
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include "drawing/pattern_paint.h"
#include "drawing/savefile.h"
#include "engine/usage.h"
#include "ui/mainwindow.h"
#include "ui/search_status.h"
#include "ui/usagegrid.h"

namespace tilearea {

void TForm1::BuildExtras() {
  // In the gap between the "Tiles" group (which ends at 171) and "Find pattern" (at
  // 219), as wide as the tile table above it.
  UsageGrid = new TUsageGrid(Surface);
  UsageGrid->setObjectName(QStringLiteral("UsageGrid"));
  UsageGrid->setGeometry(13, 173, 265, TUsageGrid::kHeight);

  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  SearchStatus = new QLabel(StatusBar1);
  SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
  StatusBar1->addWidget(SearchStatus, 1);

  ExportDialog1.kind = TFileDialog::Save;
  ExportDialog1.Filter = QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)");

  // Every change of the table's cells or rows: loads, the table buttons, holding
  // with reduced counts. Several come at once, so the grid follows once they are done.
  TTileGridModel* model = Tilegrid->Model();
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { QueueUsageUpdate(); });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] { QueueUsageUpdate(); });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { QueueUsageUpdate(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { QueueUsageUpdate(); });
}

void TForm1::QueueUsageUpdate() {
  if (usageQueued_) return;
  usageQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    usageQueued_ = false;
    UpdateUsage();
  });
}

void TForm1::QueueSearchStartShown() {
  const uint64_t serial = ++searchSerial_;
  QTimer::singleShot(0, this, [this, serial] {
    if (searching_ == 0 || serial != searchSerial_) return;
    RepaintDrawing();
    UpdateUsage();
  });
}

void TForm1::UpdateUsage() {
  if (!engine_ || !UsageGrid) return;
  tiling::UsageRule rule;
  rule.unit = UnitSize();  // the unit of the last search, the pattern's as a rule
  rule.tilesTakenOut = PatternTilesTakenOut;
  UsageGrid->Show(tiling::ComputeUsage(Pattern(), Table(), rule));
}

void TForm1::ShowSearchProgress(double elapsedSecs) {
  if (SearchMethod == tiling::SearchMethod::Exhaustive)
    SearchStatus->setText(ExhaustiveProgressText(elapsedSecs, MaxRunSecs));
  else
    SearchStatus->setText(SearchProgressText(engine_->Stats(), elapsedSecs, MaxRunSecs));
}

void TForm1::ExportPattern1Click() {
  if (!ExecuteFileDialog(ExportDialog1)) return;
  QString path = ExportDialog1.FileName;
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0 &&
      suffix.compare(QStringLiteral("svg"), Qt::CaseInsensitive) != 0)
    path += ExportDialog1.SelectedFilter.contains(QStringLiteral("*.svg")) ? QStringLiteral(".svg")
                                                                           : QStringLiteral(".png");
  // As the window draws it: the current check boxes and area values, at a scale of
  // its own.
  const PatternView view = ForExport(PaintedView());  // raises "Division by zero"
  const QString error = ExportPattern(view, path, ExportFormatForPath(path));
  if (!error.isEmpty()) {
    ShowMessage(QStringLiteral("The pattern could not be exported: ") +
                QString::fromLatin1(FileMessage(error.toLatin1().toStdString(), path)));
    return;
  }
  ExportDialog1.InitialDir = QFileInfo(path).absolutePath();
}

}  // namespace tilearea
