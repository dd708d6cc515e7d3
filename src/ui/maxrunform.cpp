// SPDX-License-Identifier: MIT
#include "ui/maxrunform.h"

#include "controls/form_style.h"

namespace tilearea {

// Lays out the run-time dialog at fixed positions: a minutes and a seconds field, each with an
// up-down control, above OK and Cancel. The fields are first made as plain line edits, and
// FormCreate then puts integer edits in their stead. The dialog only accepts or rejects; reading
// the values is left to its user.
TMaxRunForm::TMaxRunForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MaxRunForm"));
  setWindowTitle(tr("Set maximun run time"));
  setFont(DesignFont());
  // The designed outer size is 298 x 123; this is its client area. Qt places it over
  // the main window when it opens.
  resize(290, 96);

  Edit1 = new QLineEdit(QStringLiteral("0"), this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(16, 24, 33, 21);
  UpDown1 = new TUpDown(this);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setGeometry(46, 24, 18, 21);
  UpDown1->SetPosition(0);
  Label1 = new QLabel(tr("&min."), this);
  Label1->setGeometry(65, 28, 19, 13);
  Label1->adjustSize();

  Edit2 = new QLineEdit(QStringLiteral("30"), this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(104, 24, 33, 21);
  UpDown2 = new TUpDown(this);
  UpDown2->setObjectName(QStringLiteral("UpDown2"));
  UpDown2->setGeometry(137, 24, 18, 21);
  // Matches the 30 in the placeholder's text, so the dialog starts at 0 minutes and 30 seconds.
  UpDown2->SetPosition(30);
  Label2 = new QLabel(tr("&sec."), this);
  Label2->setGeometry(163, 28, 20, 13);
  Label2->adjustSize();

  Button1 = new QPushButton(tr("&OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(56, 56, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel (Escape, the close box) keeps the limit as it was.
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(152, 56, 75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  // Must come last: it uses the placeholders, up-downs, labels and buttons made above.
  FormCreate();
}

void TMaxRunForm::FormCreate() {
  MinutesEdit = new TIntEdit(this, Edit1);
  UpDown1->Associate(MinutesEdit);
  // Deleted only after the new edit has been built from it; the pointer is cleared so that it does
  // not dangle.
  delete Edit1;
  Edit1 = nullptr;
  SecondsEdit = new TIntEdit(this, Edit2);
  UpDown2->Associate(SecondsEdit);
  delete Edit2;
  Edit2 = nullptr;
  Label1->setBuddy(MinutesEdit);
  Label2->setBuddy(SecondsEdit);
  // Qt's default tab order follows creation, which would put these late-made edits after the
  // buttons.
  setTabOrder(MinutesEdit, SecondsEdit);
  setTabOrder(SecondsEdit, Button1);
  setTabOrder(Button1, CancelBtn);
}

}  // namespace tilearea
