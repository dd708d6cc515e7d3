// TForm1's held patterns: "Hold this pattern" (with the counts reduced by the
// pattern's tiles when asked), showing a held pattern again from the list, and
// deleting one with Del.
#include <QItemSelectionModel>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/errors.h"
#include "engine/fill_engine.h"
#include "engine/usage.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"
#include "ui/window_widgets.h"

namespace tilearea {

namespace {

constexpr const char* kAlreadyHeldMessage = "Current pattern has already been retained";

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

int TForm1::HeldPatternCount() const { return document_->HeldPatternCount(); }

const tiling::TSavedfig& TForm1::HeldPattern(int index) const { return document_->HeldPattern(index); }

void TForm1::ClearHeldPatterns() {
  Raised self(selfSelecting_);
  document_->ClearHeld();
}

void TForm1::SaveBtnClick() {
  if (PatternHeld) {
    ShowMessage(QString::fromLatin1(kAlreadyHeldMessage));
    return;
  }
  const int32_t number = HeldCount();
  if (number == std::numeric_limits<int32_t>::max()) tiling::ThrowRangeError();
  document_->SetHeldCount(number + 1);
  document_->AddHeld("#" + std::to_string(number + 1), Pattern(), ReduceBox->isChecked());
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
        ShowMessage(QStringLiteral("System error: Tile with ID ") + Latin1(Pattern().Placements[i].Id) +
                    QStringLiteral(" not found "));
        continue;
      }
      const int64_t count = int64_t{tiling::StrToInt(Tilegrid->Cell(tiling::kColCount, found))} - 1;
      if (count < std::numeric_limits<int32_t>::min()) tiling::ThrowRangeError();
      document_->SetCell(tiling::kColCount, found, std::to_string(count));
    }
    PatternTilesTakenOut = true;
    // A message above let events run, and with them the grid's update of the new
    // counts, before the pattern's tiles counted as taken out.
    QueueUsageUpdate();
  }
  PatternHeld = true;
}

void TForm1::ShowHeld(int row) {
  if (row < 0 || row >= HeldPatternCount()) return;
  const tiling::TSavedfig& held = HeldPattern(row);
  engine_->SetPattern(held);
  PatternTilesTakenOut = document_->TilesTakenOut(row);
  Table().SetAreaHeight(held.AreaH);
  Table().SetAreaWidth(held.AreaW);
  SetExclusions(held.Exclusions);  // the parts left free when it was found
  UpdateUsage();
  tiling::ApplyViewScale(ViewFrame, Table().AreaHeight(), Table().AreaWidth(), UnitSize(), Panel1->width(),
                         Panel1->height());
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
