// The ".til" tile file: one record per line, "TABLESIZE <width>,<height>" and
// "TILE <Id>,<Height>,<Width>,<Count>,<Color>". Plain C++, no Qt: the main window,
// tilefill and the tests share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tiletable.h"

namespace tiling {

inline constexpr const char* kDefaultTileColor = "008080";

// Takes the next field off the front of `line` and hands it back in `token`.
// Commas, blanks and tabs separate fields; blanks and tabs in front of a field are
// skipped; a blank or tab in front of a comma ends the field and leaves the comma
// to open an empty one. Once the line is used up every further field is empty.
void NextToken(std::string& line, std::string& token);

// The same field splitting as NextToken, over a view of the line and an index, so
// that taking fields off a very long line costs nothing per field beyond the field.
class FieldReader {
 public:
  explicit FieldReader(std::string_view line);
  // The next field; empty once the line is used up.
  std::string_view Next();
  // What NextToken would have left in the line after the same calls.
  std::string Rest() const;

 private:
  std::string_view line_;
  bool extraComma_ = false;  // NextToken appends a comma to a line not ending in one
  size_t pos_ = 0;
  bool started_ = false;
  size_t Size() const { return line_.size() + (extraComma_ ? 1 : 0); }
  char At(size_t i) const { return i < line_.size() ? line_[i] : ','; }
};

// Splits a file's bytes into its lines: a CR ends a line and an LF directly after
// it belongs to that line end; any other LF is an ordinary byte. A byte 26 ends the
// file; the last line needs no line end. The views point into `bytes`.
std::vector<std::string_view> SplitTileFileLines(std::string_view bytes);

// What reading a tile file yields: the tile rows in file order (Id, Height, Width,
// Count, Color as text, Color "008080" when the line left it empty) and the area
// values of the last "TABLESIZE" line, if any (both are set together).
struct TileFileContent {
  std::vector<PlainTileTable::Row> rows;
  std::optional<int32_t> areaWidth;
  std::optional<int32_t> areaHeight;
  bool operator==(const TileFileContent&) const = default;
};

// Reads a whole tile file from its bytes. A "TABLESIZE" field that is not an integer
// fails with "'<field>' is not a valid integer value"; nothing is returned then, so a
// load that fails changes nothing.
TileFileContent ParseTileFile(std::string_view bytes);

// The bytes of the file at `path`, read in full. Failures raise tiling::Error with
// "File not found", "Invalid filename", "File access denied", "Too many open files",
// "Disk full" or "I/O error <errno>".
std::string ReadFileBytes(const std::string& path);

// ReadFileBytes then ParseTileFile.
TileFileContent LoadTileFile(const std::string& path);

// Puts read content into a table: cuts it down to its header row, appends the rows,
// then sets the area width and the area height when the file gave them.
void ApplyTileFile(const TileFileContent& content, PlainTileTable& table);

// The bytes a save writes: "TABLESIZE <w>,<h>" with the area values in decimal, then
// one "TILE Id,Height,Width,Count,Color" line per tile row with each cell's text as
// the table holds it; every line ends with CR LF.
std::string FormatTileFile(const TileTable& table);
std::string FormatTileFile(int64_t areaWidth, int64_t areaHeight, const std::vector<PlainTileTable::Row>& rows);

// The message for a failed file operation with the given errno; `path` tells a
// missing file from a missing folder.
std::string FileErrorMessage(int err, const std::string& path);

}  // namespace tiling
