// SPDX-License-Identifier: MIT
// Runs the built tilefill on small tile files and checks what it prints and returns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "document/format.h"
#include "engine/convert.h"
#include "engine/exhaustive.h"
#include "engine/search_command.h"
#include "support/child_process.h"
#include "support/cut_geometry.h"
#include "support/files.h"
#include "tools/tilefill.h"

namespace {

// ---- A small JSON reader, enough for tilefill's output. \u00XX escapes turn back
// into the single byte XX, the way tilefill writes bytes of an Id.
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
struct Json {
  std::variant<std::nullptr_t, bool, int64_t, std::string, JsonArray, JsonObject> v;
  const Json& operator[](const std::string& key) const { return std::get<JsonObject>(v).at(key); }
  int64_t Int() const { return std::get<int64_t>(v); }
  const std::string& Str() const { return std::get<std::string>(v); }
  const JsonArray& Arr() const { return std::get<JsonArray>(v); }
  const JsonObject& Obj() const { return std::get<JsonObject>(v); }
};

class JsonParser {
 public:
  explicit JsonParser(const std::string& text) : s_(text) {}
  Json ParseAll() {
    Json j = Value();
    Ws();
    if (i_ != s_.size()) Fail("trailing text");
    return j;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("bad JSON at " + std::to_string(i_) + ": " + what);
  }
  void Ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  char Peek() { return i_ < s_.size() ? s_[i_] : '\0'; }
  void Expect(char ch) {
    if (Peek() != ch) Fail(std::string("expected ") + ch);
    ++i_;
  }
  Json Value() {
    Ws();
    const char ch = Peek();
    if (ch == '{') {
      ++i_;
      JsonObject o;
      Ws();
      if (Peek() == '}') {
        ++i_;
        return {o};
      }
      for (;;) {
        Ws();
        std::string key = String();
        Ws();
        Expect(':');
        if (!o.emplace(key, Value()).second) Fail("duplicate key " + key);
        Ws();
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect('}');
        return {o};
      }
    }
    if (ch == '[') {
      ++i_;
      JsonArray a;
      Ws();
      if (Peek() == ']') {
        ++i_;
        return {a};
      }
      for (;;) {
        a.push_back(Value());
        Ws();
        if (Peek() == ',') {
          ++i_;
          continue;
        }
        Expect(']');
        return {a};
      }
    }
    if (ch == '"') return {String()};
    if (ch == '-' || (ch >= '0' && ch <= '9')) {
      size_t start = i_;
      if (ch == '-') ++i_;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("digit");
      if (Peek() == '0' && i_ + 1 < s_.size() && s_[i_ + 1] >= '0' && s_[i_ + 1] <= '9') Fail("leading zero");
      while (Peek() >= '0' && Peek() <= '9') ++i_;
      return {static_cast<int64_t>(std::stoll(s_.substr(start, i_ - start)))};
    }
    if (s_.compare(i_, 4, "true") == 0) return i_ += 4, Json{true};
    if (s_.compare(i_, 5, "false") == 0) return i_ += 5, Json{false};
    if (s_.compare(i_, 4, "null") == 0) return i_ += 4, Json{nullptr};
    Fail("value");
  }
  std::string String() {
    Expect('"');
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) Fail("unterminated string");
      const auto b = static_cast<unsigned char>(s_[i_++]);
      if (b == '"') return out;
      if (b < 0x20) Fail("raw control character");
      if (b >= 0x80) Fail("raw byte above ASCII");  // tilefill writes plain ASCII
      if (b != '\\') {
        out += static_cast<char>(b);
        continue;
      }
      const char e = Peek();
      ++i_;
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          if (i_ + 4 > s_.size()) Fail("short \\u");
          const unsigned code = static_cast<unsigned>(std::stoul(s_.substr(i_, 4), nullptr, 16));
          if (code > 0xFF) Fail("\\u beyond one byte");
          out += static_cast<char>(code);
          i_ += 4;
          break;
        }
        default:
          Fail("bad escape");
      }
    }
  }
  const std::string& s_;
  size_t i_ = 0;
};

Json ParseJson(const std::string& text) { return JsonParser(text).ParseAll(); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---- Running the tool.
struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char ch : arg) {
    if (ch == '\'')
      q += "'\\''";
    else
      q += ch;
  }
  return q + "'";
}

class TilefillTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) { return dir_.Write(name, bytes); }

  // Runs tilefill (or `program`) with its output in a file, or through `filter` (a
  // shell command that reads the output on its stdin and writes it on its stdout);
  // `environment` ("NAME=value ...") is set for the program alone.
  RunResult Run(const std::vector<std::string>& args, const std::string& filter = "",
                const std::string& program = TILEFILL_PATH, const std::string& environment = "") {
    std::string cmd = environment + " " + Quote(program);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const std::filesystem::path out = dir_.Root() / "stdout", err = dir_.Root() / "stderr", code = dir_.Root() / "code";
    cmd += " 2>" + Quote(err.string()) + " </dev/null";
    if (filter.empty())
      cmd += " >" + Quote(out.string());
    else
      cmd = "{ " + cmd + "; echo $? >" + Quote(code.string()) + "; } | " + filter + " >" + Quote(out.string());
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!filter.empty()) r.code = std::atoi(testsupport::ReadAll(code).c_str());
    r.out = testsupport::ReadAll(out);
    r.err = testsupport::ReadAll(err);
    return r;
  }

  // Runs tilefill with its output in a file that may not grow past `limit` bytes, as
  // on a full disk (SIGXFSZ ignored, so the writes fail with EFBIG), and its errors
  // in a pipe, which no such limit touches. Gives "<exit code>|<stderr>".
  std::string RunOnFullDisk(const std::vector<std::string>& args, rlim_t limit) {
    const std::string out = (dir_.Root() / "stdout").string();
    int errPipe[2];
    if (::pipe(errPipe) != 0) return "<no pipe>";
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit rl{limit, RLIM_INFINITY};
      const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || ::setrlimit(RLIMIT_FSIZE, &rl) != 0 || ::dup2(fd, 1) < 0 || ::dup2(errPipe[1], 2) < 0) ::_exit(99);
      ::close(errPipe[0]);
      std::vector<char*> argv{const_cast<char*>(TILEFILL_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(TILEFILL_PATH, argv.data());
      ::_exit(98);
    }
    ::close(errPipe[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return (WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal") + "|" + err;
  }

  testsupport::TempDir dir_;
};

// A tile set with several sizes, limited stock and a grid unit of 10.
const char* const kMixedSet =
    "TABLESIZE 80,60\r\n"
    "TILE BG,20,20,4,8FC3D8\r\n"
    "TILE R,10,20,8,3c5ac0\r\n"
    "TILE T,30,10,2,#1\r\n"
    "TILE S,10,10,30,908070\r\n";

struct TileStock {
  std::string id;
  int64_t h, w, count;
  int32_t color;
};

// Checks one search's JSON against the stock: the placements lie in the area, do not
// overlap, cover every cell but the excluded ones and none of those, each starts at
// the first free cell in reading order when it is placed, and no tile type is used
// more often than the file allows.
void ExpectExactCover(const Json& j, const std::vector<TileStock>& stock) {
  ASSERT_EQ(j["outcome"].Str(), "covered");
  const int64_t unit = j["unit"].Int();
  ASSERT_GT(unit, 0);
  const int64_t cols = j["areaW"].Int() / unit;
  const int64_t rows = j["areaH"].Int() / unit;
  ASSERT_GT(cols, 0);
  ASSERT_GT(rows, 0);
  constexpr int kExcluded = -1;
  std::vector<int> grid(static_cast<size_t>(cols * rows), 0);
  for (const Json& e : j["excluded"].Arr()) {
    const int64_t col = e["col"].Int(), row = e["row"].Int(), w = e["w"].Int(), h = e["h"].Int();
    ASSERT_TRUE(col >= 0 && row >= 0 && w >= 1 && h >= 1 && col + w <= cols && row + h <= rows)
        << "excluded " << col << "," << row << " " << w << "x" << h;
    for (int64_t r = row; r < row + h; ++r)
      for (int64_t c = col; c < col + w; ++c) grid[static_cast<size_t>(r * cols + c)] = kExcluded;
  }
  std::vector<int64_t> used(stock.size(), 0);
  for (const Json& p : j["placements"].Arr()) {
    const int64_t col = p["col"].Int(), row = p["row"].Int(), w = p["w"].Int(), h = p["h"].Int();
    // The first free cell in reading order is where this tile starts.
    int64_t firstFree = 0;
    while (firstFree < cols * rows && grid[static_cast<size_t>(firstFree)] != 0) ++firstFree;
    EXPECT_EQ(row * cols + col, firstFree) << "placement at " << col << "," << row;
    ASSERT_GE(col, 0);
    ASSERT_GE(row, 0);
    ASSERT_LE(col + w, cols);
    ASSERT_LE(row + h, rows);
    for (int64_t r = row; r < row + h; ++r)
      for (int64_t c = col; c < col + w; ++c) {
        int& cell = grid[static_cast<size_t>(r * cols + c)];
        EXPECT_NE(cell, kExcluded) << "excluded cell " << c << "," << r << " covered";
        if (cell != kExcluded) ++cell;
      }
    bool known = false;
    for (size_t k = 0; k < stock.size(); ++k) {
      const TileStock& t = stock[k];
      const bool sizeMatches = (t.h / unit == h && t.w / unit == w) || (t.h / unit == w && t.w / unit == h);
      if (t.id.substr(0, 6) == p["id"].Str() && sizeMatches && t.color == p["color"].Int()) {
        ++used[k];
        known = true;
        break;
      }
    }
    EXPECT_TRUE(known) << "placement of an unknown tile " << p["id"].Str();
  }
  for (int cell : grid) EXPECT_TRUE(cell == 1 || cell == kExcluded) << cell;
  for (size_t k = 0; k < stock.size(); ++k) EXPECT_LE(used[k], stock[k].count) << stock[k].id;
}

// The tile types of kMixedSet.
std::vector<TileStock> MixedStock() {
  return {{"BG", 20, 20, 4, tiling::HexToInt("8FC3D8")},
          {"R", 10, 20, 8, tiling::HexToInt("3c5ac0")},
          {"T", 30, 10, 2, tiling::HexToInt("#1")},
          {"S", 10, 10, 30, tiling::HexToInt("908070")}};
}

TEST_F(TilefillTest, JsonIsAnExactCoverWithinTheCounts) {
  const std::string file = Write("mixed.til", kMixedSet);
  const std::vector<TileStock> stock = MixedStock();
  for (const char* seed : {"1", "2", "99"}) {
    const RunResult r = Run({"--seed", seed, "--patterns", "4", "--format", "json", file});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
      const Json j = ParseJson(line);
      EXPECT_EQ(j.Obj().size(), 6u);
      EXPECT_TRUE(j["excluded"].Arr().empty());
      EXPECT_EQ(j["areaW"].Int(), 80);
      EXPECT_EQ(j["areaH"].Int(), 60);
      EXPECT_EQ(j["unit"].Int(), 10);
      ExpectExactCover(j, stock);
    }
  }
}

TEST_F(TilefillTest, SampleFilesAreCoveredQuickly) {
  // The shipped samples, the second an L-shaped room with a pillar, the third its
  // sibling off the grid: every seed here covers the area (a give-up would take the
  // whole time limit and exit 1), and the room off the grid cut at its edges too.
  for (const char* path : {SAMPLE_TIL_PATH, ROOM_TIL_PATH, OFF_GRID_ROOM_TIL_PATH}) {
    const tiling::TileFileContent sample = tiling::LoadTileFile(path);
    std::vector<TileStock> stock;
    for (const auto& row : sample.rows)
      stock.push_back({row[0], tiling::StrToInt(row[1]), tiling::StrToInt(row[2]), tiling::StrToInt(row[3]),
                       tiling::HexToInt(row[4])});
    for (int seed = 1; seed <= 20; ++seed) {
      const RunResult r = Run({"--seed", std::to_string(seed), "--max-seconds", "5", "--format", "json", path});
      ASSERT_EQ(r.code, 0) << path << ", seed " << seed << ": " << r.err;
      const Json j = ParseJson(r.out);
      EXPECT_EQ(j["excluded"].Arr().size(), sample.exclusions.size()) << path;
      ExpectExactCover(j, stock);
    }
  }
  for (const char* mode : {"end", "centre"})
    for (int seed = 1; seed <= 10; ++seed) {
      const RunResult r = Run({"--seed", std::to_string(seed), "--max-seconds", "5", "--cut-edges", mode, "--format",
                               "json", OFF_GRID_ROOM_TIL_PATH});
      ASSERT_EQ(r.code, 0) << mode << ", seed " << seed << ": " << r.err;
      EXPECT_GT(ParseJson(r.out)["cutTiles"].Int(), 0);
    }
}

// The file's EXCLUDE records: the cells they take, rounded outward and cut at the
// area's edge, are listed with every pattern and left free by every method and
// engine; the text drawing hatches them.
TEST_F(TilefillTest, ExcludedCellsAreListedAndLeftFree) {
  const std::string file = Write("room.til",
                                 "TABLESIZE 12,10\r\n"
                                 "TILE D,2,4,20,0000FF\r\n"
                                 "TILE S,2,2,30,00FF00\r\n"
                                 "EXCLUDE 7,0,5,3\r\n"    // cells 3..5 across, 0..1 down
                                 "EXCLUDE -4,8,5,9\r\n"   // cut to cell 0 across, 4 down
                                 "EXCLUDE 12,0,4,4\r\n"   // wholly outside: none
                                 "EXCLUDE 2,2,0,2\r\n");  // no width: none
  const std::vector<TileStock> stock = {{"D", 2, 4, 20, 255}, {"S", 2, 2, 30, 0xFF00}};
  const std::vector<std::vector<std::string>> ways = {
      {"--engine", "reference"}, {"--engine", "fast"}, {"--jobs", "3"}, {"--method", "exhaustive"}};
  for (const auto& way : ways) {
    std::vector<std::string> args = way;
    for (const char* a : {"--format", "json", "--seed", "3"}) args.emplace_back(a);
    args.push_back(file);
    const RunResult r = Run(args);
    ASSERT_EQ(r.code, 0) << way[1] << ": " << r.err;
    const Json j = ParseJson(r.out);
    const JsonArray& excluded = j["excluded"].Arr();
    ASSERT_EQ(excluded.size(), 2u) << r.out;
    auto rect = [](const Json& e) {
      return std::vector<int64_t>{e["col"].Int(), e["row"].Int(), e["w"].Int(), e["h"].Int()};
    };
    EXPECT_EQ(rect(excluded[0]), (std::vector<int64_t>{3, 0, 3, 2}));
    EXPECT_EQ(rect(excluded[1]), (std::vector<int64_t>{0, 4, 1, 1}));
    ExpectExactCover(j, stock);
  }
  const std::vector<std::string> text = Lines(Run({"--seed", "3", file}).out);
  ASSERT_EQ(text.size(), 13u);
  EXPECT_EQ(text[1].substr(12), "+-----------+");  // the corner's outline
  EXPECT_EQ(text[2].substr(12), "|///////////|");
  EXPECT_EQ(text[3].substr(12), "|///////////|");  // no line between its cells
  EXPECT_EQ(text[10].substr(0, 4), "|///");

  // The mutilated chessboard: no domino tiling, proved by the search and counted.
  const std::string board =
      Write("board.til", "TABLESIZE 8,8\r\nTILE D,1,2,32,0\r\nEXCLUDE 0,0,1,1\r\nEXCLUDE 7,7,1,1\r\n");
  const RunResult proof = Run({"--method", "exhaustive", board});
  EXPECT_EQ(proof.code, 1);
  EXPECT_EQ(proof.err, std::string(tiling::kNoTilingMessage) + "\n");
  // With --fallback the random fill gives up after a second without its message, and
  // the exhaustive search proves it.
  const RunResult fallback = Run({"--fallback", "--max-seconds", "20", board});
  EXPECT_EQ(fallback.code, 1);
  EXPECT_EQ(fallback.err, std::string(tiling::kNoTilingMessage) + "\n");
  const RunResult count = Run({"--count", board});
  EXPECT_EQ(count.code, 0) << count.err;
  EXPECT_EQ(count.out, "0\n");
}

TEST_F(TilefillTest, ExitCodesAndMessages) {
  struct Case {
    const char* what;
    std::string file;  // tile file bytes; empty: no file is written
    std::vector<std::string> args;
    int code;
    std::string errHas;
  };
  std::string tooMany = "TABLESIZE 4,4\r\n";
  for (int i = 0; i < 257; ++i) tooMany += "TILE T,1,1,1,0\r\n";
  const std::vector<Case> cases = {
      {"covered", "TABLESIZE 2,1\r\nTILE A,1,1,2,0\r\n", {}, 0, ""},
      {"never covered",
       "TABLESIZE 3,1\r\nTILE A,1,2,5,0\r\n",
       {"--max-seconds", "0"},
       1,
       "No complete tilings found in \nRetry or increase tile set and then retry\n"},
      // A negative limit has passed already, for every method: the first dead end or
      // look at the clock ends the search.
      {"negative limit",
       "TABLESIZE 3,1\r\nTILE A,1,2,5,0\r\n",
       {"--max-seconds", "-7"},
       1,
       "No complete tilings found in \nRetry or increase tile set and then retry\n"},
      {"negative limit, count",
       "TABLESIZE 30,30\r\nTILE D,1,2,450,0\r\nTILE S,1,1,900,0\r\n",
       {"--count", "--max-seconds", "-1"},
       1,
       "counted by the frontier (cut short): "},
      {"one number in TABLESIZE", "TABLESIZE 3\r\nTILE A,1,1,3,0\r\n", {}, 2, "'' is not a valid integer value\n"},
      {"letter in Height", "TABLESIZE 3,1\r\nTILE A,x,1,3,0\r\n", {}, 2, "'x' is not a valid integer value\n"},
      {"NUL in a number", std::string("TABLESIZE 4\0x,1\r\n", 17), {}, 2, "'4\\0x' is not a valid integer value\n"},
      {"empty file", "", {"--rewrite"}, 2, "case.til' is not a tile file\n"},
      {"a text file", "milk\neggs\n", {}, 2, "case.til' is not a tile file\n"},
      {"no tile rows searched", "TABLESIZE 2,2", {}, 2, "Range check error\n"},
      {"no tile rows rewritten", "tablesize 2,2", {"--rewrite"}, 0, ""},
      {"257 tile types", tooMany, {}, 2, "Range check error\n"},
      {"1001 cells across", "TABLESIZE 1001,1\r\nTILE A,1,1,1040,0\r\n", {}, 2, "Range check error\n"},
      {"area under one unit", "TABLESIZE 1,1\r\nTILE A,2,2,1,0\r\n", {}, 2, "Division by zero\n"},
      {"bad seed", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--seed", "-1"}, 2, "usage:"},
      {"unknown option", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--frobnicate"}, 2, "usage:"},
      {"missing value", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--patterns"}, 2, "usage:"},
      {"no patterns", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--patterns", "0"}, 2, "usage:"},
      {"bad format", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--format", "xml"}, 2, "usage:"},
      {"bad engine", "TABLESIZE 1,1\r\nTILE A,1,1,1,0\r\n", {"--engine", "quick"}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(Write("case.til", c.file));
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.err;
    if (c.errHas.empty())
      EXPECT_EQ(r.err, "") << c.what;
    else
      EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.what << ": " << r.err;
  }

  const RunResult missing = Run({(dir_.Root() / "missing.til").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "File not found\n");
  const RunResult twoFiles = Run({"a.til", "b.til"});
  EXPECT_EQ(twoFiles.code, 2);
  EXPECT_NE(twoFiles.err.find("usage:"), std::string::npos);
  const RunResult none = Run({});
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.err.find("usage:"), std::string::npos);
}

// --version wins over whatever else the command line holds, as --help does; after
// "--" it is a file's name.
TEST_F(TilefillTest, VersionNamesTheReleaseAndTheLicence) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"a.til", "--frobnicate", "--version"}}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0], std::string("tilefill (Tile an area) ") + TILEAREA_VERSION);
    EXPECT_TRUE(lines[1].starts_with("Copyright (c) 20")) << lines[1];
    EXPECT_NE(lines[2].find("MIT License"), std::string::npos) << lines[2];
  }
  const RunResult asFile = Run({"--", "--version"});
  EXPECT_EQ(asFile.code, 2);
  EXPECT_EQ(asFile.err, "File not found\n");
}

TEST_F(TilefillTest, GivingUpStillPrintsTheLastFill) {
  // 3 x 1 with 1 x 2 tiles: every fill ends with the last cell free.
  const std::string file = Write("gap.til", "TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n");
  const RunResult json = Run({"--max-seconds", "0", "--format", "json", file});
  EXPECT_EQ(json.code, 1);
  const Json j = ParseJson(json.out);
  EXPECT_EQ(j["outcome"].Str(), "gave up");
  ASSERT_EQ(j["placements"].Arr().size(), 1u);
  EXPECT_EQ(j["placements"].Arr()[0]["w"].Int(), 2);
  EXPECT_EQ(j["placements"].Arr()[0]["color"].Int(), 255);

  const RunResult text = Run({"--max-seconds", "0", file});
  EXPECT_EQ(text.code, 1);
  const std::vector<std::string> lines = Lines(text.out);
  ASSERT_EQ(lines.size(), 5u) << text.out;
  EXPECT_EQ(lines[0].rfind("gave up: 1 tile, area 3 x 1 (unit 1, 3 x 1 cells)", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2], "|A      | . |");
  EXPECT_EQ(lines[4], "tiles used: A 1x2 1 of 5");
}

// Cut at the edges, by every engine and method and for both grids: the offset as the
// mode says, every point of the floor in exactly one tile and no cell without floor
// covered, checked in length units from the JSON alone; "cut", "cutTiles" and
// "waste" as the geometry has them; the free cells listed as excluded.
TEST_F(TilefillTest, CutEdgesCoverTheFloorInLengthUnits) {
  const int64_t areaW = 115, areaH = 95, unit = 20;
  const std::vector<tiling::TExclusion> exclusions = {
      {25, 25, 10, 10}, {90, -10, 40, 30}, {0, 60, 20, 20}, {105, 80, 5, 15}};
  const std::string file = Write("cut.til",
                                 "TABLESIZE 115,95\r\nTILE A,20,20,40,0000FF\r\nTILE B,20,40,20,00FF00\r\n"
                                 "EXCLUDE 25,25,10,10\r\nEXCLUDE 90,-10,40,30\r\nEXCLUDE 0,60,20,20\r\n"
                                 "EXCLUDE 105,80,5,15\r\n");
  const std::vector<std::vector<std::string>> ways = {
      {"--engine", "reference"}, {"--engine", "fast"}, {"--jobs", "3"}, {"--method", "exhaustive"}};
  for (const char* mode : {"end", "centre"}) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(mode) + " " + way[1]);
      std::vector<std::string> args = way;
      for (const char* a : {"--format", "json", "--patterns", "3", "--cut-edges"}) args.emplace_back(a);
      args.emplace_back(mode);
      args.push_back(file);
      const RunResult r = Run(args);
      ASSERT_EQ(r.code, 0) << r.err;
      const std::vector<std::string> lines = Lines(r.out);
      ASSERT_EQ(lines.size(), 3u);
      for (const std::string& line : lines) {
        const Json j = ParseJson(line);
        ASSERT_EQ(j["outcome"].Str(), "covered");
        ASSERT_EQ(j["unit"].Int(), unit);
        const bool centre = std::string(mode) == "centre";
        const int64_t ox = j["offset"].Arr().at(0).Int(), oy = j["offset"].Arr().at(1).Int();
        EXPECT_EQ(ox, centre ? -((6 * unit - areaW) / 2) : 0);
        EXPECT_EQ(oy, centre ? -((5 * unit - areaH) / 2) : 0);
        const auto cell = [&](int64_t c, int64_t row, int64_t w = 1, int64_t h = 1) {
          return tiling::LengthRect{ox + c * unit, oy + row * unit, ox + (c + w) * unit, oy + (row + h) * unit};
        };
        std::vector<tiling::LengthRect> boxes;
        int64_t cutTiles = 0, waste = 0;
        for (const Json& p : j["placements"].Arr()) {
          const tiling::LengthRect box = cell(p["col"].Int(), p["row"].Int(), p["w"].Int(), p["h"].Int());
          for (int64_t row = p["row"].Int(); row < p["row"].Int() + p["h"].Int(); ++row)
            for (int64_t c = p["col"].Int(); c < p["col"].Int() + p["w"].Int(); ++c)
              EXPECT_GT(tiling::test::FloorAreaIn(cell(c, row), areaW, areaH, exclusions), 0) << c << "," << row;
          const int64_t floor = tiling::test::FloorAreaIn(box, areaW, areaH, exclusions);
          const bool cut = floor != box.Area();
          EXPECT_EQ(std::get<bool>(p.Obj().at("cut").v), cut);
          if (cut) {
            ++cutTiles;
            waste += box.Area() - floor;
          }
          boxes.push_back(box);
        }
        EXPECT_EQ(j["cutTiles"].Int(), cutTiles);
        EXPECT_EQ(j["waste"].Int(), waste);
        // Every piece between the edges: floor in exactly one tile, and no tiles
        // overlapping anywhere.
        std::vector<int64_t> xs{0, areaW}, ys{0, areaH};
        for (const tiling::TExclusion& e : exclusions) {
          xs.insert(xs.end(), {int64_t{e.Left}, int64_t{e.Left} + e.Width});
          ys.insert(ys.end(), {int64_t{e.Top}, int64_t{e.Top} + e.Height});
        }
        for (const tiling::LengthRect& b : boxes) {
          xs.insert(xs.end(), {b.X0, b.X1});
          ys.insert(ys.end(), {b.Y0, b.Y1});
        }
        for (auto* v : {&xs, &ys}) {
          std::sort(v->begin(), v->end());
          v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        for (size_t a = 0; a + 1 < xs.size(); ++a)
          for (size_t b = 0; b + 1 < ys.size(); ++b) {
            const tiling::LengthRect piece{xs[a], ys[b], xs[a + 1], ys[b + 1]};
            int covering = 0;
            for (const tiling::LengthRect& box : boxes)
              covering += box.X0 <= piece.X0 && piece.X1 <= box.X1 && box.Y0 <= piece.Y0 && piece.Y1 <= box.Y1;
            EXPECT_LE(covering, 1);
            if (tiling::test::FloorAreaIn(piece, areaW, areaH, exclusions) > 0) {
              EXPECT_EQ(covering, 1);
            }
          }
        // The excluded cells are those without floor.
        std::vector<std::vector<int>> listed(5, std::vector<int>(6, 0));
        for (const Json& e : j["excluded"].Arr())
          for (int64_t row = e["row"].Int(); row < e["row"].Int() + e["h"].Int(); ++row)
            for (int64_t c = e["col"].Int(); c < e["col"].Int() + e["w"].Int(); ++c)
              ++listed.at(static_cast<size_t>(row)).at(static_cast<size_t>(c));
        int freeCells = 0;
        for (int64_t row = 0; row < 5; ++row)
          for (int64_t c = 0; c < 6; ++c) {
            const bool free = tiling::test::FloorAreaIn(cell(c, row), areaW, areaH, exclusions) == 0;
            freeCells += free;
            EXPECT_EQ(listed[static_cast<size_t>(row)][static_cast<size_t>(c)], free ? 1 : 0) << c << "," << row;
          }
        EXPECT_EQ(freeCells, centre ? 1 : 2);
      }
    }
  }
  // Without the option none of it is there.
  const RunResult plain = Run({"--format", "json", file});
  ASSERT_EQ(plain.code, 0) << plain.err;
  const Json parsed = ParseJson(plain.out);
  const JsonObject& j = parsed.Obj();
  for (const char* key : {"offset", "cutTiles", "waste"}) EXPECT_EQ(j.count(key), 0u) << key;
  EXPECT_EQ(j.at("placements").Arr().at(0).Obj().count("cut"), 0u);

  EXPECT_EQ(Run({"--cut-edges", "middle", file}).err.substr(0, 52),
            "tilefill: --cut-edges wants end or centre, not 'midd");
}

