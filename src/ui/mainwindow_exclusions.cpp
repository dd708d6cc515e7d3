// SPDX-License-Identifier: MIT
// TForm1's parts of the area not to be tiled: the "Not to be tiled" table with its
// Add, Remove and Change buttons and dialog, and drawing one by dragging over the
// pattern. They are the document's: every search takes them from it as it starts,
// the drawing shows them hatched, Save writes them.
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "engine/fill_engine.h"
#include "ui/document_model.h"
#include "ui/excludeform.h"
#include "ui/exclusion_drag.h"
#include "ui/exclusiongrid.h"
#include "ui/mainwindow.h"
#include "ui/window_widgets.h"

namespace tilearea {

void TForm1::BuildExclusionControls() {
  // Under the held patterns, whose list gives up the room at the bottom of the left
  // column; the group keeps to the bottom-left corner as the window grows.
  GroupBox3 = new QGroupBox(tr("Not to be tiled"), Surface);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  const QRect group(5, 434, 262, 108);
  GroupBox3->setGeometry(group);
  anchors_.push_back(Anchor{GroupBox3, group, Qt::LeftEdge | Qt::BottomEdge});
  ExcludeGrid = new TExclusionGrid(*document_, GroupBox3);
  ExcludeGrid->setObjectName(QStringLiteral("ExcludeGrid"));
  ExcludeGrid->setGeometry(8, 16, 246, 62);
  auto button = [this](const char* name, const QString& caption, int left, void (TForm1::*handler)()) {
    auto* b = new QPushButton(caption, GroupBox3);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 84, 76, 18);
    connect(b, &QPushButton::clicked, this, [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
    return b;
  };
  ExcludeAddBtn = button("ExcludeAddBtn", tr("Add"), 5, &TForm1::ExcludeAddBtnClick);
  ExcludeRemoveBtn = button("ExcludeRemoveBtn", tr("Remove"), 93, &TForm1::ExcludeRemoveBtnClick);
  ExcludeChangeBtn = button("ExcludeChangeBtn", tr("Change"), 181, &TForm1::ExcludeChangeBtnClick);
  connect(ExcludeGrid, &QAbstractItemView::doubleClicked, this, [this] { Guard([this] { ExcludeChangeBtnClick(); }); });
  connect(ExcludeGrid, &TExclusionGrid::deletePressed, this, [this] { Guard([this] { ExcludeRemoveBtnClick(); }); });
  ExcludeGrid->setToolTip(tr("Parts of the area no tile may cover: drag over the pattern to add one, Del to remove"));

  // Every change shows at once, hatched over the pattern.
  const TExclusionGridModel* model = document_->ExclusionRows();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model, signal, this, [this] { Surface->update(); });
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { Surface->update(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { Surface->update(); });

  ExcludeForm = new TExcludeForm(this);
  ExcludeForm->hide();
  ExcludeForm->showMessage = [this](const QString& text) { ShowMessage(text); };

  ExcludeDrag = new TExclusionDrag(
      Surface,
      [this]() -> std::optional<TExclusionDrag::Grid> {
        // Only over a drawn pattern: before the first search the prompt panel covers
        // the drawing, and without tiles there is no grid.
        if (Panel1->isVisible() || Tilegrid->RowCount() <= 1 || UnitSize() < 1) return std::nullopt;
        return TExclusionDrag::Grid{ViewFrame, Table().AreaWidth() / UnitSize(), Table().AreaHeight() / UnitSize(),
                                    UnitSize()};
      },
      [this](const tiling::TExclusion& e) { Guard([this, e] { AddExclusion(e); }); });
}

const std::vector<tiling::TExclusion>& TForm1::Exclusions() const { return document_->Exclusions(); }

void TForm1::SetExclusions(std::vector<tiling::TExclusion> exclusions) {
  document_->SetExclusions(std::move(exclusions));
}

void TForm1::AddExclusion(const tiling::TExclusion& e) {
  document_->AddExclusion(e);
  ExcludeGrid->SetRow(document_->ExclusionCount() - 1);
}

void TForm1::ExcludeAddBtnClick() {
  ExcludeForm->SetArea(Table().AreaHeight(), Table().AreaWidth(), UnitSize());
  if (ExecDialog(*ExcludeForm) != QDialog::Accepted) return;
  AddExclusion(ExcludeForm->Exclusion());
}

void TForm1::ExcludeRemoveBtnClick() {
  const int row = ExcludeGrid->Row();
  if (row < 0) return;
  document_->RemoveExclusion(row);
  // The row below moves up into the selection, or the new last row.
  const int count = document_->ExclusionCount();
  ExcludeGrid->SetRow(count == 0 ? -1 : std::min(row, count - 1));
}

void TForm1::ExcludeChangeBtnClick() {
  const int row = ExcludeGrid->Row();
  if (row < 0) return;
  ExcludeForm->SetExclusion(document_->Exclusion(row));
  ExcludeForm->SetArea(Table().AreaHeight(), Table().AreaWidth(), UnitSize());
  if (ExecDialog(*ExcludeForm) != QDialog::Accepted) return;
  // The row may have gone while the dialog was open (a search loading a file).
  if (row >= document_->ExclusionCount()) return;
  document_->ChangeExclusion(row, ExcludeForm->Exclusion());
}

}  // namespace tilearea
