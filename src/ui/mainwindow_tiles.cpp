// SPDX-License-Identifier: MIT
// TForm1's tile table commands: Add, Remove and Change with the tile dialog, and the
// grid's selection.
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <string>

#include "engine/convert.h"
#include "tileset/tileform.h"
#include "ui/document_model.h"
#include "ui/mainwindow.h"

namespace tilearea {

namespace {

// Cells hold 8-bit text, shown as Latin-1.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The five cells of a row as the tile dialog holds them.
TDocumentModel::Row RowFromDialog(const TTileForm& form) {
  return {form.IdEdt->text().toLatin1().toStdString(), std::to_string(form.HeightEdit->Value()),
          std::to_string(form.WidthEdit->Value()), std::to_string(form.CountEdit->Value()),
          tiling::ColorToHex(form.TileColor())};
}

}  // namespace

void TForm1::CreateTileForm() {
  TileForm = new TTileForm(this);
  TileForm->hide();
  // A failure while the dialog opens is shown once the dialog is up, over it.
  TileForm->SetErrorHandler(
      [this](const QString& message) { QTimer::singleShot(0, TileForm, [this, message] { ShowMessage(message); }); });
}

void TForm1::AddBtnClick() {
  if (ExecDialog(*TileForm) != QDialog::Accepted) return;
  document_->AddRow(RowFromDialog(*TileForm));
  Tilegrid->SetRow(Tilegrid->RowCount() - 1);
}

void TForm1::RemoveBtnClick() {
  const int row = Tilegrid->Row();
  if (row == 0) return;
  document_->RemoveRow(row);
  // The selected row number stays, or moves up to the new last row.
  Tilegrid->SetRow(std::min(row, Tilegrid->RowCount() - 1));
}

void TForm1::ChangeBtnClick() {
  const int row = Tilegrid->Row();
  if (row == 0) return;
  // Filled in this order; a number that does not read ends the command here, with
  // the fields before it already filled and no dialog shown.
  TileForm->IdEdt->setText(Latin1(Tilegrid->Cell(tiling::kColId, row)));
  TileForm->HeightEdit->SetValue(tiling::StrToInt(Tilegrid->Cell(tiling::kColHeight, row)));
  TileForm->WidthEdit->SetValue(tiling::StrToInt(Tilegrid->Cell(tiling::kColWidth, row)));
  TileForm->CountEdit->SetValue(tiling::StrToInt(Tilegrid->Cell(tiling::kColCount, row)));
  TileForm->SetTileColor(tiling::HexToInt(Tilegrid->Cell(tiling::kColColor, row)));
  if (ExecDialog(*TileForm) != QDialog::Accepted) return;
  document_->ChangeRow(row, RowFromDialog(*TileForm));
}

void TForm1::TilegridSelectCell(int, int, bool& canSelect) {
  RemoveBtn->setEnabled(true);
  ChangeBtn->setEnabled(true);
  canSelect = true;
}

}  // namespace tilearea
