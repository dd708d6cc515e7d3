/*
 * Keeps the held patterns in a vector and shows their labels through a Qt list model. Changes are
 * wrapped in the matching begin/end calls so that views follow, and the row accessors share the
 * range check in At.
 */
#include "ui/held_patterns.h"

#include "engine/errors.h"

namespace tilearea {

int THeldPatterns::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant THeldPatterns::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= Count()) return {};
  return items_[static_cast<size_t>(index.row())].label;
}

const THeldPatterns::Held& THeldPatterns::At(int row) const {
  if (row < 0 || row >= Count()) tiling::ThrowRangeError();
  // The reference points into the vector, so a later Add, Remove, Replace or Clear can invalidate
  // it.
  return items_[static_cast<size_t>(row)];
}

const tiling::TSavedfig& THeldPatterns::Pattern(int row) const { return At(row).pattern; }
const QString& THeldPatterns::Label(int row) const { return At(row).label; }
bool THeldPatterns::TilesTakenOut(int row) const { return At(row).tilesTakenOut; }

void THeldPatterns::Add(QString label, tiling::TSavedfig pattern, bool tilesTakenOut) {
  const int row = Count();
  beginInsertRows(QModelIndex(), row, row);
  items_.push_back(Held{std::move(label), std::move(pattern), tilesTakenOut});
  endInsertRows();
}

void THeldPatterns::Remove(int row) {
  // Throws on a bad row before any removal is announced to the views.
  At(row);
  beginRemoveRows(QModelIndex(), row, row);
  items_.erase(items_.begin() + row);
  endRemoveRows();
}

void THeldPatterns::Replace(std::vector<std::pair<QString, tiling::TSavedfig>> items) {
  // Built before the reset begins, so running out of memory here leaves the old list and the views
  // as they were. Entries get tilesTakenOut false by default.
  std::vector<Held> held;
  held.reserve(items.size());
  for (auto& [label, pattern] : items) held.push_back(Held{std::move(label), std::move(pattern)});
  beginResetModel();
  items_ = std::move(held);
  endResetModel();
}

void THeldPatterns::Clear() {
  beginResetModel();
  items_.clear();
  endResetModel();
}

}  // namespace tilearea