// The text drawing of a cut pattern: cut tiles marked, the whole and cut tiles of each
// type, and a last line with the grid and what is cut off.
TEST_F(TilefillTest, TextTellsTheCut) {
  const std::string file = Write("cut.til", "TABLESIZE 5,3\r\nTILE S,2,2,10,0\r\n");
  const RunResult r = Run({"--cut-edges", "end", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "covered: 6 tiles, area 5 x 3 (unit 2, 3 x 2 cells), 1 fill\n"
            "+---+---+---+\n"
            "|S  |S  |S~ |\n"
            "+---+---+---+\n"
            "|S~ |S~ |S~ |\n"
            "+---+---+---+\n"
            "tiles used: S 1x1 6 of 10 (2 whole, 4 cut)\n"
            "cut at the edges, at the right and bottom: grid at 0,0; 4 cut tiles; cut off 9 of 24 (37.5% of the "
            "tiles used)\n");
  // A pillar that takes a whole cell: hatched, and the tiles round it whole.
  const std::string room = Write("pillar.til", "TABLESIZE 7,7\r\nTILE S,2,2,20,0\r\nEXCLUDE 2,2,2,2\r\n");
  const std::vector<std::string> lines = Lines(Run({"--cut-edges", "centre", room}).out);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[4], "|S  |///|S  |S~ |");
  EXPECT_EQ(lines.back(),
            "cut at the edges, centred: grid at 0,0; 7 cut tiles; cut off 15 of 60 (25.0% of the tiles used)");
}

