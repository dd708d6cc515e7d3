// SPDX-License-Identifier: MIT
// TForm1's tile usage grid (the tiles the shown pattern uses, and what the counts
// keep after them), its status line (written by the search controller), and the
// search state written for tests that drive the real program from outside.
#include <QEvent>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>

#include "engine/fill_engine.h"
#include "engine/usage.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"
#include "ui/usagegrid.h"
#include "ui/window_widgets.h"

namespace tilearea {

namespace {
// Wraps a status bar's label only while its text is wider than the label: a new
// text or width lays the status bar out again, and a line that fits stays one line.
class StatusWrap : public QObject {
 public:
  StatusWrap(QLabel& label, QObject* parent) : QObject(parent), label_(label) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
      const bool wrap = label_.fontMetrics().horizontalAdvance(label_.text()) > label_.contentsRect().width();
      if (label_.wordWrap() != wrap) label_.setWordWrap(wrap);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel& label_;
};
}  // namespace

void TForm1::BuildUsageAndStatus() {
  static_assert(kUsageGridPlace.height() == TUsageGrid::kHeight);
  UsageGrid = new TUsageGrid(Surface);
  UsageGrid->setObjectName(QStringLiteral("UsageGrid"));
  UsageGrid->setGeometry(kUsageGridPlace);
  // A larger font, or the scroll bar of many tile types, make it higher: the
  // controls under it move down by as much.
  connect(UsageGrid, &TUsageGrid::wantedHeightChanged, this, [this] { LayoutAnchors(); });

  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(true);
  SearchStatus = new QLabel(StatusBar1);
  SearchStatus->setObjectName(QStringLiteral("SearchStatus"));
  // A report longer than the line at a large font goes on in a second line, the
  // status line as high as it needs, rather than being cut at the window's edge.
  StatusBar1->installEventFilter(new StatusWrap(*SearchStatus, StatusBar1));
  StatusBar1->addWidget(SearchStatus, 1);

  // Every change of the table's cells or rows: loads, the table buttons, holding
  // with reduced counts. Several come at once, so the grid follows once they are done.
  const QAbstractItemModel* rows = document_->TileRows();
  connect(rows, &QAbstractItemModel::dataChanged, this, [this] { QueueUsageUpdate(); });
  connect(rows, &QAbstractItemModel::rowsInserted, this, [this] { QueueUsageUpdate(); });
  connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { QueueUsageUpdate(); });
  connect(rows, &QAbstractItemModel::modelReset, this, [this] { QueueUsageUpdate(); });
}

void TForm1::Confirm(const QString& text) { StatusBar1->showMessage(text, kConfirmMs); }

void TForm1::QueueUsageUpdate() {
  if (usageQueued_) return;
  usageQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    usageQueued_ = false;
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

void TForm1::WriteTestStatus() {
  if (testStatusFile_.isEmpty()) return;
  QString text;
  auto center = [this](const QWidget* w) {
    const QPoint p = w->mapTo(this, w->rect().center());
    return QString::number(p.x()) + QLatin1Char(' ') + QString::number(p.y());
  };
  text += QStringLiteral("searching %1\n").arg(Searching() ? 1 : 0);
  text += QStringLiteral("stop-enabled %1\n").arg(StopBtn->isEnabled() ? 1 : 0);
  text += QStringLiteral("pattern-count %1\n").arg(Pattern().Count());
  text += QStringLiteral("tile-rows %1\n").arg(Tilegrid->RowCount() - 1);
  text += QStringLiteral("file %1\n").arg(FileName());
  text += QStringLiteral("home-page %1\n").arg(HomePageUrl().toString());
  text += QStringLiteral("window %1\n").arg(static_cast<qulonglong>(winId()));
  text += QStringLiteral("find %1\n").arg(center(GetNextBtn));
  text += QStringLiteral("stop %1\n").arg(center(StopBtn));
  QSaveFile file(testStatusFile_);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(text.toUtf8());
    file.commit();
  }
}

}  // namespace tilearea
