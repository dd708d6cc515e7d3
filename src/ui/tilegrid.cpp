#include "ui/tilegrid.h"

#include <QHeaderView>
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
}

void TTileGrid::SetRowCount(int count) {
  const int row = Row();
  document_.SetRowCount(count);
  SetRow(std::min(row, count - 1));
}

int TTileGrid::Row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : 0;
}

void TTileGrid::SetRow(int row) {
  if (row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  selectionModel()->setCurrentIndex(model()->index(row, col),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
