// SPDX-License-Identifier: MIT
// Fuzz target for the fill search: any bytes are read as a tile file, put into a
// tile table and searched with "Find pattern" on every engine, leaving the file's
// parts not to be tiled free, twice in a row (the second search starts from the
// state the first left), with the cut at the edges, the laying rules and the
// smallest cut piece drawn from the input's hash. The clock moves on by a fixed step
// at every reading, so the run-time limit ends a search after a handful of dead
// ends; the area is whatever the file says, up to kMaxFuzzCells cells (a larger
// grid is not searched). tiling::Error is a normal outcome. Engines must agree on
// everything they report, and every result is checked for what a search
// guarantees: a covered area is covered exactly with tiles of the stock, and no tile
// lies on a cell left free (excluded, or without floor when cut at the edges). The
// reference engine sits out grids on which its plain fill would outlast the time
// allowed for an input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/format.h"
#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"
#include "engine/exclusions.h"
#include "engine/fill_engine.h"
#include "engine/laying_rules.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "support/stepping_host.h"

namespace {

using namespace tiling;

struct EngineKind {
  const char* name;
  std::unique_ptr<FillEngine> (*make)(TileTable&);
  bool quietHost;  // the host hands out its stop flag and has quiet dead ends
};

// The engines searched and compared: the fast engine with a host that it must call
// at every pass, and with one that lets it fill from dead end to dead end, in both
// builds of its inner loop.
// The first is the one the others are compared with.
const EngineKind kEngines[] = {
    {"fast", &MakeFastEngine, false},
    {"reference", &MakeReferenceEngine, false},
    {"fast, quiet host", &MakeFastEngine, true},
    {"fast baseline, quiet host", &MakeFastEngineBaseline, true},
};

constexpr int32_t kMaxRunSecs = 1;
// The reference engine's placement reads a fit table of the longest side squared, so
// a fill costs about cells x longest side^2 steps: over this many (seconds in this
// build) it is left out and the fast engines are compared among themselves.
constexpr int64_t kReferenceFillBudget = 2'000'000;
// A fill places up to a tile a cell at about 2 us a placement in this build, and an
// input runs a dozen fills: grids of more cells are left out (the wide-grid code runs
// on long narrow areas of few cells as well).
constexpr int64_t kMaxFuzzCells = 40'000;
constexpr double kClockStep = 0.4;  // seconds per clock reading: three fills a search
constexpr int32_t kPanelWidth = 429;
constexpr int32_t kPanelHeight = 439;

[[noreturn]] void Fail(const char* engine, const char* what) {
  std::fprintf(stderr, "fuzz_engine (%s): %s\n", engine, what);
  std::abort();
}

// The search's options, drawn from the input's hash: the cut at the edges, the laying
// rules and the smallest cut piece, in about half the inputs each, so that the engines
// are compared on those paths too.
struct Options {
  TCutMode cut = TCutMode::None;
  LayingRules rules;
};

Options OptionsOf(uint64_t h) {
  Options o;
  const uint64_t cut = (h >> 8) % 4;  // none twice as often as each way of cutting
  o.cut = cut == 1 ? TCutMode::End : cut == 2 ? TCutMode::Centre : TCutMode::None;
  o.rules.avoidFourCorners = (h >> 10) % 4 == 0;
  o.rules.apartSizes = (h >> 12) % 8 == 0;
  o.rules.apartTypes = (h >> 15) % 8 == 0;
  if ((h >> 18) % 4 == 0) o.rules.maxJointLength = static_cast<int64_t>((h >> 20) % 200);
  if ((h >> 28) % 2 == 0) o.rules.minCut = static_cast<int64_t>((h >> 29) % 64);
  return o;
}

// What one search reports, everything an engine must agree on.
struct Report {
  std::optional<SearchOutcome> outcome;
  std::string error;  // the message of the tiling::Error that ended it
  TSavedfig pattern;
  TDrawFrame view;
  std::vector<std::string> messages;
  int deadEnds = 0;
  int32_t unitSize = 0;
  int32_t cols = 0;
  int32_t rows = 0;
  std::string areaWidthText;
  std::string areaHeightText;
  bool operator==(const Report&) const = default;
};

uint64_t Hash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char ch : bytes) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  return h;
}

// Tiles of each size class (sides sorted) that the table offers: the sum of the
// counts of the rows of that size, in grid units, when every row loads.
std::optional<std::map<std::pair<int64_t, int64_t>, int64_t>> StockBySize(const PlainTileTable& table, int32_t unit) {
  std::map<std::pair<int64_t, int64_t>, int64_t> stock;
  for (int r = 1; r < table.RowCount(); ++r) {
    int32_t h = 0, w = 0, n = 0;
    if (!TryStrToInt(table.Cell(kColHeight, r), h) || !TryStrToInt(table.Cell(kColWidth, r), w) ||
        !TryStrToInt(table.Cell(kColCount, r), n))
      return std::nullopt;
    int64_t a = static_cast<int64_t>(h) / unit, b = static_cast<int64_t>(w) / unit;
    if (a > b) std::swap(a, b);
    stock[{a, b}] += n;
  }
  return stock;
}

