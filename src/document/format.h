// SPDX-License-Identifier: MIT
// The ".til" tile file: one record per line, "TABLESIZE <width>,<height>",
// "TILE <Id>,<Height>,<Width>,<Count>,<Color>" and "EXCLUDE <left>,<top>,<width>,
// <height>" (a part of the area not to be tiled, in length units from its top-left
// corner), then the held patterns: per pattern one "PATTERN <label>,<area width>,
// <area height>[,<left>,<top>,<width>,<height>]..." (its parts not to be tiled, four
// values each), a "REDUCED" line when its tiles were taken out of the counts as it
// was held, and one "PLACE <col>,<row>,<width>,<height>,<Id>,<colour>" per placed
// tile (grid units, the colour as a decimal number). A pattern whose tiles were cut
// at the area's edges has its grid's area and the cells without floor on its
// "PATTERN" line, then, after the "REDUCED" line if any, a "CUT <end|centre>,<unit>,
// <area width>,<area height>[,<left>,<top>,<width>,<height>]..." line with the real
// area and its parts not to be tiled (engine/cut_edges.h), so that a reader that
// knows no "CUT" reads the tiles as they lie on the grid.
//
// A line whose first field names none of these is a comment, and so is one named
// "EXCLUDE", "PATTERN", "PLACE" or "REDUCED" that is not that record in full, as the
// files of the first readers, which knew only "TILE" and "TABLESIZE", may hold such
// lines. Within a held pattern (from a "PATTERN" in full to the next) its records
// must be whole, so that a pattern is never read in part; a "CUT" line there is a
// record only in full, before the pattern's first "PLACE", the first of its kind and
// giving the "PATTERN" line's area and cells, and a comment otherwise. Readers that
// know only the tile set skip the held patterns' records as they skip any other
// line, and readers that know no "REDUCED" or "CUT" skip that line.
// Plain C++, no Qt; the tile-set document (document/document.h) opens and saves
// through it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model.h"
#include "engine/tiletable.h"
#include "files/files.h"

namespace tiling {

inline constexpr const char* kDefaultTileColor = "008080";

// Takes the fields of a line off its front, one after another. Commas, blanks and
// tabs separate fields; blanks and tabs in front of a field are skipped; a blank or
// tab in front of a comma ends the field and leaves the comma to open an empty one.
// Once the line is used up every further field is empty. It reads a view of the
// line with an index, so taking fields off a very long line costs nothing per field
// beyond the field.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line);
  // The next field; empty once the line is used up.
  std::string_view Next();
  // Whether the rest holds a field that is not empty; it looks no further than the
  // next such field, so asking after every field keeps a pass over a line linear.
  bool MoreFields() const;

 private:
  std::string_view line_;
  // The line is read as if a comma followed it when it does not end in one, so that
  // its last field ends like every other.
  bool extraComma_ = false;
  size_t pos_ = 0;
  bool started_ = false;
  size_t Size() const { return line_.size() + (extraComma_ ? 1 : 0); }
  char At(size_t i) const { return i < line_.size() ? line_[i] : ','; }
};

// Splits a file's bytes into its lines: a CR, an LF or a CR LF ends a line, so files
// from any text editor read line by line. A byte 26 ends the file; the last line
// needs no line end. The views point into `bytes`.
std::vector<std::string_view> SplitTileFileLines(std::string_view bytes);

// What reading a tile file yields: the tile rows in file order (Id, Height, Width,
// Count, Color as text, Color "008080" when the line left it empty), the area values
// of the last "TABLESIZE" line, if any (both are set together), and the "EXCLUDE"
// rectangles in file order, each as written (none of them is judged here).
// A held pattern as the file keeps it: its label ("#" and the number it was held
// under, as written) and the pattern with its placements, area and exclusions.
struct THeldRecord {
  std::string label;
  TSavedfig pattern;
  // Its tiles were taken out of the counts when it was held, so what is left of each
  // tile type is the count as it stands.
  bool tilesTakenOut = false;
  bool operator==(const THeldRecord&) const = default;
};

