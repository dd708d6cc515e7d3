// SPDX-License-Identifier: MIT
#include "ui/file_dialog.h"

#include <QFileDialog>

namespace tilearea {

bool RunFileDialog(QWidget* parent, TFileDialog& d) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!d.Title.isEmpty()) dialog.setWindowTitle(d.Title);
  if (!d.InitialDir.isEmpty()) dialog.setDirectory(d.InitialDir);
  if (!d.Filter.isEmpty()) dialog.setNameFilter(d.Filter);
  if (!d.SelectedFilter.isEmpty()) dialog.selectNameFilter(d.SelectedFilter);
  // The dialog adds it before it asks whether to replace a file of that name.
  if (!d.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(d.DefaultSuffix);
  if (d.kind == TFileDialog::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  d.FileName = dialog.selectedFiles().first();
  d.SelectedFilter = dialog.selectedNameFilter();
  return true;
}

}  // namespace tilearea
