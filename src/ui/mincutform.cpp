// SPDX-License-Identifier: MIT
#include "ui/mincutform.h"

namespace tilearea {

// Gives the shared length-limit form its names, texts and negative-value message; the base is
// built first, so Edit can initialise MinCutEdit.
TMinCutForm::TMinCutForm(QWidget* parent)
    : TLengthLimitForm(parent, QStringLiteral("MinCutForm"), QStringLiteral("MinCutEdit"), tr("Smallest cut piece"),
                       tr("&Smallest piece of a tile cut at the edge, in length units (0: no limit)"),
                       tr(kNegativeMinCutMessage)),
      MinCutEdit(Edit) {}

}  // namespace tilearea
