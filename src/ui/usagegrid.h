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
#pragma once

#include <QTableWidget>
#include <vector>

#include "engine/model.h"
#include "engine/usage.h"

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::vector<Column> columns_;
  std::vector<QString> tips_;  // per column, of its header and cells
  std::vector<bool> negative_;
};

}  // namespace tilearea
