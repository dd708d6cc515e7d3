// SPDX-License-Identifier: MIT
#include "ui/jointform.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tilearea {

TJointForm::TJointForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("JointForm"));
  setWindowTitle(tr("Longest straight joint"));
  // Laid out, not placed: the label's whole text shows in any font, and the
  // dialog takes the size its contents need.
  Label1 = new QLabel(tr("&Longest straight joint in length units (0: no limit)"), this);
  JointEdit = new TIntEdit(this);
  JointEdit->setObjectName(QStringLiteral("JointEdit"));
  JointEdit->setFixedWidth(60);
  Label1->setBuddy(JointEdit);
  OKBtn = new QPushButton(tr("&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(Label1);
  layout->addWidget(JointEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
}

void TJointForm::done(int result) {
  if (result == QDialog::Accepted && JointEdit->Value() < 0) {
    if (showMessage) showMessage(tr(kNegativeJointMessage));
    return;
  }
  QDialog::done(result);
}

}  // namespace tilearea
