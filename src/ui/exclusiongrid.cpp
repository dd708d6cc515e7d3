// SPDX-License-Identifier: MIT
#include "ui/exclusiongrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "engine/errors.h"

namespace tilearea {

// Shows the document's exclusion rows as a read-only table with at most one whole row selected,
// and keeps rows and columns fitted to their texts. Whatever may alter the fit (a change of the
// rows, scrolling, a new font, style or size) goes through QueueFit, so a burst of changes ends in
// a single FitToText from the event loop. Row and SetRow translate between the view's selection
// and a plain row number.
TExclusionGrid::TExclusionGrid(TDocumentModel& document, QWidget* parent) : QTableView(parent), document_(document) {
  setModel(document_.ExclusionRows());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  // Qt raises a section below the header's minimum to that minimum; with 1, the style's own
  // minimum cannot override the sizes the fit computes.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(kColWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QAbstractItemModel* rows = document_.ExclusionRows();
  connect(rows, &QAbstractItemModel::dataChanged, this, &TExclusionGrid::QueueFit);
  connect(rows, &QAbstractItemModel::rowsInserted, this, &TExclusionGrid::QueueFit);
  connect(rows, &QAbstractItemModel::rowsRemoved, this, &TExclusionGrid::QueueFit);
  connect(rows, &QAbstractItemModel::modelReset, this, &TExclusionGrid::QueueFit);
  // Column widths are measured from the cells in view, so scrolling can bring in a wider text.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TExclusionGrid::QueueFit);
  QueueFit();
}

void TExclusionGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) QueueFit();
}

void TExclusionGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  QueueFit();
}

void TExclusionGrid::QueueFit() { fit_.Queue(); }

void TExclusionGrid::FitToText() {
  // A font 13 pixels high needs 17, so the row stays at 18; one of 20 gives 24. The height is set
  // before the columns are measured, as it decides which rows are in view.
  const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 4);
  if (verticalHeader()->defaultSectionSize() != rowHeight) verticalHeader()->setDefaultSectionSize(rowHeight);
  // The room beside the vertical scroll bar, shown or not, so that a scroll bar that
  // comes with more rows changes no width.
  const int available = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
  FitColumns(*horizontalHeader(), NeededColumnWidths(*this), available);
}

void TExclusionGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit deletePressed();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

int TExclusionGrid::Row() const {
  // The current index can stay valid after its row is deselected, so both are checked.
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TExclusionGrid::SetRow(int row) {
  // With 3 rows, -1 to 2 pass; with none, only -1.
  if (row < -1 || row >= document_.ExclusionCount()) tiling::ThrowRangeError();
  if (row < 0) {
    selectionModel()->clearSelection();
    setCurrentIndex(QModelIndex());
    return;
  }
  // The Rows flag widens the selection from the cell in column 0 to the whole row.
  selectionModel()->setCurrentIndex(model()->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