// --min-cut: the tiles cut at the right keep the piece (a strip of 1 holds 1; a tile
// two cells wide keeps 3); a limit no tile side keeps is told on the error stream with
// the edge and the lengths, nothing searched and the exit 1; without --cut-edges it
// changes nothing; a bad value is a usage error.
TEST_F(TilefillTest, MinCutKeepsThePieceOrSaysWhereItCannot) {
  const std::string file = Write("strip.til", "TABLESIZE 5,4\r\nTILE S,2,2,10,0\r\nTILE D,2,4,10,0\r\n");
  for (const char* method : {"random", "exhaustive"}) {
    const RunResult r = Run({"--cut-edges", "end", "--min-cut", "2", "--method", method, "--format", "json", file});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json parsed = ParseJson(r.out);
    for (const Json& p : parsed["placements"].Arr()) {
      const int64_t col = p["col"].Int(), w = p["w"].Int();
      EXPECT_TRUE(col + w < 3 || w == 2) << method << " col " << col << " w " << w;
    }
  }
  const RunResult refused = Run({"--cut-edges", "end", "--min-cut", "4", file});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "The smallest cut piece of 4 cannot be kept at the right edge: the grid leaves a strip of 1 there, and the "
            "tile sides in stock (2 and 4) leave at most 3.\nLower the smallest cut piece, or add tiles whose sides "
            "leave more, then search again.\n");
  const RunResult uncut = Run({"--min-cut", "4", "--seed", "3", file});
  EXPECT_EQ(uncut.code, 0) << uncut.err;
  EXPECT_EQ(uncut.out, Run({"--seed", "3", file}).out);
  EXPECT_EQ(Run({"--min-cut", "-1", file}).code, 2);
  EXPECT_EQ(Run({"--min-cut", "x", file}).code, 2);
}

TEST_F(TilefillTest, TextDrawsTheArea) {
  const RunResult r = Run({Write("row.til", "TABLESIZE 8,2\r\nTILE Long,2,8,1,0\r\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The tile is 1 x 4 grid units of 2, placed lying down, with its Id at its corner.
  EXPECT_EQ(r.out,
            "covered: 1 tile, area 8 x 2 (unit 2, 4 x 1 cells), 1 fill\n"
            "+---------------+\n"
            "|Long           |\n"
            "+---------------+\n"
            "tiles used: Long 1x4 1 of 1\n");

  // Four tiles in a 2 x 2 area: an inner cross where they meet.
  const RunResult quad = Run({Write("quad.til", "TABLESIZE 2,2\r\nTILE Q,1,1,4,0\r\n")});
  ASSERT_EQ(quad.code, 0) << quad.err;
  EXPECT_EQ(Lines(quad.out),
            (std::vector<std::string>{"covered: 4 tiles, area 2 x 2 (unit 1, 2 x 2 cells), 1 fill", "+---+---+",
                                      "|Q  |Q  |", "+---+---+", "|Q  |Q  |", "+---+---+", "tiles used: Q 1x1 4 of 4"}));
}

// Two tile types of one Id, told apart by their colour: each row is counted with the
// tiles of its own, by both methods.
TEST_F(TilefillTest, TilesUsedTellTypesOfOneIdApart) {
  const std::string file = Write("twins.til", "TABLESIZE 3,1\r\nTILE A,1,1,2,0000FF\r\nTILE A,1,1,1,00FF00\r\n");
  for (const char* method : {"random", "exhaustive"}) {
    const RunResult r = Run({"--method", method, file});
    ASSERT_EQ(r.code, 0) << method << ": " << r.err;
    EXPECT_EQ(Lines(r.out).back(), "tiles used: A 1x1 2 of 2; A 1x1 1 of 1") << method;
  }
}

TEST_F(TilefillTest, RewriteGivesTheWritersBytes) {
  // A file as the writer makes it comes back byte for byte.
  tiling::PlainTileTable table;
  table.SetAreaWidth(12);
  table.SetAreaHeight(-7);
  table.AddRow({"A", "1", "2", "3", "ff00aa"});
  table.AddRow({"\xE9\x01\"", "x", "", "0", "008080"});
  table.AddRow({"B", "$10", "2", "+3", "#abc"});
  const std::string bytes = tiling::FormatTileFile(table);
  const RunResult same = Run({"--rewrite", Write("written.til", bytes)});
  EXPECT_EQ(same.code, 0) << same.err;
  EXPECT_EQ(same.out, bytes);
  // So does one with parts not to be tiled, whatever their rectangles.
  const std::string room = tiling::FormatTileFile(table, std::vector<tiling::TExclusion>{{4, 0, 8, 3}, {-1, 9, 0, 2}});
  const RunResult withRoom = Run({"--rewrite", Write("room.til", room)});
  EXPECT_EQ(withRoom.code, 0) << withRoom.err;
  EXPECT_EQ(withRoom.out, room);
  // And one with held patterns; a damaged one is refused, naming its line.
  tiling::THeldRecord held{"#4", {}};
  held.pattern.AreaW = 12;
  held.pattern.AreaH = 7;
  held.pattern.Placements = {{0, 0, 2, 1, "A B", 255}};
  held.pattern.Exclusions = {{4, 0, 8, 3}};
  const std::string kept = tiling::FormatTileFile(table, {}, std::vector<tiling::THeldRecord>{held});
  const RunResult withHeld = Run({"--rewrite", Write("held.til", kept)});
  EXPECT_EQ(withHeld.code, 0) << withHeld.err;
  EXPECT_EQ(withHeld.out, kept);
  const std::string damaged = Write("damaged.til", kept + "PLACE 0,0,1,1,A\r\n");
  const RunResult refused = Run({"--rewrite", damaged});
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("'" + damaged + "' line 7: '' is not a valid integer value"), std::string::npos)
      << refused.err;

  // Any other file comes out as it reads: records in normal form, comments gone.
  const RunResult normal = Run({"--rewrite", Write("loose.til",
                                                   "; a comment\r"
                                                   "tile  A , 1,2\r\n"
                                                   "TableSize $10,0x8\r\n"
                                                   "exclude $4 2 1 1 pillar\r\n"
                                                   "TILE B\t2\t2\t1\t00ff00\x1AJUNK")});
  EXPECT_EQ(normal.code, 0) << normal.err;
  EXPECT_EQ(normal.out, "TABLESIZE 16,8\r\nTILE A,,1,2,008080\r\nTILE B,2,2,1,00ff00\r\nEXCLUDE 4,2,1,1\r\n");
}

TEST_F(TilefillTest, SameSeedSameOutput) {
  const std::string file = Write("mixed.til", kMixedSet);
  for (const char* format : {"text", "json"}) {
    const RunResult a = Run({"--seed", "5", "--patterns", "3", "--format", format, file});
    const RunResult b = Run({"--seed", "5", "--patterns", "3", "--format", format, file});
    const RunResult other = Run({"--seed", "6", "--patterns", "3", "--format", format, file});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << format;
    EXPECT_NE(a.out, other.out) << format;  // the seed does reach the generator
  }
  // Without --seed the seed is 1.
  EXPECT_EQ(Run({file}).out, Run({"--seed", "1", file}).out);
  // The searches of one run follow one another on one generator.
  const std::vector<std::string> three = Lines(Run({"--patterns", "3", "--format", "json", file}).out);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], Lines(Run({"--format", "json", file}).out).at(0));
  EXPECT_NE(three[0], three[1]);
}

