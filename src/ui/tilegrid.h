// TTileGrid: the tile table as a grid of text cells. Five columns (Id, Height,
// Width, Count, Color); row 0 is the header row, an ordinary row that scrolls with
// the others and can be selected. Whole rows are selected, cells are never edited
// in place. Cells hold 8-bit text; it is shown as Latin-1.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tiletable.h"

namespace tilearea {

class TTileGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Row = std::array<std::string, tiling::kTileColumns>;

  explicit TTileGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // New rows are empty; a count below 1 fails with "Range check error" (the header
  // row always stays).
  void SetRowCount(int count);
  // col 0..4, row 0..RowCount()-1; anything else fails with "Range check error".
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  // Puts `rows` in place of rows 1 and on, at once (one reset of the views, not a
  // change per cell); the header row stays. Nothing changes if it fails.
  void ReplaceRows(std::vector<Row> rows);
  // The longest text a cell shows; the cell keeps all of it.
  static constexpr qsizetype kMaxShownChars = 256;
  uint64_t Revision() const { return revision_; }

 private:
  std::vector<Row> rows_;
  uint64_t revision_ = 1;
};

class TTileGrid : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kColWidth = 48;
  static constexpr int kRowHeight = 20;

  explicit TTileGrid(QWidget* parent = nullptr);

  int RowCount() const { return model_->RowCount(); }
  // Shrinking keeps the selected row where it is, or moves it to the new last row.
  void SetRowCount(int count);
  const std::string& Cell(int col, int row) const { return model_->Cell(col, row); }
  void SetCell(int col, int row, std::string text) { model_->SetCell(col, row, std::move(text)); }
  // Rows 1 and on replaced at once; the header row is selected.
  void ReplaceRows(std::vector<TTileGridModel::Row> rows);
  // The selected row (0 at start); SetRow fails with "Range check error" outside
  // 0..RowCount()-1.
  int Row() const;
  void SetRow(int row);
  // Changes whenever a cell or the row count changes.
  uint64_t Revision() const { return model_->Revision(); }
  TTileGridModel* Model() const { return model_; }

 signals:
  // The user (or SetRow) made (col, row) the current cell.
  void cellSelected(int col, int row);

 private:
  TTileGridModel* model_;
};

}  // namespace tilearea
