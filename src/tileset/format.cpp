/*
 * Turns tile file bytes into records, and table contents back into bytes. On loading, the bytes
 * are split into lines and a FieldReader takes each line apart: the first field picks the record
 * kind and the later ones are read strictly in order. The resulting TileFileContent is complete
 * before ApplyTileFile changes a table, so a parse error leaves the table alone. Saving goes the
 * other way, the table overload collecting rows for the one that writes the text.
 */
#include "tileset/format.h"

#include "engine/convert.h"
#include "engine/errors.h"

namespace tiling {

namespace {

bool IsBlankOrTab(char ch) { return ch == ' ' || ch == '\t'; }
bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }

char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The whole field names the record; only the ASCII letters a to z fold.
bool IsRecordName(std::string_view field, std::string_view name) {
  // `name` must be given in upper case, since only the field is folded: "tile" matches "TILE",
  // while "TILES" fails on its length.
  if (field.size() != name.size()) return false;
  for (size_t i = 0; i < field.size(); ++i)
    if (AsciiUpper(field[i]) != name[i]) return false;
  return true;
}

constexpr char kCtrlZ = 26;

}  // namespace

void NextToken(std::string& line, std::string& token) {
  token.clear();
  if (line.empty()) return;
  // "TILE A,2" becomes "TILE A,2,": this call yields "TILE" and leaves "A,2,", the next yields "A"
  // and leaves "2,".
  if (line.back() != ',') line.push_back(',');
  // The line ends with a comma, so both scans below stop inside it.
  size_t p = 0;
  while (IsBlankOrTab(line[p])) ++p;
  if (line[p] == ',') {
    line.erase(0, p + 1);
    return;
  }
  line.erase(0, p);
  size_t q = 0;
  while (!IsSeparator(line[q])) ++q;
  token.assign(line, 0, q);
  line.erase(0, q + 1);
}

FieldReader::FieldReader(std::string_view line) : line_(line) {}

std::string_view FieldReader::Next() {
  if (pos_ >= Size()) return {};
  // Must follow the used-up test, because back() needs a non-empty line. Counting the comma makes
  // Size() one larger, so "A" has size 2 and is used up once pos_ reaches 2.
  if (!started_) {
    // NextToken's first call on a non-empty line appends the comma; it then stays
    // at the line's end until the line is used up.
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

std::string FieldReader::Rest() const {
  if (pos_ >= Size()) return {};
  // After one field of "A ", pos_ is 2, the end of the view, so the result is just the appended
  // comma.
  std::string rest(line_.substr(pos_ < line_.size() ? pos_ : line_.size()));
  if (extraComma_) rest.push_back(',');
  return rest;
}

std::vector<std::string_view> SplitTileFileLines(std::string_view bytes) {
  const size_t ctrlZ = bytes.find(kCtrlZ);
  // Text in front of the byte on the same line still counts as a line.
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
    // "A\r\n\r\nB" gives "A", "" and "B". The bounds test covers a CR that is the last byte.
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

TExclusion ReadExcludeFields(FieldReader& fields) {
  TExclusion e;
  // Each call moves the reader on, so these stay separate statements in file order, and the record
  // name must already be taken.
  e.Left = StrToInt(fields.Next());
  e.Top = StrToInt(fields.Next());
  e.Width = StrToInt(fields.Next());
  e.Height = StrToInt(fields.Next());
  return e;
}

std::string ExcludeLine(const TExclusion& e) {
  return "EXCLUDE " + std::to_string(e.Left) + "," + std::to_string(e.Top) + "," + std::to_string(e.Width) + "," +
         std::to_string(e.Height) + "\r\n";
}

TileFileContent ParseTileFile(std::string_view bytes) {
  TileFileContent content;
  for (std::string_view line : SplitTileFileLines(bytes)) {
    FieldReader fields(line);
    const std::string_view name = fields.Next();
    if (IsRecordName(name, "TILE")) {
      PlainTileTable::Row row;
      for (std::string& cell : row) cell = std::string(fields.Next());
      if (row[kColColor].empty()) row[kColColor] = kDefaultTileColor;
      content.rows.push_back(std::move(row));
    } else if (IsRecordName(name, "TABLESIZE")) {
      // Both fields are converted before either is stored, which keeps the two area values set
      // together. A later record replaces them.
      const int32_t width = StrToInt(fields.Next());
      const int32_t height = StrToInt(fields.Next());
      content.areaWidth = width;
      content.areaHeight = height;
    } else if (IsRecordName(name, "EXCLUDE")) {
      content.exclusions.push_back(ReadExcludeFields(fields));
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
  return !content.rows.empty() || content.areaWidth.has_value() || !content.exclusions.empty();
}

std::string NotATileFileMessage(std::string_view name) { return QuotedMessage(name, " is not a tile file"); }

TileFileContent LoadTileFile(const std::string& path, std::string_view shownName) {
  TileFileContent content = ParseTileFile(ReadFileBytes(path, shownName));
  // Text without a known record parses to empty content and raises no error, so it is refused
  // here.
  if (!HoldsRecords(content)) throw Error(NotATileFileMessage(shownName));
  return content;
}

TileFileContent LoadTileFile(const std::string& path) { return LoadTileFile(path, path); }

void ApplyTileFile(const TileFileContent& content, PlainTileTable& table) {
  // Row 0 is the header and stays. Area values absent from the content leave the table's own in
  // place.
  table.SetRowCount(1);
  for (const PlainTileTable::Row& row : content.rows) table.AddRow(row);
  if (content.areaWidth) table.SetAreaWidth(*content.areaWidth);
  if (content.areaHeight) table.SetAreaHeight(*content.areaHeight);
}

std::string FormatTileFile(int64_t areaWidth, int64_t areaHeight, const std::vector<PlainTileTable::Row>& rows,
                           std::span<const TExclusion> exclusions) {
  std::string out = "TABLESIZE " + std::to_string(areaWidth) + "," + std::to_string(areaHeight) + "\r\n";
  for (const PlainTileTable::Row& row : rows) {
    out += "TILE ";
    for (int col = 0; col < kTileColumns; ++col) {
      if (col > 0) out += ',';
      // Cells go out unquoted, so one reads back whole only if it holds no comma, blank or tab. An
      // empty Id gives "TILE ,2", which reads back as empty.
      out += row[static_cast<size_t>(col)];
    }
    out += "\r\n";
  }
  for (const TExclusion& e : exclusions) out += ExcludeLine(e);
  return out;
}

std::string FormatTileFile(const TileTable& table, std::span<const TExclusion> exclusions) {
  std::vector<PlainTileTable::Row> rows;
  for (int r = 1; r < table.RowCount(); ++r) {
    PlainTileTable::Row row;
    for (int col = 0; col < kTileColumns; ++col) row[static_cast<size_t>(col)] = table.Cell(col, r);
    rows.push_back(std::move(row));
  }
  return FormatTileFile(table.AreaWidth(), table.AreaHeight(), rows, exclusions);
}

}  // namespace tiling
