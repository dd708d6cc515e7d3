// TExclusionGrid: the table "Not to be tiled", one row per part of the area that the
// searches leave free, with the columns Left, Top, Width and Height in length units.
// Its model is the one store of the window's exclusions: the searches, the file
// writer and the drawing read it; the file reader, the dialog, drawing one over the
// pattern and showing a held pattern write it. Whole rows are selected, cells are
// never edited in place.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "engine/model.h"

namespace tilearea {

class TExclusionGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 4;  // Left, Top, Width, Height

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const std::vector<tiling::TExclusion>& Exclusions() const { return items_; }
  void SetExclusions(std::vector<tiling::TExclusion> items);
  int Count() const { return static_cast<int>(items_.size()); }
  // Row 0..Count()-1; anything else fails with "Range check error".
  const tiling::TExclusion& At(int row) const;
  void Add(const tiling::TExclusion& e);  // at the end
  void Replace(int row, const tiling::TExclusion& e);
  void Remove(int row);

 private:
  std::vector<tiling::TExclusion> items_;
};

class TExclusionGrid final : public QTableView {
  Q_OBJECT
 public:
  static constexpr int kColWidth = 58;
  static constexpr int kRowHeight = 18;

  explicit TExclusionGrid(QWidget* parent = nullptr);
  TExclusionGridModel* Model() const { return model_; }
  const std::vector<tiling::TExclusion>& Exclusions() const { return model_->Exclusions(); }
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
  TExclusionGridModel* model_;
};

}  // namespace tilearea
