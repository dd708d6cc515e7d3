// SPDX-License-Identifier: MIT
// The file dialogs of the main window, as the window keeps them: their settings and
// the name last chosen, and how one is run.
#pragma once

#include <QString>

class QWidget;

namespace tilearea {

struct TFileDialog {
  enum Kind { Open, Save };
  Kind kind = Open;
  QString Title;           // empty: Qt's own ("Open", "Save As")
  QString Filter;          // Qt's form: "Tile files (*.til);;All files (*)"
  QString InitialDir;      // empty: the dialog's own choice
  QString FileName;        // the name chosen by the last Execute that was confirmed
  QString SelectedFilter;  // in: the filter to start with; out: the one chosen
  QString DefaultSuffix;   // added to a name typed without an extension ("til")
};

// Runs `d` as Qt's own file dialog over `parent` (never a native one, which a test
// could not drive); true when the user confirmed a name, then in d.FileName with
// the filter chosen in d.SelectedFilter. A save dialog asks before it replaces a file.
bool RunFileDialog(QWidget* parent, TFileDialog& d);

}  // namespace tilearea
