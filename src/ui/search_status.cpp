// SPDX-License-Identifier: MIT
#include "ui/search_status.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tilearea {

namespace {

QString Count(uint64_t n) { return QLocale().toString(static_cast<qulonglong>(n)); }

QString Fills(uint64_t n) {
  return (n == 1 ? QCoreApplication::translate("tilearea::SearchStatus", "%1 fill")
                 : QCoreApplication::translate("tilearea::SearchStatus", "%1 fills"))
      .arg(Count(n));
}

QString Seconds(double s) { return SecondsText(s); }

QString NoTilingText(double elapsedSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus",
                                     "No tiling exists: every way of filling the area tried in %1")
      .arg(Seconds(elapsedSecs));
}

}  // namespace

QString SecondsText(double s) {
  s = std::max(0.0, s);
  // Rounded first, so that 9.996 s reads "10.0 s" rather than "10.00 s".
  const bool fine = std::round(s * 100.0) < 1000.0;
  return QLocale().toString(s, 'f', fine ? 2 : 1) + QStringLiteral(" s");
}

QString NotSearchedText(const QString& reason) {
  return QCoreApplication::translate("TForm1", "Not searched: %1").arg(reason);
}

int BestFillPercent(const tiling::SearchStats& stats) {
  if (stats.areaCells <= 0 || stats.bestCovered <= 0) return 0;
  const int64_t percent = int64_t{stats.bestCovered} * 100 / stats.areaCells;
  return static_cast<int>(std::min<int64_t>(percent, 100));
}

QString SearchProgressText(const tiling::SearchStats& stats, double elapsedSecs, int32_t maxRunSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus",
                                     "Searching: %1 tried, %2 of %3 s, best fill %4 % of the area")
      .arg(Fills(stats.fills), SecondsText(elapsedSecs), QLocale().toString(maxRunSecs),
           QString::number(BestFillPercent(stats)));
}

QString SearchEndText(tiling::SearchOutcome outcome, const tiling::SearchStats& stats, double elapsedSecs) {
  const QString details = QCoreApplication::translate("tilearea::SearchStatus", " (%1, best %2 %)")
                              .arg(Fills(stats.fills), QString::number(BestFillPercent(stats)));
  switch (outcome) {
    case tiling::SearchOutcome::Covered:
      return QCoreApplication::translate("tilearea::SearchStatus", "Covered in %1 after %2")
          .arg(Seconds(elapsedSecs), Fills(stats.fills));
    case tiling::SearchOutcome::GaveUp:
      return QCoreApplication::translate("tilearea::SearchStatus", "Gave up after %1").arg(Seconds(elapsedSecs)) +
             details;
    case tiling::SearchOutcome::Stopped:
      return QCoreApplication::translate("tilearea::SearchStatus", "Stopped after %1").arg(Seconds(elapsedSecs)) +
             details;
    case tiling::SearchOutcome::Exhausted:
      return NoTilingText(elapsedSecs);
  }
  return QString();
}

QString ExhaustiveHintText() {
  return QCoreApplication::translate("tilearea::SearchStatus", "; the exhaustive search (Options) may cover the area");
}

QString SearchErrorText(const QString& message, double elapsedSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus", "Search ended by an error after %1: %2")
      .arg(Seconds(elapsedSecs), message);
}

QString ExhaustiveProgressText(double elapsedSecs, int32_t maxRunSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus", "Exhaustive search: %1 of %2 s")
      .arg(SecondsText(elapsedSecs), QLocale().toString(maxRunSecs));
}

QString ExhaustiveEndText(tiling::SearchOutcome outcome, double elapsedSecs) {
  switch (outcome) {
    case tiling::SearchOutcome::Covered:
      return QCoreApplication::translate("tilearea::SearchStatus", "Covered in %1 by the exhaustive search")
          .arg(Seconds(elapsedSecs));
    case tiling::SearchOutcome::GaveUp:
      return QCoreApplication::translate("tilearea::SearchStatus",
                                         "Exhaustive search cut short by the time limit after %1: nothing proved")
          .arg(Seconds(elapsedSecs));
    case tiling::SearchOutcome::Stopped:
      return QCoreApplication::translate("tilearea::SearchStatus", "Stopped after %1 of exhaustive search")
          .arg(Seconds(elapsedSecs));
    case tiling::SearchOutcome::Exhausted:
      return NoTilingText(elapsedSecs);
  }
  return QString();
}

}  // namespace tilearea
