// SPDX-License-Identifier: MIT
#include "ui/document_model.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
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
  // Row 0 holds the columns' names, in English as the table keeps them; they are
  // shown in the user's language.
  static const char* const kNames[tiling::kTileColumns] = {QT_TR_NOOP("Id"), QT_TR_NOOP("Height"), QT_TR_NOOP("Width"),
                                                           QT_TR_NOOP("Count"), QT_TR_NOOP("Color")};
  if (index.row() == 0 && text == kNames[index.column()]) return tr(kNames[index.column()]);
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
  static const char* const kNames[kColumns] = {QT_TR_NOOP("Left"), QT_TR_NOOP("Top"), QT_TR_NOOP("Width"),
                                               QT_TR_NOOP("Height")};
  return tr(kNames[section]);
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
// The commands on the undo stack. Each one's first redo() is the change as its
// operation makes it; undo() and later redo()s go back and forth. They change the
// document only through the Apply functions, which tell the views, and raise nothing
// (the operations checked everything before).

class TDocumentModel::Command : public QUndoCommand {
 public:
  Command(TDocumentModel& model, const QString& text, std::function<void()> redo, std::function<void()> undo)
      : QUndoCommand(text), model_(model), redo_(std::move(redo)), undo_(std::move(undo)) {}
  void redo() override { Run(redo_); }
  void undo() override { Run(undo_); }

 protected:
  explicit Command(TDocumentModel& model, const QString& text) : QUndoCommand(text), model_(model) {}
  // Runs f as Undo's or Redo's: changes the views make meanwhile are no commands.
  void Run(const std::function<void()>& f) {
    ++model_.undoing_;
    try {
      f();
    } catch (...) {
      --model_.undoing_;
      throw;
    }
    --model_.undoing_;
  }
  TDocumentModel& model_;

 private:
  std::function<void()> redo_;
  std::function<void()> undo_;
};

// Typing into an area edit, or stepping its up-down: one command for as long as
// the same edit changes, back to the text before the first change. One that ends
// where it began is none; the saved state is never merged into.
class TDocumentModel::AreaChange final : public Command {
 public:
  AreaChange(TDocumentModel& model, bool height, std::string before, std::string after)
      : Command(model, height ? tr("Change Height") : tr("Change Width")),
        height_(height),
        before_(std::move(before)),
        after_(std::move(after)) {}
  void redo() override {
    Run([this] { model_.ApplyAreaText(height_, after_); });
  }
  void undo() override {
    Run([this] { model_.ApplyAreaText(height_, before_); });
  }
  int id() const override { return height_ ? 1 : 2; }
  // The area's text rewritten in normal form (the same value) where this command
  // left it (`after`) or where it starts from: Undo and Redo show it as it was shown.
  void Rewritten(bool after, const std::string& from, const std::string& to) {
    std::string& text = after ? after_ : before_;
    if (text == from) text = to;
  }
  bool mergeWith(const QUndoCommand* other) override {
    if (model_.AtSavedState()) return false;
    after_ = static_cast<const AreaChange*>(other)->after_;
    setObsolete(after_ == before_);
    return true;
  }

 private:
  bool height_;
  std::string before_;
  std::string after_;
};

// Open and New: the whole document, file name and saved state included, in place
// of the one before, which the command keeps; undo() and redo() swap them back.
class TDocumentModel::DocumentSwap final : public Command {
 public:
  DocumentSwap(TDocumentModel& model, const QString& text, tiling::TileSetDocument other)
      : Command(model, text), other_(std::move(other)) {
    Weigh();
  }
  ~DocumentSwap() override { model_.undoMemory_ -= weight_; }
  void redo() override { Swap(); }
  void undo() override { Swap(); }

 private:
  // About the memory the document kept here takes.
  void Weigh() {
    model_.undoMemory_ -= weight_;
    weight_ =
        sizeof(other_) + other_.table.Rows().size() * sizeof(Row) + other_.held.size() * sizeof(tiling::THeldRecord);
    for (const Row& row : other_.table.Rows())
      for (const std::string& cell : row) weight_ += cell.capacity();
    for (const tiling::THeldRecord& h : other_.held)
      weight_ += h.pattern.Placements.size() * sizeof(tiling::TPlacedTile) + h.label.capacity();
    model_.undoMemory_ += weight_;
  }
  void Swap() {
    Run([this] {
      model_.SwapDocument(other_);
      Weigh();
      std::swap(model_.savedIndex_, otherSavedIndex_);
      if (done_) emit model_.savedStateChanged();
      if (done_) emit model_.replaced();
      done_ = true;
    });
  }
  tiling::TileSetDocument other_;
  size_t weight_ = 0;
  // Where the other document was saved (before the first redo(): none yet; the
  // operation sets the new one's once the command is on the stack).
  int otherSavedIndex_ = -1;
  bool done_ = false;
};

