// SPDX-License-Identifier: MIT
// TDocumentModel: the tile-set document (tiling::TileSetDocument) as the main
// window's live model. The window shows it and edits it: the tile grid, the table
// "Not to be tiled" and the held list are views of the Qt models below, the area
// edits follow its two area texts, the engine reads it through the window's tile
// table (window_table.h), and Open and Save are the document's own.
//
// Every change of the document goes through one of the operations of
// TDocumentModel, each of which tells the views; nothing else writes the document.
// A failed operation raises tiling::Error and changes nothing.
//
// Each change is also a command on the model's undo stack (UndoStack()), so that
// Undo and Redo go back and forth over every change of the tile rows, the area, the
// parts not to be tiled, the held patterns and the document as a whole (Open, New).
// What the user does in one go (holding a pattern with its counts reduced, say) is
// one step: BeginStep ... EndStep, or a Step that lives for as long as the command.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "engine/model.h"
#include "engine/tiletable.h"

namespace tilearea {

class TDocumentModel;

// The tile table's rows, header row 0 included, as the tile grid shows them: five
// columns (Id, Height, Width, Count, Color) of 8-bit text shown as Latin-1, never
// edited in place.
class TTileGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTileGridModel(const TDocumentModel& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The longest text a cell shows; the cell keeps all of it.
  static constexpr qsizetype kMaxShownChars = 256;

 private:
  friend class TDocumentModel;
  const TDocumentModel& document_;
};

// The parts not to be tiled, one row each, with the columns Left, Top, Width and
// Height in length units.
class TExclusionGridModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kColumns = 4;

  explicit TExclusionGridModel(const TDocumentModel& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  friend class TDocumentModel;
  const TDocumentModel& document_;
};

// The held patterns as SaveFigList shows them: their labels, in the order they were
// held.
class THeldPatterns final : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit THeldPatterns(const TDocumentModel& document, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  friend class TDocumentModel;
  const TDocumentModel& document_;
};

class TDocumentModel final : public QObject {
  Q_OBJECT
 public:
  using Row = tiling::PlainTileTable::Row;

  // An empty document: no tile rows, an empty header row (the window's start-up
  // steps write it), an area of 1 x 1, saved as it stands.
  explicit TDocumentModel(QObject* parent = nullptr);
  ~TDocumentModel() override;

  const tiling::TileSetDocument& Document() const { return document_; }
  const tiling::PlainTileTable& Table() const { return document_.table; }
  TTileGridModel* TileRows() const { return tileRows_; }
  TExclusionGridModel* ExclusionRows() const { return exclusionRows_; }
  THeldPatterns* HeldRows() const { return heldRows_; }

  // A number that changes with every change of the tile rows or the area (what the
  // engine converts from), Open included.
  uint64_t Revision() const { return revision_; }

  // ---- The tile table: rows 0..RowCount()-1, row 0 the header row ----
  int RowCount() const { return document_.table.RowCount(); }
  // col 0..4, row 0..RowCount()-1; anything else fails with "Range check error".
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  // New rows are empty, rows past `count` go; a count below 1 fails with "Range
  // check error" (the header row always stays).
  void SetRowCount(int count);
  void AddRow(Row cells);  // at the end
  void ChangeRow(int row, Row cells);
  void RemoveRow(int row);  // rows 1..RowCount()-1; the rows below move up

  // ---- The area: the texts of the two edits; Value reads them (0 for text that
  // does not read) ----
  void SetAreaHeightText(const std::string& text);
  void SetAreaWidthText(const std::string& text);
  void SetAreaHeight(int64_t value) { SetAreaHeightText(std::to_string(value)); }
  void SetAreaWidth(int64_t value) { SetAreaWidthText(std::to_string(value)); }

  // ---- The parts not to be tiled, in order ----
  const std::vector<tiling::TExclusion>& Exclusions() const { return document_.exclusions; }
  int ExclusionCount() const { return static_cast<int>(document_.exclusions.size()); }
  // Row 0..ExclusionCount()-1; anything else fails with "Range check error".
  const tiling::TExclusion& Exclusion(int row) const;
  void SetExclusions(std::vector<tiling::TExclusion> exclusions);
  void AddExclusion(const tiling::TExclusion& e);  // at the end
  void ChangeExclusion(int row, const tiling::TExclusion& e);
  void RemoveExclusion(int row);

