// SPDX-License-Identifier: MIT
#include "document/format.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <utility>

#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "files/files.h"

namespace tiling {

namespace {

bool IsBlankOrTab(char ch) { return ch == ' ' || ch == '\t'; }
bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }

char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The whole field names the record; only the ASCII letters a to z fold.
bool IsRecordName(std::string_view field, std::string_view name) {
  if (field.size() != name.size()) return false;
  for (size_t i = 0; i < field.size(); ++i)
    if (AsciiUpper(field[i]) != name[i]) return false;
  return true;
}

constexpr char kCtrlZ = 26;

// The bytes a tile Id cannot hold as they are in a "PLACE" record: they would end its
// field or its line, or start an escape.
bool NeedsEscape(char ch) {
  return ch == ' ' || ch == '\t' || ch == ',' || ch == '\r' || ch == '\n' || ch == kCtrlZ || ch == '%';
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

std::string EscapeId(std::string_view id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : id) {
    if (NeedsEscape(ch)) {
      const auto byte = static_cast<unsigned char>(ch);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// The values in decimal, separated by commas.
std::string Decimals(std::initializer_list<int32_t> values) {
  std::string out;
  for (const int32_t v : values) {
    if (!out.empty()) out += ',';
    out += std::to_string(v);
  }
  return out;
}

// An exclusion's fields as "EXCLUDE" and "PATTERN" records write them: left, top,
// width and height.
std::string ExclusionFields(const TExclusion& e) { return Decimals({e.Left, e.Top, e.Width, e.Height}); }

// A damaged record: the reason, without the line; ParseTileFile adds where it is.
struct DamagedRecord {
  std::string reason;
};

std::string UnescapeId(std::string_view field) {
  std::string id;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      id += field[i];
      continue;
    }
    const int high = i + 2 < field.size() ? HexValue(field[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(field[i + 2]) : -1;
    if (low < 0) throw DamagedRecord{QuotedMessage(field, " is not a valid tile Id")};
    id += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (id.size() > static_cast<size_t>(kIdLength))
    throw DamagedRecord{
        QuotedMessage(field, " is a tile Id of more than " + std::to_string(kIdLength) + " characters")};
  return id;
}

// A field of a held pattern's record as a number; StrToInt's message as the reason.
int32_t HeldNumber(std::string_view field) {
  int32_t value = 0;
  if (!TryStrToInt(field, value)) throw DamagedRecord{InvalidIntegerMessage(field)};
  return value;
}

// The rest of a held pattern's record: its parts not to be tiled, four numbers each.
void ReadHeldParts(FieldReader& fields, std::vector<TExclusion>& parts) {
  while (fields.MoreFields()) {
    TExclusion e;
    const std::string_view left = fields.Next();
    const std::string_view top = fields.Next();
    const std::string_view width = fields.Next();
    const std::string_view height = fields.Next();
    if (height.empty() && !fields.MoreFields())
      throw DamagedRecord{"a part not to be tiled needs four values: left, top, width and height"};
    e.Left = HeldNumber(left);
    e.Top = HeldNumber(top);
    e.Width = HeldNumber(width);
    e.Height = HeldNumber(height);
    parts.push_back(e);
  }
}

THeldRecord ReadPatternRecord(FieldReader& fields) {
  THeldRecord held;
  held.label = std::string(fields.Next());
  if (!HeldLabelNumber(held.label))
    throw DamagedRecord{QuotedMessage(held.label, " is not the label of a held pattern")};
  held.pattern.AreaW = HeldNumber(fields.Next());
  held.pattern.AreaH = HeldNumber(fields.Next());
  ReadHeldParts(fields, held.pattern.Exclusions);
  return held;
}

std::string CellsText(int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string PlacedTileText(const TPlacedTile& p) {
  return "the tile placed at column " + std::to_string(p.Col) + ", row " + std::to_string(p.Row) + ", " +
         std::to_string(p.W) + " wide and " + std::to_string(p.H) + " high, ";
}

// The fields of a "PLACE" record: four numbers, an escaped Id and a number.
TPlacedTile ReadPlaceFields(FieldReader& fields) {
  TPlacedTile p;
  p.Col = HeldNumber(fields.Next());
  p.Row = HeldNumber(fields.Next());
  p.W = HeldNumber(fields.Next());
  p.H = HeldNumber(fields.Next());
  const std::string_view id = fields.Next();
  p.Color = HeldNumber(fields.Next());
  p.Id = UnescapeId(id);
  return p;
}

// The program's patterns lie within the engine's largest area; the drawing relies on it.
void CheckPlacement(const TPlacedTile& p) {
  if (p.Col < 0 || p.Row < 0 || p.W < 1 || p.H < 1 || p.W > kMaxAreaCells - p.Col || p.H > kMaxAreaCells - p.Row)
    throw DamagedRecord{PlacedTileText(p) + "does not lie within " + CellsText(kMaxAreaCells, kMaxAreaCells) +
                        " cells"};
}

// Whether `read` takes the line's fields as a record in full; the fields are left as
// they were.
template <typename Read>
bool IsWhole(const FieldReader& fields, Read read) {
  FieldReader probe = fields;
  try {
    read(probe);
    return true;
  } catch (const DamagedRecord&) {
    return false;
  }
}

// A held pattern cut at the edges keeps its grid's area and the cells without floor
// on its "PATTERN" line, so that a reader that knows no "CUT" reads the tiles as
// they lie on the grid; the "CUT" line holds the mode, the grid unit, the real area
// and its parts not to be tiled. The grid's area and cells of a cut pattern, as the
// "PATTERN" line has them.
struct CutGridFields {
  int32_t areaW = 0;
  int32_t areaH = 0;
  std::vector<TExclusion> freeCells;
};
CutGridFields GridFieldsOf(const TSavedfig& pattern) {
  const TCutGrid& grid = pattern.Cut;
  const ScaledArea drawn = AreaAsDrawn(grid.Mode, pattern.AreaH, pattern.AreaW, grid.Unit);
  CutGridFields fields{static_cast<int32_t>(drawn.width), static_cast<int32_t>(drawn.height), {}};
  for (const CellRect& c : FloorMap(grid, pattern.AreaW, pattern.AreaH, pattern.Exclusions).FreeCells())
    fields.freeCells.push_back(TExclusion{c.Col * grid.Unit, c.Row * grid.Unit, c.W * grid.Unit, c.H * grid.Unit});
  return fields;
}

// "CUT <end|centre>,<unit>,<area width>,<area height>[,<left>,<top>,<width>,<height>]...".
// The pattern read from its "PATTERN" line becomes the real one: the real area, its
// parts not to be tiled and the grid, which must give the "PATTERN" line's area and
// cells.
void ReadCutRecord(FieldReader& fields, TSavedfig& pattern) {
  const std::string_view mode = fields.Next();
  TCutGrid grid;
  if (mode == "end")
    grid.Mode = TCutMode::End;
  else if (mode == "centre")
    grid.Mode = TCutMode::Centre;
  else
    throw DamagedRecord{QuotedMessage(mode, " is not a way of cutting at the edges (end or centre)")};
  const int32_t unit = HeldNumber(fields.Next());
  if (unit < 1) throw DamagedRecord{"the grid unit of a cut pattern is below 1"};
  TSavedfig real;
  real.AreaW = HeldNumber(fields.Next());
  real.AreaH = HeldNumber(fields.Next());
  if (real.AreaW < 0 || real.AreaH < 0) throw DamagedRecord{"a cut pattern's area is below 0"};
  ReadHeldParts(fields, real.Exclusions);
  if (CutCells(real.AreaW, unit) > kMaxAreaCells || CutCells(real.AreaH, unit) > kMaxAreaCells)
    throw DamagedRecord{"a cut pattern's grid is larger than " + std::to_string(kMaxAreaCells) + " x " +
                        std::to_string(kMaxAreaCells) + " cells"};
  real.Cut = CutGridOf(grid.Mode, real.AreaW, real.AreaH, unit);
  const CutGridFields expected = GridFieldsOf(real);
  if (expected.areaW != pattern.AreaW || expected.areaH != pattern.AreaH || expected.freeCells != pattern.Exclusions)
    throw DamagedRecord{"the CUT record does not give its PATTERN record's area and cells"};
  pattern.AreaW = real.AreaW;
  pattern.AreaH = real.AreaH;
  pattern.Exclusions = std::move(real.Exclusions);
  pattern.Cut = real.Cut;
}

// "REDUCED": the line holds the name alone.
void ReadReducedRecord(FieldReader& fields) {
  if (fields.MoreFields()) throw DamagedRecord{"a REDUCED record holds no values"};
}

// An "EXCLUDE" record in full: four numbers, read as "TABLESIZE" fields are (fields
// after the fourth are ignored). None for a line that is not one.
std::optional<TExclusion> ReadExcludeRecord(FieldReader& fields) {
  TExclusion e;
  for (int32_t* value : {&e.Left, &e.Top, &e.Width, &e.Height})
    if (!TryStrToInt(fields.Next(), *value)) return std::nullopt;
  return e;
}

// Whether two tiles of one pattern share a cell, for patterns whose tiles span far
// more cells than there are tiles: a sweep down the rows over the column spans of the
// tiles that reach each row, so the cost follows the number of tiles, not their size.
// The index of a tile that overlaps one before it in `placements`, if any.
std::optional<size_t> OverlapBySweep(const std::vector<TPlacedTile>& placements) {
  struct Event {
    int64_t row;
    bool starts;  // a tile's first row; otherwise the row below its last
    size_t index;
  };
  std::vector<Event> events;
  events.reserve(placements.size() * 2);
  for (size_t i = 0; i < placements.size(); ++i) {
    events.push_back({placements[i].Row, true, i});
    events.push_back({int64_t{placements[i].Row} + placements[i].H, false, i});
  }
  // Ends before starts on one row: a tile ending where another starts does not overlap it.
  std::sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.row != b.row ? a.row < b.row : a.starts < b.starts; });
  std::map<int64_t, size_t> spans;  // first column of each tile across the row -> its index
  for (const Event& e : events) {
    const TPlacedTile& p = placements[e.index];
    if (!e.starts) {
      spans.erase(p.Col);
      continue;
    }
    const int64_t end = int64_t{p.Col} + p.W;
    auto next = spans.lower_bound(p.Col);
    std::optional<size_t> other;
    if (next != spans.end() && next->first < end) other = next->second;
    if (!other && next != spans.begin()) {
      const auto before = std::prev(next);
      if (before->first + placements[before->second].W > p.Col) other = before->second;
    }
    if (other) return std::max(*other, e.index);
    spans.emplace(p.Col, e.index);
  }
  return std::nullopt;
}

// The same by marking cells, for the usual pattern whose tiles cover its grid.
std::optional<size_t> OverlapByCells(const std::vector<TPlacedTile>& placements, int64_t cols, int64_t rows) {
  std::vector<bool> taken(static_cast<size_t>(cols * rows));
  for (size_t i = 0; i < placements.size(); ++i) {
    const TPlacedTile& p = placements[i];
    for (int64_t r = p.Row; r < int64_t{p.Row} + p.H; ++r)
      for (int64_t c = p.Col; c < int64_t{p.Col} + p.W; ++c) {
        const size_t cell = static_cast<size_t>(r * cols + c);
        if (taken[cell]) return i;
        taken[cell] = true;
      }
  }
  return std::nullopt;
}

// Whether some grid unit gives the area at most the engine's largest area of cells
// with every tile inside: the unit of the search that found the pattern does, so
// every pattern the program held passes, whatever the tile table became since.
// `right` and `bottom` are the cells the tiles reach, both at least 1. The cells of
// a side at a unit u are side / u: at least `reach` while u <= side / reach, and at
// most kMaxAreaCells once u > side / (kMaxAreaCells + 1).
bool FitsSomeGrid(int64_t areaW, int64_t areaH, int64_t right, int64_t bottom) {
  if (areaW < right || areaH < bottom) return false;
  const int64_t lowest = std::max(areaW / (kMaxAreaCells + 1), areaH / (kMaxAreaCells + 1)) + 1;
  const int64_t highest = std::min(areaW / right, areaH / bottom);
  return lowest <= highest;
}

// Reads the held patterns' records line by line. A held pattern begins at a "PATTERN"
// line that is one in full and goes on to the next such line: within it, every line
// named "PATTERN", "PLACE" or "REDUCED" must be one in full, so that a pattern is
// never read in part. Before the first, such a line that is not one in full is a
// comment, as any other line is, and so is a "REDUCED"; a "PLACE" in full there
// belongs to no pattern.
class HeldReader {
 public:
  explicit HeldReader(std::vector<THeldRecord>& held) : held_(held) {}

  // The line after its name; `name` is one of the four. Raises DamagedRecord.
  void Read(std::string_view name, FieldReader& fields, size_t line) {
    if (!open_) {
      if (IsRecordName(name, "PATTERN") && IsWhole(fields, ReadPatternRecord)) {
        Begin(ReadPatternRecord(fields), line);
      } else if (IsRecordName(name, "PLACE") && IsWhole(fields, ReadPlaceFields)) {
        throw DamagedRecord{"a PLACE record before any PATTERN record"};
      }
      return;
    }
    if (IsRecordName(name, "PATTERN")) {
      THeldRecord next = ReadPatternRecord(fields);
      End();
      Begin(std::move(next), line);
    } else if (IsRecordName(name, "PLACE")) {
      TPlacedTile p = ReadPlaceFields(fields);
      CheckPlacement(p);
      Place(std::move(p), line);
    } else if (IsRecordName(name, "CUT")) {
      // Only a CUT record in full that fits its pattern, before its tiles and the
      // first of its kind, cuts it; any other line of that name is a comment, as it
      // was before the record was.
      TSavedfig& pattern = held_.back().pattern;
      if (pattern.Cut.Mode != TCutMode::None || !pattern.Placements.empty()) return;
      TSavedfig cut = pattern;
      try {
        ReadCutRecord(fields, cut);
      } catch (const DamagedRecord&) {
        return;
      }
      pattern = std::move(cut);
    } else {
      ReadReducedRecord(fields);
      held_.back().tilesTakenOut = true;
    }
  }

  // The pattern read last is whole: its tiles must fit a grid together.
  void End() {
    if (!open_) return;
    open_ = false;
    const TSavedfig& pattern = held_.back().pattern;
    if (pattern.Placements.empty()) return;  // an empty pattern draws as nothing at any area
    std::optional<size_t> overlap;
    const int64_t cells = right_ * bottom_;
    const int64_t tiles = static_cast<int64_t>(pattern.Placements.size());
    if (cells <= 16 * tiles + 4096)
      overlap = OverlapByCells(pattern.Placements, right_, bottom_);
    else
      overlap = OverlapBySweep(pattern.Placements);
    if (overlap) throw DamagedLine{lines_[*overlap], PlacedTileText(pattern.Placements[*overlap]) + "overlaps another"};
    if (!FitsSomeGrid(areaW_, areaH_, right_, bottom_))
      throw DamagedLine{patternLine_, "a held pattern of " + CellsText(areaW_, areaH_) + " whose tiles reach " +
                                          CellsText(right_, bottom_) + " cells fits no grid of at most " +
                                          CellsText(kMaxAreaCells, kMaxAreaCells) + " cells"};
  }

  // A failure found once a pattern was whole, at the line it concerns.
  struct DamagedLine {
    size_t line;
    std::string reason;
  };

 private:
  void Begin(THeldRecord record, size_t line) {
    areaW_ = record.pattern.AreaW;
    areaH_ = record.pattern.AreaH;
    held_.push_back(std::move(record));
    open_ = true;
    patternLine_ = line;
    lines_.clear();
    right_ = 0;
    bottom_ = 0;
  }

  void Place(TPlacedTile p, size_t line) {
    // Cells are at least one length unit, so no tile reaches past the area's length
    // (for a cut pattern, the length of its grid).
    if (int64_t{p.Col} + p.W > areaW_ || int64_t{p.Row} + p.H > areaH_)
      throw DamagedRecord{PlacedTileText(p) + "does not lie within its pattern's area of " + CellsText(areaW_, areaH_)};
    right_ = std::max(right_, int64_t{p.Col} + p.W);
    bottom_ = std::max(bottom_, int64_t{p.Row} + p.H);
    held_.back().pattern.Placements.push_back(std::move(p));
    lines_.push_back(line);
  }

  std::vector<THeldRecord>& held_;
  bool open_ = false;
  size_t patternLine_ = 0;
  int32_t areaW_ = 0;  // the area of the open pattern's PATTERN line
  int32_t areaH_ = 0;
  std::vector<size_t> lines_;  // the line of each placement of the open pattern
  int64_t right_ = 0;          // the cells its tiles reach
  int64_t bottom_ = 0;
};

}  // namespace

std::optional<int32_t> HeldLabelNumber(std::string_view label) {
  if (label.size() < 2 || label[0] != '#') return std::nullopt;
  int64_t value = 0;
  for (char ch : label.substr(1)) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::string HeldPatternLines(const THeldRecord& held) {
  const TSavedfig& pattern = held.pattern;
  std::string out;
  if (pattern.Cut.Mode == TCutMode::None) {
    out = "PATTERN " + held.label + "," + Decimals({pattern.AreaW, pattern.AreaH});
    for (const TExclusion& e : pattern.Exclusions) out += "," + ExclusionFields(e);
    out += "\r\n";
    if (held.tilesTakenOut) out += "REDUCED\r\n";
  } else {
    const CutGridFields grid = GridFieldsOf(pattern);
    out = "PATTERN " + held.label + "," + Decimals({grid.areaW, grid.areaH});
    for (const TExclusion& e : grid.freeCells) out += "," + ExclusionFields(e);
    out += "\r\n";
    if (held.tilesTakenOut) out += "REDUCED\r\n";
    out += std::string("CUT ") + (pattern.Cut.Mode == TCutMode::Centre ? "centre," : "end,") +
           Decimals({pattern.Cut.Unit, pattern.AreaW, pattern.AreaH});
    for (const TExclusion& e : pattern.Exclusions) out += "," + ExclusionFields(e);
    out += "\r\n";
  }
  for (const TPlacedTile& p : pattern.Placements)
    out +=
        "PLACE " + Decimals({p.Col, p.Row, p.W, p.H}) + "," + EscapeId(p.Id) + "," + std::to_string(p.Color) + "\r\n";
  return out;
}

std::string DamagedRecordMessage(std::string_view shownName, size_t line, std::string_view reason) {
  const std::string where = std::to_string(line) + ": " + std::string(reason);
  if (shownName.empty()) return "Line " + where;
  return QuotedMessage(shownName, " line " + where);
}

FieldReader::FieldReader(std::string_view line) : line_(line) {}

std::string_view FieldReader::Next() {
  if (pos_ >= Size()) return {};
  if (!started_) {
    // A line that does not end in a comma reads as if one followed it; it stays at
    // the line's end until the line is used up.
    started_ = true;
    extraComma_ = line_.back() != ',';
  }
  size_t p = pos_;
  while (IsBlankOrTab(At(p))) ++p;
  if (At(p) == ',') {
    pos_ = p + 1;
    return {};
  }
  size_t q = p;
  while (!IsSeparator(At(q))) ++q;
  pos_ = q + 1;
  // The field never takes in the appended comma, so it lies inside the line.
  return line_.substr(p, q - p);
}

bool FieldReader::MoreFields() const {
  // The comma read after the line is a separator: the line itself tells.
  for (size_t i = pos_; i < line_.size(); ++i)
    if (!IsSeparator(line_[i])) return true;
  return false;
}

std::vector<std::string_view> SplitTileFileLines(std::string_view bytes) {
  const size_t ctrlZ = bytes.find(kCtrlZ);
  if (ctrlZ != std::string_view::npos) bytes = bytes.substr(0, ctrlZ);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

std::string ExcludeLine(const TExclusion& e) { return "EXCLUDE " + ExclusionFields(e) + "\r\n"; }

TileFileContent ParseTileFile(std::string_view bytes, std::string_view shownName) {
  TileFileContent content;
  HeldReader held(content.held);
  const std::vector<std::string_view> lines = SplitTileFileLines(bytes);
  try {
    for (size_t index = 0; index < lines.size(); ++index) {
      FieldReader fields(lines[index]);
      const std::string_view name = fields.Next();
      if (IsRecordName(name, "TILE")) {
        PlainTileTable::Row row;
        for (std::string& cell : row) cell = std::string(fields.Next());
        if (row[kColColor].empty()) row[kColColor] = kDefaultTileColor;
        content.rows.push_back(std::move(row));
      } else if (IsRecordName(name, "TABLESIZE")) {
        const int32_t width = StrToInt(fields.Next());
        const int32_t height = StrToInt(fields.Next());
        content.areaWidth = width;
        content.areaHeight = height;
      } else if (IsRecordName(name, "EXCLUDE")) {
        // Any other line of that name is a comment, as it was before the record was.
        if (const std::optional<TExclusion> e = ReadExcludeRecord(fields)) content.exclusions.push_back(*e);
      } else if (IsRecordName(name, "PATTERN") || IsRecordName(name, "PLACE") || IsRecordName(name, "REDUCED") ||
                 IsRecordName(name, "CUT")) {
        try {
          held.Read(name, fields, index + 1);
        } catch (const DamagedRecord& damaged) {
          throw HeldReader::DamagedLine{index + 1, damaged.reason};
        }
      }
    }
    held.End();
  } catch (const HeldReader::DamagedLine& damaged) {
    throw Error(DamagedRecordMessage(shownName, damaged.line, damaged.reason));
  }
  return content;
}

std::string ReadFileBytes(const std::string& path, std::string_view shownName, FileStamp* stamp) {
  std::string bytes;
  if (!ReadRegularFile(path, kMaxTileFileBytes, shownName, bytes, stamp))
    throw Error(QuotedMessage(shownName, " is too large for a tile file"));
  return bytes;
}

std::string ReadFileBytes(const std::string& path) { return ReadFileBytes(path, path); }

bool HoldsRecords(const TileFileContent& content) {
  return !content.rows.empty() || content.areaWidth.has_value() || !content.exclusions.empty() || !content.held.empty();
}

std::string NotATileFileMessage(std::string_view name) { return QuotedMessage(name, " is not a tile file"); }

TileFileContent LoadTileFile(const std::string& path, std::string_view shownName, FileStamp* stamp) {
  TileFileContent content = ParseTileFile(ReadFileBytes(path, shownName, stamp), shownName);
  if (!HoldsRecords(content)) throw Error(NotATileFileMessage(shownName));
  return content;
}

TileFileContent LoadTileFile(const std::string& path) { return LoadTileFile(path, path); }

void ApplyTileFile(TileFileContent content, PlainTileTable& table) {
  table.ReplaceRows(std::move(content.rows));
  if (content.areaWidth) table.SetAreaWidth(*content.areaWidth);
  if (content.areaHeight) table.SetAreaHeight(*content.areaHeight);
}

std::string FormatTileFile(int64_t areaWidth, int64_t areaHeight, std::span<const PlainTileTable::Row> rows,
                           std::span<const TExclusion> exclusions, std::span<const THeldRecord> held) {
  std::string out = "TABLESIZE " + std::to_string(areaWidth) + "," + std::to_string(areaHeight) + "\r\n";
  for (const PlainTileTable::Row& row : rows) {
    out += "TILE ";
    for (int col = 0; col < kTileColumns; ++col) {
      if (col > 0) out += ',';
      out += row[static_cast<size_t>(col)];
    }
    out += "\r\n";
  }
  for (const TExclusion& e : exclusions) out += ExcludeLine(e);
  for (const THeldRecord& h : held) out += HeldPatternLines(h);
  return out;
}

std::string FormatTileFile(const TileTable& table, std::span<const TExclusion> exclusions,
                           std::span<const THeldRecord> held) {
  std::vector<PlainTileTable::Row> rows;
  for (int r = 1; r < table.RowCount(); ++r) {
    PlainTileTable::Row row;
    for (int col = 0; col < kTileColumns; ++col) row[static_cast<size_t>(col)] = table.Cell(col, r);
    rows.push_back(std::move(row));
  }
  return FormatTileFile(table.AreaWidth(), table.AreaHeight(), rows, exclusions, held);
}

}  // namespace tiling