TEST_F(TilefillTest, IdsOfAnyBytesMakeValidJson) {
  // Tabs, blanks and commas separate fields, so an Id holds any other byte.
  const std::string id = std::string("\"\\\x01\x7F\xE9Z", 6);
  const RunResult r = Run({"--format", "json", Write("ids.til", "TABLESIZE 1,1\r\nTILE " + id + "tail,1,1,1,0\r\n")});
  ASSERT_EQ(r.code, 0) << r.err;
  for (char ch : r.out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80u);
  const Json j = ParseJson(r.out);
  EXPECT_EQ(j["placements"].Arr().at(0)["id"].Str(), id);  // cut to six bytes
}

// ---- tilefill's output pinned byte for byte: the bytes of each run (text and JSON,
// both methods, threads, laying rules, parts left free, Ids of any bytes) against
// digests taken once from the program as it was. A change to a digest is a change
// to what users and scripts read, and has to be one on purpose; the digests of this
// build are then written beside the test's own binary to be reviewed and copied.

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (char ch : bytes) {
    h ^= static_cast<unsigned char>(ch);
    h *= 1099511628211ull;
  }
  return h;
}

TEST_F(TilefillTest, OutputIsTheSameByteForByte) {
  const std::string sample =
      "TABLESIZE 360,300\r\nTILE L,60,60,10,8FC3D8\r\nTILE R,30,60,16,3C5AC0\r\nTILE S,30,30,24,908070\r\n"
      "TILE G,30,30,12,238E6B\r\nTILE W,90,90,2,C08040\r\n";
  const std::string room =
      "TABLESIZE 480,360\r\nTILE L,60,60,20,8FC3D8\r\nTILE R,30,60,30,3C5AC0\r\nTILE S,30,30,30,908070\r\n"
      "EXCLUDE 300,0,180,150\r\nEXCLUDE 100,200,40,40\r\n";
  // Ids with quotes, a backslash, control bytes, bytes above ASCII, one longer than a
  // placement keeps, and colours from 0 to the largest.
  const std::string ids =
      std::string("TABLESIZE 5,4\r\nTILE \"\\\x01\x7F\xE9Z,1,1,6,0\r\nTILE LONGNAME,1,2,4,FFFFFF\r\n") +
      "TILE A\"B,2,2,2,#1\r\nTILE \x1f\x80,1,3,2,7FFFFFFF\r\n";
  const std::string rules = "TABLESIZE 80,80\r\nTILE D,10,20,40,0\r\nTILE Q,20,20,16,1\r\nTILE T,10,30,20,2\r\n";
  const std::string gap = "TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n";
  struct Case {
    const char* name;
    const std::string& file;
    std::vector<std::string> args;
    int seeds;
  };
  const Case cases[] = {
      {"sample-json", sample, {"--patterns", "5", "--format", "json"}, 40},
      {"sample-text", sample, {"--patterns", "5"}, 40},
      {"room-json", room, {"--patterns", "3", "--format", "json"}, 30},
      {"room-text", room, {"--patterns", "3"}, 30},
      {"mixed-json", kMixedSet, {"--patterns", "3", "--format", "json"}, 20},
      {"mixed-text", kMixedSet, {"--patterns", "3"}, 20},
      {"mixed-jobs-json", kMixedSet, {"--jobs", "3", "--patterns", "3", "--format", "json"}, 10},
      {"ids-json", ids, {"--patterns", "3", "--format", "json"}, 10},
      {"ids-text", ids, {"--patterns", "3"}, 10},
      {"room-exhaustive-json", room, {"--method", "exhaustive", "--patterns", "2", "--format", "json"}, 5},
      {"room-exhaustive-text", room, {"--method", "exhaustive", "--patterns", "2"}, 5},
      {"rules-text", rules, {"--no-four-corners", "--max-joint", "60", "--patterns", "2"}, 10},
      {"rules-exhaustive-json",
       rules,
       {"--method", "exhaustive", "--no-four-corners", "--max-joint", "60", "--patterns", "2", "--format", "json"},
       5},
      {"gap-json", gap, {"--max-seconds", "0", "--patterns", "2", "--format", "json"}, 3},
      {"gap-text", gap, {"--max-seconds", "0", "--patterns", "2"}, 3},
  };
  std::map<std::string, std::string> expected;
  std::istringstream golden(testsupport::ReadAll(TILEFILL_GOLDEN_PATH));
  for (std::string line; std::getline(golden, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ', line.find(' ') + 1);
    expected[line.substr(0, space)] = line.substr(space + 1);
  }
  std::string actual = "# tilefill's output: case seed, then exit code, bytes and FNV-1a digest of stdout\n";
  int differences = 0;
  for (const Case& c : cases) {
    const std::string file = Write(std::string(c.name) + ".til", c.file);
    for (int seed = 1; seed <= c.seeds; ++seed) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--seed", std::to_string(seed), file});
      const RunResult r = Run(args);
      char digest[17];
      std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(r.out)));
      const std::string key = std::string(c.name) + " " + std::to_string(seed);
      const std::string got = std::to_string(r.code) + " " + std::to_string(r.out.size()) + " " + digest;
      actual += key + " " + got + "\n";
      const auto it = expected.find(key);
      EXPECT_TRUE(it != expected.end() && it->second == got)
          << key << ": " << got << ", pinned " << (it == expected.end() ? "nothing" : it->second) << "\n"
          << r.out.substr(0, 2000);
      if (it == expected.end() || it->second != got) ++differences;
    }
  }
  if (differences > 0) {
    const std::filesystem::path written =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tilefill_golden.actual";
    testsupport::WriteAll(written, actual);
    ADD_FAILURE() << differences << " runs differ; this build's digests are in " << written.string();
  }
}

// The writer's numbers are std::to_chars's, at every length, sign and edge.
TEST(PatternOutputTest, NumbersAreWrittenAsToCharsWritesThem) {
  std::vector<int64_t> values = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  for (int64_t p = 1;; p *= 10) {
    for (int64_t v : {p - 1, p, p + 1}) values.insert(values.end(), {v, -v});
    if (p > std::numeric_limits<int64_t>::max() / 10) break;
  }
  uint64_t x = 88172645463325252ull;  // xorshift: numbers of every size
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    values.push_back(static_cast<int64_t>(x >> (x % 64)) * (i % 2 == 0 ? 1 : -1));
  }
  for (int64_t v : values) {
    char expected[32], got[32];
    char* expectedEnd = std::to_chars(expected, expected + sizeof expected, v).ptr;
    char* gotEnd = tilefill::PutInt(got, v);
    ASSERT_EQ(std::string(got, gotEnd), std::string(expected, expectedEnd)) << v;
    tilefill::OutBuffer buffer;
    buffer.Append("n=");
    buffer.AppendInt(v);
    ASSERT_EQ(buffer.View(), "n=" + std::string(expected, expectedEnd));
  }
}

// One pattern as JSON with numbers at their edges, Ids that need escapes and no
// Id, parts left free that are cut at the area's edge or take no cell, and a buffer
// that grows from nothing across many patterns.
TEST(PatternOutputTest, JsonOfUnusualPatterns) {
  tiling::TSavedfig odd;
  odd.AreaW = -5;
  odd.AreaH = std::numeric_limits<int32_t>::max();
  odd.Placements = {{std::numeric_limits<int32_t>::min(), 99, 100, 0, "", std::numeric_limits<int32_t>::max()},
                    {9, 10, 99999999, 100000000, "a\"\x01\xff", -1}};
  tiling::TSavedfig room;
  room.AreaW = 100;
  room.AreaH = 50;
  room.Exclusions = {{95, -5, 20, 10}, {0, 0, 0, 0}, {10, 10, 20, 20}};
  tilefill::PatternWriter writer;
  tilefill::OutBuffer buffer;
  writer.Json(buffer, tiling::SearchOutcome::GaveUp, odd, -1);
  EXPECT_EQ(buffer.View(),
            "{\"outcome\":\"gave up\",\"areaW\":-5,\"areaH\":2147483647,\"unit\":-1,\"placements\":["
            "{\"col\":-2147483648,\"row\":99,\"w\":100,\"h\":0,\"id\":\"\",\"color\":2147483647},"
            "{\"col\":9,\"row\":10,\"w\":99999999,\"h\":100000000,\"id\":\"a\\\"\\u0001\\u00ff\",\"color\":-1}"
            "],\"excluded\":[]}");
  buffer.Clear();
  writer.Json(buffer, tiling::SearchOutcome::Exhausted, room, 10);
  EXPECT_EQ(buffer.View(),
            "{\"outcome\":\"no tiling\",\"areaW\":100,\"areaH\":50,\"unit\":10,\"placements\":[],\"excluded\":["
            "{\"col\":9,\"row\":0,\"w\":1,\"h\":1},{\"col\":1,\"row\":1,\"w\":2,\"h\":2}]}");
  const std::string one(buffer.View());
  for (int k = 0; k < 2000; ++k) writer.Json(buffer, tiling::SearchOutcome::Exhausted, room, 10);
  ASSERT_EQ(buffer.Size(), 2001 * one.size());
  EXPECT_EQ(buffer.View().substr(2000 * one.size()), one);
}

