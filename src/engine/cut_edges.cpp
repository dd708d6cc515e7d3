// SPDX-License-Identifier: MIT
#include "engine/cut_edges.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "engine/errors.h"

namespace tiling {

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

// Division rounding toward minus infinity, and toward plus infinity; d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-(n + 1)) / d) - 1; }
int64_t CeilDiv(int64_t n, int64_t d) { return n > 0 ? (n - 1) / d + 1 : -((-n) / d); }

// Products and sums that saturate instead of overflowing: a pattern read from
// anywhere may hold any 32-bit numbers.
int64_t SatMul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMin64 : kMax64;
  return r;
}
int64_t SatAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b < 0 ? kMin64 : kMax64;
  return r;
}

bool Overlaps(const LengthRect& a, const LengthRect& b) {
  return a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1;
}
bool Contains(const LengthRect& outer, const LengthRect& inner) {
  return outer.X0 <= inner.X0 && outer.Y0 <= inner.Y0 && inner.X1 <= outer.X1 && inner.Y1 <= outer.Y1;
}
LengthRect Intersection(const LengthRect& a, const LengthRect& b) {
  return {std::max(a.X0, b.X0), std::max(a.Y0, b.Y0), std::min(a.X1, b.X1), std::min(a.Y1, b.Y1)};
}

// The area of the union of rectangles, each counted once where they overlap: slab by
// slab between the rectangles' left and right edges, the merged spans of those that
// cross the slab.
int64_t UnionArea(const std::vector<LengthRect>& rects) {
  std::vector<int64_t> xs;
  xs.reserve(2 * rects.size());
  for (const LengthRect& r : rects) {
    xs.push_back(r.X0);
    xs.push_back(r.X1);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<std::pair<int64_t, int64_t>> spans;
  int64_t total = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    spans.clear();
    for (const LengthRect& r : rects)
      if (r.X0 <= xs[i] && r.X1 >= xs[i + 1]) spans.emplace_back(r.Y0, r.Y1);
    if (spans.empty()) continue;
    std::sort(spans.begin(), spans.end());
    int64_t covered = 0;
    int64_t from = spans.front().first;
    int64_t to = spans.front().second;
    for (const auto& [y0, y1] : spans) {
      if (y0 > to) {
        covered += to - from;
        from = y0;
        to = y1;
      } else {
        to = std::max(to, y1);
      }
    }
    covered += to - from;
    total = SatAdd(total, SatMul(covered, xs[i + 1] - xs[i]));
  }
  return total;
}

// The most row entries the index of a floor map keeps; beyond it every query looks
// at every exclusion (which a floor with that many exclusions makes slow, not wrong).
constexpr int64_t kMaxIndexEntries = int64_t{1} << 23;
constexpr int64_t kMaxIndexRows = int64_t{1} << 16;

}  // namespace

int64_t LengthRect::Area() const { return Empty() ? 0 : SatMul(X1 - X0, Y1 - Y0); }

int64_t CutCells(int64_t length, int32_t unit) {
  if (unit == 0) return 0;
  if (unit < 1 || length < 1) return length / unit;
  return length / unit + (length % unit != 0 ? 1 : 0);
}

TCutGrid CutGridOf(TCutMode mode, int64_t areaW, int64_t areaH, int32_t unit) {
  if (mode == TCutMode::None || unit < 1) return {};
  TCutGrid grid;
  grid.Mode = mode;
  grid.Unit = unit;
  if (mode == TCutMode::Centre) {
    // The overhang is less than one unit, so half of it fits in 32 bits.
    const auto offset = [&](int64_t length) {
      if (length < 1) return int32_t{0};
      const int64_t over = CutCells(length, unit) * unit - length;
      return static_cast<int32_t>(-(over / 2));
    };
    grid.OffsetX = offset(areaW);
    grid.OffsetY = offset(areaH);
  }
  return grid;
}

ScaledArea AreaAsDrawn(TCutMode mode, int64_t areaHeight, int64_t areaWidth, int32_t unit) {
  if (unit < 1) return {areaHeight, areaWidth};
  // Without cutting, a side of whole cells and a bare strip is drawn to its real
  // edge; a side shorter than a cell has no cell to draw and stays as it is.
  const int64_t least = mode == TCutMode::None ? unit : 1;
  const auto side = [&](int64_t length) {
    if (length < least) return length;
    const int64_t cells = CutCells(length, unit) * unit;
    // Past 32 bits the view scale refuses the area either way; the whole cells say so.
    return mode == TCutMode::None && cells > std::numeric_limits<int32_t>::max() ? length : cells;
  };
  return {side(areaHeight), side(areaWidth)};
}

