// SPDX-License-Identifier: MIT
// TMaxRunForm: the dialog that sets the longest run of one search, in minutes and
// seconds.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/intedit.h"
#include "controls/updown.h"

namespace tilearea {

class TMaxRunForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMaxRunForm(QWidget* parent = nullptr);

  TUpDown* UpDown1 = nullptr;
  QLabel* Label1 = nullptr;
  TUpDown* UpDown2 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Button1 = nullptr;    // "OK"
  QPushButton* CancelBtn = nullptr;  // "Cancel": the limit stays as it was
  TIntEdit* MinutesEdit = nullptr;
  TIntEdit* SecondsEdit = nullptr;

 private:
  // Builds the two integer edits over their placeholders, which are then deleted.
  void FormCreate();
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
};

}  // namespace tilearea
