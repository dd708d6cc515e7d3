// SPDX-License-Identifier: MIT
// TForm1's "Export Pattern...": the pattern shown, as the window draws it, into a
// PNG image or an SVG drawing; and "Export Picture Size...", the size it is drawn at.
#include <QFileInfo>

#include "controls/engine_text.h"
#include "drawing/pattern_paint.h"
#include "drawing/savefile.h"
#include "ui/exportsizeform.h"
#include "ui/mainwindow.h"

namespace tilearea {

void TForm1::ExportSize1Click() {
  if (!ExportSizeForm) {
    ExportSizeForm = new TExportSizeForm(this);
    ExportSizeForm->showMessage = [this](const QString& text) { ShowMessage(text); };
    // The picture of the pattern shown, as Export would make it.
    ExportSizeForm->pictureSize = [this](int32_t side) {
      try {
        return ExportSize(ForExport(PaintedView(), side));
      } catch (const std::exception&) {
        return QSize();  // no scale for it: nothing to tell
      }
    };
  }
  ExportSizeForm->SetSide(ExportSide);
  if (ExecDialog(*ExportSizeForm) == QDialog::Accepted) ExportSide = ExportSizeForm->Side();
}

void TForm1::ExportPattern1Click() {
  if (!ExecuteFileDialog(ExportDialog1)) return;
  QString path = ExportDialog1.FileName;
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0 &&
      suffix.compare(QStringLiteral("svg"), Qt::CaseInsensitive) != 0)
    path += ExportDialog1.SelectedFilter.contains(QStringLiteral("*.svg")) ? QStringLiteral(".svg")
                                                                           : QStringLiteral(".png");
  // As the window draws it: the current check boxes and area values, at the size
  // chosen for pictures.
  const PatternView view = ForExport(PaintedView(), ExportSide);  // raises "Division by zero"
  const QString error = ExportPattern(view, path, ExportFormatForPath(path));
  if (!error.isEmpty()) {
    ShowMessage(tr("The pattern could not be exported: ") +
                TranslatedMessage(QString::fromLatin1(FileMessage(error.toLatin1().toStdString(), path))));
    return;
  }
  ExportDialog1.InitialDir = QFileInfo(path).absolutePath();
  Confirm(tr("Exported the pattern to %1").arg(QFileInfo(path).fileName()));
}

}  // namespace tilearea
