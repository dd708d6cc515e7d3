// SPDX-License-Identifier: MIT
#include "ui/tilegrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "engine/errors.h"

namespace tilearea {

TTileGrid::TTileGrid(TDocumentModel& document, QWidget* parent) : QTableView(parent), document_(document) {
  setModel(document_.TileRows());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves on to the next control; the arrow keys move within the table.
  setTabKeyNavigation(false);
  setShowGrid(true);
  setWordWrap(false);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(kColWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid()) emit cellSelected(current.column(), current.row());
          });
  // All rows replaced at once (an Open): the header row stays, and is selected.
  connect(document_.TileRows(), &QAbstractItemModel::modelReset, this, [this] { SetRow(0); });
  SetRow(0);
  // The text decides the columns' widths: after every change of it, and of the font.
  QAbstractItemModel* rows = document_.TileRows();
  connect(rows, &QAbstractItemModel::dataChanged, this, &TTileGrid::QueueFit);
  connect(rows, &QAbstractItemModel::rowsInserted, this, &TTileGrid::QueueFit);
  connect(rows, &QAbstractItemModel::rowsRemoved, this, &TTileGrid::QueueFit);
  connect(rows, &QAbstractItemModel::modelReset, this, &TTileGrid::QueueFit);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TTileGrid::QueueFit);
  FitToText();
}

void TTileGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) QueueFit();
}

void TTileGrid::QueueFit() { fit_.Queue(); }

void TTileGrid::FitToText() {
  // The delegates' own sizes for the rows in view (Qt looks at those only), so that
  // a style's margins count as well as the font.
  const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 4);
  if (verticalHeader()->defaultSectionSize() != rowHeight) verticalHeader()->setDefaultSectionSize(rowHeight);
  const int columns = model()->columnCount();
  for (int c = 0; c < columns; ++c) {
    const int width = std::max(kColWidth, sizeHintForColumn(c));
    if (columnWidth(c) != width) setColumnWidth(c, width);
  }
}

void TTileGrid::SetRowCount(int count) {
  const int row = Row();
  document_.SetRowCount(count);
  SetRow(std::min(row, count - 1));
}

int TTileGrid::Row() const {
  const QModelIndex current = currentIndex();
  // With no current cell the answer is the header row, so callers get a row that exists.
  return current.isValid() ? current.row() : 0;
}

void TTileGrid::SetRow(int row) {
  if (row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  selectionModel()->setCurrentIndex(model()->index(row, col),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
