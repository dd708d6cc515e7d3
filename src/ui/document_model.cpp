#include "ui/document_model.h"

#include <QFile>
#include <limits>
#include <optional>
#include <utility>

#include "drawing/savefile.h"
#include "engine/errors.h"

namespace tilearea {

namespace {
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

// ---------------------------------------------------------------------------
// The Qt models: read-only views of the document. Qt calls them: they never raise,
// and answer nothing for a cell that is not there.

TTileGridModel::TTileGridModel(const TDocumentModel& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

int TTileGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : document_.RowCount(); }

int TTileGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : tiling::kTileColumns; }

QVariant TTileGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= document_.RowCount() ||
      index.column() < 0 || index.column() >= tiling::kTileColumns)
    return {};
  const std::string& text =
      document_.Table().Rows()[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
  // A 48-pixel column shows a few characters: laying out megabytes of an Id on every
  // paint would stall the window.
  if (static_cast<qsizetype>(text.size()) > kMaxShownChars)
    return QString::fromLatin1(text.data(), kMaxShownChars) + QChar(0x2026);
  return Latin1(text);
}

Qt::ItemFlags TTileGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // never editable
}

TExclusionGridModel::TExclusionGridModel(const TDocumentModel& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

int TExclusionGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : document_.ExclusionCount();
}

int TExclusionGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TExclusionGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= document_.ExclusionCount() || index.column() < 0 ||
      index.column() >= kColumns)
    return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const tiling::TExclusion& e = document_.Exclusions()[static_cast<size_t>(index.row())];
  const int32_t values[kColumns] = {e.Left, e.Top, e.Width, e.Height};
  return QString::number(values[index.column()]);
}

QVariant TExclusionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  static const char* const kNames[kColumns] = {"Left", "Top", "Width", "Height"};
  return QString::fromLatin1(kNames[section]);
}

Qt::ItemFlags TExclusionGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // never editable
}

THeldPatterns::THeldPatterns(const TDocumentModel& document, QObject* parent)
    : QAbstractListModel(parent), document_(document) {}

int THeldPatterns::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : document_.HeldPatternCount();
}

QVariant THeldPatterns::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= document_.HeldPatternCount())
    return {};
  return Latin1(document_.Document().held[static_cast<size_t>(index.row())].label);
}

// ---------------------------------------------------------------------------
// The document and its operations.

TDocumentModel::TDocumentModel(QObject* parent)
    : QObject(parent),
      tileRows_(new TTileGridModel(*this, this)),
      exclusionRows_(new TExclusionGridModel(*this, this)),
      heldRows_(new THeldPatterns(*this, this)) {
  for (int c = 0; c < tiling::kTileColumns; ++c) document_.table.SetCell(c, 0, {});
  document_.MarkSaved();
}

void TDocumentModel::RowsChanged() {
  ++revision_;
  emit changed();
}

