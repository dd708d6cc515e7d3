// SPDX-License-Identifier: MIT
// TLengthLimitForm: a dialog that sets a limit in length units (0: no limit), with its
// label over an integer edit and OK and Cancel; a negative value is refused with the
// form's message and the dialog stays open. TJointForm and TMinCutForm are two.
#pragma once

#include <QDialog>
#include <functional>

#include "controls/intedit.h"

class QLabel;
class QPushButton;

namespace tilearea {

class TLengthLimitForm : public QDialog {
  Q_OBJECT

 public:
  // The texts come translated, in the context of the dialog that is one of these.
  TLengthLimitForm(QWidget* parent, const QString& name, const QString& editName, const QString& title,
                   const QString& label, const QString& negativeMessage);

  QLabel* Label1 = nullptr;
  TIntEdit* Edit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // Shows why a value was refused; the dialog then stays open.
  std::function<void(const QString&)> showMessage;

  void done(int result) override;

 private:
  QString negativeMessage_;
};

}  // namespace tilearea
