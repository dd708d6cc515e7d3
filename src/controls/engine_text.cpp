// SPDX-License-Identifier: MIT
#include "controls/engine_text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <vector>

namespace tilearea {

namespace {

constexpr const char* kContext = "EngineMessage";

// A form of the engine's messages: the text with %1, %2... where its values go.
// `nested` has bit n-1 set where %n is itself one of these messages (the reason of a
// damaged line, the failure of a save) or a part of one, translated in its turn. A
// `part` is only ever such a value, never a line of its own: a line of the platform's
// or a file's name that happens to read like one stays as it is.
struct Form {
  const char* text;
  unsigned nested = 0;
  bool part = false;
};

// Every message the engine, the reader, the file layer and the windows' own
// arithmetic raise as tiling::Error, and the program's shown lines built on them.
// The forms that embed another come first.
const Form kForms[] = {
    // The reader: a damaged record, its line and why.
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' line %2: %3"), 0b100},
    {QT_TRANSLATE_NOOP("EngineMessage", "Line %1: %2"), 0b10},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not a valid tile Id")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is a tile Id of more than %2 characters")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not the label of a held pattern")},
    {QT_TRANSLATE_NOOP("EngineMessage", "a part not to be tiled needs four values: left, top, width and height")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "the tile placed at column %1, row %2, %3 wide and %4 high, does not lie within its pattern's "
                       "area of %5 x %6")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "the tile placed at column %1, row %2, %3 wide and %4 high, does not lie within %5 x %6 cells")},
    {QT_TRANSLATE_NOOP("EngineMessage", "the tile placed at column %1, row %2, %3 wide and %4 high, overlaps another")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "a held pattern of %1 x %2 whose tiles reach %3 x %4 cells fits no grid of at most %5 x %6 "
                       "cells")},
    {QT_TRANSLATE_NOOP("EngineMessage", "a REDUCED record holds no values")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not a way of cutting at the edges (end or centre)")},
    {QT_TRANSLATE_NOOP("EngineMessage", "the grid unit of a cut pattern is below 1")},
    {QT_TRANSLATE_NOOP("EngineMessage", "a cut pattern's area is below 0")},
    {QT_TRANSLATE_NOOP("EngineMessage", "a cut pattern's grid is larger than %1 x %2 cells")},
    {QT_TRANSLATE_NOOP("EngineMessage", "the CUT record does not give its PATTERN record's area and cells")},
    {QT_TRANSLATE_NOOP("EngineMessage", "a PLACE record before any PATTERN record")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is too large for a tile file")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not a tile file")},
    // Files.
    {QT_TRANSLATE_NOOP("EngineMessage", "A save of '%1' that was cut short has been finished.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "A save of '%1' that was cut short could not be finished: %2"), 0b10},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "'%1' can only be written in place, and its redo copy cannot be kept in '%2': %3"),
     0b100},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is a link to '%2', and the folder '%3' does not exist")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not a regular file")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' cannot be made")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Invalid filename")},
    {QT_TRANSLATE_NOOP("EngineMessage", "File not found")},
    {QT_TRANSLATE_NOOP("EngineMessage", "File access denied")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Too many open files")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Disk full")},
    {QT_TRANSLATE_NOOP("EngineMessage", "I/O error %1")},
    // Arithmetic and values.
    {QT_TRANSLATE_NOOP("EngineMessage", "Range check error")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Division by zero")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Floating point division by zero")},
    {QT_TRANSLATE_NOOP("EngineMessage", "'%1' is not a valid integer value")},
    // The limit a "Range check error" met, on its second line.
    {QT_TRANSLATE_NOOP("EngineMessage", "The tile table is empty: add a tile type first.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The table holds %1 tile types; a search takes at most %2.")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "Tile type \"%1\" has a side of %2 grid units%3; a side may be 1 to %4 grid units."),
     0b100},
    {QT_TRANSLATE_NOOP("EngineMessage", "The area is %1 grid cells wide%2; it may be 0 to %3."), 0b10},
    {QT_TRANSLATE_NOOP("EngineMessage", "The area is %1 grid cells high%2; it may be 0 to %3."), 0b10},
    {QT_TRANSLATE_NOOP("EngineMessage", " (%1 length units at a grid unit of %2)"), 0, true},
    {QT_TRANSLATE_NOOP("EngineMessage", " (%1 length units at a grid unit of %2, cut at the edges)"), 0, true},
    // What the tiles in stock cannot do, found before a search.
    {QT_TRANSLATE_NOOP("EngineMessage", "No tiles are in stock: every count is 0.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Raise the count of the tiles to lay, then search again.")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The tiles in stock cannot cover the area: together they cover %1 grid cells, and the area "
                       "has %2 to cover (%3 short).")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Add tiles or raise their counts, then search again.")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: it is %1 wide, and no sum of the tile sides in stock (%2) makes "
                       "%3."),
     0b10},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: it is %1 high, and no sum of the tile sides in stock (%2) makes "
                       "%3."),
     0b10},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: row %1 of the grid has a free run of %2 between parts left free, "
                       "and no sum of the tile sides in stock (%3) makes %4."),
     0b100},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: column %1 of the grid has a free run of %2 between parts left "
                       "free, and no sum of the tile sides in stock (%3) makes %4."),
     0b100},
    {QT_TRANSLATE_NOOP("EngineMessage", "Add tiles whose sides make it, then search again.")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: cut at the edges, its grid is %1 wide, and no sum of the tile "
                       "sides in stock (%2) makes %3."),
     0b10},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The area cannot be covered: cut at the edges, its grid is %1 high, and no sum of the tile "
                       "sides in stock (%2) makes %3."),
     0b10},
    // The smallest cut piece that no tile side can keep at an edge, found before a search.
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The smallest cut piece of %1 cannot be kept at %2: the grid leaves a strip of %3 there, and "
                       "the tile sides in stock (%4) leave at most %5."),
     0b1010},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "Lower the smallest cut piece, or add tiles whose sides leave more, then search again.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "the left edge"), 0, true},
    {QT_TRANSLATE_NOOP("EngineMessage", "the right edge"), 0, true},
    {QT_TRANSLATE_NOOP("EngineMessage", "the top edge"), 0, true},
    {QT_TRANSLATE_NOOP("EngineMessage", "the bottom edge"), 0, true},
    // The last two of a list of numbers ("30, 60 and 90").
    {QT_TRANSLATE_NOOP("EngineMessage", "%1 and %2"), 0, true},
    // The searches.
    {QT_TRANSLATE_NOOP("EngineMessage", "No tiling of this area exists with these tiles.")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "The exhaustive search was cut short by the time limit: it found no tiling, and it has not "
                       "shown that none exists.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Raise the run time and search again.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "System Error: Selected Tile didn't fit")},
    {QT_TRANSLATE_NOOP("EngineMessage", "No complete tilings found in ")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Retry or increase tile set and then retry")},
    // The windows' own, raised as the engine's are.
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "%1 cannot be drawn with the tile sizes of the table: its tiles reach %2 x %3 cells, and at a "
                       "grid unit of %4 its area of %5 x %6 is %7 x %8 cells")},
    {QT_TRANSLATE_NOOP("EngineMessage",
                       "%1 cannot be drawn with the tile sizes of the table: its tiles were cut at the edges on a grid "
                       "unit of %2, and the table's is %3")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Printer selected is not valid")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The picture could not be made.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The drawing could not be made.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Out of memory")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The print job \"%1\" did not reach the printer%2.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The print system says: %1")},
    {QT_TRANSLATE_NOOP("EngineMessage", "The print job \"%1\" did not reach the printer%2: %3"), 0b100},
    {QT_TRANSLATE_NOOP("EngineMessage", "the print system (CUPS) is not running, or cannot be reached."), 0, true},
    {QT_TRANSLATE_NOOP("EngineMessage", "The print system (CUPS) is not running, or cannot be reached.")},
    {QT_TRANSLATE_NOOP("EngineMessage", "Start the print service, then print again.")},
};

