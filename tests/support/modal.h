// SPDX-License-Identifier: MIT
// Driving modal dialogs from a test: the work runs from the dialog's own event loop.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs `whileOpen` once `dialog` is up, then returns exec()'s result. `whileOpen`
// must close the dialog (accept, reject or close).
inline int RunModal(QDialog& dialog, std::function<void()> whileOpen) {
  QTimer::singleShot(0, &dialog, [&dialog, whileOpen = std::move(whileOpen)] {
    whileOpen();
    if (dialog.isVisible()) dialog.reject();  // never leave a test hanging
  });
  return dialog.exec();
}

}  // namespace testsupport
