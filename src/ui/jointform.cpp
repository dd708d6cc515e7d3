// SPDX-License-Identifier: MIT
#include "ui/jointform.h"

namespace tilearea {

// Passes its names and translated texts to TLengthLimitForm, whose constructor has created Edit
// before JointEdit copies the pointer.
TJointForm::TJointForm(QWidget* parent)
    : TLengthLimitForm(parent, QStringLiteral("JointForm"), QStringLiteral("JointEdit"), tr("Longest straight joint"),
                       tr("&Longest straight joint in length units (0: no limit)"), tr(kNegativeJointMessage)),
      JointEdit(Edit) {}

}  // namespace tilearea