// ---------------------------------------------------------------------------
// The document and its operations.

TDocumentModel::TDocumentModel(QObject* parent)
    : QObject(parent),
      tileRows_(new TTileGridModel(*this, this)),
      exclusionRows_(new TExclusionGridModel(*this, this)),
      heldRows_(new THeldPatterns(*this, this)),
      undo_(new QUndoStack(this)) {
  for (int c = 0; c < tiling::kTileColumns; ++c) document_.table.SetCell(c, 0, {});
  document_.MarkSaved();
  connect(undo_, &QUndoStack::indexChanged, this, &TDocumentModel::savedStateChanged);
}

TDocumentModel::~TDocumentModel() {
  // The commands go first: they tell the model what they kept.
  undo_->disconnect();
  delete undo_;
  undo_ = nullptr;
}

void TDocumentModel::KeepUndoMemoryInBounds() {
  if (undoMemory_ <= undoMemoryLimit_ || stepDepth_ > 0 || undoing_ > 0) return;
  undo_->clear();
  SetSavedIndex(undo_->index());  // just opened, or new: saved
}

void TDocumentModel::RowsChanged() {
  ++revision_;
  emit changed();
}

void TDocumentModel::Do(std::unique_ptr<QUndoCommand> command) {
  if (unrecorded_ > 0 || undoing_ > 0) {
    command->redo();
    return;
  }
  if (stepDepth_ > 0 && !stepOpen_) {
    // The step begins on the stack with its first change: one without any is none.
    if (savedIndex_ > undo_->index()) SetSavedIndex(-1);  // the commands above go
    undo_->beginMacro(stepText_);
    stepOpen_ = true;
  } else if (stepDepth_ == 0 && savedIndex_ > undo_->index()) {
    SetSavedIndex(-1);
  }
  undo_->push(command.release());
}

void TDocumentModel::Record(std::unique_ptr<QUndoCommand> command) { Do(std::move(command)); }

void TDocumentModel::BeginStep(const QString& text) {
  if (stepDepth_++ == 0) {
    stepText_ = text;
    stepOpen_ = false;
    savedAfterStep_ = false;
  }
}

void TDocumentModel::EndStep() {
  if (stepDepth_ == 0 || --stepDepth_ > 0) return;
  if (stepOpen_) {
    stepOpen_ = false;
    undo_->endMacro();
    if (savedAfterStep_) SavedNow();
  }
}

void TDocumentModel::SavedNow() {
  if (undoing_ > 0) return;
  if (stepOpen_) {
    savedAfterStep_ = true;  // once the step is on the stack
    return;
  }
  SetSavedIndex(undo_->index());
}

void TDocumentModel::SetSavedIndex(int index) {
  if (index == savedIndex_) return;
  savedIndex_ = index;
  emit savedStateChanged();
}

void TDocumentModel::ForgetSteps() {
  undo_->clear();
  SetSavedIndex(document_.Modified() ? -1 : undo_->index());
  emit savedStateChanged();
}

