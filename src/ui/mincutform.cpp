// SPDX-License-Identifier: MIT
#include "ui/mincutform.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tilearea {

TMinCutForm::TMinCutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MinCutForm"));
  setWindowTitle(tr("Smallest cut piece"));
  Label1 = new QLabel(tr("&Smallest piece of a tile cut at the edge, in length units (0: no limit)"), this);
  MinCutEdit = new TIntEdit(this);
  MinCutEdit->setObjectName(QStringLiteral("MinCutEdit"));
  MinCutEdit->setFixedWidth(60);
  Label1->setBuddy(MinCutEdit);
  OKBtn = new QPushButton(tr("&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(Label1);
  layout->addWidget(MinCutEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
}

void TMinCutForm::done(int result) {
  if (result == QDialog::Accepted && MinCutEdit->Value() < 0) {
    if (showMessage) showMessage(tr(kNegativeMinCutMessage));
    return;
  }
  QDialog::done(result);
}

}  // namespace tilearea