const std::string& TDocumentModel::Cell(int col, int row) const {
  if (col < 0 || col >= tiling::kTileColumns || row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  return document_.table.Rows()[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TDocumentModel::SetCell(int col, int row, std::string text) {
  if (Cell(col, row) == text) return;
  document_.table.SetCell(col, row, std::move(text));
  const QModelIndex i = tileRows_->index(row, col);
  emit tileRows_->dataChanged(i, i, {Qt::DisplayRole});
  RowsChanged();
}

void TDocumentModel::SetRowCount(int count) {
  if (count < 1) tiling::ThrowRangeError();
  const int old = RowCount();
  if (count == old) return;
  if (count > old) {
    tileRows_->beginInsertRows(QModelIndex(), old, count - 1);
    document_.table.SetRowCount(count);
    tileRows_->endInsertRows();
  } else {
    tileRows_->beginRemoveRows(QModelIndex(), count, old - 1);
    document_.table.SetRowCount(count);
    tileRows_->endRemoveRows();
  }
  RowsChanged();
}

void TDocumentModel::AddRow(Row cells) {
  const int row = RowCount();
  if (row == std::numeric_limits<int>::max()) tiling::ThrowRangeError();
  tileRows_->beginInsertRows(QModelIndex(), row, row);
  document_.table.AddRow(std::move(cells));
  tileRows_->endInsertRows();
  RowsChanged();
}

void TDocumentModel::ChangeRow(int row, Row cells) {
  if (row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  if (document_.table.Rows()[static_cast<size_t>(row)] == cells) return;
  for (int c = 0; c < tiling::kTileColumns; ++c)
    document_.table.SetCell(c, row, std::move(cells[static_cast<size_t>(c)]));
  emit tileRows_->dataChanged(tileRows_->index(row, 0), tileRows_->index(row, tiling::kTileColumns - 1),
                              {Qt::DisplayRole});
  RowsChanged();
}

void TDocumentModel::RemoveRow(int row) {
  if (row < 1 || row >= RowCount()) tiling::ThrowRangeError();
  tileRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.table.RemoveRow(row);
  tileRows_->endRemoveRows();
  RowsChanged();
}

void TDocumentModel::SetAreaHeightText(const std::string& text) {
  if (text == document_.table.AreaHeightText()) return;
  document_.table.SetAreaHeightText(text);
  ++revision_;
  emit areaChanged();
  emit changed();
}

void TDocumentModel::SetAreaWidthText(const std::string& text) {
  if (text == document_.table.AreaWidthText()) return;
  document_.table.SetAreaWidthText(text);
  ++revision_;
  emit areaChanged();
  emit changed();
}

const tiling::TExclusion& TDocumentModel::Exclusion(int row) const {
  if (row < 0 || row >= ExclusionCount()) tiling::ThrowRangeError();
  return document_.exclusions[static_cast<size_t>(row)];
}

void TDocumentModel::SetExclusions(std::vector<tiling::TExclusion> exclusions) {
  if (exclusions == document_.exclusions) return;
  exclusionRows_->beginResetModel();
  document_.exclusions = std::move(exclusions);
  exclusionRows_->endResetModel();
  emit changed();
}

void TDocumentModel::AddExclusion(const tiling::TExclusion& e) {
  const int row = ExclusionCount();
  exclusionRows_->beginInsertRows(QModelIndex(), row, row);
  document_.exclusions.push_back(e);
  exclusionRows_->endInsertRows();
  emit changed();
}

void TDocumentModel::ChangeExclusion(int row, const tiling::TExclusion& e) {
  Exclusion(row);
  document_.exclusions[static_cast<size_t>(row)] = e;
  emit exclusionRows_->dataChanged(exclusionRows_->index(row, 0),
                                   exclusionRows_->index(row, TExclusionGridModel::kColumns - 1), {Qt::DisplayRole});
  emit changed();
}

void TDocumentModel::RemoveExclusion(int row) {
  Exclusion(row);
  exclusionRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.exclusions.erase(document_.exclusions.begin() + row);
  exclusionRows_->endRemoveRows();
  emit changed();
}

const tiling::TSavedfig& TDocumentModel::HeldPattern(int row) const {
  if (row < 0 || row >= HeldPatternCount()) tiling::ThrowRangeError();
  return document_.held[static_cast<size_t>(row)].pattern;
}

QString TDocumentModel::HeldLabel(int row) const {
  HeldPattern(row);
  return Latin1(document_.held[static_cast<size_t>(row)].label);
}

bool TDocumentModel::TilesTakenOut(int row) const {
  HeldPattern(row);
  return document_.held[static_cast<size_t>(row)].tilesTakenOut;
}

void TDocumentModel::AddHeld(std::string label, tiling::TSavedfig pattern, bool tilesTakenOut) {
  const int row = HeldPatternCount();
  tiling::THeldRecord held{std::move(label), std::move(pattern), tilesTakenOut};
  document_.held.reserve(document_.held.size() + 1);  // nothing fails once the views are told
  heldRows_->beginInsertRows(QModelIndex(), row, row);
  document_.held.push_back(std::move(held));
  heldRows_->endInsertRows();
  emit changed();
}

void TDocumentModel::RemoveHeld(int row) {
  HeldPattern(row);
  heldRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.held.erase(document_.held.begin() + row);
  heldRows_->endRemoveRows();
  emit changed();
}

void TDocumentModel::ClearHeld() {
  heldRows_->beginResetModel();
  document_.held.clear();
  heldRows_->endResetModel();
  emit changed();
}

void TDocumentModel::SetHeldCount(int32_t count) { document_.heldCount = count; }

int32_t TDocumentModel::FreeHeldNumber() const {
  // Of 1 to HeldPatternCount() + 1, one at least is free.
  std::vector<bool> used(document_.held.size() + 2);
  for (const tiling::THeldRecord& h : document_.held)
    if (const std::optional<int32_t> n = tiling::HeldLabelNumber(h.label); n && *n > 0 && *n < std::ssize(used))
      used[static_cast<size_t>(*n)] = true;
  int32_t n = 1;
  while (used[static_cast<size_t>(n)]) ++n;
  return n;
}

QString TDocumentModel::FileName() const { return QFile::decodeName(QByteArray::fromStdString(document_.fileName)); }

std::vector<std::string> TDocumentModel::Open(const QString& path) {
  return Open(QFile::encodeName(path).toStdString());
}

std::vector<std::string> TDocumentModel::Open(const std::string& path) {
  const QString name = QFile::decodeName(path.c_str());
  // Opened into a document of its own: a file that fails part-way leaves this one
  // as it was. What Open keeps of this one: the header row, the area where the file
  // gives none, and the numbering of held patterns.
  tiling::TileSetDocument next;
  for (int c = 0; c < tiling::kTileColumns; ++c) next.table.SetCell(c, 0, Cell(c, 0));
  next.table.SetAreaHeightText(document_.table.AreaHeightText());
  next.table.SetAreaWidthText(document_.table.AreaWidthText());
  next.heldCount = document_.heldCount;
  std::vector<std::string> notes;
  try {
    notes = next.Open(path, ShownPath(name));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), name));
  }
  const bool area = next.table.AreaHeightText() != document_.table.AreaHeightText() ||
                    next.table.AreaWidthText() != document_.table.AreaWidthText();
  // The parts not to be tiled are told only when they change: their views repaint the
  // whole window.
  const bool exclusions = next.exclusions != document_.exclusions;
  tileRows_->beginResetModel();
  if (exclusions) exclusionRows_->beginResetModel();
  heldRows_->beginResetModel();
  document_ = std::move(next);
  ++revision_;
  heldRows_->endResetModel();
  if (exclusions) exclusionRows_->endResetModel();
  tileRows_->endResetModel();
  if (area) emit areaChanged();
  emit changed();
  return notes;
}

void TDocumentModel::Save() {
  const QString name = FileName();
  try {
    document_.Save(ShownPath(name));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), name));
  }
  emit changed();
}

void TDocumentModel::SaveAs(const QString& path) {
  try {
    document_.SaveAs(QFile::encodeName(path).toStdString(), ShownPath(path));
  } catch (const tiling::Error& e) {
    emit changed();  // the new name stays
    throw tiling::Error(FileMessage(e.Message(), path));
  }
  emit changed();
}

}  // namespace tilearea
