// SPDX-License-Identifier: MIT
// TExclusionGrid: the table "Not to be tiled", a view of the document's parts not to
// be tiled (TExclusionGridModel): one row per part of the area that the searches
// leave free, with the columns Left, Top, Width and Height in length units. Whole
// rows are selected, cells are never edited in place.
#pragma once

#include <QTableView>

#include "ui/document_model.h"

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

 signals:
  // Del was pressed in the table.
  void deletePressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TDocumentModel& document_;
};

}  // namespace tilearea
