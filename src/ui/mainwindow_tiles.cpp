// The tile table commands and the tile files. A first, minimal reader stands here
// until the tile set layer provides the full one.
#include <QFile>

#include "errors.h"
#include "mainwindow.h"

namespace tilearea {

void TForm1::CreateTileForm() {}

void TForm1::Loadtiles(const QString& path) {
  FileName = path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw tiling::Error("File not found");
  const QByteArray bytes = file.readAll();
  Tilegrid->SetRowCount(1);
  for (QByteArray line : bytes.split('\r')) {
    if (line.startsWith('\n')) line.remove(0, 1);
    QList<QByteArray> fields;
    for (const QByteArray& f : line.replace('\t', ' ').replace(',', ' ').split(' '))
      if (!f.isEmpty()) fields.push_back(f);
    if (fields.isEmpty()) continue;
    const QByteArray name = fields[0].toUpper();
    if (name == "TILE") {
      const int row = Tilegrid->RowCount();
      Tilegrid->SetRowCount(row + 1);
      for (int c = 0; c < tiling::kTileColumns; ++c)
        Tilegrid->SetCell(c, row, c + 1 < fields.size() ? fields[c + 1].toStdString() : std::string());
      if (Tilegrid->Cell(tiling::kColColor, row).empty()) Tilegrid->SetCell(tiling::kColColor, row, "008080");
    } else if (name == "TABLESIZE" && fields.size() >= 3) {
      SetAreaWidth(fields[1].toInt());
      SetAreaHeight(fields[2].toInt());
    }
  }
  ClearHeldPatterns();
  GetNextBtnClick();
}

void TForm1::WriteTileFile() {}
void TForm1::OpenTileSet1Click() {}
void TForm1::Save1Click() {}
void TForm1::SaveAs1Click() {}
void TForm1::AddBtnClick() {}
void TForm1::RemoveBtnClick() {}
void TForm1::ChangeBtnClick() {}
void TForm1::TilegridSelectCell(int, int, bool& canSelect) { canSelect = true; }

}  // namespace tilearea