  // ---- The held patterns, in the order they were held ----
  int HeldPatternCount() const { return static_cast<int>(document_.held.size()); }
  // Row 0..HeldPatternCount()-1; anything else fails with "Range check error".
  const tiling::TSavedfig& HeldPattern(int row) const;
  QString HeldLabel(int row) const;  // 8-bit text, shown as Latin-1
  // Whether its tiles were taken out of the counts when it was held (the file keeps
  // that with it).
  bool TilesTakenOut(int row) const;
  void AddHeld(std::string label, tiling::TSavedfig pattern, bool tilesTakenOut = false);  // at the end
  void RemoveHeld(int row);
  void ClearHeld();
  // The number the last pattern was held under; labels go on from it.
  int32_t HeldCount() const { return document_.heldCount; }
  void SetHeldCount(int32_t count);
  // The least number from 1 on that no held pattern's label ("#<number>") bears.
  int32_t FreeHeldNumber() const;

  // ---- The file ----
  // Where Save writes (empty until an Open or a Save As).
  QString FileName() const;
  // The same as the system names it, byte for byte: a file opened by its bytes (a
  // folder whose name is not UTF-8) keeps them, which FileName() cannot hold.
  const std::string& FileNameBytes() const { return document_.fileName; }
  // Whether what Save writes differs from what the last Open or Save left.
  bool Modified() const { return document_.Modified(); }
  // What the document holds now counts as saved.
  void MarkSaved();
  // Reads the tile file at `path` (as the system names it, byte for byte) in full
  // and only then takes it in (see tiling::TileSetDocument::Open): its rows below
  // the header row, the area where it gives one, its parts not to be tiled and its
  // held patterns, each with its tiles taken out or not as the file says; the file
  // name becomes `path`. A save of that file that a kill cut short is finished
  // first: what that did is returned, a message each. A failure raises tiling::Error
  // with the message naming the file, and nothing has changed.
  std::vector<std::string> Open(const std::string& path);
  std::vector<std::string> Open(const QString& path);
  // Writes the document to its file, replacing it only once every byte is on disk.
  // A failure raises tiling::Error naming the file; the file is as it was.
  void Save();
  // Whether the file is still what the last Open or Save of its name left there
  // (None when neither happened, as after a Save As that failed).
  tiling::DiskChange ChangedOnDisk() const { return document_.ChangedOnDisk(); }
  // The file name becomes `path`, then Save; the new name stays when the write fails.
  void SaveAs(const QString& path);
  // An empty tile set in place of this one, as at a start without a file: the header
  // row alone, an area of 1 x 1, nothing left free, nothing held, no file name,
  // saved as it stands. The numbering of held patterns goes on.
  void New();

  // ---- Undo and Redo ----
  // The changes made since the start-up steps (ForgetSteps), one command each, or
  // one for a step; undo() and redo() go back and forth over them.
  QUndoStack* UndoStack() const { return undo_; }
  // What the stack holds is forgotten: the document as it stands is where Undo
  // stops (after the start-up steps). It counts as saved when it is what the last
  // Open or Save left.
  void ForgetSteps();
  // Changes from BeginStep to its EndStep are one command named `text` (nested steps
  // belong to the outermost one). A step in which nothing changed is no command.
  void BeginStep(const QString& text);
  void EndStep();
  class Step {
   public:
    Step(TDocumentModel& model, const QString& text) : model_(model) { model_.BeginStep(text); }
    ~Step() { model_.EndStep(); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    TDocumentModel& model_;
  };
  // While one lives, changes are made but are no commands: the start-up steps, and
  // the area in normal form as a search writes it (which Save writes the same).
  class Unrecorded {
   public:
    explicit Unrecorded(TDocumentModel& model) : model_(model) { ++model_.unrecorded_; }
    ~Unrecorded() { --model_.unrecorded_; }
    Unrecorded(const Unrecorded&) = delete;
    Unrecorded& operator=(const Unrecorded&) = delete;

