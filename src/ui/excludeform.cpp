// SPDX-License-Identifier: MIT
#include "ui/excludeform.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "controls/form_style.h"
#include "drawing/canvas.h"
#include "drawing/drawing.h"
#include "engine/convert.h"

namespace tilearea {

namespace {

// The integer edit reads a 32-bit number, or 0 for text that gives none.
int32_t Field(const TIntEdit* e) { return static_cast<int32_t>(e->Value()); }

}  // namespace

TExclusionPreview::TExclusionPreview(QWidget* parent) : QWidget(parent) {}

void TExclusionPreview::Show(int64_t areaHeight, int64_t areaWidth, int32_t unit, const tiling::TExclusion& e) {
  areaHeight_ = areaHeight;
  areaWidth_ = areaWidth;
  unit_ = unit;
  exclusion_ = e;
  update();
}

void TExclusionPreview::paintEvent(QPaintEvent*) {
  if (unit_ < 1) return;
  const int64_t cols = areaWidth_ / unit_;
  const int64_t rows = areaHeight_ / unit_;
  if (cols < 1 || rows < 1) return;
  // Whole pixels per cell, the longer side across the preview; an area of more cells
  // than pixels is not drawn.
  const int64_t cell = std::min((width() - 1) / cols, (height() - 1) / rows);
  if (cell < 1) return;
  QPainter painter(this);
  TCanvas canvas(painter, rect());
  const tiling::TDrawFrame frame{0, 0, static_cast<int32_t>(cell), static_cast<int32_t>(cell)};
  try {
    canvas.SetBrushColor(QColor(Qt::white));
    canvas.Rectangle(0, 0, static_cast<int>(cols * cell), static_cast<int>(rows * cell));
    const tiling::TExclusion list[] = {exclusion_};
    DrawExclusions(list, areaHeight_, areaWidth_, unit_, frame, canvas);
  } catch (const std::exception&) {
    // Nothing more to show of an area too large to draw.
  }
}

TExcludeForm::TExcludeForm(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, QStringLiteral("ExcludeForm"), tr("Not to be tiled"), 289, 196);

  Preview = new TExclusionPreview(this);
  Preview->setObjectName(QStringLiteral("Preview"));
  Preview->setGeometry(152, 16, 121, 121);

  // Created in tab order: the four fields, then OK and Cancel.
  auto field = [this](const char* name, const QString& caption, int top, QLabel*& label) {
    auto* edit = new TIntEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(80, top, 56, 21);
    label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(8, top, 66, 21);
    label->setBuddy(edit);
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    return edit;
  };
  LeftEdit = field("LeftEdit", tr("&Left"), 16, LeftLabel);
  TopEdit = field("TopEdit", tr("&Top"), 48, TopLabel);
  WidthEdit = field("WidthEdit", tr("&Width"), 80, WidthLabel);
  HeightEdit = field("HeightEdit", tr("&Height"), 112, HeightLabel);
  WidthEdit->SetValue(1);
  HeightEdit->SetValue(1);

  const OkCancelButtons buttons = AddOkCancel(*this, 156, QStringLiteral("OKBtn"), QStringLiteral("CancelBtn"));
  OKBtn = buttons.ok;
  CancelBtn = buttons.cancel;
  LeftEdit->setFocus();
}

void TExcludeForm::SetArea(int64_t areaHeight, int64_t areaWidth, int32_t unit) {
  areaHeight_ = areaHeight;
  areaWidth_ = areaWidth;
  unit_ = unit;
  UpdatePreview();
}

tiling::TExclusion TExcludeForm::Exclusion() const {
  return {Field(LeftEdit), Field(TopEdit), Field(WidthEdit), Field(HeightEdit)};
}

void TExcludeForm::SetExclusion(const tiling::TExclusion& e) {
  LeftEdit->SetValue(e.Left);
  TopEdit->SetValue(e.Top);
  WidthEdit->SetValue(e.Width);
  HeightEdit->SetValue(e.Height);
}

void TExcludeForm::UpdatePreview() { Preview->Show(areaHeight_, areaWidth_, unit_, Exclusion()); }

void TExcludeForm::done(int result) {
  if (result == QDialog::Accepted) {
    const char* refused = nullptr;
    // Read as the integer edit reads, but a text that gives no 32-bit number (a
    // value too large, a lone sign, nothing) is refused, not taken as 0.
    for (const TIntEdit* e : {LeftEdit, TopEdit, WidthEdit, HeightEdit}) {
      int32_t value = 0;
      if (!tiling::TryStrToInt(e->text().toStdString(), value)) refused = kExclusionRangeMessage;
    }
    if (!refused && (WidthEdit->Value() < 1 || HeightEdit->Value() < 1)) refused = kExclusionSizeMessage;
    if (refused) {
      if (showMessage) showMessage(tr(refused));
      return;
    }
  }
  QDialog::done(result);
}

}  // namespace tilearea
