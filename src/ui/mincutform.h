// SPDX-License-Identifier: MIT
// TMinCutForm: the dialog that sets the smallest piece a tile cut at the area's edge
// may keep, in length units (0: no limit).
#pragma once

#include "ui/lengthlimitform.h"

namespace tilearea {

class TMinCutForm : public TLengthLimitForm {
  Q_OBJECT

 public:
  explicit TMinCutForm(QWidget* parent = nullptr);

  TIntEdit* MinCutEdit = nullptr;  // the form's Edit
};

// In English; shown in the user's language.
inline constexpr const char* kNegativeMinCutMessage =
    QT_TRANSLATE_NOOP("tilearea::TMinCutForm", "The smallest cut piece cannot be negative.");

}  // namespace tilearea
