/*
 * Keeps the held patterns as a flat list model and brackets every change of the items with Qt's
 * begin and end calls, so that attached views follow. The row accessors go through At, which
 * throws outside the list, while data answers with an empty value. Each item has its label twice,
 * as shown and as the record's bytes, and Add and Replace set both.
 */
#include "ui/held_patterns.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/errors.h"

namespace tilearea {

// Rows of a list have no children, so a valid parent has none to count.
int THeldPatterns::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QVariant THeldPatterns::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= Count()) return {};
  return items_[static_cast<size_t>(index.row())].label;
}

const THeldPatterns::Held& THeldPatterns::At(int row) const {
  if (row < 0 || row >= Count()) tiling::ThrowRangeError();
  return items_[static_cast<size_t>(row)];
}

const tiling::TSavedfig& THeldPatterns::Pattern(int row) const { return At(row).record.pattern; }
const QString& THeldPatterns::Label(int row) const { return At(row).label; }
bool THeldPatterns::TilesTakenOut(int row) const { return At(row).record.tilesTakenOut; }

void THeldPatterns::Add(QString label, tiling::TSavedfig pattern, bool tilesTakenOut) {
  const int row = Count();
  beginInsertRows(QModelIndex(), row, row);
  Held held;
  // Taken before label is moved from below.
  held.record.label = label.toStdString();
  held.record.pattern = std::move(pattern);
  held.label = std::move(label);
  held.record.tilesTakenOut = tilesTakenOut;
  items_.push_back(std::move(held));
  endInsertRows();
}

void THeldPatterns::Remove(int row) {
  // Called for its range check alone: it throws before beginRemoveRows, so the model is not left
  // halfway through a removal.
  At(row);
  beginRemoveRows(QModelIndex(), row, row);
  items_.erase(items_.begin() + row);
  endRemoveRows();
}

void THeldPatterns::Replace(std::vector<tiling::THeldRecord> records) {
  // Built in full before the reset starts, so an exception here leaves the old list in place.
  std::vector<Held> held;
  held.reserve(records.size());
  for (tiling::THeldRecord& r : records) {
    Held h;
    h.label = QString::fromLatin1(r.label.data(), static_cast<qsizetype>(r.label.size()));
    h.record = std::move(r);
    held.push_back(std::move(h));
  }
  beginResetModel();
  items_ = std::move(held);
  endResetModel();
}

std::vector<tiling::THeldRecord> THeldPatterns::Records() const {
  std::vector<tiling::THeldRecord> records;
  records.reserve(items_.size());
  for (const Held& h : items_) records.push_back(h.record);
  return records;
}

int32_t THeldPatterns::FreeNumber() const {
  // Of 1 to Count() + 1, one at least is free.
  std::vector<bool> used(items_.size() + 2);
  // Numbers too large for the table cannot matter. With #1, #2 and #7 held, the table covers 0 to
  // 4, 7 is passed over, and the answer is 3.
  for (const Held& h : items_)
    if (const std::optional<int32_t> n = tiling::HeldLabelNumber(h.record.label); n && *n > 0 && *n < std::ssize(used))
      used[static_cast<size_t>(*n)] = true;
  int32_t n = 1;
  while (used[static_cast<size_t>(n)]) ++n;
  return n;
}

void THeldPatterns::Clear() {
  beginResetModel();
  items_.clear();
  endResetModel();
}

}  // namespace tilearea
