// TForm1's "Export Pattern...": the pattern shown, as the window draws it, into a
// PNG image or an SVG drawing.
#include <QFileInfo>

#include "drawing/pattern_paint.h"
#include "drawing/savefile.h"
#include "ui/mainwindow.h"

namespace tilearea {

void TForm1::ExportPattern1Click() {
  if (!ExecuteFileDialog(ExportDialog1)) return;
  QString path = ExportDialog1.FileName;
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0 &&
      suffix.compare(QStringLiteral("svg"), Qt::CaseInsensitive) != 0)
    path += ExportDialog1.SelectedFilter.contains(QStringLiteral("*.svg")) ? QStringLiteral(".svg")
                                                                           : QStringLiteral(".png");
  // As the window draws it: the current check boxes and area values, at a scale of
  // its own.
  const PatternView view = ForExport(PaintedView());  // raises "Division by zero"
  const QString error = ExportPattern(view, path, ExportFormatForPath(path));
  if (!error.isEmpty()) {
    ShowMessage(QStringLiteral("The pattern could not be exported: ") +
                QString::fromLatin1(FileMessage(error.toLatin1().toStdString(), path)));
    return;
  }
  ExportDialog1.InitialDir = QFileInfo(path).absolutePath();
  Confirm(tr("Exported the pattern to %1").arg(QFileInfo(path).fileName()));
}

}  // namespace tilearea
