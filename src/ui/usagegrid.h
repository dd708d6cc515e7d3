// SPDX-License-Identifier: MIT
// TUsageGrid: the tiles the shown pattern uses, one column per tile type of the
// table (headed by its Id), with two rows: "Used", the pattern's tiles of that type,
// and "Left", what the Count would keep after them (red below zero, "?" when the
// Count is not a number). Placements whose Id names no table row are counted in a
// last column headed "other". A table of more tile types than a search takes shows
// one fewer than that and a column "+<n>" for the rest. A pattern cut at the edges
// shows the tiles used as whole and cut ("9+3") and ends with a column "cut off":
// the share of the tiles' area cut off, and that area. Read-only; each column's tool
// tip says it in words.
//
// Every header and cell shows its text whole at any font and style: the rows are as
// high as the font needs, the columns share the width while each text fits its
// share, and past that each column is as wide as its text and the grid scrolls
// sideways, with the scroll bar under the rows. The height the grid wants for that
// (WantedHeight) is the designed kHeight at the designed font, more with a larger
// one or the scroll bar; the window places the controls under it accordingly.
#pragma once

#include <QTableWidget>
#include <vector>

#include "engine/model.h"
#include "engine/usage.h"
#include "ui/fit_columns.h"

namespace tilearea {

class TUsageGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 14;
  // Columns for tile types at most; beyond, the last of them stands for the rest.
  static constexpr size_t kMaxTypeColumns = tiling::kMaxTileTypes;
  // The header and the two rows with the frame.
  static constexpr int kHeight = 3 * kRowHeight + 3;

  explicit TUsageGrid(QWidget* parent = nullptr);

  void Show(const tiling::PatternUsage& usage);
  // What is shown, for tests: per column the header and the two cells' texts.
  struct Column {
    QString id, used, left;
    bool operator==(const Column&) const = default;
  };
  const std::vector<Column>& Columns() const { return columns_; }
  // The tool tip of a column's header, as shown on hovering it.
  QString HeaderToolTip(int column) const;

  // The height that shows the header, both rows and, when the columns scroll, the
  // scroll bar.
  int WantedHeight() const { return wantedHeight_; }
  // Sizes rows and columns to their texts, as runs queued after every change of the
  // texts, the font, the style or the size (tests call it at once).
  void FitToText();
  // The widest text of a column's cells with the delegate's margins.
  int ColumnTextWidth(int column) const { return sizeHintForColumn(column); }

 signals:
  void wantedHeightChanged(int height);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The wheel scrolls sideways: the grid has no rows to scroll.
  void wheelEvent(QWheelEvent* event) override;

 private:
  void QueueFit();
  QueuedCall fit_{this, [this] { FitToText(); }};
  int wantedHeight_ = kHeight;
  std::vector<Column> columns_;
  std::vector<QString> tips_;  // per column, of its header and cells
  std::vector<bool> negative_;
};

}  // namespace tilearea
