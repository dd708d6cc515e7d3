// SPDX-License-Identifier: MIT
#include "ui/search_status.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <string>

namespace tilearea {

namespace {

// Turns the figures and outcome of a search or a tilings count into the translated sentences shown
// to the user. The functions keep no state: the caller passes in the statistics and elapsed time
// and gets back finished text, with grouping and decimals taken from the default locale at the
// moment of the call. Small helpers format numbers, times and singular or plural nouns, and the
// public functions insert those pieces into whole sentences. The count's end is the richest case,
// as one result carries a status line, a tool tip and an optional message, each showing the same
// digits differently.
QString Count(uint64_t n) { return QLocale().toString(static_cast<qulonglong>(n)); }

// Singular and plural are separate source strings, so each is translated on its own. Only exactly
// 1 takes the singular; 0 reads "0 fills".
QString Fills(uint64_t n) {
  return (n == 1 ? QCoreApplication::translate("tilearea::SearchStatus", "%1 fill")
                 : QCoreApplication::translate("tilearea::SearchStatus", "%1 fills"))
      .arg(Count(n));
}

QString Seconds(double s) { return SecondsText(s); }

// Shared by SearchEndText and ExhaustiveEndText, so a proof that nothing fits reads the same
// whichever of them reports it.
QString NoTilingText(double elapsedSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus",
                                     "No tiling exists: every way of filling the area tried in %1")
      .arg(Seconds(elapsedSecs));
}

}  // namespace

// The clamp turns a negative time into 0. With 0.0 as the first argument, std::max also gives 0
// for a NaN, since the comparison with it is false.
QString SecondsText(double s) {
  s = std::max(0.0, s);
  // Rounded first, so that 9.996 s reads "10.0 s" rather than "10.00 s".
  const bool fine = std::round(s * 100.0) < 1000.0;
  // The switch happens at 9.995: 9.994 rounds to 999 hundredths and keeps two decimals ("9.99 s"),
  // while 1000 hundredths or more take one.
  return QLocale().toString(s, 'f', fine ? 2 : 1) + QStringLiteral(" s");
}

// The translation context here is "TForm1", unlike the rest of these texts. Translations are
// looked up by context and source text together, so changing either loses the existing
// translation.
QString NotSearchedText(const QString& reason) {
  return QCoreApplication::translate("TForm1", "Not searched: %1").arg(reason);
}

int BestFillPercent(const tiling::SearchStats& stats) {
  // Keeps the division below from dividing by zero when the area has no cells.
  if (stats.areaCells <= 0 || stats.bestCovered <= 0) return 0;
  // Widened to 64 bits before the multiplication, so the factor 100 cannot overflow a 32-bit cell
  // count. The division truncates: 899 of 900 cells gives 89900 / 900 = 99, not 100.
  const int64_t percent = int64_t{stats.bestCovered} * 100 / stats.areaCells;
  return static_cast<int>(std::min<int64_t>(percent, 100));
}

QString SearchProgressText(const tiling::SearchStats& stats, double elapsedSecs, int32_t maxRunSecs) {
  // The four values go in through one arg() call, which replaces the markers in a single pass. The
  // "%" after %4 has no digit behind it, so it stays as a plain percent sign.
  return QCoreApplication::translate("tilearea::SearchStatus",
                                     "Searching: %1 tried, %2 of %3 s, best fill %4 % of the area")
      .arg(Fills(stats.fills), SecondsText(elapsedSecs), QLocale().toString(maxRunSecs),
           QString::number(BestFillPercent(stats)));
}

QString SearchEndText(tiling::SearchOutcome outcome, const tiling::SearchStats& stats, double elapsedSecs) {
  // Built ahead of the switch because both GaveUp and Stopped append it; the other outcomes leave
  // it unused.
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
  // Reached only for a value that is none of the enumerators. The switch has no default, so a
  // compiler that warns about unhandled enumerators can point out a new one.
  return QString();
}

QString ExhaustiveHintText() {
  return QCoreApplication::translate("tilearea::SearchStatus", "; the exhaustive search (Options) may cover the area");
}

// The time and the message are passed to one arg() call, so a "%1" inside the message is shown as
// it is. Chained calls would let a later value replace it.
QString SearchErrorText(const QString& message, double elapsedSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus", "Search ended by an error after %1: %2")
      .arg(Seconds(elapsedSecs), message);
}

