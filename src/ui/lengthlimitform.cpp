// SPDX-License-Identifier: MIT
#include "ui/lengthlimitform.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tilearea {

// Builds a label, an integer edit, OK and Cancel from the texts a derived form passes in, and
// makes the check such forms share. Both buttons end in done, by way of accept and reject. The
// form keeps no copy of the number, which stays in Edit.
TLengthLimitForm::TLengthLimitForm(QWidget* parent, const QString& name, const QString& editName, const QString& title,
                                   const QString& label, const QString& negativeMessage)
    : QDialog(parent), negativeMessage_(negativeMessage) {
  setObjectName(name);
  setWindowTitle(title);
  // Laid out, not placed: the label's whole text shows in any font, and the
  // dialog takes the size its contents need.
  Label1 = new QLabel(label, this);
  Edit = new TIntEdit(this);
  Edit->setObjectName(editName);
  Edit->setFixedWidth(60);
  Label1->setBuddy(Edit);
  OKBtn = new QPushButton(tr("&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(Label1);
  layout->addWidget(Edit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
}

void TLengthLimitForm::done(int result) {
  // OK with -5 shows the message and returns before QDialog::done, so the dialog stays open; 0
  // passes, and Cancel closes whatever the edit contains.
  if (result == QDialog::Accepted && Edit->Value() < 0) {
    if (showMessage) showMessage(negativeMessage_);
    return;
  }
  QDialog::done(result);
}

}  // namespace tilearea