const std::string& TDocumentModel::Cell(int col, int row) const {
  if (col < 0 || col >= tiling::kTileColumns || row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  return document_.table.Rows()[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TDocumentModel::ApplyCell(int col, int row, const std::string& text) {
  document_.table.SetCell(col, row, text);
  const QModelIndex i = tileRows_->index(row, col);
  emit tileRows_->dataChanged(i, i, {Qt::DisplayRole});
  RowsChanged();
}

void TDocumentModel::SetCell(int col, int row, std::string text) {
  std::string before = Cell(col, row);
  if (before == text) return;
  Do(std::make_unique<Command>(
      *this, tr("Change Tile"), [this, col, row, text = std::move(text)] { ApplyCell(col, row, text); },
      [this, col, row, before = std::move(before)] { ApplyCell(col, row, before); }));
}

void TDocumentModel::ApplyRowCount(int count, const std::vector<Row>& tail) {
  const int old = RowCount();
  if (count == old) return;
  if (count > old) {
    tileRows_->beginInsertRows(QModelIndex(), old, count - 1);
    document_.table.SetRowCount(count);
    // The rows a shrinking took away come back as they were.
    for (size_t i = 0; i < tail.size() && old + static_cast<int>(i) < count; ++i)
      for (int c = 0; c < tiling::kTileColumns; ++c)
        document_.table.SetCell(c, old + static_cast<int>(i), tail[i][static_cast<size_t>(c)]);
    tileRows_->endInsertRows();
  } else {
    tileRows_->beginRemoveRows(QModelIndex(), count, old - 1);
    document_.table.SetRowCount(count);
    tileRows_->endRemoveRows();
  }
  RowsChanged();
}

void TDocumentModel::SetRowCount(int count) {
  if (count < 1) tiling::ThrowRangeError();
  const int old = RowCount();
  if (count == old) return;
  std::vector<Row> tail;  // the rows that go, for Undo
  if (count < old) tail.assign(document_.table.Rows().begin() + count, document_.table.Rows().end());
  Do(std::make_unique<Command>(
      *this, count > old ? tr("Add Tiles") : tr("Remove Tiles"), [this, count] { ApplyRowCount(count, {}); },
      [this, old, tail = std::move(tail)] { ApplyRowCount(old, tail); }));
}

void TDocumentModel::ApplyAddRow(int row, const Row& cells) {
  tileRows_->beginInsertRows(QModelIndex(), row, row);
  if (row == RowCount()) {
    document_.table.AddRow(cells);
  } else {
    // Undo of a removal: the row comes back where it was.
    std::vector<Row> rows = document_.table.TakeRows();
    rows.insert(rows.begin() + (row - 1), cells);
    document_.table.ReplaceRows(std::move(rows));
  }
  tileRows_->endInsertRows();
  RowsChanged();
}

void TDocumentModel::AddRow(Row cells) {
  const int row = RowCount();
  if (row == std::numeric_limits<int>::max()) tiling::ThrowRangeError();
  Do(std::make_unique<Command>(
      *this, tr("Add Tile"), [this, row, cells = std::move(cells)] { ApplyAddRow(row, cells); },
      [this, row] { ApplyRemoveRow(row); }));
}

void TDocumentModel::ApplyRow(int row, const Row& cells) {
  for (int c = 0; c < tiling::kTileColumns; ++c) document_.table.SetCell(c, row, cells[static_cast<size_t>(c)]);
  emit tileRows_->dataChanged(tileRows_->index(row, 0), tileRows_->index(row, tiling::kTileColumns - 1),
                              {Qt::DisplayRole});
  RowsChanged();
}

void TDocumentModel::ChangeRow(int row, Row cells) {
  if (row < 0 || row >= RowCount()) tiling::ThrowRangeError();
  Row before = document_.table.Rows()[static_cast<size_t>(row)];
  if (before == cells) return;
  Do(std::make_unique<Command>(
      *this, tr("Change Tile"), [this, row, cells = std::move(cells)] { ApplyRow(row, cells); },
      [this, row, before = std::move(before)] { ApplyRow(row, before); }));
}

void TDocumentModel::ApplyRemoveRow(int row) {
  tileRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.table.RemoveRow(row);
  tileRows_->endRemoveRows();
  RowsChanged();
}

void TDocumentModel::RemoveRow(int row) {
  if (row < 1 || row >= RowCount()) tiling::ThrowRangeError();
  Row removed = document_.table.Rows()[static_cast<size_t>(row)];
  Do(std::make_unique<Command>(
      *this, tr("Remove Tile"), [this, row] { ApplyRemoveRow(row); },
      [this, row, removed = std::move(removed)] { ApplyAddRow(row, removed); }));
}

void TDocumentModel::ApplyAreaText(bool height, const std::string& text) {
  if (height)
    document_.table.SetAreaHeightText(text);
  else
    document_.table.SetAreaWidthText(text);
  ++revision_;
  emit areaChanged();
  emit changed();
}

void TDocumentModel::SetAreaText(bool height, const std::string& text) {
  const std::string before = height ? document_.table.AreaHeightText() : document_.table.AreaWidthText();
  if (text == before) return;
  Do(std::make_unique<AreaChange>(*this, height, before, text));
  // Rewritten without a command of its own (a search's normal form, the same
  // value): the commands on either side of it that change this edit's text (in a
  // step too) end at the new text and start from it, so that Undo and Redo show it
  // as it was shown.
  if (unrecorded_ == 0 || undoing_ > 0) return;
  const int id = height ? 1 : 2;
  std::function<AreaChange*(const QUndoCommand*, bool)> find = [&](const QUndoCommand* c, bool last) -> AreaChange* {
    if (c->id() == id)
      if (const auto* area = dynamic_cast<const AreaChange*>(c)) return const_cast<AreaChange*>(area);
    for (int i = 0; i < c->childCount(); ++i)
      if (AreaChange* area = find(c->child(last ? c->childCount() - 1 - i : i), last)) return area;
    return nullptr;
  };
  // The last command before that set this text, and the next one after that
  // changes it; an Open or a New ends the search (the text before it was another
  // document's). A step that has begun on the stack stands at the index, with no
  // command after it; what it has done so far comes first.
  if (stepOpen_) {
    if (AreaChange* done = find(undo_->command(undo_->index()), true)) {
      done->Rewritten(true, before, text);
      return;
    }
  }
  for (int i = undo_->index() - 1; i >= 0; --i) {
    const QUndoCommand* c = undo_->command(i);
    if (dynamic_cast<const DocumentSwap*>(c)) break;
    if (AreaChange* done = find(c, true)) {
      done->Rewritten(true, before, text);
      break;
    }
  }
  for (int i = undo_->index() + (stepOpen_ ? 1 : 0); i < undo_->count(); ++i) {
    const QUndoCommand* c = undo_->command(i);
    if (dynamic_cast<const DocumentSwap*>(c)) break;
    if (AreaChange* next = find(c, false)) {
      next->Rewritten(false, before, text);
      break;
    }
  }
}

void TDocumentModel::SetAreaHeightText(const std::string& text) { SetAreaText(true, text); }

void TDocumentModel::SetAreaWidthText(const std::string& text) { SetAreaText(false, text); }

const tiling::TExclusion& TDocumentModel::Exclusion(int row) const {
  if (row < 0 || row >= ExclusionCount()) tiling::ThrowRangeError();
  return document_.exclusions[static_cast<size_t>(row)];
}

void TDocumentModel::ApplyExclusions(const std::vector<tiling::TExclusion>& exclusions) {
  exclusionRows_->beginResetModel();
  document_.exclusions = exclusions;
  exclusionRows_->endResetModel();
  emit changed();
}

void TDocumentModel::SetExclusions(std::vector<tiling::TExclusion> exclusions) {
  if (exclusions == document_.exclusions) return;
  Do(std::make_unique<Command>(
      *this, tr("Change Parts Not to Be Tiled"),
      [this, exclusions = std::move(exclusions)] { ApplyExclusions(exclusions); },
      [this, before = document_.exclusions] { ApplyExclusions(before); }));
}

void TDocumentModel::ApplyAddExclusion(int row, const tiling::TExclusion& e) {
  exclusionRows_->beginInsertRows(QModelIndex(), row, row);
  document_.exclusions.insert(document_.exclusions.begin() + row, e);
  exclusionRows_->endInsertRows();
  emit changed();
}

void TDocumentModel::AddExclusion(const tiling::TExclusion& e) {
  const int row = ExclusionCount();
  Do(std::make_unique<Command>(
      *this, tr("Add Part Not to Be Tiled"), [this, row, e] { ApplyAddExclusion(row, e); },
      [this, row] { ApplyRemoveExclusion(row); }));
}

void TDocumentModel::ApplyExclusion(int row, const tiling::TExclusion& e) {
  document_.exclusions[static_cast<size_t>(row)] = e;
  emit exclusionRows_->dataChanged(exclusionRows_->index(row, 0),
                                   exclusionRows_->index(row, TExclusionGridModel::kColumns - 1), {Qt::DisplayRole});
  emit changed();
}

void TDocumentModel::ChangeExclusion(int row, const tiling::TExclusion& e) {
  const tiling::TExclusion before = Exclusion(row);
  if (before == e) return;
  Do(std::make_unique<Command>(
      *this, tr("Change Part Not to Be Tiled"), [this, row, e] { ApplyExclusion(row, e); },
      [this, row, before] { ApplyExclusion(row, before); }));
}

void TDocumentModel::ApplyRemoveExclusion(int row) {
  exclusionRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.exclusions.erase(document_.exclusions.begin() + row);
  exclusionRows_->endRemoveRows();
  emit changed();
}

void TDocumentModel::RemoveExclusion(int row) {
  const tiling::TExclusion removed = Exclusion(row);
  Do(std::make_unique<Command>(
      *this, tr("Remove Part Not to Be Tiled"), [this, row] { ApplyRemoveExclusion(row); },
      [this, row, removed] { ApplyAddExclusion(row, removed); }));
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

void TDocumentModel::ApplyAddHeld(int row, const tiling::THeldRecord& held) {
  document_.held.reserve(document_.held.size() + 1);  // nothing fails once the views are told
  heldRows_->beginInsertRows(QModelIndex(), row, row);
  document_.held.insert(document_.held.begin() + row, held);
  heldRows_->endInsertRows();
  emit changed();
}

void TDocumentModel::AddHeld(std::string label, tiling::TSavedfig pattern, bool tilesTakenOut) {
  const int row = HeldPatternCount();
  const QString text = tr("Hold %1").arg(Latin1(label));
  auto held = std::make_shared<const tiling::THeldRecord>(
      tiling::THeldRecord{std::move(label), std::move(pattern), tilesTakenOut});
  Do(std::make_unique<Command>(
      *this, text, [this, row, held] { ApplyAddHeld(row, *held); }, [this, row] { ApplyRemoveHeld(row); }));
}

void TDocumentModel::ApplyRemoveHeld(int row) {
  heldRows_->beginRemoveRows(QModelIndex(), row, row);
  document_.held.erase(document_.held.begin() + row);
  heldRows_->endRemoveRows();
  emit changed();
}

void TDocumentModel::RemoveHeld(int row) {
  HeldPattern(row);
  auto removed = std::make_shared<const tiling::THeldRecord>(document_.held[static_cast<size_t>(row)]);
  Do(std::make_unique<Command>(
      *this, tr("Delete %1").arg(Latin1(removed->label)), [this, row] { ApplyRemoveHeld(row); },
      [this, row, removed] { ApplyAddHeld(row, *removed); }));
}

void TDocumentModel::ApplyHeldList(const std::vector<tiling::THeldRecord>& held) {
  heldRows_->beginResetModel();
  document_.held = held;
  heldRows_->endResetModel();
  emit changed();
}

void TDocumentModel::ClearHeld() {
  if (document_.held.empty()) return;
  auto before = std::make_shared<const std::vector<tiling::THeldRecord>>(document_.held);
  Do(std::make_unique<Command>(
      *this, tr("Delete Held Patterns"), [this] { ApplyHeldList({}); }, [this, before] { ApplyHeldList(*before); }));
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

void TDocumentModel::SwapDocument(tiling::TileSetDocument& other) {
  const bool area = other.table.AreaHeightText() != document_.table.AreaHeightText() ||
                    other.table.AreaWidthText() != document_.table.AreaWidthText();
  // The parts not to be tiled are told only when they change: their views repaint the
  // whole window.
  const bool exclusions = other.exclusions != document_.exclusions;
  // The numbering of held patterns only goes on, whichever document is in place.
  const int32_t heldCount = std::max(document_.heldCount, other.heldCount);
  tileRows_->beginResetModel();
  if (exclusions) exclusionRows_->beginResetModel();
  heldRows_->beginResetModel();
  std::swap(document_, other);
  document_.heldCount = heldCount;
  ++revision_;
  heldRows_->endResetModel();
  if (exclusions) exclusionRows_->endResetModel();
  tileRows_->endResetModel();
  if (area) emit areaChanged();
  emit changed();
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
  const QString shown = QFileInfo(name).fileName();
  Do(std::make_unique<DocumentSwap>(*this, tr("Open %1").arg(shown), std::move(next)));
  SavedNow();
  KeepUndoMemoryInBounds();
  return notes;
}

void TDocumentModel::New() {
  tiling::TileSetDocument next;
  for (int c = 0; c < tiling::kTileColumns; ++c) next.table.SetCell(c, 0, Cell(c, 0));
  next.heldCount = document_.heldCount;
  next.MarkSaved();
  Do(std::make_unique<DocumentSwap>(*this, tr("New Tile Set"), std::move(next)));
  SavedNow();
  KeepUndoMemoryInBounds();
}

void TDocumentModel::MarkSaved() {
  document_.MarkSaved();
  SavedNow();
}

void TDocumentModel::Save() {
  const QString name = FileName();
  try {
    document_.Save(ShownPath(name));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), name));
  }
  SavedNow();
  emit changed();
}

void TDocumentModel::SaveAs(const QString& path) {
  try {
    document_.SaveAs(QFile::encodeName(path).toStdString(), ShownPath(path));
  } catch (const tiling::Error& e) {
    emit changed();  // the new name stays
    throw tiling::Error(FileMessage(e.Message(), path));
  }
  SavedNow();
  emit changed();
}

}  // namespace tilearea