int DeepestPercent(const tiling::ExhaustiveStats& figures) {
  // No cells to cover, or nothing covered yet, reads as 0 and avoids a division by zero.
  if (figures.cells <= 0 || figures.deepest <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(figures.deepest * 100 / figures.cells, 100));
}

QString ExhaustiveProgressText(const tiling::ExhaustiveStats& figures, double elapsedSecs, int32_t maxRunSecs) {
  // The noun phrases are chosen first, each with its own %1. That marker is filled before the
  // phrase goes into the outer sentence, so it cannot clash with the sentence's %1.
  const QString states = figures.nodes == 1 ? QCoreApplication::translate("tilearea::SearchStatus", "%1 state tried")
                                            : QCoreApplication::translate("tilearea::SearchStatus", "%1 states tried");
  const QString dead = figures.remembered == 1
                           ? QCoreApplication::translate("tilearea::SearchStatus", "%1 dead state remembered")
                           : QCoreApplication::translate("tilearea::SearchStatus", "%1 dead states remembered");
  return QCoreApplication::translate("tilearea::SearchStatus",
                                     "Exhaustive search: %1 of %2 s, %3, deepest cover %4 % (%5 of %6 cells), %7")
      .arg(SecondsText(elapsedSecs), QLocale().toString(maxRunSecs), states.arg(Count(figures.nodes)),
           QString::number(DeepestPercent(figures)), QLocale().toString(static_cast<qlonglong>(figures.deepest)),
           QLocale().toString(static_cast<qlonglong>(figures.cells)), dead.arg(Count(figures.remembered)));
}

QString CountProgressText(double elapsedSecs, int32_t maxRunSecs) {
  return QCoreApplication::translate("tilearea::SearchStatus", "Counting the tilings: %1 of %2 s")
      .arg(SecondsText(elapsedSecs), QLocale().toString(maxRunSecs));
}

QString GroupedDigits(const std::string& digits) {
  const QString separator = QLocale().groupSeparator();
  QString text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the digits left, this one included, are a multiple of
    // three. For "1234567" that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The i >
    // 0 test avoids a leading separator for "123456".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text += QLatin1Char(digits[i]);
  }
  return text;
}

namespace {

// Groups of three digits on one line of the message box.
constexpr int kGroupsPerLine = 10;

// The noun follows the count itself, not `number`, which is already formatted and may be shortened
// or broken into lines.
QString Tilings(const tiling::TilingCount& count, const QString& number) {
  return count.count == 1 ? QCoreApplication::translate("tilearea::SearchStatus", "%1 tiling").arg(number)
                          : QCoreApplication::translate("tilearea::SearchStatus", "%1 tilings").arg(number);
}

// The number for the status line: in full up to kStatusDigits digits, else its first
// digits and how many there are.
QString StatusNumber(const std::string& digits) {
  if (digits.size() <= static_cast<size_t>(kStatusDigits)) return GroupedDigits(digits);
  // Leaves a multiple of three digits cut off, so the groups shown match those of the whole
  // number. With 41 digits, lead is 12 + 2 = 14 and 27 are dropped. The earlier return ensures
  // that there are more digits than lead.
  const size_t lead = 12 + digits.size() % 3;
  QString first = GroupedDigits(digits.substr(0, lead));
  return QCoreApplication::translate("tilearea::SearchStatus", "%1... (%2 digits)")
      .arg(first, QLocale().toString(static_cast<qulonglong>(digits.size())));
}

// The number for the message box, in lines of kGroupsPerLine groups.
QString MessageNumber(const std::string& digits) {
  const QString separator = QLocale().groupSeparator();
  QString text;
  size_t group = 0;
  for (size_t at = 0; at < digits.size(); ++group) {
    // Only the first group may be short: it takes the one or two digits left over from groups of
    // three, so later groups are full and `at` ends exactly at the size.
    const size_t length = at == 0 && digits.size() % 3 != 0 ? digits.size() % 3 : 3;
    // The separator stays at the end of the line before a break. With 31 digits the groups are 1 +
    // 10 x 3: the first ten groups (28 digits) fill a line and the last three digits start the
    // next. Up to 30 digits fit on one line.
    if (at > 0) text += group % kGroupsPerLine == 0 ? separator + QLatin1Char('\n') : separator;
    text += QString::fromStdString(digits.substr(at, length));
    at += length;
  }
  return text;
}

}  // namespace