LengthRect CellBox(const TCutGrid& grid, int64_t col, int64_t row, int64_t w, int64_t h) {
  const int64_t u = grid.Unit;
  return {SatAdd(grid.OffsetX, SatMul(col, u)), SatAdd(grid.OffsetY, SatMul(row, u)),
          SatAdd(grid.OffsetX, SatMul(SatAdd(col, w), u)), SatAdd(grid.OffsetY, SatMul(SatAdd(row, h), u))};
}

FloorMap::FloorMap(const TCutGrid& grid, int64_t areaW, int64_t areaH, std::span<const TExclusion> exclusions)
    : grid_(grid), area_{0, 0, std::max<int64_t>(areaW, 0), std::max<int64_t>(areaH, 0)} {
  if (grid_.Unit >= 1) {
    cols_ = std::max<int64_t>(CutCells(areaW, grid_.Unit), 0);
    rows_ = std::max<int64_t>(CutCells(areaH, grid_.Unit), 0);
  }
  for (const TExclusion& e : exclusions) {
    if (e.Width <= 0 || e.Height <= 0) continue;
    const LengthRect hole = Intersection({e.Left, e.Top, int64_t{e.Left} + e.Width, int64_t{e.Top} + e.Height}, area_);
    if (!hole.Empty()) holes_.push_back(hole);
  }
  if (holes_.empty() || rows_ < 1 || rows_ > kMaxIndexRows) return;
  const int64_t u = grid_.Unit;
  std::vector<std::pair<int64_t, int64_t>> spans;
  int64_t entries = 0;
  for (const LengthRect& h : holes_) {
    const int64_t r0 = std::clamp<int64_t>(FloorDiv(h.Y0 - grid_.OffsetY, u), 0, rows_ - 1);
    const int64_t r1 = std::clamp<int64_t>(CeilDiv(h.Y1 - grid_.OffsetY, u), r0 + 1, rows_);
    spans.emplace_back(r0, r1);
    entries += r1 - r0;
    if (entries > kMaxIndexEntries) return;
  }
  byRow_.resize(static_cast<size_t>(rows_));
  firstRow_.reserve(holes_.size());
  for (size_t i = 0; i < holes_.size(); ++i) {
    const auto [r0, r1] = spans[i];
    for (int64_t r = r0; r < r1; ++r) byRow_[static_cast<size_t>(r)].push_back(static_cast<uint32_t>(i));
    firstRow_.push_back(r0);
  }
}

void FloorMap::HolesIn(const LengthRect& r, std::vector<LengthRect>& out) const {
  out.clear();
  if (byRow_.empty()) {
    for (const LengthRect& h : holes_)
      if (Overlaps(h, r)) out.push_back(Intersection(h, r));
    return;
  }
  const int64_t u = grid_.Unit;
  const int64_t q0 = std::clamp<int64_t>(FloorDiv(r.Y0 - grid_.OffsetY, u), 0, rows_ - 1);
  const int64_t q1 = std::clamp<int64_t>(CeilDiv(r.Y1 - grid_.OffsetY, u), q0 + 1, rows_);
  for (int64_t q = q0; q < q1; ++q)
    for (const uint32_t i : byRow_[static_cast<size_t>(q)]) {
      // A hole over several rows of the query is taken at the first of them.
      if (std::max(firstRow_[i], q0) != q) continue;
      const LengthRect& h = holes_[i];
      if (Overlaps(h, r)) out.push_back(Intersection(h, r));
    }
}

int64_t FloorMap::FloorArea(const LengthRect& r) const {
  const LengthRect inside = Intersection(r, area_);
  if (inside.Empty()) return 0;
  if (holes_.empty()) return inside.Area();
  std::vector<LengthRect> in;
  HolesIn(inside, in);
  if (in.empty()) return inside.Area();
  for (const LengthRect& h : in)
    if (Contains(h, inside)) return 0;
  return inside.Area() - UnionArea(in);
}

bool FloorMap::WhollyFloor(const LengthRect& r) const {
  if (!Contains(area_, r)) return false;
  if (r.Empty() || holes_.empty()) return true;
  std::vector<LengthRect> in;
  HolesIn(r, in);
  return in.empty();
}