struct TileFileContent {
  std::vector<PlainTileTable::Row> rows;
  std::optional<int32_t> areaWidth;
  std::optional<int32_t> areaHeight;
  std::vector<TExclusion> exclusions;
  std::vector<THeldRecord> held;  // in file order
  bool operator==(const TileFileContent&) const = default;
};

// The number of a held pattern's label: "#" and decimal digits whose value fits in
// 32 bits ("#12" gives 12). None for any other text.
std::optional<int32_t> HeldLabelNumber(std::string_view label);

// The "PATTERN" line, the "REDUCED" line when its tiles were taken out, and the
// "PLACE" lines of one held pattern, each with its CR LF.
// A tile Id's blanks, tabs, commas, line ends, byte 26 and "%" are written as "%"
// and two hexadecimal digits, so that every Id comes back as it was.
std::string HeldPatternLines(const THeldRecord& held);

// One "EXCLUDE left,top,width,height" line in decimal, with its CR LF.
std::string ExcludeLine(const TExclusion& exclusion);

// Reads a whole tile file from its bytes. A "TABLESIZE" field that is not an integer
// fails with "'<field>' is not a valid integer value". A damaged record of a held
// pattern fails with a message naming the file and the line (DamagedRecordMessage),
// and so does a "PLACE" record before any pattern and a held pattern that the
// program cannot have held: a tile outside its area or over another, or an area that
// no grid unit makes one of at most kMaxAreaCells x kMaxAreaCells cells holding its
// tiles. Nothing is returned then, so a load that fails changes nothing.
TileFileContent ParseTileFile(std::string_view bytes, std::string_view shownName = {});

// "'<name>' line <n>: <reason>" ("Line <n>: <reason>" without a name).
std::string DamagedRecordMessage(std::string_view shownName, size_t line, std::string_view reason);

// The largest tile file read. A tile set of the engine's 16 types takes a few hundred
// bytes; this leaves room for any table a person keeps, and stops what is plainly
// not a tile set before it is read.
inline constexpr size_t kMaxTileFileBytes = size_t{32} << 20;

// The bytes of the tile file at `path`, read in full. Only a regular file is read
// ("'<shownName>' is not a regular file"), and none larger than kMaxTileFileBytes
// ("'<shownName>' is too large for a tile file"). Other failures raise tiling::Error
// with FileErrorMessage: "File not found", "Invalid filename", "File access denied"...
// `stamp`, if given, gets what the file read was (files/files.h).
std::string ReadFileBytes(const std::string& path, std::string_view shownName, FileStamp* stamp = nullptr);
std::string ReadFileBytes(const std::string& path);  // shown by its path

// Whether read content holds a record at all: a "TILE", "TABLESIZE", "EXCLUDE" or
// "PATTERN" line.
bool HoldsRecords(const TileFileContent& content);
// "'<name>' is not a tile file"
std::string NotATileFileMessage(std::string_view name);

// ReadFileBytes then ParseTileFile; content without a single record fails with
// NotATileFileMessage, so that opening a text file or a picture changes nothing.
TileFileContent LoadTileFile(const std::string& path, std::string_view shownName, FileStamp* stamp = nullptr);
TileFileContent LoadTileFile(const std::string& path);  // shown by its path

// Puts read content into a table: its rows replace the table's below the header row,
// then the area width and the area height are set when the file gave them. The
// exclusions and the held patterns are not part of the table: the caller keeps them.
void ApplyTileFile(TileFileContent content, PlainTileTable& table);

// The bytes a save writes: "TABLESIZE <w>,<h>" with the area values in decimal, then
// one "TILE Id,Height,Width,Count,Color" line per tile row with each cell's text as
// the table holds it, then one ExcludeLine per exclusion in order, then the
// HeldPatternLines of each held pattern in order; every line ends with CR LF.
// Without exclusions and held patterns nothing follows the "TILE" lines.
std::string FormatTileFile(const TileTable& table, std::span<const TExclusion> exclusions = {},
                           std::span<const THeldRecord> held = {});
std::string FormatTileFile(int64_t areaWidth, int64_t areaHeight, std::span<const PlainTileTable::Row> rows,
                           std::span<const TExclusion> exclusions = {}, std::span<const THeldRecord> held = {});

}  // namespace tiling