CountTexts CountEndTexts(const tiling::TilingCount& count, tiling::SearchOutcome outcome, double elapsedSecs) {
  const std::string digits = count.ToString();
  const QString time = SecondsText(elapsedSecs);
  const bool bySearch = count.method == tiling::CountMethod::Search;
  CountTexts texts;
  // Set before the outcome is looked at, so a partial count with a long number gets the tool tip
  // too.
  if (digits.size() > static_cast<size_t>(kStatusDigits)) texts.toolTip = GroupedDigits(digits);
  // For a count, Exhausted means that the number is complete, whereas the search texts use the
  // same outcome to say that no tiling exists.
  if (outcome == tiling::SearchOutcome::Exhausted) {
    texts.status = QCoreApplication::translate("tilearea::SearchStatus", "%1, counted in %2")
                       .arg(Tilings(count, StatusNumber(digits)), time);
    const QString number = MessageNumber(digits);
    // A number that wraps starts on a line of its own, so its lines of groups begin at the same
    // edge; a short one stays behind the colon.
    QString message =
        number.contains(QLatin1Char('\n'))
            ? QCoreApplication::translate("tilearea::SearchStatus", "Tilings of the area with these tiles:\n%1")
                  .arg(number)
            : QCoreApplication::translate("tilearea::SearchStatus", "Tilings of the area with these tiles: %1")
                  .arg(number);
    message +=
        QLatin1String("\n\n") + QCoreApplication::translate("tilearea::SearchStatus", "Counted in %1.").arg(time);
    if (bySearch) {
      texts.status += QCoreApplication::translate("tilearea::SearchStatus", " by the search");
      message += QLatin1Char(' ') + QCoreApplication::translate("tilearea::SearchStatus",
                                                                "The count over the frontier would have needed more "
                                                                "memory than it may take, so the search counted them.");
    }
    texts.message = message;
    return texts;
  }
  // Cut short: only the search has counted part of the tilings on its way.
  const bool some = bySearch && count.count > 0;
  // Without a partial number this stays empty, and the texts below then use their variants without
  // a count.
  const QString atLeast = some ? QCoreApplication::translate("tilearea::SearchStatus", "at least %1")
                                     .arg(Tilings(count, StatusNumber(digits)))
                               : QString();
  // Returns with `message` unset, which tells the caller that there is no box to show.
  if (outcome == tiling::SearchOutcome::Stopped) {
    texts.status = some ? QCoreApplication::translate("tilearea::SearchStatus", "Count stopped after %1: %2 so far")
                              .arg(time, atLeast)
                        : QCoreApplication::translate("tilearea::SearchStatus", "Count stopped after %1").arg(time);
    return texts;
  }
  // Whatever is neither Exhausted nor Stopped ends up here and is worded as the time limit having
  // passed.
  texts.status = some ? QCoreApplication::translate("tilearea::SearchStatus",
                                                    "Count cut short by the time limit after %1: %2 so far")
                            .arg(time, atLeast)
                      : QCoreApplication::translate("tilearea::SearchStatus",
                                                    "Count cut short by the time limit after %1: the number of "
                                                    "tilings is not known")
                            .arg(time);
  // Uses the digits in full through MessageNumber, where the status line may shorten them.
  texts.message =
      (some ? QCoreApplication::translate("tilearea::SearchStatus",
                                          "The count was cut short by the time limit after %1: it has found %2 so "
                                          "far, and there may be more.")
                  .arg(time, Tilings(count, MessageNumber(digits)))
            : QCoreApplication::translate("tilearea::SearchStatus",
                                          "The count was cut short by the time limit after %1: the number of "
                                          "tilings is not known.")
                  .arg(time)) +
      QLatin1Char('\n') +
      QCoreApplication::translate("tilearea::SearchStatus", "Raise the run time (Options) and count again.");
  return texts;
}

// GaveUp and Exhausted must stay distinct: the first says nothing about whether a tiling exists,
// the second states that there is none.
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
