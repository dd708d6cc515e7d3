// SPDX-License-Identifier: MIT
#include "controls/updown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

#include "controls/intedit.h"
#include "engine/errors.h"

namespace tilearea {

namespace {
// Raises before the caller assigns, so a rejected value leaves the field as it was.
int Narrow16(int64_t v) {
  if (v < -32768 || v > 32767) tiling::ThrowRangeError();
  return static_cast<int>(v);
}
}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // A held button goes on emitting clicked, so each repeat is a full step.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  connect(up_, &QToolButton::clicked, this, &TUpDown::StepUp);
  connect(down_, &QToolButton::clicked, this, &TUpDown::StepDown);
  resize(18, 26);
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  // The lower button takes the odd pixel: a height of 27 splits into 13 and 14.
  down_->setGeometry(0, h, width(), height() - h);
}

void TUpDown::SetMin(int64_t value) { min_ = Narrow16(value); }
void TUpDown::SetMax(int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) tiling::ThrowRangeError();
  max_ = static_cast<int>(value);
}
void TUpDown::SetIncrement(int64_t value) {
  // Out-of-range increments are clamped here, where the other setters raise. Zero and negative
  // ones are kept, and a negative one reverses the arrows.
  increment_ = static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void TUpDown::SetPosition(int64_t value) {
  // Checked for 16 bits only, not against Min and Max; the next step brings it into range.
  position_ = Narrow16(value);
  if (edit_) edit_->SetValue(position_);
}

void TUpDown::Associate(TIntEdit* edit) {
  if (edit_) edit_->removeEventFilter(this);
  edit_ = edit;
  if (edit_) {
    edit_->SetValue(position_);
    edit_->installEventFilter(this);
  }
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys from the keypad carry KeypadModifier. With Shift, Ctrl or Alt held, the key goes
    // on to the edit.
    if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
      if (key->key() == Qt::Key_Up) {
        StepUp();
        return true;
      }
      if (key->key() == Qt::Key_Down) {
        StepDown();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::StepUp() { Step(+1); }
void TUpDown::StepDown() { Step(-1); }

void TUpDown::Step(int direction) {
  // The setters never compare the two ends, so they may be reversed, and std::clamp needs them in
  // order.
  const int64_t lo = std::min(min_, max_);
  const int64_t hi = std::max(min_, max_);
  const int64_t current = edit_ ? edit_->Value() : position_;
  // A number outside the range (typed, or left from a former range) is brought to
  // the nearer end; within it, one click is one increment.
  const int64_t next = current < lo || current > hi
                           ? std::clamp<int64_t>(current, lo, hi)
                           : std::clamp<int64_t>(current + static_cast<int64_t>(direction) * increment_, lo, hi);
  // Assigned directly because Max may exceed 32767, which SetPosition would reject. With 0..100
  // and an increment of 30, stepping up from 90 gives 100.
  position_ = static_cast<int>(next);
  if (edit_) edit_->SetValue(position_);
}

}  // namespace tilearea
