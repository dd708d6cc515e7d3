// SPDX-License-Identifier: MIT
// TJointForm: the dialog that sets the longest straight joint allowed, in length
// units (0: no limit).
#pragma once

#include "ui/lengthlimitform.h"

namespace tilearea {

class TJointForm : public TLengthLimitForm {
  Q_OBJECT

 public:
  explicit TJointForm(QWidget* parent = nullptr);

  TIntEdit* JointEdit = nullptr;  // the form's Edit
};

// In English; shown in the user's language.
inline constexpr const char* kNegativeJointMessage =
    QT_TRANSLATE_NOOP("tilearea::TJointForm", "The longest straight joint cannot be negative.");

}  // namespace tilearea
