// SPDX-License-Identifier: MIT
#include "printing/printlayout.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QShowEvent>
#include <limits>

#include "engine/errors.h"

namespace tilearea {

const QString TPrintLayoutForm::kTooSmallMessage =
    QStringLiteral(QT_TRANSLATE_NOOP("tilearea::TPrintLayoutForm", "Columns and rows must be at least 1."));

TPrintLayoutForm::TPrintLayoutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintLayoutForm"));
  setWindowTitle(tr("Print Layout"));
  setFixedSize(230, 222);

  Label2 = new QLabel(tr("Col&umns"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(80, 56);
  Label2->adjustSize();  // labels size themselves to their caption
  Label3 = new QLabel(tr("&Rows"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->move(80, 112);
  Label3->adjustSize();

  // The option over the buttons that close the dialog.
  CaptionBox = new QCheckBox(tr("Ca&ptions under the patterns"), this);
  CaptionBox->setObjectName(QStringLiteral("CaptionBox"));
  CaptionBox->move(32, 144);
  CaptionBox->adjustSize();

  BitBtn1 = new QPushButton(tr("&OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(32, 180, 75, 25);
  BitBtn1->setDefault(true);
  BitBtn1->setAutoDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel (Escape, the close box) puts back what the dialog opened with.
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(123, 180, 75, 25);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  showMessage = [this](const QString& text) { QMessageBox::information(this, QApplication::applicationName(), text); };

  FormCreate();
}

void TPrintLayoutForm::FormCreate() {
  // The designed placeholders, replaced by integer edits and freed.
  auto* edit1 = new QLineEdit(QStringLiteral("1"), this);
  edit1->setObjectName(QStringLiteral("Edit1"));
  edit1->setGeometry(32, 48, 33, 21);
  auto* edit2 = new QLineEdit(QStringLiteral("2"), this);
  edit2->setObjectName(QStringLiteral("Edit2"));
  edit2->setGeometry(32, 104, 33, 21);

  ColumnsEdit = new TIntEdit(this, edit1);
  ColumnsEdit->setObjectName(QStringLiteral("ColumnsEdit"));
  delete edit1;
  RowsEdit = new TIntEdit(this, edit2);
  RowsEdit->setObjectName(QStringLiteral("RowsEdit"));
  delete edit2;

  lastColumns_ = ColumnsEdit->Value();
  lastRows_ = RowsEdit->Value();

  Label2->setBuddy(ColumnsEdit);
  Label3->setBuddy(RowsEdit);
  // The OK button comes first in the tab order, then columns, rows, the captions and
  // Cancel.
  setTabOrder(BitBtn1, ColumnsEdit);
  setTabOrder(ColumnsEdit, RowsEdit);
  setTabOrder(RowsEdit, CaptionBox);
  setTabOrder(CaptionBox, CancelBtn);
  BitBtn1->setFocus();
}

void TPrintLayoutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // shown again by the window system, not opened
  openedWith_ = {ColumnsEdit->text(), RowsEdit->text(), CaptionBox->isChecked()};
}

void TPrintLayoutForm::done(int result) {
  if (result == QDialog::Rejected) {
    ColumnsEdit->setText(openedWith_.columns);
    RowsEdit->setText(openedWith_.rows);
    CaptionBox->setChecked(openedWith_.captions);
    QDialog::done(result);
    return;
  }
  // The page drawing divides by both values and the page stepping moves by their
  // product, so neither may be below 1.
  const bool columnsBad = ColumnsEdit->Value() < 1;
  const bool rowsBad = RowsEdit->Value() < 1;
  if (columnsBad || rowsBad) {
    if (columnsBad) ColumnsEdit->SetValue(lastColumns_);
    if (rowsBad) RowsEdit->SetValue(lastRows_);
    if (showMessage) showMessage(tr(qPrintable(kTooSmallMessage)));
    return;
  }
  lastColumns_ = ColumnsEdit->Value();
  lastRows_ = RowsEdit->Value();
  QDialog::done(result);
}

void TPrintLayoutForm::SetLayout(int64_t columns, int64_t rows) {
  ColumnsEdit->SetValue(columns);
  RowsEdit->SetValue(rows);
  lastColumns_ = ColumnsEdit->Value();
  lastRows_ = RowsEdit->Value();
}

int32_t LayoutProduct(const TPrintLayoutForm& form) {
  // Each value reads within 32 bits, so the product fits in 64.
  const int64_t product = form.RowsEdit->Value() * form.ColumnsEdit->Value();
  // Checked before narrowing: 65536 columns by 32768 rows give 2147483648, one above the 32-bit
  // maximum, and raise the range error.
  if (product < std::numeric_limits<int32_t>::min() || product > std::numeric_limits<int32_t>::max())
    tiling::ThrowRangeError();
  return static_cast<int32_t>(product);
}

int32_t RunPrintLayout(TPrintLayoutForm& form) {
  form.exec();  // a Cancel has put the values back
  return LayoutProduct(form);
}

}  // namespace tilearea