struct CompiledForm {
  const Form* form;
  QRegularExpression pattern;
};

// Each form as a whole-line pattern: its text literally, each %n a value (the
// shortest that fits).
const std::vector<CompiledForm>& Compiled() {
  static const std::vector<CompiledForm> compiled = [] {
    static const QRegularExpression kPlaceholder(QStringLiteral("%[1-9]"));
    std::vector<CompiledForm> forms;
    for (const Form& form : kForms) {
      const QString text = QString::fromLatin1(form.text);
      QString pattern = QStringLiteral("\\A");
      qsizetype at = 0;
      for (const auto& match : kPlaceholder.globalMatch(text)) {
        pattern += QRegularExpression::escape(text.mid(at, match.capturedStart() - at)) + QStringLiteral("(.*?)");
        at = match.capturedEnd();
      }
      pattern += QRegularExpression::escape(text.mid(at)) + QStringLiteral("\\z");
      forms.push_back({&form, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)});
    }
    return forms;
  }();
  return compiled;
}

// `text` with each %n replaced by values[n-1], in one pass (a value holding "%2"
// stays as it is).
QString Fill(const QString& text, const QStringList& values) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      const qsizetype n = text[i + 1].unicode() - u'1';
      if (n < values.size()) {
        out += values[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// `line` in the installed translation; `part`: a value inside another message.
QString TranslatedLine(const QString& line, bool part) {
  for (const CompiledForm& c : Compiled()) {
    if (c.form->part && !part) continue;
    // A form without a translation would give the line back as it is.
    const QString translation = QCoreApplication::translate(kContext, c.form->text);
    if (translation == QLatin1String(c.form->text)) continue;
    const QRegularExpressionMatch match = c.pattern.match(line);
    if (!match.hasMatch()) continue;
    QStringList values;
    for (int n = 1; n <= match.lastCapturedIndex(); ++n) {
      const QString value = match.captured(n);
      values << ((c.form->nested >> (n - 1)) & 1u ? TranslatedLine(value, true) : value);
    }
    return Fill(translation, values);
  }
  return line;
}

}  // namespace

QString TranslatedMessage(const QString& message) {
  QString out;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= message.size(); ++i) {
    if (i < message.size() && message[i] != u'\n' && message[i] != u'\r') continue;
    out += TranslatedLine(message.mid(start, i - start), false);
    if (i < message.size()) out += message[i];
    start = i + 1;
  }
  return out;
}

}  // namespace tilearea
