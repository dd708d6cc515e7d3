#include "ui/jointform.h"

#include <QLabel>
#include <QPushButton>

namespace tilearea {

TJointForm::TJointForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("JointForm"));
  setWindowTitle(QStringLiteral("Longest straight joint"));
  setFixedSize(300, 110);
  auto* label = new QLabel(QStringLiteral("Longest straight joint in length units (0: no limit)"), this);
  label->setGeometry(16, 12, 270, 20);
  JointEdit = new TIntEdit(this);
  JointEdit->setObjectName(QStringLiteral("JointEdit"));
  JointEdit->setGeometry(16, 40, 60, 22);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(120, 76, 75, 25);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setGeometry(205, 76, 75, 25);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TJointForm::done(int result) {
  if (result == QDialog::Accepted && JointEdit->Value() < 0) {
    if (showMessage) showMessage(QString::fromLatin1(kNegativeJointMessage));
    return;
  }
  QDialog::done(result);
}

}  // namespace tilearea