TEST(JsonStringTest, Escapes) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"", "\"\""},
      {"AB", "\"AB\""},
      {R"(a"b\c)", R"("a\"b\\c")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\0\x1f", 2), R"("\u0000\u001f")"},
      {"\x7F\x80\xFF", R"("\u007f\u0080\u00ff")"},
      {"/", "\"/\""},
  };
  for (const Case& c : cases) EXPECT_EQ(tilefill::JsonString(c.in), c.out);
}

}  // namespace

#ifdef TILEFILL_WITH_QT
TEST_F(TilefillTest, PicturesOfThePatternAsPngAndSvg) {
  const std::string file = Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n");
  const std::string png = (dir_.Root() / "p.png").string(), svg = (dir_.Root() / "p.svg").string();
  const RunResult r = Run({"--png", png, "--svg", svg, file});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string pngBytes = testsupport::ReadAll(png);
  ASSERT_GE(pngBytes.size(), 8u);
  EXPECT_EQ(pngBytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const std::string svgText = testsupport::ReadAll(svg);
  // Two red tiles of 2 x 1 cells; the export draws the longer side 800 pixels long.
  size_t rects = 0;
  for (size_t at = svgText.find("<rect"); at != std::string::npos; at = svgText.find("<rect", at + 1)) ++rects;
  EXPECT_GE(rects, 2u);
  EXPECT_NE(svgText.find("#ff0000"), std::string::npos);

  const RunResult several = Run({"--patterns", "2", "--png", (dir_.Root() / "k.png").string(), file});
  ASSERT_EQ(several.code, 0) << several.err;
  EXPECT_TRUE(std::filesystem::exists(dir_.Root() / "k-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir_.Root() / "k-2.png"));

  const RunResult bad = Run({"--png", (dir_.Root() / "no/such/dir.png").string(), file});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("dir.png"), std::string::npos);
}
#endif

TEST_F(TilefillTest, BothEnginesPrintTheSameForTheSameSeed) {
  const std::string file = Write("mixed.til", kMixedSet);
  for (const char* seed : {"1", "2", "77"}) {
    for (const char* format : {"json", "text"}) {
      const RunResult fast = Run({"--seed", seed, "--patterns", "3", "--format", format, file});
      const RunResult reference =
          Run({"--engine", "reference", "--seed", seed, "--patterns", "3", "--format", format, file});
      EXPECT_EQ(fast.code, reference.code) << seed;
      EXPECT_EQ(fast.out, reference.out) << seed << " " << format;
      EXPECT_FALSE(fast.out.empty());
    }
  }
}

// --jobs N fills on N threads: a seed and N give one output whatever the threads'
// timing, on both engines (their threads make the same draws), and every pattern
// is an exact cover; N must be a whole number from 1 to 256.
TEST_F(TilefillTest, JobsGiveOneOutputForASeed) {
  const std::string file = Write("mixed.til", kMixedSet);
  const std::vector<TileStock> stock = MixedStock();
  for (const char* jobs : {"2", "5"}) {
    const RunResult a = Run({"--jobs", jobs, "--seed", "3", "--patterns", "4", "--format", "json", file});
    ASSERT_EQ(a.code, 0) << a.err;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Run({"--jobs", jobs, "--seed", "3", "--patterns", "4", "--format", "json", file}).out, a.out) << jobs;
    EXPECT_EQ(
        Run({"--engine", "reference", "--jobs", jobs, "--seed", "3", "--patterns", "4", "--format", "json", file}).out,
        a.out)
        << jobs;
    const std::vector<std::string> lines = Lines(a.out);
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) ExpectExactCover(ParseJson(line), stock);
  }
  for (const char* bad : {"0", "257", "-1", "two"}) {
    const RunResult r = Run({"--jobs", bad, file});
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.err.find("--jobs wants a whole number from 1 to 256"), std::string::npos) << r.err;
  }
}

// ---- The exhaustive search, the count and the laying rules through the binary.

// Tiling counts of small cases, known by hand or from the literature (the 8 x 8
// board has 12988816 domino tilings), and one past 2^128. Two rows of the same size
// count apart.
TEST_F(TilefillTest, CountPrintsTheNumberOfTilings) {
  struct Case {
    const char* name;
    std::string file;
    std::string count;
  };
  const Case cases[] = {
      {"4x4 dominoes", "TABLESIZE 4,4\r\nTILE D,1,2,8,0\r\n", "36"},
      {"8x8 dominoes", "TABLESIZE 8,8\r\nTILE D,1,2,32,0\r\n", "12988816"},
      // Past 2^128 (Kasteleyn's formula gives the same; the engine tests check it).
      {"30x14 dominoes", "TABLESIZE 30,14\r\nTILE D,1,2,210,0\r\n",
       "263164656508630663133443329987057591204789166330129"},
      {"2x3 dominoes", "TABLESIZE 2,3\r\nTILE D,1,2,3,0\r\n", "3"},
      // Two rows of one size: every domino of the 3 tilings is one of two types.
      {"2x3 two rows", "TABLESIZE 2,3\r\nTILE A,1,2,3,0\r\nTILE B,1,2,3,0\r\n", "24"},
      // Limited stock: one domino at most, with squares filling the rest of a 1 x 3.
      {"stock", "TABLESIZE 1,3\r\nTILE D,1,2,1,0\r\nTILE S,1,1,3,0\r\n", "3"},
      {"none", "TABLESIZE 3,3\r\nTILE D,1,2,8,0\r\n", "0"},
      // The 6 x 6 domino tilings without a four-corner joint.
      {"6x6 no four corners", "TABLESIZE 6,6\r\nTILE D,1,2,18,0\r\n", "2"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--count"};
    if (std::string(c.name) == "6x6 no four corners") args.emplace_back("--no-four-corners");
    args.push_back(Write("count.til", c.file));
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.count + "\n") << c.name;
  }
}

// The count says on the error stream which method counted, with its figures; with
// --format json the output is one object with them.
TEST_F(TilefillTest, CountSaysWhichMethodCounted) {
  struct Case {
    const char* name;
    std::string file;
    std::string figures;  // the start of the line on stderr
    std::string json;     // the output with --format json, "states" and "primes" left out
  };
  const Case cases[] = {
      {"plain rectangle of dominoes", "TABLESIZE 4,4\r\nTILE D,1,2,8,0\r\n",
       "counted by Kasteleyn's product: modulo 1 prime\n", R"({"count":"36","complete":true,"method":"product")"},
      {"dominoes round a pillar", "TABLESIZE 4,4\r\nTILE D,1,2,8,0\r\nEXCLUDE 1,1,2,1\r\n",
       "counted by Kasteleyn's determinant: modulo 1 prime\n",
       R"({"count":"6","complete":true,"method":"determinant")"},
      {"dominoes and squares", "TABLESIZE 2,2\r\nTILE D,1,2,2,0\r\nTILE S,1,1,4,0\r\n",
       "counted by the frontier: ", R"({"count":"7","complete":true,"method":"frontier")"},
      {"a rule", "TABLESIZE 6,6\r\nTILE D,1,2,18,0\r\n",
       "counted by the frontier: ", R"({"count":"2","complete":true,"method":"frontier")"},
  };
  for (const Case& c : cases) {
    const std::string file = Write("count.til", c.file);
    const std::vector<std::string> rule =
        std::string(c.name) == "a rule" ? std::vector<std::string>{"--no-four-corners"} : std::vector<std::string>{};
    std::vector<std::string> text = {"--count"};
    text.insert(text.end(), rule.begin(), rule.end());
    text.push_back(file);
    const RunResult r = Run(text);
    EXPECT_EQ(r.code, 0) << c.name;
    EXPECT_EQ(r.err.substr(0, c.figures.size()), c.figures) << c.name;
    EXPECT_EQ(r.err.back(), '\n') << c.name;
    std::vector<std::string> json = {"--count", "--format", "json"};
    json.insert(json.end(), rule.begin(), rule.end());
    json.push_back(file);
    const RunResult j = Run(json);
    EXPECT_EQ(j.code, 0) << c.name;
    EXPECT_EQ(j.out.substr(0, c.json.size()), c.json) << c.name;
    EXPECT_NE(j.out.find(R"(,"primes":)"), std::string::npos) << c.name;
    EXPECT_TRUE(j.err.empty()) << c.name << ": " << j.err;
  }
  // A frontier count's figures give its states.
  const RunResult states =
      Run({"--count", Write("count.til", "TABLESIZE 3,3\r\nTILE D,1,2,4,0\r\nTILE S,1,1,9,0\r\n")});
  EXPECT_EQ(states.out, "131\n");
  EXPECT_NE(states.err.find(" states, modulo 1 prime"), std::string::npos) << states.err;
}

