// SPDX-License-Identifier: MIT
#include "controls/form_style.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

namespace tilearea {

// Gives the small dialogs their shared look. The font and the positions are all in pixels, so text
// and layout keep their proportions. A dialog is set up first, then given its buttons, which take
// over its font as its children.
QFont DesignFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(pixelSize);
  return font;
}

void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& title, int width, int height) {
  dialog.setObjectName(objectName);
  dialog.setWindowTitle(title);
  // CustomizeWindowHint drops the default title bar hints, so the title and close box must be
  // named. Changing flags hides a visible window, so call this before showing the dialog.
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
  dialog.setFont(DesignFont());
  dialog.setFixedSize(width, height);
}

OkCancelButtons AddOkCancel(QDialog& dialog, int top, const QString& okName, const QString& cancelName) {
  auto* ok = new QPushButton(QCoreApplication::translate("tilearea::Dialog", "&OK"), &dialog);
  ok->setObjectName(okName);
  ok->setGeometry(45, top, 61, 20);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QCoreApplication::translate("tilearea::Dialog", "&Cancel"), &dialog);
  cancel->setObjectName(cancelName);
  cancel->setGeometry(123, top, 61, 20);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The dialog is the buttons' parent and deletes them; callers only borrow these pointers.
  return {ok, cancel};
}

}  // namespace tilearea
