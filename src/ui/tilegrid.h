// SPDX-License-Identifier: MIT
// TTileGrid: the tile table as a grid of text cells, a view of the document's tile
// rows (TTileGridModel). Five columns (Id, Height, Width, Count, Color); row 0 is
// the header row, an ordinary row that scrolls with the others and can be selected.
// Whole rows are selected, cells are never edited in place. Cells hold 8-bit text;
// it is shown as Latin-1. Writing a cell or the row count changes the document.
#pragma once

#include <QTableView>
#include <cstdint>
#include <string>

#include "ui/document_model.h"
#include "ui/fit_columns.h"

namespace tilearea {

class TTileGrid : public QTableView {
  Q_OBJECT
 public:
  // The designed sizes; a font or style that needs more room gets it (FitToText).
  static constexpr int kColWidth = 48;
  static constexpr int kRowHeight = 20;

  explicit TTileGrid(TDocumentModel& document, QWidget* parent = nullptr);

  int RowCount() const { return document_.RowCount(); }
  // Shrinking keeps the selected row where it is, or moves it to the new last row.
  void SetRowCount(int count);
  const std::string& Cell(int col, int row) const { return document_.Cell(col, row); }
  void SetCell(int col, int row, std::string text) { document_.SetCell(col, row, std::move(text)); }
  // The selected row (0 at start, and after the rows were replaced at once by an
  // Open); SetRow fails with "Range check error" outside 0..RowCount()-1.
  int Row() const;
  void SetRow(int row);
  // Changes whenever a cell or the row count changes.
  uint64_t Revision() const { return document_.Revision(); }

 signals:
  // The user (or SetRow) made (col, row) the current cell.
  void cellSelected(int col, int row);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Each column as wide as the widest text of the rows shown needs (the Color
  // column's "FFFFFF" in a large font, say), the rows as high as the font's; never
  // below the designed sizes. Run once events run after a change.
  void FitToText();
  void QueueFit();
  QueuedCall fit_{this, [this] { FitToText(); }};
  TDocumentModel& document_;
};

}  // namespace tilearea
