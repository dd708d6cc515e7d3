// SPDX-License-Identifier: MIT
// TMinCutForm: the dialog that sets the smallest piece a tile cut at the area's edge
// may keep, in length units (0: no limit).
#pragma once

#include <QDialog>
#include <functional>

#include "controls/intedit.h"

class QLabel;
class QPushButton;

namespace tilearea {

class TMinCutForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMinCutForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  TIntEdit* MinCutEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // Shows why a value was refused; the dialog then stays open.
  std::function<void(const QString&)> showMessage;

  void done(int result) override;
};

// In English; shown in the user's language.
inline constexpr const char* kNegativeMinCutMessage =
    QT_TRANSLATE_NOOP("tilearea::TMinCutForm", "The smallest cut piece cannot be negative.");

}  // namespace tilearea
