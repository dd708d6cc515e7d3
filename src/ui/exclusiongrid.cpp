// SPDX-License-Identifier: MIT
#include "ui/exclusiongrid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "engine/errors.h"

namespace tilearea {

TExclusionGrid::TExclusionGrid(TDocumentModel& document, QWidget* parent) : QTableView(parent), document_(document) {
  setModel(document_.ExclusionRows());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(kColWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TExclusionGrid::SetRow(int row) {
  if (row < -1 || row >= document_.ExclusionCount()) tiling::ThrowRangeError();
  if (row < 0) {
    selectionModel()->clearSelection();
    setCurrentIndex(QModelIndex());
    return;
  }
  selectionModel()->setCurrentIndex(model()->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
