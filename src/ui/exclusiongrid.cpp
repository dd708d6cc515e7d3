/*
 * Presents a vector of rectangles as a Qt table and keeps view and vector in step. The model's
 * changing methods announce what they do to the vector through Qt's begin/end calls or
 * dataChanged, so an attached view can follow. Methods that take a row check it before they touch
 * or announce anything. The view owns its model as a child, selects whole rows, and turns the
 * Delete key into a signal, leaving the removal to whoever is connected.
 */
#include "ui/exclusiongrid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "engine/errors.h"

namespace tilearea {

// A valid parent is a cell, and cells of a flat table have no children, hence 0; the same holds
// for columnCount.
int TExclusionGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TExclusionGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TExclusionGridModel::data(const QModelIndex& index, int role) const {
  // Called by Qt: never raise here.
  if (!index.isValid() || index.row() < 0 || index.row() >= Count() || index.column() < 0 || index.column() >= kColumns)
    return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const tiling::TExclusion& e = items_[static_cast<size_t>(index.row())];
  // The order here must match kNames in headerData: for Left 0, Top 3, Width 5, Height 4, column 2
  // shows 5 under "Width".
  const int32_t values[kColumns] = {e.Left, e.Top, e.Width, e.Height};
  return QString::number(values[index.column()]);
}

QVariant TExclusionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  static const char* const kNames[kColumns] = {"Left", "Top", "Width", "Height"};
  return QString::fromLatin1(kNames[section]);
}

Qt::ItemFlags TExclusionGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // never editable
}

void TExclusionGridModel::SetExclusions(std::vector<tiling::TExclusion> items) {
  // An equal list returns early because a model reset makes the view drop its selection.
  if (items == items_) return;
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

const tiling::TExclusion& TExclusionGridModel::At(int row) const {
  if (row < 0 || row >= Count()) tiling::ThrowRangeError();
  return items_[static_cast<size_t>(row)];
}

void TExclusionGridModel::Add(const tiling::TExclusion& e) {
  // The new row's index is the count before the insertion: with three rows held, first and last
  // are both 3.
  const int row = Count();
  beginInsertRows(QModelIndex(), row, row);
  items_.push_back(e);
  endInsertRows();
}

void TExclusionGridModel::Replace(int row, const tiling::TExclusion& e) {
  // Called for its range check alone; it throws before the item is overwritten.
  At(row);
  items_[static_cast<size_t>(row)] = e;
  emit dataChanged(index(row, 0), index(row, kColumns - 1), {Qt::DisplayRole});
}

void TExclusionGridModel::Remove(int row) {
  // The check must come before beginRemoveRows: a throw after it would leave the removal announced
  // but never ended.
  At(row);
  beginRemoveRows(QModelIndex(), row, row);
  items_.erase(items_.begin() + row);
  endRemoveRows();
}

TExclusionGrid::TExclusionGrid(QWidget* parent) : QTableView(parent), model_(new TExclusionGridModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then moves on to the next control instead of walking through the cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(kColWidth);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Stretch shares the view's width among the columns, so kColWidth does not fix what is seen.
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
  // The current cell can stay current after its row is deselected, so both are tested before a row
  // is reported.
  return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void TExclusionGrid::SetRow(int row) {
  if (row < -1 || row >= model_->Count()) tiling::ThrowRangeError();
  if (row < 0) {
    selectionModel()->clearSelection();
    // Clearing the selection leaves the current index in place, so it is reset separately.
    setCurrentIndex(QModelIndex());
    return;
  }
  selectionModel()->setCurrentIndex(model_->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