TEST_F(TilefillTest, CountThatRunsOutOfTimeSaysSo) {
  const std::string file = Write("big.til", "TABLESIZE 30,30\r\nTILE D,1,2,450,0\r\nTILE S,1,1,900,0\r\n");
  const RunResult r = Run({"--count", "--max-seconds", "0", file});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.rfind("at least ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("(incomplete: the time limit passed)"), std::string::npos) << r.out;
}

TEST_F(TilefillTest, ExhaustedTreeReportsThatNoTilingExists) {
  // 3 x 3 cells have no domino tiling; 4 x 4 has none without a joint of 4.
  for (const auto& [file, rules] : {std::pair{"TABLESIZE 3,3\r\nTILE D,1,2,8,0\r\n", false},
                                    std::pair{"TABLESIZE 4,4\r\nTILE D,1,2,8,0\r\n", true}}) {
    std::vector<std::string> args = {"--method", "exhaustive", "--format", "json"};
    if (rules) args.insert(args.end(), {"--max-joint", "3"});
    args.push_back(Write("none.til", file));
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "No tiling of this area exists with these tiles.\n");
    const Json j = ParseJson(Lines(r.out).at(0));
    EXPECT_EQ(j["outcome"].Str(), "no tiling");
    EXPECT_TRUE(j["placements"].Arr().empty());
  }
}

TEST_F(TilefillTest, ExhaustiveFindsTheExactCoverOfALargeArea) {
  // 30 x 30 with 2 x 3 tiles only: the random fill rarely gets there in time.
  const std::string file = Write("s23.til", "TABLESIZE 30,30\r\nTILE S,2,3,150,0\r\n");
  const RunResult r = Run({"--method", "exhaustive", "--max-seconds", "60", "--format", "json", file});
  ASSERT_EQ(r.code, 0) << r.err;
  ExpectExactCover(ParseJson(Lines(r.out).at(0)), {{"S", 2, 3, 150, 0}});
  // The text form counts the tiles from the pattern.
  const RunResult text = Run({"--method", "exhaustive", "--max-seconds", "60", file});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("tiles used: S 2x3 150 of 150"), std::string::npos) << text.out;
}

// The pattern of a JSON line as the engine records it.
tiling::TSavedfig PatternOf(const Json& j) {
  tiling::TSavedfig p;
  for (const Json& t : j["placements"].Arr())
    p.Placements.push_back(tiling::TPlacedTile{
        static_cast<int32_t>(t["col"].Int()), static_cast<int32_t>(t["row"].Int()), static_cast<int32_t>(t["w"].Int()),
        static_cast<int32_t>(t["h"].Int()), t["id"].Str(), static_cast<int32_t>(t["color"].Int())});
  return p;
}

TEST_F(TilefillTest, LayingRulesShapeThePatternsOfBothMethods) {
  // Unit 10; joints of at most 60 length units are 6 cells.
  const std::string file =
      Write("mixed.til", "TABLESIZE 80,80\r\nTILE D,10,20,40,0\r\nTILE Q,20,20,16,1\r\nTILE T,10,30,20,2\r\n");
  const std::vector<TileStock> stock = {{"D", 10, 20, 40, 0}, {"Q", 20, 20, 16, 1}, {"T", 10, 30, 20, 2}};
  struct Rules {
    std::vector<std::string> flags;
    tiling::LayingRules rules;
  };
  const Rules cases[] = {{{"--no-four-corners"}, {true, 0}},
                         {{"--max-joint", "60"}, {false, 60}},
                         {{"--no-four-corners", "--max-joint", "60"}, {true, 60}}};
  for (const Rules& c : cases) {
    for (const char* method : {"random", "exhaustive"}) {
      std::vector<std::string> args = {"--method", method, "--patterns", "3", "--format", "json"};
      args.insert(args.end(), c.flags.begin(), c.flags.end());
      args.push_back(file);
      const RunResult r = Run(args);
      ASSERT_EQ(r.code, 0) << method << ": " << r.err;
      const std::vector<std::string> lines = Lines(r.out);
      ASSERT_EQ(lines.size(), 3u);
      for (const std::string& line : lines) {
        const Json j = ParseJson(line);
        ExpectExactCover(j, stock);
        EXPECT_TRUE(tiling::ObeysLayingRules(PatternOf(j), 8, 8, 10, c.rules)) << method << " " << line;
      }
    }
  }
  // Without rules the same seeds break them: the flags did the work.
  const RunResult plain = Run({"--patterns", "10", "--format", "json", file});
  int broken = 0;
  for (const std::string& line : Lines(plain.out))
    if (!tiling::ObeysLayingRules(PatternOf(ParseJson(line)), 8, 8, 10, {true, 60})) ++broken;
  EXPECT_GT(broken, 0);
}

TEST_F(TilefillTest, NewOptionsRejectBadValues) {
  const std::string file = Write("d.til", "TABLESIZE 4,4\r\nTILE D,1,2,8,0\r\n");
  const std::vector<std::vector<std::string>> bad = {{"--max-joint", "0", file},
                                                     {"--max-joint", "-3", file},
                                                     {"--max-joint", "x", file},
                                                     {"--max-joint"},
                                                     {"--method", "greedy", file},
                                                     {"--count", "--patterns", "2", file},
                                                     {"--count", "--png", "a.png", file},
                                                     {"--rewrite", "--png", "a.png", file},
                                                     {"--rewrite", "--svg", "a.svg", file},
                                                     {"--rewrite", "--patterns", "3", file},
                                                     {"--fallback", "--method", "exhaustive", file},
                                                     {"--fallback", "--count", file}};
  for (const auto& args : bad) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err.find("usage: tilefill"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
}

namespace {

// With its output on a full disk tilefill stops, names the reason and exits with 2,
// in every mode, for output smaller than the stream's buffer and larger; a picture
// that cannot be written does the same.
TEST_F(TilefillTest, AFullDiskEndsTheRunWithTheReasonAndCode2) {
  const std::string file = Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n");
  std::string rows;
  for (int i = 0; i < 3000; ++i) rows += "TILE T" + std::to_string(i) + ",1,1,1,FFFFFF\r\n";
  const std::string many = Write("many.til", rows);
  std::string large = "TABLESIZE 30,30\r\n";
  for (int i = 1; i <= 16; ++i)
    large += "TILE T" + std::to_string(i) + ",1,1,60," + std::to_string(100000 + i * 4321) + "\r\n";
  const std::string big = Write("big.til", large);  // pictures far beyond 16 KB
  const std::string outputFails = "2|tilefill: cannot write the output: Disk full\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    rlim_t limit;
    std::string expected;  // code|stderr
  } cases[] = {
      {"text", {file}, 10, outputFails},
      {"json", {"--format", "json", file}, 10, outputFails},
      {"many searches", {"--patterns", "2000", "--format", "json", file}, 20000, outputFails},
      {"count", {"--count", file}, 0, outputFails},
      {"rewrite", {"--rewrite", file}, 10, outputFails},
      {"long rewrite", {"--rewrite", many}, 50000, outputFails},
      {"help", {"--help"}, 100, outputFails},
#ifdef TILEFILL_WITH_QT
      {"png",
       {"--format", "json", "--png", (dir_.Root() / "p.png").string(), file},
       2000,
       "2|" + (dir_.Root() / "p.png").string() + ": Disk full\n"},
      {"svg",
       {"--format", "json", "--svg", (dir_.Root() / "p.svg").string(), file},
       1000,
       "2|" + (dir_.Root() / "p.svg").string() + ": Disk full\n"},
      {"large png",
       {"--ids", "--format", "json", "--png", (dir_.Root() / "p.png").string(), big},
       60000,
       "2|" + (dir_.Root() / "p.png").string() + ": Disk full\n"},
      {"large svg",
       {"--ids", "--format", "json", "--svg", (dir_.Root() / "p.svg").string(), big},
       60000,
       "2|" + (dir_.Root() / "p.svg").string() + ": Disk full\n"},
#endif
  };
  for (const Case& c : cases) {
    // Qt may add a warning of its own (and a leak checker its report).
    const std::string got = RunOnFullDisk(c.args, c.limit);
    EXPECT_TRUE(got.starts_with(c.expected.substr(0, 2)) && got.find(c.expected.substr(2)) != std::string::npos)
        << c.what << ": " << got;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.Root() / "p.png"));
  EXPECT_FALSE(std::filesystem::exists(dir_.Root() / "p.svg"));
}

