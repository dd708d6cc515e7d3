// SPDX-License-Identifier: MIT
// TForm1's held patterns: "Hold this pattern" (with the counts reduced by the
// pattern's tiles when asked), showing a held pattern again from the list, and
// deleting one with Del.
#include <QItemSelectionModel>
#include <QUndoCommand>
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "engine/exclusions.h"
#include "engine/fill_engine.h"
#include "engine/usage.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"
#include "ui/window_widgets.h"

namespace tilearea {

namespace {

constexpr const char* kAlreadyHeldMessage =
    QT_TRANSLATE_NOOP("tilearea::TForm1", "Current pattern has already been retained");

QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

int SelectedRow(const QListView* list) {
  const QModelIndex current = list->currentIndex();
  return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : -1;
}

// Sets a flag for as long as it lives.
class Raised {
 public:
  explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
  ~Raised() { flag_ = false; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The current pattern counting as held, and its tiles as taken out of the counts
// when they were: a part of the hold's step. Undone, the pattern shown is one not
// held again (it can be held once more), as long as it is still the one shown.
class TForm1::HeldMark final : public QUndoCommand {
 public:
  HeldMark(TForm1& form, bool takenOut)
      : form_(form), serial_(form.shownSerial_), before_(form.PatternTilesTakenOut), after_(takenOut || before_) {}
  void redo() override { Set(true, after_); }
  void undo() override { Set(false, before_); }

 private:
  void Set(bool held, bool takenOut) {
    if (form_.shownSerial_ != serial_) return;
    form_.PatternHeld = held;
    if (form_.PatternTilesTakenOut == takenOut) return;
    form_.PatternTilesTakenOut = takenOut;
    // A message of the hold let events run, and with them the grid's update of the
    // new counts, before the pattern's tiles counted as taken out.
    form_.QueueUsageUpdate();
  }
  TForm1& form_;
  uint64_t serial_;
  bool before_;
  bool after_;
};

int TForm1::HeldPatternCount() const { return document_->HeldPatternCount(); }

const tiling::TSavedfig& TForm1::HeldPattern(int index) const { return document_->HeldPattern(index); }

void TForm1::ClearHeldPatterns() {
  Raised self(selfSelecting_);
  document_->ClearHeld();
}

QString TForm1::NotCoveringMessage() {
  return tr(
      "This pattern does not cover the area, so it has not been held.\n"
      "Only a pattern that covers every cell not left free can be held.");
}

bool TForm1::PatternCoversArea() const {
  const tiling::TSavedfig& p = Pattern();
  const int32_t unit = UnitSize();
  if (unit < 1 || p.AreaW < 1 || p.AreaH < 1) return false;
  if (p.Cut.Mode != tiling::TCutMode::None) {
    // Cut at the edges: the cut grid's cells, those without floor left free, on the
    // unit the pattern was cut on.
    if (p.Cut.Unit != unit) return false;
    const int64_t cols = tiling::CutCells(p.AreaW, unit);
    const int64_t rows = tiling::CutCells(p.AreaH, unit);
    if (cols < 1 || rows < 1 || cols > tiling::kMaxAreaCells || rows > tiling::kMaxAreaCells) return false;
    tiling::TSavedfig grid;
    grid.Placements = p.Placements;
    grid.AreaW = static_cast<int32_t>(cols * unit);
    grid.AreaH = static_cast<int32_t>(rows * unit);
    for (const tiling::CellRect& c : tiling::FloorMap(p.Cut, p.AreaW, p.AreaH, p.Exclusions).FreeCells())
      grid.Exclusions.push_back(tiling::TExclusion{c.Col * unit, c.Row * unit, c.W * unit, c.H * unit});
    return tiling::CoversAreaOfAnySize(grid, unit, cols, rows);
  }
  const int64_t cols = p.AreaW / unit;
  const int64_t rows = p.AreaH / unit;
  // A pattern of no cells covers nothing worth holding (the empty one of the start).
  if (cols < 1 || rows < 1) return false;
  return tiling::CoversAreaOfAnySize(p, unit, cols, rows);
}

void TForm1::SaveBtnClick() {
  if (PatternHeld) {
    ShowMessage(tr(kAlreadyHeldMessage));
    return;
  }
  // A fill that stops short of the area (a search still running, stopped or given
  // up) is no pattern to lay: holding it, and taking its tiles out of the counts,
  // would keep tiles that do not make the area.
  if (!PatternCoversArea()) {
    ShowMessage(NotCoveringMessage());
    return;
  }
  // Labels go on from the highest; once the numbers run out, the least that no held
  // pattern bears.
  int32_t number = HeldCount();
  if (number < std::numeric_limits<int32_t>::max())
    document_->SetHeldCount(++number);
  else
    number = document_->FreeHeldNumber();
  const std::string label = "#" + std::to_string(number);
  // The pattern held, the counts it lowered and its counting as held are one step
  // of Undo.
  TDocumentModel::Step step(*document_, tr("Hold %1").arg(Latin1(label)));
  document_->AddHeld(label, Pattern(), ReduceBox->isChecked());
  SelectHeldRow(HeldPatternCount() - 1);  // the pattern shown is the one just held
  // The window goes on showing its own copy of the pattern just held.
  ComputeAndStoreUnitSize();
  if (ReduceBox->isChecked()) {
    // Each placement lowers the count of the first row whose whole Id is the
    // placement's: a row whose Id is longer than a placement keeps is never found.
    tiling::UsageRule wholeIds;
    wholeIds.match = tiling::IdMatch::Whole;
    const std::vector<int> rows = tiling::PlacementRows(Pattern(), Table(), wholeIds);
    for (size_t i = 0; i < rows.size() && i < Pattern().Placements.size(); ++i) {
      const int found = rows[i];
      if (found == 0) {
        ShowMessage(tr("System error: Tile with ID %1 not found ").arg(Latin1(Pattern().Placements[i].Id)));
        continue;
      }
      const int64_t count = int64_t{tiling::StrToInt(Tilegrid->Cell(tiling::kColCount, found))} - 1;
      if (count < std::numeric_limits<int32_t>::min()) tiling::ThrowRangeError();
      document_->SetCell(tiling::kColCount, found, std::to_string(count));
    }
  }
  document_->Record(std::make_unique<HeldMark>(*this, ReduceBox->isChecked()));
}

void TForm1::CheckDrawable(const tiling::TSavedfig& held, const QString& label) const {
  if (held.Placements.empty()) return;
  const int64_t unit = UnitSize();
  const bool cut = held.Cut.Mode != tiling::TCutMode::None;
  // A pattern cut at the edges is drawn on its own grid, which only its unit gives.
  if (cut && held.Cut.Unit != unit)
    throw tiling::Error(label.toStdString() +
                        " cannot be drawn with the tile sizes of the table: its tiles were cut at "
                        "the edges on a grid unit of " +
                        std::to_string(held.Cut.Unit) + ", and the table's is " + std::to_string(unit));
  const int64_t cols = cut ? tiling::CutCells(held.AreaW, held.Cut.Unit) : held.AreaW / unit;
  const int64_t rows = cut ? tiling::CutCells(held.AreaH, held.Cut.Unit) : held.AreaH / unit;
  int64_t right = 0;
  int64_t bottom = 0;
  for (const tiling::TPlacedTile& p : held.Placements) {
    right = std::max(right, int64_t{p.Col} + p.W);
    bottom = std::max(bottom, int64_t{p.Row} + p.H);
  }
  // A pattern held with other tile sizes may need cells the area has not at this unit.
  if (right > cols || bottom > rows)
    throw tiling::Error(label.toStdString() + " cannot be drawn with the tile sizes of the table: its tiles reach " +
                        std::to_string(right) + " x " + std::to_string(bottom) + " cells, and at a grid unit of " +
                        std::to_string(unit) + " its area of " + std::to_string(held.AreaW) + " x " +
                        std::to_string(held.AreaH) + " is " + std::to_string(cols) + " x " + std::to_string(rows) +
                        " cells");
}

void TForm1::ShowHeld(int row) {
  if (row < 0 || row >= HeldPatternCount()) return;
  const tiling::TSavedfig& held = HeldPattern(row);
  // Worked out before anything changes: a pattern that cannot be drawn leaves the
  // window as it was.
  tiling::TDrawFrame frame = ViewFrame;
  const tiling::ScaledArea drawn = tiling::AreaAsDrawn(held.Cut.Mode, held.AreaH, held.AreaW, UnitSize());
  tiling::ApplyViewScale(frame, drawn.height, drawn.width, UnitSize(), Panel1->width(), Panel1->height());
  CheckDrawable(held, document_->HeldLabel(row));
  engine_->SetPattern(held);
  ++shownSerial_;
  PatternTilesTakenOut = document_->TilesTakenOut(row);
  // Its area and the parts it left free are the document's again: one step of Undo.
  TDocumentModel::Step step(*document_, tr("Show %1").arg(document_->HeldLabel(row)));
  document_->SetAreaHeight(held.AreaH);
  document_->SetAreaWidth(held.AreaW);
  SetExclusions(held.Exclusions);  // the parts left free when it was found
  UpdateUsage();
  ViewFrame = frame;
  Surface->repaint();
}

void TForm1::SaveFigListClick() { ShowHeld(SelectedRow(SaveFigList)); }

void TForm1::SelectHeldRow(int row) {
  Raised self(selfSelecting_);
  if (row < 0 || row >= HeldPatternCount()) {
    SaveFigList->selectionModel()->clear();
    return;
  }
  SaveFigList->selectionModel()->setCurrentIndex(document_->HeldRows()->index(row),
                                                 QItemSelectionModel::ClearAndSelect);
}

void TForm1::SaveFigListKeyPress(QChar key) {
  if (key.unicode() == 13) SaveFigListClick();
}

void TForm1::SaveFigListKeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Delete) return;
  const int p = SelectedRow(SaveFigList);
  if (HeldPatternCount() == 0 || p < 0) return;
  // The pattern deleted and the one shown in its place are one step of Undo.
  TDocumentModel::Step step(*document_, tr("Delete %1").arg(document_->HeldLabel(p)));
  {
    Raised self(selfSelecting_);
    document_->RemoveHeld(p);
    const int n = HeldPatternCount();
    if (n == 0) {
      SaveFigList->setCurrentIndex(QModelIndex());
      return;  // nothing selected: the window keeps the current pattern
    }
    SaveFigList->selectionModel()->setCurrentIndex(document_->HeldRows()->index(std::min(p, n - 1)),
                                                   QItemSelectionModel::ClearAndSelect);
  }
  SaveFigListClick();
}

}  // namespace tilearea
