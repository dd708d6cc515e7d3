// SPDX-License-Identifier: MIT
#include "engine/tiletable.h"

#include <utility>

#include "engine/convert.h"
#include "engine/errors.h"

namespace tiling {

PlainTileTable::PlainTileTable() { rows_.push_back(Row{"Id", "Height", "Width", "Count", "Color"}); }

std::string PlainTileTable::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= kTileColumns) ThrowRangeError();
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

int64_t PlainTileTable::AreaHeight() const { return StrToIntDef(heightText_, 0); }
int64_t PlainTileTable::AreaWidth() const { return StrToIntDef(widthText_, 0); }

// Goes through the text, so writing the number already shown leaves the revision alone.
void PlainTileTable::SetAreaHeight(int64_t value) { SetAreaHeightText(std::to_string(value)); }
void PlainTileTable::SetAreaWidth(int64_t value) { SetAreaWidthText(std::to_string(value)); }

void PlainTileTable::SetAreaHeightText(std::string text) {
  // Compares text, not value: "07" after "7" counts as a change.
  if (text != heightText_) {
    heightText_ = std::move(text);
    ++revision_;
  }
}

void PlainTileTable::SetAreaWidthText(std::string text) {
  if (text != widthText_) {
    widthText_ = std::move(text);
    ++revision_;
  }
}

void PlainTileTable::SetCell(int col, int row, std::string text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= kTileColumns) ThrowRangeError();
  // Unlike the area texts, a cell raises the revision even when its text stays the same.
  rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
  ++revision_;
}

void PlainTileTable::AddRow(Row row) {
  rows_.push_back(std::move(row));
  ++revision_;
}

void PlainTileTable::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) ThrowRangeError();
  rows_.erase(rows_.begin() + row);
  ++revision_;
}

void PlainTileTable::SetRowCount(int count) {
  if (count < 0) ThrowRangeError();
  // The count includes the header row. Fewer rows drop the last ones; 0 leaves no row at all,
  // which is why ReplaceRows and TakeRows test for an empty table.
  rows_.resize(static_cast<size_t>(count));
  ++revision_;
}

void PlainTileTable::ReplaceRows(std::vector<Row> rows) {
  // The header row goes in front of the new rows before the old ones go; the rows
  // themselves are moved, not copied.
  rows.insert(rows.begin(), rows_.empty() ? Row{} : rows_.front());
  // The old rows end up in the parameter and are freed on return.
  rows_.swap(rows);
  ++revision_;
}

std::vector<PlainTileTable::Row> PlainTileTable::TakeRows() {
  std::vector<Row> rows;
  if (!rows_.empty()) {
    // The copy is made before anything moves, so if it throws, the table is still whole.
    std::vector<Row> header(rows_.begin(), rows_.begin() + 1);  // all that may fail
    // After this rows holds the whole table and rows_ is empty until the header copy is swapped
    // in. The original header is then erased from the result: header, A, B returns A, B.
    rows.swap(rows_);
    rows_.swap(header);
    rows.erase(rows.begin());
  }
  // Raised even when there were no tile rows to take.
  ++revision_;
  return rows;
}

void PlainTileTable::AddTile(const std::string& id, int64_t height, int64_t width, int64_t count,
                             const std::string& color) {
  // The numbers are stored as decimal text, like typed cells, and AddRow raises the revision.
  AddRow(Row{id, std::to_string(height), std::to_string(width), std::to_string(count), color});
}

}  // namespace tiling
