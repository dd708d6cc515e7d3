// The held patterns: the list SaveFigList shows. Each held pattern has its label
// ("#" and the number it was held under), whether its tiles were taken out of the
// counts when it was held, and is owned by the list; the list keeps the order in
// which patterns were held.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

#include "document/format.h"
#include "engine/model.h"

namespace tilearea {

class THeldPatterns final : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The label, for the display role.
  QVariant data(const QModelIndex& index, int role) const override;

  int Count() const { return static_cast<int>(items_.size()); }
  // Row 0..Count()-1; anything else fails with "Range check error".
  const tiling::TSavedfig& Pattern(int row) const;
  const QString& Label(int row) const;
  bool TilesTakenOut(int row) const;

  void Add(QString label, tiling::TSavedfig pattern, bool tilesTakenOut = false);  // at the end
  void Remove(int row);                                                            // "Range check error" outside
  void Clear();
  // Every held pattern at once, in this order, each with its tiles taken out or not as
  // its record says (the held patterns of a tile file); the labels are 8-bit text,
  // shown as Latin-1.
  void Replace(std::vector<tiling::THeldRecord> records);
  // The least number from 1 on that no held pattern's label ("#<number>") bears.
  int32_t FreeNumber() const;
  // The labels and patterns, in order, as a tile file keeps them.
  std::vector<tiling::THeldRecord> Records() const;

 private:
  struct Held {
    QString label;               // as shown
    tiling::THeldRecord record;  // as the tile file keeps it, with all it holds
  };
  const Held& At(int row) const;
  std::vector<Held> items_;
};

}  // namespace tilearea
