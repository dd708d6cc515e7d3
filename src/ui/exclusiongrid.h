// SPDX-License-Identifier: MIT
// TExclusionGrid: the table "Not to be tiled", a view of the document's parts not to
// be tiled (TExclusionGridModel): one row per part of the area that the searches
// leave free, with the columns Left, Top, Width and Height in length units. Whole
// rows are selected, cells are never edited in place. The headers and cells show
// their texts whole at any font and style: the columns share the width while each
// text fits its share, else each is as wide as its text (scrolling sideways where
// that is wider than the table), and the rows are as high as the font.
#pragma once

#include <QTableView>

#include "ui/document_model.h"
#include "ui/fit_columns.h"

namespace tilearea {

class TExclusionGrid final : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kColWidth = 58;
  static constexpr int kRowHeight = 18;

  explicit TExclusionGrid(TDocumentModel& document, QWidget* parent = nullptr);
  // The selected row, -1 for none.
  int Row() const;
  // Selects a row (-1: none); "Range check error" outside.
  void SetRow(int row);
  // Sizes rows and columns to their texts, as runs queued after every change of the
  // rows, the font, the style or the size (tests call it at once).
  void FitToText();
  // The widest text of a column's cells in view with the delegate's margins.
  int ColumnTextWidth(int column) const { return sizeHintForColumn(column); }

 signals:
  // Del was pressed in the table.
  void deletePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void QueueFit();
  TDocumentModel& document_;
  QueuedCall fit_{this, [this] { FitToText(); }};
};

}  // namespace tilearea
