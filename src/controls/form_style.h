// SPDX-License-Identifier: MIT
// What the program's small dialogs share: the font the windows were designed in, a
// fixed size with a title bar and a close box only, and OK and Cancel side by side.
#pragma once

#include <QFont>
#include <QString>

class QDialog;
class QPushButton;

namespace tilearea {

// MS Sans Serif (or what the platform puts in its place) at `pixelSize` pixels.
QFont DesignFont(int pixelSize = 10);

// A dialog of a fixed client size in the design font, its title bar with a close box
// only.
void SetUpFixedDialog(QDialog& dialog, const QString& objectName, const QString& title, int width, int height);

// The OK and Cancel buttons, 61 x 20 at left 45 and 123 and at `top`, created in
// that order (their place in the tab order) and connected to accept and reject. OK
// is the default button, so that Enter in a field confirms the dialog: left to
// itself, Qt would make the first button after a focused OK, Cancel, the one Enter
// presses.
struct OkCancelButtons {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancelButtons AddOkCancel(QDialog& dialog, int top, const QString& okName, const QString& cancelName);

}  // namespace tilearea
