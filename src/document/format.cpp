#include "document/format.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/convert.h"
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
    throw DamagedRecord{QuotedMessage(field, " is a tile Id of more than 6 characters")};
  return id;
}

// A field of a held pattern's record as a number; StrToInt's message as the reason.
int32_t HeldNumber(std::string_view field) {
  int32_t value = 0;
  if (!TryStrToInt(field, value)) throw DamagedRecord{InvalidIntegerMessage(field)};
  return value;
}

THeldRecord ReadPatternRecord(FieldReader& fields) {
  THeldRecord held;
  held.label = std::string(fields.Next());
  if (!HeldLabelNumber(held.label))
    throw DamagedRecord{QuotedMessage(held.label, " is not the label of a held pattern")};
  held.pattern.AreaW = HeldNumber(fields.Next());
  held.pattern.AreaH = HeldNumber(fields.Next());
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
    held.pattern.Exclusions.push_back(e);
  }
  return held;
}

TPlacedTile ReadPlaceRecord(FieldReader& fields) {
  TPlacedTile p;
  p.Col = HeldNumber(fields.Next());
  p.Row = HeldNumber(fields.Next());
  p.W = HeldNumber(fields.Next());
  p.H = HeldNumber(fields.Next());
  const std::string_view id = fields.Next();
  p.Color = HeldNumber(fields.Next());
  // The program's patterns lie within its 30 x 30 cells; the drawing relies on it.
  if (p.Col < 0 || p.Row < 0 || p.W < 1 || p.H < 1 || p.W > kMaxAreaCells - p.Col || p.H > kMaxAreaCells - p.Row)
    throw DamagedRecord{"the tile placed at column " + std::to_string(p.Col) + ", row " + std::to_string(p.Row) + ", " +
                        std::to_string(p.W) + " wide and " + std::to_string(p.H) +
                        " high, does not lie within 30 x 30 cells"};
  p.Id = UnescapeId(id);
  return p;
}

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
  std::string out = "PATTERN " + held.label + "," + Decimals({held.pattern.AreaW, held.pattern.AreaH});
  for (const TExclusion& e : held.pattern.Exclusions) out += "," + ExclusionFields(e);
  out += "\r\n";
  for (const TPlacedTile& p : held.pattern.Placements)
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

TExclusion ReadExcludeFields(FieldReader& fields) {
  TExclusion e;
  e.Left = StrToInt(fields.Next());
  e.Top = StrToInt(fields.Next());
  e.Width = StrToInt(fields.Next());
  e.Height = StrToInt(fields.Next());
  return e;
}

std::string ExcludeLine(const TExclusion& e) { return "EXCLUDE " + ExclusionFields(e) + "\r\n"; }

TileFileContent ParseTileFile(std::string_view bytes, std::string_view shownName) {
  TileFileContent content;
  const std::vector<std::string_view> lines = SplitTileFileLines(bytes);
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
      content.exclusions.push_back(ReadExcludeFields(fields));
    } else if (IsRecordName(name, "PATTERN") || IsRecordName(name, "PLACE")) {
      try {
        if (IsRecordName(name, "PATTERN")) {
          content.held.push_back(ReadPatternRecord(fields));
        } else {
          if (content.held.empty()) throw DamagedRecord{"a PLACE record before any PATTERN record"};
          content.held.back().pattern.Placements.push_back(ReadPlaceRecord(fields));
        }
      } catch (const DamagedRecord& damaged) {
        throw Error(DamagedRecordMessage(shownName, index + 1, damaged.reason));
      }
    }
  }
  return content;
}

std::string ReadFileBytes(const std::string& path, std::string_view shownName) {
  std::string bytes;
  if (!ReadRegularFile(path, kMaxTileFileBytes, shownName, bytes))
    throw Error(QuotedMessage(shownName, " is too large for a tile file"));
  return bytes;
}

std::string ReadFileBytes(const std::string& path) { return ReadFileBytes(path, path); }

bool HoldsRecords(const TileFileContent& content) {
  return !content.rows.empty() || content.areaWidth.has_value() || !content.exclusions.empty() || !content.held.empty();
}

std::string NotATileFileMessage(std::string_view name) { return QuotedMessage(name, " is not a tile file"); }

TileFileContent LoadTileFile(const std::string& path, std::string_view shownName) {
  TileFileContent content = ParseTileFile(ReadFileBytes(path, shownName), shownName);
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
