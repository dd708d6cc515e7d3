// SPDX-License-Identifier: MIT
#include "controls/cut_text.h"

#include <QCoreApplication>
#include <QLocale>

namespace tilearea {

namespace {
// Builds the status texts about cut tiles and bare strips. Counts and shares are first written in
// the default locale's style, then put into a translated sentence as finished strings, so a
// translation can move them but not reformat them.
QString Number(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }
}  // namespace

QString CutShareText(int64_t part, int64_t whole) {
  int64_t tenths = 0;
  // Counts in tenths of a percent, and adding half of the whole rounds to the nearest: 2 of 3
  // gives (2000 + 1) / 3 = 667, shown as 66.7%. The 128-bit product keeps a large part from
  // overflowing when multiplied by 1000.
  if (whole >= 1 && part >= 1) tenths = static_cast<int64_t>((static_cast<__int128>(part) * 1000 + whole / 2) / whole);
  const QString number = QLocale().toString(static_cast<double>(tenths) / 10.0, 'f', 1);
  return QCoreApplication::translate("tilearea::CutText", "%1%", "a share in percent").arg(number);
}

QString CutFiguresText(const tiling::CutFigures& figures) {
  // One arg call fills all three places in a single pass, so the percent sign inside the share is
  // never taken for a place marker.
  return QCoreApplication::translate("tilearea::CutText",
                                     "%1 tiles cut, %2 of their area cut off (%3 of the tiles used)")
      .arg(Number(figures.cutTiles), Number(figures.waste), CutShareText(figures.waste, figures.tileArea));
}

QString BareStripText(const tiling::BareStrip& strip) {
  if (!strip.Any()) return {};
  const QString w = Number(strip.width);
  const QString h = Number(strip.height);
  if (strip.width > 0 && strip.height > 0) {
    // Only the width needs a singular form here, as the height's number has no noun after it. The
    // height then becomes %1.
    if (strip.width == 1)
      return QCoreApplication::translate("tilearea::CutText",
                                         "1 length unit of the width and %1 of the height are not tiled; "
                                         "Options › Cut tiles at the edges covers them")
          .arg(h);
    return QCoreApplication::translate("tilearea::CutText",
                                       "%1 length units of the width and %2 of the height are not tiled; "
                                       "Options › Cut tiles at the edges covers them")
        .arg(w, h);
  }
  if (strip.width == 1)
    return QCoreApplication::translate("tilearea::CutText",
                                       "1 length unit of the width is not tiled; Options › Cut tiles at the edges "
                                       "covers them");
  if (strip.width > 0)
    return QCoreApplication::translate("tilearea::CutText",
                                       "%1 length units of the width are not tiled; Options › Cut tiles at the "
                                       "edges covers them")
        .arg(w);
  if (strip.height == 1)
    return QCoreApplication::translate("tilearea::CutText",
                                       "1 length unit of the height is not tiled; Options › Cut tiles at the edges "
                                       "covers them");
  // Nothing tests the height here: the earlier returns leave only a strip without width, and Any()
  // has to have turned away one with no height either.
  return QCoreApplication::translate("tilearea::CutText",
                                     "%1 length units of the height are not tiled; Options › Cut tiles at the "
                                     "edges covers them")
      .arg(h);
}

}  // namespace tilearea
