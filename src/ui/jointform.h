// SPDX-License-Identifier: MIT
// TJointForm: the dialog that sets the longest straight joint allowed, in length
// units (0: no limit).
#pragma once

#include <QDialog>
#include <functional>

#include "controls/intedit.h"

class QLabel;
class QPushButton;

namespace tilearea {

class TJointForm : public QDialog {
  Q_OBJECT
 public:
  explicit TJointForm(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  TIntEdit* JointEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // Shows why a value was refused; the dialog then stays open.
  std::function<void(const QString&)> showMessage;

  void done(int result) override;
};

// In English; shown in the user's language.
inline constexpr const char* kNegativeJointMessage =
    QT_TRANSLATE_NOOP("tilearea::TJointForm", "The longest straight joint cannot be negative.");

}  // namespace tilearea