   private:
    TDocumentModel& model_;
  };
  // A change of the window's own that goes with the document's (the current
  // pattern counting as held, say): `command` is done now (its redo()) and joins the
  // running step, or is a command of its own.
  void Record(std::unique_ptr<QUndoCommand> command);
  // Whether Undo and Redo are between their commands (Undoing() changes made then
  // are theirs, no new commands).
  bool Undoing() const { return undoing_ > 0; }
  // Whether the document is what the last Open, Save or New left (or what the
  // start-up steps left, when that was saved), as the undo stack tracks it: Undo
  // back to a saved state is saved again, a change and its reverse made by hand are
  // a change. Cheap, unlike Modified(), which compares the whole content.
  bool AtSavedState() const { return undo_->index() == savedIndex_; }
  // About how much memory the documents kept for Undo of Open and New take; once an
  // Open or a New takes it past `bytes`, the steps before it are forgotten (256 MB
  // at start: opening a file of a million held tiles ten times keeps a few of them).
  void SetUndoMemoryLimit(size_t bytes) { undoMemoryLimit_ = bytes; }
  size_t UndoMemory() const { return undoMemory_; }

 signals:
  // An area text changed (the edits follow it).
  void areaChanged();
  // Something Save writes, or the file name, may have changed.
  void changed();
  // AtSavedState() may have changed.
  void savedStateChanged();
  // Undo or Redo put another document in place (that of an Open or a New): nothing
  // the window shows of the former one belongs to it.
  void replaced();

 private:
  class Command;
  class DocumentSwap;
  class AreaChange;
  void RowsChanged();  // after a change of the tile rows
  // Runs `command` (its redo()) as a change of the document: a command on the undo
  // stack, joining the running step; while Unrecorded or Undoing(), only run.
  void Do(std::unique_ptr<QUndoCommand> command);
  // After a push: the document as it stands now is the saved one.
  void SavedNow();
  void SetSavedIndex(int index);
  // The changes themselves, once checked; they tell the views.
  void ApplyCell(int col, int row, const std::string& text);
  void ApplyRowCount(int count, const std::vector<Row>& tail);
  void ApplyAddRow(int row, const Row& cells);
  void ApplyRow(int row, const Row& cells);
  void ApplyRemoveRow(int row);
  void ApplyAreaText(bool height, const std::string& text);
  void SetAreaText(bool height, const std::string& text);
  void ApplyExclusions(const std::vector<tiling::TExclusion>& exclusions);
  void ApplyAddExclusion(int row, const tiling::TExclusion& e);
  void ApplyExclusion(int row, const tiling::TExclusion& e);
  void ApplyRemoveExclusion(int row);
  void ApplyAddHeld(int row, const tiling::THeldRecord& held);
  void ApplyRemoveHeld(int row);
  void ApplyHeldList(const std::vector<tiling::THeldRecord>& held);
  // Swaps the document with `other`, telling every view (Open, New, and their undo).
  void SwapDocument(tiling::TileSetDocument& other);

  tiling::TileSetDocument document_;
  uint64_t revision_ = 1;
  TTileGridModel* tileRows_;
  TExclusionGridModel* exclusionRows_;
  THeldPatterns* heldRows_;
  QUndoStack* undo_;
  int stepDepth_ = 0;
  QString stepText_;
  bool stepOpen_ = false;        // the step's macro has begun on the stack
  bool savedAfterStep_ = false;  // the step holds an Open or a New
  int unrecorded_ = 0;
  int undoing_ = 0;
  size_t undoMemory_ = 0;
  size_t undoMemoryLimit_ = size_t{256} << 20;
  // After an Open or a New: what is kept for Undo over the limit goes.
  void KeepUndoMemoryInBounds();
  // The stack's index at which the document is the saved one; -1: none (the saved
  // state was undone and something else done since).
  int savedIndex_ = 0;
};

}  // namespace tilearea
