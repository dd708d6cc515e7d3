// The tile table commands (Add, Remove, Change and the grid's selection) and the tile
// files (Open, Save, Save As, the reader and the writer).
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "drawing/savefile.h"
#include "engine/convert.h"
#include "engine/errors.h"
#include "tileset/tileform.h"
#include "ui/mainwindow.h"

namespace tilearea {

namespace {

// Cells hold 8-bit text, shown as Latin-1.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromLatin1(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace

void TForm1::CreateTileForm() {
  TileForm = new TTileForm(this);
  TileForm->hide();
  // A failure while the dialog opens is shown once the dialog is up, over it.
  TileForm->SetErrorHandler(
      [this](const QString& message) { QTimer::singleShot(0, TileForm, [this, message] { ShowMessage(message); }); });
}

// ---------------------------------------------------------------------------
// Tile files.

void TForm1::Loadtiles(const QString& path) {
  ReadTileFile(path);
  RunSearchCommand();
}

void TForm1::ReadTileFile(const QString& path) { ReadTileFile(QFile::encodeName(path).toStdString()); }

void TForm1::ReadTileFile(const std::string& path) {
  const QString name = QFile::decodeName(path.c_str());
  // The whole file is read and parsed before anything changes: a file that can't be
  // opened, fails part-way or holds a bad "TABLESIZE" field leaves the table, the
  // area, the held patterns and FileName as they were, so a later Save can't write
  // another table over the file that failed to load.
  // A file without a single record (a text file, a picture, an empty file) and
  // anything but a regular file are refused the same way.
  // Open replaces all but the area (where the file gives none) and the numbering of
  // held patterns, which goes on after the highest label read, or where it was: the
  // document it opens into starts with those alone.
  tiling::TileSetDocument document = saved_;
  const std::string width = AreaWidthEdit->text().toStdString();
  const std::string height = AreaHeightEdit->text().toStdString();
  document.table.SetAreaWidthText(width);
  document.table.SetAreaHeightText(height);
  document.heldCount = HeldCount;
  std::vector<std::string> notes;
  try {
    notes = document.Open(path, ShownPath(name));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), name));
  }

  // All rows at once (a file may hold a hundred thousand); the header row stays as it
  // is, and selected.
  Tilegrid->ReplaceRows(document.table.TakeRows());
  if (document.table.AreaWidthText() != width) Table().SetAreaWidth(document.table.AreaWidth());
  if (document.table.AreaHeightText() != height) Table().SetAreaHeight(document.table.AreaHeight());
  SetExclusions(std::move(document.exclusions));  // the file's, or none
  FileName = name;
  fileNameBytes_ = path;
  selfSelecting_ = true;
  HeldPatterns->Replace(std::move(document.held));  // the file's, or none
  selfSelecting_ = false;
  HeldCount = document.heldCount;
  // The window holds what the document read, so what the document saved is its own.
  KeepSaved(std::move(document));
  for (const std::string& note : notes) ShowMessage(QString::fromLatin1(note.c_str()));
}

void TForm1::WriteTileFile() {
  // The old file is replaced only once the new content has been written in full.
  tiling::TileSetDocument document = Document();
  try {
    document.Save(ShownPath(FileName));
  } catch (const tiling::Error& e) {
    throw tiling::Error(FileMessage(e.Message(), FileName));
  }
  KeepSaved(std::move(document));
}

void TForm1::OpenTileSet1Click() {
  if (!ConfirmDiscard()) return;
  if (!ExecuteFileDialog(OpenDialog1)) return;
  RememberFolder(OpenDialog1);
  ReadTileFile(OpenDialog1.FileName);
  AddRecentFile(OpenDialog1.FileName);  // opened, whatever its first search meets
  RunSearchCommand();
}

void TForm1::Save1Click() {
  if (FileName.isEmpty()) return;
  SaveOrOfferSaveAs();
}

void TForm1::SaveAs1Click() { SaveAsChosen(); }

bool TForm1::SaveAsChosen() {
  if (!ExecuteFileDialog(SaveDialog1)) return false;
  FileName = SaveDialog1.FileName;
  // A name typed without an extension is a tile file all the same (as the file
  // dialog has it: a folder keeps its name).
  const QFileInfo chosen(FileName);
  if (chosen.suffix().isEmpty() && !chosen.isDir()) FileName += QStringLiteral(".til");
  RememberFolder(SaveDialog1);
  WriteTileFile();
  AddRecentFile(FileName);
  return true;
}

// ---------------------------------------------------------------------------
// The tile table.

namespace {

// The five cells of a row as the tile dialog holds them.
void WriteRowFromDialog(TTileGrid& grid, const TTileForm& form, int row) {
  grid.SetCell(tiling::kColId, row, FromLatin1(form.IdEdt->text()));
  grid.SetCell(tiling::kColHeight, row, std::to_string(form.HeightEdit->Value()));
  grid.SetCell(tiling::kColWidth, row, std::to_string(form.WidthEdit->Value()));
  grid.SetCell(tiling::kColCount, row, std::to_string(form.CountEdit->Value()));
  grid.SetCell(tiling::kColColor, row, tiling::ColorToHex(form.TileColor()));
}

}  // namespace

void TForm1::AddBtnClick() {
  if (ExecDialog(*TileForm) != QDialog::Accepted) return;
  const int row = Tilegrid->RowCount();
  if (row == std::numeric_limits<int>::max()) tiling::ThrowRangeError();
  Tilegrid->SetRowCount(row + 1);
  Tilegrid->SetRow(row);
  WriteRowFromDialog(*Tilegrid, *TileForm, row);
}

void TForm1::RemoveBtnClick() {
  const int row = Tilegrid->Row();
  if (row == 0) return;
  const int last = Tilegrid->RowCount() - 1;
  for (int r = row; r < last; ++r)
    for (int c = 0; c < tiling::kTileColumns; ++c) Tilegrid->SetCell(c, r, Tilegrid->Cell(c, r + 1));
  // The selected row number stays, or moves up to the new last row.
  Tilegrid->SetRowCount(last);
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
  WriteRowFromDialog(*Tilegrid, *TileForm, row);
}

void TForm1::TilegridSelectCell(int, int, bool& canSelect) {
  RemoveBtn->setEnabled(true);
  ChangeBtn->setEnabled(true);
  canSelect = true;
}

}  // namespace tilearea