// Output read one byte per read on the other end of a pipe arrives whole.
TEST_F(TilefillTest, ASlowReaderGetsTheWholeOutput) {
  std::string rows;
  for (int i = 0; i < 2000; ++i) rows += "TILE T" + std::to_string(i) + ",1,1,1,FFFFFF\n";
  const std::string file = Write("rows.til", rows);
  const RunResult direct = Run({"--rewrite", file});
  ASSERT_EQ(direct.code, 0) << direct.err;
  ASSERT_GT(direct.out.size(), 40000u);
  const RunResult piped = Run({"--rewrite", file}, "dd bs=1 status=none");
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_TRUE(piped.out == direct.out) << piped.out.size() << " bytes of " << direct.out.size();
  // Patterns go out in pieces larger than a pipe holds.
  const std::vector<std::string> patterns = {"--patterns", "800", "--format", "json",
                                             Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n")};
  const RunResult all = Run(patterns);
  ASSERT_EQ(all.code, 0) << all.err;
  ASSERT_GT(all.out.size(), size_t{100000});
  const RunResult slowly = Run(patterns, "dd bs=1 status=none");
  EXPECT_EQ(slowly.code, 0) << slowly.err;
  EXPECT_TRUE(slowly.out == all.out) << slowly.out.size() << " bytes of " << all.out.size();
}

// The output is held back only while nothing else is said: each search's message on
// stderr comes after the patterns before it, as they were found.
TEST_F(TilefillTest, MessagesComeInTheirPlaceAmongThePatterns) {
  const std::string file = Write("gap.til", "TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n");
  const std::string both = (dir_.Root() / "both").string();
  const std::string cmd = Quote(TILEFILL_PATH) + " --max-seconds 0 --patterns 3 --format json " + Quote(file) + " >" +
                          Quote(both) + " 2>&1 </dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::vector<std::string> lines = Lines(testsupport::ReadAll(both));
  ASSERT_EQ(lines.size(), 9u) << testsupport::ReadAll(both);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[3 * k], "No complete tilings found in ") << k;
    EXPECT_EQ(lines[3 * k + 1], "Retry or increase tile set and then retry") << k;
    EXPECT_EQ(ParseJson(lines[3 * k + 2])["outcome"].Str(), "gave up") << k;
  }
}

// A search that takes a while has its pattern shown when it is found, not once the
// run ends: the first pattern arrives while the second search still runs (for two
// seconds: the give-up limit of a set that never covers its area).
TEST_F(TilefillTest, ASlowSearchShowsEachPatternWhenFound) {
  const std::string file = Write("gap.til", "TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n");
  int outPipe[2];
  ASSERT_EQ(::pipe(outPipe), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull < 0 || ::dup2(outPipe[1], 1) < 0 || ::dup2(devNull, 2) < 0) ::_exit(99);
    ::close(outPipe[0]);
    ::execl(TILEFILL_PATH, TILEFILL_PATH, "--max-seconds", "2", "--patterns", "2", "--format", "json", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(98);
  }
  ::close(outPipe[1]);
  std::string first;
  char ch = 0;
  while (first.find('\n') == std::string::npos && ::read(outPipe[0], &ch, 1) == 1) first += ch;
  int status = 0;
  const pid_t running = ::waitpid(pid, &status, WNOHANG);
  EXPECT_EQ(running, 0) << "the first pattern came only with the end of the run";
  std::string rest;
  for (ssize_t n; (n = ::read(outPipe[0], &ch, 1)) == 1;) rest += ch;
  ::close(outPipe[0]);
  if (running == 0) ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ParseJson(first)["outcome"].Str(), "gave up") << first;
  EXPECT_EQ(ParseJson(rest)["outcome"].Str(), "gave up") << rest;
}

// tilefill loads no GUI library, Qt's or any other, unless a picture is asked for.
TEST_F(TilefillTest, NoGuiLibraryIsLoadedWithoutAPicture) {
  const std::string file = Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n");
  auto loads = [&](const std::vector<std::string>& args) {
    // The dynamic linker names each library it loads on stderr.
    const RunResult r = Run(args, "", TILEFILL_PATH, "LD_DEBUG=files");
    EXPECT_NE(r.err.find("file="), std::string::npos) << "no trace of the dynamic linker";
    return r.err;
  };
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {file}, {"--format", "json", "--patterns", "3", file}, {"--count", file}, {"--rewrite", file}, {"--help"}}) {
    const std::string trace = loads(args);
    for (const char* gui : {"libQt6", "libX11", "libxcb", "libEGL", "libGL", "libfontconfig", "libfreetype"})
      EXPECT_EQ(trace.find(std::string("file=") + gui), std::string::npos) << args[0] << " loads " << gui;
  }
#ifdef TILEFILL_WITH_QT
  EXPECT_NE(loads({"--png", (dir_.Root() / "p.png").string(), file}).find("file=libQt6Gui"), std::string::npos);
#endif
}

#ifdef TILEFILL_WITH_QT
// A picture's name that is a FIFO or a device (a /dev/full made here, for root) is
// refused and stays what it was: the machine's own /dev/full must never be replaced.
TEST_F(TilefillTest, APictureNeverReplacesASpecialFile) {
  const std::string file = Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n");
  std::vector<std::string> nodes = {(dir_.Root() / "fifo.png").string()};
  ASSERT_EQ(::mkfifo(nodes[0].c_str(), 0644), 0);
  if (::geteuid() == 0) {
    nodes.push_back((dir_.Root() / "full.svg").string());
    ASSERT_EQ(::mknod(nodes[1].c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  for (const std::string& node : nodes) {
    const bool svg = node.ends_with(".svg");
    const std::string got = testsupport::RunInChild(
        [&] {
          const RunResult r = Run({svg ? "--svg" : "--png", node, file});
          return std::to_string(r.code) + "|" + r.err;
        },
        testsupport::ChildLimits().Timeout(30));
    EXPECT_TRUE(got.starts_with("2|") &&
                got.find(node + ": '" + node + "' is not a regular file\n") != std::string::npos)
        << got;
    struct stat st {};
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << node;
  }
}
#endif

#ifdef TILEFILL_WITH_QT
// tilefill takes its picture module from beside its own file or, as installed, from
// the library folder named from there, whatever bytes the folders' names hold and
// through a link to the program; a module that is missing, no library, not a
// picture module or of another build is named with the reason before any search
// (exit 2), while runs without a picture need none.
TEST_F(TilefillTest, PicturesComeFromThisBuildsModule) {
  const std::string file = Write("two.til", "TABLESIZE 2,2\r\nTILE A,1,2,2,0000FF\r\n");
  const std::filesystem::path bin = dir_.Root() / "a b\xE9" / "bin";
  std::filesystem::create_directories(bin);
  const std::filesystem::path program = bin / "tilefill";
  std::filesystem::copy_file(TILEFILL_PATH, program);
  const std::filesystem::path beside = bin / "tilefill-pictures.so";
  const std::filesystem::path installed = bin / TILEFILL_PICTURES_FROM_PROGRAM / "tilefill-pictures.so";
  const std::string png = (dir_.Root() / "p.png").string();

  struct Case {
    const char* what;
    std::string module;  // the module's bytes beside the program; empty: none
    std::string errHas;
  };
  const Case refused[] = {
      {"missing", "",
       "tilefill: cannot write pictures: the picture module is missing (looked for '" + beside.string() + "' and '" +
           installed.string() + "')"},
      {"no library", "not a library\n", "tilefill: cannot load the picture module: " + beside.string()},
      {"not a picture module", testsupport::ReadAll(NO_ENTRY_MODULE_PATH),
       "tilefill: cannot write pictures: '" + beside.string() + "' is not tilefill's picture module\n"},
      {"another build", testsupport::ReadAll(OTHER_BUILD_MODULE_PATH),
       "tilefill: cannot write pictures: the picture module '" + beside.string() +
           "' belongs to another build (version 0.0.1-other, this tilefill is " TILEAREA_VERSION ")\n"},
  };
  for (const Case& c : refused) {
    std::filesystem::remove(beside);
    if (!c.module.empty()) testsupport::WriteAll(beside, c.module);
    const RunResult r = Run({"--png", png, file}, "", program.string());
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.what;  // no search ran
    EXPECT_FALSE(std::filesystem::exists(png)) << c.what;
    const RunResult plain = Run({file}, "", program.string());
    EXPECT_EQ(plain.code, 0) << c.what << ": " << plain.err;
  }

  // As installed, and through a link to the program: the pictures are this build's.
  std::filesystem::remove(beside);
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::copy_file(TILEFILL_PICTURES_PATH, installed);
  const std::filesystem::path link = dir_.Root() / "tf";
  std::filesystem::create_symlink(program, link);
  const std::string expected = (dir_.Root() / "expected.svg").string();
  ASSERT_EQ(Run({"--svg", expected, "--ids", file}).code, 0);
  for (const std::filesystem::path& p : {program, link}) {
    const std::string svg = (dir_.Root() / "p.svg").string();
    const RunResult r = Run({"--png", png, "--svg", svg, "--ids", file}, "", p.string());
    EXPECT_EQ(r.code, 0) << p << ": " << r.err;
    EXPECT_EQ(testsupport::ReadAll(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << p;
    EXPECT_TRUE(testsupport::ReadAll(svg) == testsupport::ReadAll(expected)) << p;
    std::filesystem::remove(png);
  }
}
#endif

}  // namespace