std::vector<CellRect> FloorMap::FreeCells() const {
  std::vector<CellRect> rects;
  if (holes_.empty() || cols_ < 1 || rows_ < 1) return rects;
  // No search has a larger grid, and none larger is marked cell by cell.
  if (cols_ > kMaxAreaCells || rows_ > kMaxAreaCells) ThrowRangeError();
  // Only cells an exclusion reaches into can be free: every cell of the grid has some
  // of the area in it. 0: not looked at, 1: free, 2: holds floor.
  std::vector<uint8_t> state(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), 0);
  const int64_t u = grid_.Unit;
  for (const LengthRect& h : holes_) {
    const int64_t c0 = std::clamp<int64_t>(FloorDiv(h.X0 - grid_.OffsetX, u), 0, cols_);
    const int64_t c1 = std::clamp<int64_t>(CeilDiv(h.X1 - grid_.OffsetX, u), 0, cols_);
    const int64_t r0 = std::clamp<int64_t>(FloorDiv(h.Y0 - grid_.OffsetY, u), 0, rows_);
    const int64_t r1 = std::clamp<int64_t>(CeilDiv(h.Y1 - grid_.OffsetY, u), 0, rows_);
    for (int64_t r = r0; r < r1; ++r)
      for (int64_t c = c0; c < c1; ++c) {
        uint8_t& s = state[static_cast<size_t>(r * cols_ + c)];
        if (s != 0) continue;
        const LengthRect cell = Intersection(CellBox(grid_, c, r), area_);
        s = cell.Empty() || Contains(h, cell) || FloorArea(cell) == 0 ? 1 : 2;
      }
  }
  // Runs of free cells along each row, each continued from the row above where that
  // row has the same run.
  std::map<std::pair<int64_t, int64_t>, size_t> open;  // run -> its rectangle, ending at the row above
  std::map<std::pair<int64_t, int64_t>, size_t> next;
  for (int64_t r = 0; r < rows_; ++r) {
    next.clear();
    for (int64_t c = 0; c < cols_;) {
      if (state[static_cast<size_t>(r * cols_ + c)] != 1) {
        ++c;
        continue;
      }
      int64_t end = c + 1;
      while (end < cols_ && state[static_cast<size_t>(r * cols_ + end)] == 1) ++end;
      const auto run = std::make_pair(c, end);
      const auto above = open.find(run);
      if (above != open.end()) {
        ++rects[above->second].H;
        next.emplace(run, above->second);
      } else {
        rects.push_back(CellRect{static_cast<int32_t>(c), static_cast<int32_t>(r), static_cast<int32_t>(end - c), 1});
        next.emplace(run, rects.size() - 1);
      }
      c = end;
    }
    std::swap(open, next);
  }
  std::sort(rects.begin(), rects.end(),
            [](const CellRect& a, const CellRect& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
  return rects;
}

namespace {

// What a block of `span` cells keeps of a side of `length` length units whose grid of
// `cells` cells of `unit` starts at `offset`: from the first cell on (first) or up to
// the last cell (last), cut to the side.
int64_t KeptFromFirst(int64_t length, int64_t offset, int64_t unit, int64_t span) {
  return std::min(length, offset + span * unit);
}
int64_t KeptToLast(int64_t length, int64_t offset, int64_t unit, int64_t cells, int64_t span) {
  return length - std::max<int64_t>(0, offset + (cells - span) * unit);
}

}  // namespace

CutPieceRule::Axis CutPieceRule::AxisOf(int64_t length, int64_t offset, int64_t unit, int64_t minCut, bool& any) {
  Axis a;
  a.cells = CutCells(length, static_cast<int32_t>(unit));
  if (a.cells < 1 || a.cells > kMaxAreaCells) {
    a.cells = 0;
    return a;
  }
  const bool firstCut = offset < 0;
  const bool lastCut = offset + a.cells * unit > length;
  a.first.assign(static_cast<size_t>(a.cells) + 1, 0);
  a.last.assign(static_cast<size_t>(a.cells) + 1, 0);
  for (int64_t span = 1; span <= a.cells; ++span) {
    const auto s = static_cast<size_t>(span);
    if (firstCut && KeptFromFirst(length, offset, unit, span) < minCut) a.first[s] = 1;
    if (lastCut && KeptToLast(length, offset, unit, a.cells, span) < minCut) a.last[s] = 1;
    any = any || a.first[s] != 0 || a.last[s] != 0;
  }
  return a;
}

CutPieceRule::CutPieceRule(const TCutGrid& grid, int64_t areaW, int64_t areaH, int64_t minCut) {
  if (grid.Mode == TCutMode::None || grid.Unit < 1 || minCut <= 0 || areaW < 1 || areaH < 1) return;
  bool any = false;
  x_ = AxisOf(areaW, grid.OffsetX, grid.Unit, minCut, any);
  y_ = AxisOf(areaH, grid.OffsetY, grid.Unit, minCut, any);
  active_ = any && x_.cells > 0 && y_.cells > 0;
}

const char* AreaEdgeName(AreaEdge edge) {
  switch (edge) {
    case AreaEdge::Left:
      return "the left edge";
    case AreaEdge::Right:
      return "the right edge";
    case AreaEdge::Top:
      return "the top edge";
    case AreaEdge::Bottom:
      break;
  }
  return "the bottom edge";
}

std::optional<PieceShortfall> PieceCannotBeKept(const TCutGrid& grid, int64_t areaW, int64_t areaH,
                                                std::span<const TExclusion> exclusions, std::span<const int64_t> sides,
                                                int64_t minCut) {
  if (grid.Mode == TCutMode::None || grid.Unit < 1 || minCut <= 0 || areaW < 1 || areaH < 1) return std::nullopt;
  const int64_t u = grid.Unit;
  const int64_t cols = CutCells(areaW, grid.Unit);
  const int64_t rows = CutCells(areaH, grid.Unit);
  if (cols > kMaxAreaCells || rows > kMaxAreaCells) return std::nullopt;  // no search takes it
  const FloorMap floor(grid, areaW, areaH, exclusions);
  for (const AreaEdge edge : {AreaEdge::Left, AreaEdge::Right, AreaEdge::Top, AreaEdge::Bottom}) {
    const bool across = edge == AreaEdge::Left || edge == AreaEdge::Right;  // the cut runs down
    const bool first = edge == AreaEdge::Left || edge == AreaEdge::Top;
    const int64_t length = across ? areaW : areaH;
    const int64_t offset = across ? grid.OffsetX : grid.OffsetY;
    const int64_t cells = across ? cols : rows;
    const bool cut = first ? offset < 0 : offset + cells * u > length;
    if (!cut) continue;
    // Some cell of the edge's line of cells is to be tiled.
    const int64_t line = first ? 0 : cells - 1;
    bool toTile = false;
    for (int64_t i = 0; i < (across ? rows : cols) && !toTile; ++i)
      toTile = floor.FloorArea(across ? CellBox(grid, line, i) : CellBox(grid, i, line)) > 0;
    if (!toTile) continue;
    const auto kept = [&](int64_t span) {
      return first ? KeptFromFirst(length, offset, u, span) : KeptToLast(length, offset, u, cells, span);
    };
    int64_t best = 0;
    for (const int64_t side : sides)
      if (side >= 1 && side <= cells) best = std::max(best, kept(side));
    if (best < minCut) return PieceShortfall{edge, kept(1), best};
  }
  return std::nullopt;
}

CutFigures ComputeCutFigures(const TSavedfig& pattern) {
  CutFigures figures;
  figures.cut.assign(pattern.Placements.size(), false);
  if (pattern.Cut.Mode == TCutMode::None || pattern.Cut.Unit < 1) return figures;
  const FloorMap floor(pattern.Cut, pattern.AreaW, pattern.AreaH, pattern.Exclusions);
  for (size_t i = 0; i < pattern.Placements.size(); ++i) {
    const TPlacedTile& p = pattern.Placements[i];
    const LengthRect box = CellBox(pattern.Cut, p.Col, p.Row, p.W, p.H);
    const int64_t area = box.Area();
    figures.tileArea = SatAdd(figures.tileArea, area);
    if (floor.WhollyFloor(box)) continue;
    figures.cut[i] = true;
    ++figures.cutTiles;
    figures.waste = SatAdd(figures.waste, area - floor.FloorArea(box));
  }
  return figures;
}

std::string ShareText(int64_t part, int64_t whole) {
  if (whole < 1 || part < 1) return "0.0%";
  const auto tenths = static_cast<int64_t>((static_cast<__int128>(part) * 1000 + whole / 2) / whole);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

BareStrip BareStripOf(int64_t areaW, int64_t areaH, int32_t unit) {
  if (unit < 1) return {};
  return {areaW >= 1 ? areaW % unit : 0, areaH >= 1 ? areaH % unit : 0};
}

std::string BareStripNote(const BareStrip& strip) {
  if (!strip.Any()) return {};
  const auto units = [](int64_t n) { return std::to_string(n) + (n == 1 ? " length unit" : " length units"); };
  std::string text;
  bool several = false;
  if (strip.width > 0 && strip.height > 0) {
    text = units(strip.width) + " of the width and " + std::to_string(strip.height) + " of the height";
    several = true;
  } else if (strip.width > 0) {
    text = units(strip.width) + " of the width";
    several = strip.width != 1;
  } else {
    text = units(strip.height) + " of the height";
    several = strip.height != 1;
  }
  return text + (several ? " are" : " is") + " not tiled; Options \xE2\x80\xBA Cut tiles at the edges covers them";
}

}  // namespace tiling
