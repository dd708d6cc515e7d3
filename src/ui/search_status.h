// SPDX-License-Identifier: MIT
// The texts of the window's status line: a running search's progress, and how the
// last search ended. Numbers follow the default locale (QLocale()).
#pragma once

#include <QString>
#include <cstdint>

#include <optional>
#include <string>

#include "engine/exhaustive.h"
#include "engine/fill_engine.h"

namespace tilearea {

// Times are given in one form everywhere: two decimals under ten seconds, one beyond
// ("0.42 s", "12.5 s").
QString SecondsText(double secs);
// "Searching: 1,234 fills tried, 3.20 s of 30 s, best fill 87 % of the area"
QString SearchProgressText(const tiling::SearchStats& stats, double elapsedSecs, int32_t maxRunSecs);
// "Covered in 0.42 s after 12 fills", "Gave up after 30.0 s (4,567 fills, best 93 %)",
// "Stopped after 3.1 s (4,567 fills, best 93 %)"; Exhausted as ExhaustiveEndText.
QString SearchEndText(tiling::SearchOutcome outcome, const tiling::SearchStats& stats, double elapsedSecs);
// What follows the random fill's give-up text on the status line: that the other
// method may cover the area.
QString ExhaustiveHintText();
// "Search ended by an error after 0.01 s: Range check error"
QString SearchErrorText(const QString& message, double elapsedSecs);
// A search not made, for the reason given: "Not searched: <reason>"
QString NotSearchedText(const QString& reason);
// While an exhaustive search runs: "Exhaustive search: 3.20 s of 30 s, 1,234,567 states
// tried, deepest cover 97 % (873 of 900 cells), 45,678 dead states remembered".
QString ExhaustiveProgressText(const tiling::ExhaustiveStats& figures, double elapsedSecs, int32_t maxRunSecs);
// The deepest cover in whole percent of the cells to cover, rounded down (100 only
// when they are all covered); 0 for none to cover.
int DeepestPercent(const tiling::ExhaustiveStats& figures);
// While the tilings are counted: "Counting the tilings: 3.20 s of 30 s".
QString CountProgressText(double elapsedSecs, int32_t maxRunSecs);
// Decimal digits in groups of three with the locale's separator ("1,234,567").
QString GroupedDigits(const std::string& digits);
// The texts of a count's end. `outcome` as the search command gives it: Exhausted for
// a complete count, Stopped, or GaveUp when the time limit passed.
struct CountTexts {
  QString status;                  // the status line: the number in full up to kStatusDigits digits
  QString toolTip;                 // the status line's: the whole number when the line shortens it
  std::optional<QString> message;  // the message box, none for a count stopped
};
inline constexpr int kStatusDigits = 40;
CountTexts CountEndTexts(const tiling::TilingCount& count, tiling::SearchOutcome outcome, double elapsedSecs);
// After an exhaustive search: "Covered in 0.42 s by the exhaustive search", ..., and
// for an exhausted one "No tiling exists: every way of filling the area tried in 0.01 s".
QString ExhaustiveEndText(tiling::SearchOutcome outcome, double elapsedSecs);
// The largest share of the area one fill covered, in whole percent rounded down (so
// 100 only for a covered area); 0 for an area without cells.
int BestFillPercent(const tiling::SearchStats& stats);

}  // namespace tilearea