void CheckResult(const char* engine, const Report& res, const PlainTileTable& table,
                 const std::vector<TExclusion>& exclusions) {
  for (const std::string& m : res.messages)
    if (m == kTileDidNotFitMessage) Fail(engine, "a drawn tile did not fit");
  if (!res.outcome) {
    if (res.error.empty()) Fail(engine, "an error without a message");
    return;
  }
  if (*res.outcome == SearchOutcome::Stopped) Fail(engine, "stopped although nobody asked");
  const bool gaveUp = *res.outcome == SearchOutcome::GaveUp;
  if (gaveUp != (!res.messages.empty() && res.messages.back() == kGaveUpMessage))
    Fail(engine, "giving up and its message do not go together");
  if (res.pattern.AreaW != table.AreaWidth() || res.pattern.AreaH != table.AreaHeight())
    Fail(engine, "the pattern does not record the area");
  if (res.pattern.Exclusions != exclusions) Fail(engine, "the pattern does not record the parts left free");
  if (res.cols < 0 || res.cols > kMaxAreaCells || (res.cols > 0 && (res.rows < 0 || res.rows > kMaxAreaCells)))
    Fail(engine, "a search ran on an area outside the limits");

  // Placements lie inside the area on cells no other placement covers, and come
  // from the stock of their size.
  const int cols = res.cols, rows = res.rows;
  std::vector<char> covered(static_cast<size_t>(cols) * static_cast<size_t>(rows > 0 ? rows : 0), 0);
  // The excluded cells, taken from the start (2).
  int64_t excluded = 0;
  if (cols > 0 && rows > 0) {
    if (res.pattern.Cut.Mode == TCutMode::None) {
      const CellMask bits = ExcludedCellMask(exclusions, res.unitSize, cols, rows);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
          if (bits.Test(c, r)) covered[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = 2;
    } else {
      // Cut at the edges: the cells without floor are the ones left free.
      const FloorMap floor(res.pattern.Cut, res.pattern.AreaW, res.pattern.AreaH, exclusions);
      if (floor.Cols() != cols || floor.Rows() != rows) Fail(engine, "the cut grid is not the grid searched");
      for (const CellRect& f : floor.FreeCells())
        for (int r = f.Row; r < f.Row + f.H; ++r)
          for (int c = f.Col; c < f.Col + f.W; ++c)
            covered[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] = 2;
    }
    for (char cell : covered) excluded += cell == 2;
  }
  std::map<std::pair<int64_t, int64_t>, int64_t> used;
  int64_t cells = 0;
  for (const TPlacedTile& p : res.pattern.Placements) {
    if (p.W < 1 || p.H < 1 || p.W > kMaxSide || p.H > kMaxSide || p.Col < 0 || p.Row < 0 || p.Col + p.W > cols ||
        p.Row + p.H > rows)
      Fail(engine, "a placement outside the area");
    if (p.Id.size() > static_cast<size_t>(kIdLength)) Fail(engine, "a placement keeps a long Id");
    for (int r = p.Row; r < p.Row + p.H; ++r)
      for (int c = p.Col; c < p.Col + p.W; ++c) {
        char& cell = covered[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        if (cell == 2) Fail(engine, "a placement on an excluded cell");
        if (cell) Fail(engine, "two placements overlap");
        cell = 1;
      }
    cells += static_cast<int64_t>(p.W) * p.H;
    ++used[{std::min(p.W, p.H), std::max(p.W, p.H)}];
  }
  if (res.unitSize > 0) {
    if (auto stock = StockBySize(table, res.unitSize)) {
      for (const auto& [size, n] : used)
        if (n > (*stock)[size]) Fail(engine, "more tiles placed than the stock holds");
    }
  }
  if (*res.outcome == SearchOutcome::Covered && cells + excluded != static_cast<int64_t>(cols) * rows)
    Fail(engine, "reported covered but is not");
}

Report RunSearch(FillEngine& engine, PlainTileTable& table, uint64_t seed, TDrawFrame view, bool quietHost,
                 const std::vector<TExclusion>& exclusions, const Options& options) {
  Report res;
  test::SteppingHost host;
  host.step = kClockStep;
  host.tick = 0;
  host.handsOutStopFlag = quietHost;
  host.quietDeadEnds = quietHost;
  res.view = view;
  SearchRequest request;
  request.seed = seed;
  request.maxSeconds = kMaxRunSecs;
  request.exclusions = exclusions;
  request.cutEdges = options.cut;
  request.rules = options.rules;
  request.panelWidth = kPanelWidth;
  request.panelHeight = kPanelHeight;
  try {
    res.outcome = Search(engine, host, request, res.view).outcome;
  } catch (const Error& e) {
    res.error = e.what();
  }
  res.pattern = engine.Pattern();
  res.messages = std::move(host.messages);
  res.deadEnds = host.processed;
  res.unitSize = engine.UnitSize();
  res.cols = engine.Cols();
  res.rows = engine.Rows();
  res.areaWidthText = table.AreaWidthText();
  res.areaHeightText = table.AreaHeightText();
  return res;
}

// About how many steps one plain fill takes on the grid a search ran on: its cells
// times the square of the longest tile side in cells (the whole grid's longer side
// where a side does not read).
int64_t ReferenceFillCost(const Report& res, const TileFileContent& content) {
  if (res.cols <= 0 || res.rows <= 0 || res.unitSize <= 0) return 0;
  int64_t longest = 0;
  for (const PlainTileTable::Row& row : content.rows) {
    int32_t h = 0, w = 0;
    if (!TryStrToInt(row[kColHeight], h) || !TryStrToInt(row[kColWidth], w)) {
      longest = std::max(res.cols, res.rows);
      break;
    }
    longest = std::max({longest, std::abs(int64_t{h}) / res.unitSize, std::abs(int64_t{w}) / res.unitSize});
  }
  longest = std::min<int64_t>(longest, std::max(res.cols, res.rows));
  return int64_t{res.cols} * res.rows * longest * longest;
}

// The grid a search of the file would run on, in cells, and its longest tile side in
// cells; zeros where its set-up fails (the search then fails at once as well).
struct GridSize {
  int64_t cells = 0;
  int64_t longest = 0;
};

GridSize GridOf(const TileFileContent& content) {
  PlainTileTable table;
  ApplyTileFile(content, table);
  std::unique_ptr<FillEngine> engine = MakeFastEngine(table);
  try {
    const int32_t unit = engine->ComputeUnitSize();
    if (unit < 1 || table.AreaWidth() < 0 || table.AreaHeight() < 0) return {};
    const int64_t cols = table.AreaWidth() / unit, rows = table.AreaHeight() / unit;
    const int64_t longer = std::max(cols, rows);
    int64_t longest = 0;
    for (const PlainTileTable::Row& row : content.rows) {
      int32_t h = 0, w = 0;
      // A side that does not read: the grid's longer side for certain.
      if (!TryStrToInt(row[kColHeight], h) || !TryStrToInt(row[kColWidth], w)) return {cols * rows, longer};
      longest = std::max({longest, std::abs(int64_t{h}) / unit, std::abs(int64_t{w}) / unit});
    }
    return {cols * rows, std::min(longest, longer)};
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TileFileContent content;
  try {
    content = ParseTileFile(bytes);
  } catch (const Error&) {
    return 0;
  }
  const uint64_t seed = Hash(bytes);
  const GridSize grid = GridOf(content);
  if (grid.cells > kMaxFuzzCells) return 0;
  Options options = OptionsOf(seed);
  // With laying rules every engine fills by the plain steps, at the reference engine's
  // cost a placement: on larger grids the rules are left out.
  if (grid.cells * grid.longest * grid.longest > kReferenceFillBudget) options.rules = LayingRules{};

  std::vector<Report> first, second;
  std::vector<const EngineKind*> compared;
  for (const EngineKind& kind : kEngines) {
    if (kind.make == &MakeReferenceEngine && !first.empty() &&
        ReferenceFillCost(first[0], content) > kReferenceFillBudget)
      continue;
    compared.push_back(&kind);
    PlainTileTable table;
    ApplyTileFile(content, table);
    std::unique_ptr<FillEngine> engine = kind.make(table);
    first.push_back(RunSearch(*engine, table, seed, TDrawFrame{}, kind.quietHost, content.exclusions, options));
    CheckResult(kind.name, first.back(), table, content.exclusions);
    // A second search on the same engine, from what the first left behind.
    second.push_back(
        RunSearch(*engine, table, seed + 1, first.back().view, kind.quietHost, content.exclusions, options));
    CheckResult(kind.name, second.back(), table, content.exclusions);
  }
  for (size_t i = 1; i < first.size(); ++i) {
    if (!(first[i] == first[0])) Fail(compared[i]->name, "differs from the fast engine in the first search");
    if (!(second[i] == second[0])) Fail(compared[i]->name, "differs from the fast engine in the second search");
  }
  return 0;
}
