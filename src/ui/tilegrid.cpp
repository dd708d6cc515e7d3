/*
 * Keeps the tile table as rows of strings in a model and shows it in a read-only view that selects
 * one whole row at a time. Row 0 is the header row and is always there. Changes go through the
 * model, which tells the view about them and raises revision_; the view's own ReplaceRows and
 * SetRowCount then put the selection back on a valid row. Out-of-range cells and counts raise a
 * range error, except in the functions Qt calls.
 */
#include "ui/tilegrid.h"

#include <QHeaderView>
#include <algorithm>
#include <limits>

#include "engine/errors.h"

namespace tilearea {

// Starts with the header row alone. SetRowCount refuses fewer than one row, and ReplaceRows relies
// on that when it takes the front row.
TTileGridModel::TTileGridModel(QObject* parent) : QAbstractTableModel(parent), rows_(1) {}

// A valid parent is a cell, and the cells of a table have no children.
int TTileGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }

int TTileGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tiling::kTileColumns; }

QVariant TTileGridModel::data(const QModelIndex& index, int role) const {
  // Called by Qt: never raise here, answer nothing for a cell that is not there.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= RowCount() ||
      index.column() < 0 || index.column() >= tiling::kTileColumns)
    return {};
  const std::string& text = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
  // A 48-pixel column shows a few characters: laying out megabytes of an Id on every
  // paint would stall the window.
  if (static_cast<qsizetype>(text.size()) > kMaxShownChars)
    return QString::fromLatin1(text.data(), kMaxShownChars) + QChar(0x2026);
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::ItemFlags TTileGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // never editable
}

void TTileGridModel::SetRowCount(int count) {
  if (count < 1) tiling::ThrowRangeError();
  const int old = RowCount();
  if (count == old) return;
  if (count > old) {
    // Qt wants the first and last new row, both inclusive, before the change: going from 3 rows to
    // 5 announces 3 to 4. Removal below works the same way, with 5 to 3 also announcing 3 to 4.
    beginInsertRows(QModelIndex(), old, count - 1);
    rows_.resize(static_cast<size_t>(count));
    endInsertRows();
  } else {
    beginRemoveRows(QModelIndex(), count, old - 1);
    rows_.resize(static_cast<size_t>(count));
    endRemoveRows();
  }
  ++revision_;
}

// The reference points into rows_, so it must not be kept across a change to the table.
const std::string& TTileGridModel::Cell(int col, int row) const {
  if (col < 0 || col >= tiling::kTileColumns || row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TTileGridModel::SetCell(int col, int row, std::string text) {
  if (col < 0 || col >= tiling::kTileColumns || row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  std::string& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  // Writing the same text again is no change: revision_ stays and no repaint is asked for.
  if (cell == text) return;
  cell = std::move(text);
  ++revision_;
  const QModelIndex i = index(row, col);
  emit dataChanged(i, i, {Qt::DisplayRole});
}

void TTileGridModel::ReplaceRows(std::vector<Row> rows) {
  std::vector<Row> next;
  next.reserve(rows.size() + 1);
  // The header is copied, not moved, so that the range error below leaves the current table whole.
  next.push_back(rows_.front());
  for (Row& row : rows) next.push_back(std::move(row));
  if (next.size() > static_cast<size_t>(std::numeric_limits<int>::max())) tiling::ThrowRangeError();
  beginResetModel();
  rows_.swap(next);
  // The old rows, now in next, are freed on return, after the view has been told of the reset.
  endResetModel();
  ++revision_;
}

TTileGrid::TTileGrid(QWidget* parent) : QTableView(parent), model_(new TTileGridModel(this)) {
  setModel(model_);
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
  // Must follow setModel, which creates the selection model connected here. An invalid current
  // cell, as when the selection is cleared, is not passed on.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (current.isValid()) emit cellSelected(current.column(), current.row());
          });
  SetRow(0);
}

void TTileGrid::ReplaceRows(std::vector<TTileGridModel::Row> rows) {
  model_->ReplaceRows(std::move(rows));
  // A model reset clears the view's current cell, so the header row is selected anew.
  SetRow(0);
}

void TTileGrid::SetRowCount(int count) {
  // Read before the model changes, because removing rows can move the current cell. With row 4 of
  // 5 rows selected, a count of 4 selects min(4, 3) = 3; row 2 would stay selected.
  const int row = Row();
  model_->SetRowCount(count);
  SetRow(std::min(row, count - 1));
}

int TTileGrid::Row() const {
  const QModelIndex current = currentIndex();
  // With no current cell the answer is the header row, so callers get a row that exists.
  return current.isValid() ? current.row() : 0;
}

void TTileGrid::SetRow(int row) {
  if (row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  // The current column is kept, so only the row moves. Setting the row that is already current
  // emits no cellSelected.
  const int col = currentIndex().isValid() ? currentIndex().column() : 0;
  selectionModel()->setCurrentIndex(model_->index(row, col),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace tilearea
