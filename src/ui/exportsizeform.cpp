// SPDX-License-Identifier: MIT
#include "ui/exportsizeform.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace tilearea {

// Asks for the longer side of an exported picture and shows the resulting size while the user
// types. The last confirmed value is in side_: SetSide and an accepted done write it, and
// showEvent puts it back into the edit, so a cancelled entry is gone at the next showing.
// ShowResult and done test the same range, but only done refuses to close.
TExportSizeForm::TExportSizeForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ExportSizeForm"));
  setWindowTitle(tr("Export Picture Size"));
  // Laid out, so that every text shows in any font.
  SideLabel = new QLabel(tr("&Longer side of the area:"), this);
  SideEdit = new TIntEdit(this);
  SideEdit->setObjectName(QStringLiteral("SideEdit"));
  SideEdit->setFixedWidth(SideEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  SideEdit->SetValue(side_);
  SideLabel->setBuddy(SideEdit);
  PixelsLabel = new QLabel(tr("pixels"), this);
  ResultLabel = new QLabel(this);
  ResultLabel->setObjectName(QStringLiteral("ResultLabel"));
  OKBtn = new QPushButton(tr("&OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(tr("&Cancel"), this);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SideEdit, &QLineEdit::textChanged, this, [this] { ShowResult(); });

  auto* layout = new QVBoxLayout(this);
  // The dialog follows its layout's size hint, so it grows and shrinks with the text of
  // ResultLabel.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  auto* side = new QHBoxLayout;
  side->addWidget(SideLabel);
  side->addWidget(SideEdit);
  side->addWidget(PixelsLabel);
  layout->addLayout(side);
  layout->addWidget(ResultLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
}

void TExportSizeForm::SetSide(int64_t side) {
  // Clamped in 64 bits before narrowing: 5000000000 becomes 16000 instead of wrapping, and -3
  // becomes 16.
  side_ = static_cast<int32_t>(std::clamp<int64_t>(side, kMinSide, kMaxSide));
  SideEdit->SetValue(side_);
}

void TExportSizeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous event comes from the window system, as when a minimized window is restored; what
  // the user has typed must then stay.
  if (event->spontaneous()) return;
  SideEdit->SetValue(side_);
  SideEdit->selectAll();
  SideEdit->setFocus();
  // Called outright because setting an unchanged text emits no textChanged, while the pattern, and
  // so the size shown, may have changed.
  ShowResult();
}

void TExportSizeForm::ShowResult() {
  const int64_t side = SideEdit->Value();
  if (side < kMinSide || side > kMaxSide) {
    ResultLabel->setText(tr("From %1 to %2 pixels.").arg(kMinSide).arg(kMaxSide));
    return;
  }
  const QSize size = pictureSize ? pictureSize(static_cast<int32_t>(side)) : QSize();
  ResultLabel->setText(
      size.isValid() ? tr("The picture of this pattern: %1 \u00D7 %2 pixels.").arg(size.width()).arg(size.height())
                     : QString());
}

// Returning before QDialog::done keeps the dialog open. Only acceptance is checked, so Cancel
// closes with any entry and leaves side_ alone.
void TExportSizeForm::done(int result) {
  if (result == QDialog::Accepted) {
    const int64_t side = SideEdit->Value();
    if (side < kMinSide || side > kMaxSide) {
      if (showMessage) showMessage(tr("The longer side must be from %1 to %2 pixels.").arg(kMinSide).arg(kMaxSide));
      return;
    }
    side_ = static_cast<int32_t>(side);
  }
  QDialog::done(result);
}

}  // namespace tilearea
