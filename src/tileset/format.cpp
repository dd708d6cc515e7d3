#include "tileset/format.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include "engine/convert.h"
#include "engine/errors.h"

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

}  // namespace

void NextToken(std::string& line, std::string& token) {
  token.clear();
  if (line.empty()) return;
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
  std::string rest(line_.substr(pos_ < line_.size() ? pos_ : line_.size()));
  if (extraComma_) rest.push_back(',');
  return rest;
}

std::vector<std::string_view> SplitTileFileLines(std::string_view bytes) {
  const size_t end = bytes.find(kCtrlZ);
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t cr = bytes.find('\r', start);
    if (cr == std::string_view::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, cr - start));
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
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
      const int32_t width = StrToInt(fields.Next());
      const int32_t height = StrToInt(fields.Next());
      content.areaWidth = width;
      content.areaHeight = height;
    }
  }
  return content;
}

std::string FileErrorMessage(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      // A missing file in an existing folder is "not found"; a missing folder on
      // the way makes the name itself invalid.
      const size_t slash = path.find_last_of('/');
      std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
      if (folder.empty()) folder = "/";
      struct stat st {};
      if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "File not found";
      return "Invalid filename";
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
      return "Invalid filename";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return "File access denied";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(err);
  }
}

std::string ReadFileBytes(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) throw Error("Invalid filename");
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw Error(FileErrorMessage(errno, path));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    errno = 0;
    const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, n);
    if (n < sizeof buffer) {
      if (std::ferror(file.get())) throw Error(FileErrorMessage(errno != 0 ? errno : EIO, path));
      break;
    }
  }
  return bytes;
}

TileFileContent LoadTileFile(const std::string& path) { return ParseTileFile(ReadFileBytes(path)); }

void ApplyTileFile(const TileFileContent& content, PlainTileTable& table) {
  table.SetRowCount(1);
  for (const PlainTileTable::Row& row : content.rows) table.AddRow(row);
  if (content.areaWidth) table.SetAreaWidth(*content.areaWidth);
  if (content.areaHeight) table.SetAreaHeight(*content.areaHeight);
}

std::string FormatTileFile(int64_t areaWidth, int64_t areaHeight, const std::vector<PlainTileTable::Row>& rows) {
  std::string out = "TABLESIZE " + std::to_string(areaWidth) + "," + std::to_string(areaHeight) + "\r\n";
  for (const PlainTileTable::Row& row : rows) {
    out += "TILE ";
    for (int col = 0; col < kTileColumns; ++col) {
      if (col > 0) out += ',';
      out += row[static_cast<size_t>(col)];
    }
    out += "\r\n";
  }
  return out;
}

std::string FormatTileFile(const TileTable& table) {
  std::vector<PlainTileTable::Row> rows;
  for (int r = 1; r < table.RowCount(); ++r) {
    PlainTileTable::Row row;
    for (int col = 0; col < kTileColumns; ++col) row[static_cast<size_t>(col)] = table.Cell(col, r);
    rows.push_back(std::move(row));
  }
  return FormatTileFile(table.AreaWidth(), table.AreaHeight(), rows);
}

}  // namespace tiling
