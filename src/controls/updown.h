// SPDX-License-Identifier: MIT
// TUpDown: a pair of arrow buttons that steps a position within Min..Max (no
// wrap-around) and writes it into its associated integer edit.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "controls/intedit.h"

class QToolButton;

namespace tilearea {

class TUpDown : public QWidget {
  Q_OBJECT
 public:
  explicit TUpDown(QWidget* parent = nullptr);

  // Min and Position are 16-bit values: setting one outside -32768..32767 fails
  // with "Range check error". Max is a 32-bit value, so that an upper end of many
  // steps of a large increment fits (an area of 1000 grid units of up to 32767).
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Increment() const { return increment_; }
  int Position() const { return position_; }
  void SetMin(int64_t value);
  void SetMax(int64_t value);
  void SetIncrement(int64_t value);
  void SetPosition(int64_t value);

  // Ties the up-down to an edit; the edit's text becomes the current position, and
  // the Up and Down keys in the edit step like the arrows.
  void Associate(TIntEdit* edit);
  TIntEdit* Associated() const { return edit_; }

  // One click on the upper or lower arrow: the step starts from the number shown in
  // the edit, so a typed value is stepped from; a number outside Min..Max goes to
  // the nearer end.
  void StepUp();
  void StepDown();

 private:
  void Step(int direction);
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  int position_ = 0;
  QPointer<TIntEdit> edit_;  // cleared should the edit go first
  QToolButton* up_;
  QToolButton* down_;

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tilearea
