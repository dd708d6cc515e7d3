#include "engine/fast_engine.h"

#include <algorithm>
#include <bit>

#include "engine/errors.h"

namespace tiling {

namespace {
// Bits 0..n-1, n from 0 to 30.
constexpr uint32_t LowBits(int n) { return n <= 0 ? 0u : (n >= 32 ? ~0u : ((1u << n) - 1u)); }

// Set bits of a word; std::popcount becomes a library call without the popcnt
// instruction, which the default target lacks.
inline int PopCount(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}
// Position of the set bit of `mask` that has `index` set bits below it (index less
// than the number of set bits), a byte at a time: with up to eight sizes the first
// byte always holds it, so the branches are predictable.
struct ByteTables {
  std::array<uint8_t, 256> count{};
  std::array<std::array<uint8_t, 8>, 256> select{};
  constexpr ByteTables() {
    for (int b = 0; b < 256; ++b) {
      int n = 0;
      for (int i = 0; i < 8; ++i)
        if ((b >> i) & 1) select[static_cast<size_t>(b)][static_cast<size_t>(n++)] = static_cast<uint8_t>(i);
      count[static_cast<size_t>(b)] = static_cast<uint8_t>(n);
    }
  }
};
constexpr ByteTables kBytes;

inline int SelectBit(uint32_t mask, uint32_t index) {
  for (int shift = 0; shift < 32; shift += 8) {
    const auto byte = static_cast<size_t>((mask >> shift) & 0xFFu);
    const uint32_t n = kBytes.count[byte];
    if (index < n) return shift + kBytes.select[byte][index];
    index -= n;
  }
  return 31;  // not reached for an index below the number of set bits
}
}  // namespace

FastEngine::FastEngine(TileTable& table) : FillEngine(table) {
  for (int t = 1; t <= kMaxTileTypes; ++t) type_[static_cast<size_t>(t)] = &Tiles_[t];
  // A fill covers at most 900 cells, so it never makes more placements than that.
  Pattern_.Placements.reserve(static_cast<size_t>(kMaxAreaCells * kMaxAreaCells));
}

// ---------------------------------------------------------------------------------
// Set-up

int32_t FastEngine::ComputeUnitSize() {
  // At an unchanged revision the steps already are the unit and the area texts are
  // in normal form: computing again would write the same values.
  if (unitCached_ && table_.Revision() == unitRevision_) return cachedUnit_;
  unitCached_ = false;
  const int32_t unit = UnitFromTable();
  cachedUnit_ = unit;
  unitRevision_ = table_.Revision();
  unitCached_ = true;
  return unit;
}

void FastEngine::ClearArea(int32_t cols, int32_t rows) {
  // Column by column, each from the top, as far as the area reaches into the grid:
  // a negative size fails before anything is cleared, a 31st row in the first
  // column and a 31st column when they are reached.
  if (cols < 0) ThrowRangeError();
  if (cols == 0) return;
  if (rows < 0) ThrowRangeError();
  if (rows > kMaxAreaCells) {
    for (auto& bits : grid_) bits &= ~1u;
    ThrowRangeError();
  }
  const uint32_t keep = ~LowBits(std::min(cols, kMaxAreaCells));
  for (int r = 0; r < rows; ++r) grid_[static_cast<size_t>(r)] &= keep;
  if (cols > kMaxAreaCells) ThrowRangeError();
}

void FastEngine::ResetFillFromTable() {
  UnitSize_ = ComputeUnitSize();
  AreaCellsFromTable();
  ClearArea(Cols_, Rows_);
}

void FastEngine::ResetFill() {
  rulesOn_ = false;
  if (areaCached_ && table_.Revision() == areaRevision_) {
    UnitSize_ = cachedAreaUnit_;
    Cols_ = cachedCols_;
    Rows_ = cachedRows_;
    ClearArea(Cols_, Rows_);
  } else {
    areaCached_ = false;
    gridRegular_ = false;
    ResetFillFromTable();
    cachedAreaUnit_ = UnitSize_;
    cachedCols_ = Cols_;
    cachedRows_ = Rows_;
    cachedAreaH_ = static_cast<int32_t>(table_.AreaHeight());
    cachedAreaW_ = static_cast<int32_t>(table_.AreaWidth());
    areaRevision_ = table_.Revision();
    areaCached_ = true;
  }
  gridRegular_ = true;
  StartEmptyFill(cachedAreaH_, cachedAreaW_);
}

void FastEngine::LoadSupplyFromTable() {
  ClearSupply();
  UnitSize_ = ComputeUnitSize();
  LoadTileRows();
}

void FastEngine::BuildSizeList() {
  // Every block size of the loaded types, upright and turned, in the order in which
  // the candidates are collected: by columns, then by rows.
  std::array<std::pair<int32_t, int32_t>, kMaxSizes> found{};
  int n = 0;
  auto add = [&](int32_t c, int32_t r) {
    for (int i = 0; i < n; ++i)
      if (found[static_cast<size_t>(i)] == std::pair{c, r}) return;
    found[static_cast<size_t>(n++)] = {c, r};
  };
  for (int t = 1; t <= TileCount_; ++t) {
    add(Tiles_[t].Width, Tiles_[t].Height);
    add(Tiles_[t].Height, Tiles_[t].Width);
  }
  std::sort(found.begin(), found.begin() + n);
  sizeCount_ = n;
  inStock_ = 0;
  narrowEnough_.fill(0);
  lowEnough_.fill(0);
  for (int k = 0; k < n; ++k) {
    SizeEntry& e = sizes_[static_cast<size_t>(k)];
    e.c = found[static_cast<size_t>(k)].first;
    e.r = found[static_cast<size_t>(k)].second;
    e.matchCount = 0;
    for (int t = 1; t <= TileCount_; ++t) {
      const TTileType& tile = Tiles_[t];
      if ((tile.Height == e.c && tile.Width == e.r) || (tile.Height == e.r && tile.Width == e.c))
        e.matches[static_cast<size_t>(e.matchCount++)] = t;
      if (tile.Width == e.c && tile.Height == e.r) upright_[static_cast<size_t>(t)] = k;
      if (tile.Height == e.c && tile.Width == e.r) turned_[static_cast<size_t>(t)] = k;
    }
    const uint32_t bit = 1u << k;
    if (Supply_[static_cast<size_t>(e.r - 1)][static_cast<size_t>(e.c - 1)] > 0) inStock_ |= bit;
    for (int w = e.c; w <= kMaxSide; ++w) narrowEnough_[static_cast<size_t>(w)] |= bit;
    for (int h = e.r; h <= kMaxSide; ++h) lowEnough_[static_cast<size_t>(h)] |= bit;
    cachedSupply_[static_cast<size_t>(k)] = Supply_[static_cast<size_t>(e.r - 1)][static_cast<size_t>(e.c - 1)];
  }
  for (int t = 1; t <= TileCount_; ++t) {
    TPlacedTile& s = stamp_[static_cast<size_t>(t)];
    s = TPlacedTile{};
    s.Id = Tiles_[t].Id.substr(0, kIdLength);
    s.Color = Tiles_[t].Color;
    cachedCount_[static_cast<size_t>(t)] = Tiles_[t].Count;
  }
  cachedInStock_ = inStock_;
}

void FastEngine::LoadSupply() {
  if (tilesCached_ && table_.Revision() == tilesRevision_) {
    // Since the load that filled the cache only placements have changed the counts
    // and the supply, and only at the entries of the listed sizes.
    UnitSize_ = cachedTilesUnit_;
    for (int t = 1; t <= TileCount_; ++t) type_[static_cast<size_t>(t)]->Count = cachedCount_[static_cast<size_t>(t)];
    for (int k = 0; k < sizeCount_; ++k) {
      const SizeEntry& e = sizes_[static_cast<size_t>(k)];
      Supply_[static_cast<size_t>(e.r - 1)][static_cast<size_t>(e.c - 1)] = cachedSupply_[static_cast<size_t>(k)];
    }
    inStock_ = cachedInStock_;
    return;
  }
  tilesCached_ = false;
  supplyRegular_ = false;
  LoadSupplyFromTable();
  BuildSizeList();
  supplyRegular_ = true;
  cachedTilesUnit_ = UnitSize_;
  tilesRevision_ = table_.Revision();
  tilesCached_ = true;
}

// ---------------------------------------------------------------------------------
// State

bool FastEngine::Covered(int row, int col) const {
  if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
  return ((grid_[static_cast<size_t>(row - 1)] >> (col - 1)) & 1u) != 0;
}

int32_t FastEngine::CoveredCells() const {
  if (Rows_ < 1 || Cols_ < 1) return 0;
  // Counting cell by cell would read a 31st row or column and fail there.
  if (Rows_ > kMaxAreaCells || Cols_ > kMaxAreaCells) ThrowRangeError();
  const uint32_t area = LowBits(Cols_);
  int32_t count = 0;
  for (int r = 0; r < Rows_; ++r) count += PopCount(grid_[static_cast<size_t>(r)] & area);
  return count;
}

// ---------------------------------------------------------------------------------
// The search

void FastEngine::TakePlaced(int chosen) {
  if (supplyRegular_) {
    // The chosen type is one of the loaded ones, its sides within 1..20.
    TTileType& t = *type_[static_cast<size_t>(chosen)];
    t.Count -= 1;
    int64_t& upright = Supply_[static_cast<size_t>(t.Height - 1)][static_cast<size_t>(t.Width - 1)];
    upright -= 1;
    if (upright <= 0) inStock_ &= ~(1u << upright_[static_cast<size_t>(chosen)]);
    if (t.Height != t.Width) {
      int64_t& turned = Supply_[static_cast<size_t>(t.Width - 1)][static_cast<size_t>(t.Height - 1)];
      turned -= 1;
      if (turned <= 0) inStock_ &= ~(1u << turned_[static_cast<size_t>(chosen)]);
    }
    return;
  }
  TakeFromStock(chosen);
}

void FastEngine::PlaceTile(int chosen, int32_t c, int32_t r, bool regular) {
  if (regular) {
    const uint32_t block = LowBits(c) << StartCol_;
    for (int row = StartRow_; row < StartRow_ + r; ++row) grid_[static_cast<size_t>(row)] |= block;
  } else {
    for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row)
      for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) {
        if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
        grid_[static_cast<size_t>(row - 1)] |= 1u << (col - 1);
      }
  }
  if (rulesOn_) [[unlikely]]
    tracker_.Place(StartCol_, StartRow_, c, r);
  if (supplyRegular_) {
    Pattern_.Placements.push_back(stamp_[static_cast<size_t>(chosen)]);
  } else {
    const TTileType& tile = Tiles_[chosen];
    TPlacedTile p;
    p.Id = tile.Id.substr(0, kIdLength);
    p.Color = tile.Color;
    Pattern_.Placements.push_back(std::move(p));
  }
  TPlacedTile& p = Pattern_.Placements.back();
  p.Col = StartCol_;
  p.Row = StartRow_;
  p.W = c;
  p.H = r;
  CountPlacement(c, r);

  // The next start cell: the first free cell in row-major order, or the area's last
  // cell. In a fill every cell before the old start cell is covered.
  int row = 0;
  int col = 0;
  if (regular) {
    const uint32_t area = LowBits(Cols_);
    row = StartRow_;
    for (; row < Rows_; ++row) {
      const uint32_t free = ~grid_[static_cast<size_t>(row)] & area;
      if (free != 0) {
        col = std::countr_zero(free);
        break;
      }
    }
    if (row == Rows_) {
      row = Rows_ - 1;
      col = Cols_ - 1;
    }
  } else {
    int r1 = 1;
    int c1 = 1;
    auto covered = [&](int rr, int cc) {
      if (rr < 1 || rr > kMaxAreaCells || cc < 1 || cc > kMaxAreaCells) ThrowRangeError();
      return ((grid_[static_cast<size_t>(rr - 1)] >> (cc - 1)) & 1u) != 0;
    };
    while (covered(r1, c1) && !(r1 == Rows_ && c1 == Cols_)) {
      if (++c1 > Cols_) {
        c1 = 1;
        ++r1;
      }
    }
    row = r1 - 1;
    col = c1 - 1;
  }
  SetStartCell(col, row);
}

bool FastEngine::BreaksRules(int32_t c, int32_t r) const { return tracker_.Breaks(StartCol_, StartRow_, c, r); }

uint32_t FastEngine::KeepingRules(uint32_t mask) const {
  uint32_t keep = 0;
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    const int k = std::countr_zero(rest);
    const SizeEntry& e = sizes_[static_cast<size_t>(k)];
    if (!BreaksRules(e.c, e.r)) keep |= 1u << k;
  }
  return keep;
}

template <bool kRules>
FastEngine::Attempt FastEngine::AttemptFast(SearchHost& host, RandomSource& rng, int& chosen) {
  const int32_t sr = StartRow_;
  const int32_t sc = StartCol_;
  // An area without cells, or a start cell on a covered last cell, has no room.
  if (Cols_ <= 0 || sr >= Rows_) return Attempt::NoCandidate;
  const uint32_t rowBits = grid_[static_cast<size_t>(sr)] | ~LowBits(Cols_);
  const int32_t run = std::countr_zero(rowBits >> sc);  // free cells from the start cell on
  const int32_t below = Rows_ - sr;                     // rows from the start row down
  uint32_t candidates = inStock_ & narrowEnough_[static_cast<size_t>(std::min(run, kMaxSide))] &
                        lowEnough_[static_cast<size_t>(std::min(below, kMaxSide))];
  if constexpr (kRules) candidates = KeepingRules(candidates);
  if (candidates == 0) return Attempt::NoCandidate;

  const uint64_t index = rng.Random(static_cast<uint64_t>(PopCount(candidates)));
  const SizeEntry& drawn = sizes_[static_cast<size_t>(SelectBit(candidates, static_cast<uint32_t>(index)))];

  if (drawn.matchCount == 1) {
    // One type of this size: the weighted draw is still made, and picks it.
    const int only = drawn.matches[0];
    const int64_t total = type_[static_cast<size_t>(only)]->Count;
    if (total < 1) return Attempt::Failed;
    rng.Random(static_cast<uint64_t>(total));
    chosen = only;
  } else {
    std::array<int64_t, kMaxTileTypes> running;
    int64_t total = 0;
    for (int i = 0; i < drawn.matchCount; ++i) {
      total += type_[static_cast<size_t>(drawn.matches[static_cast<size_t>(i)])]->Count;
      running[static_cast<size_t>(i)] = total;
    }
    if (drawn.matchCount == 0 || total < 1) return Attempt::Failed;
    const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
    for (int i = 0; i < drawn.matchCount; ++i) {
      if (running[static_cast<size_t>(i)] >= v) {
        chosen = drawn.matches[static_cast<size_t>(i)];
        break;
      }
    }
  }

  const TTileType& tile = *type_[static_cast<size_t>(chosen)];
  int32_t c = tile.Width;
  int32_t r = tile.Height;
  if (rng.Random(2) != 0) std::swap(c, r);
  bool first = c <= run && r <= below;
  if constexpr (kRules) first = first && !BreaksRules(c, r);
  bool second = false;  // a square's second way is its first
  if (!first && c != r) {
    second = r <= run && c <= below;
    if constexpr (kRules) second = second && !BreaksRules(r, c);
  }
  if (!first && !second) {
    host.ShowMessage(kTileDidNotFitMessage);
    return Attempt::Failed;
  }
  if (!first) std::swap(c, r);
  PlaceTile(chosen, c, r, true);
  return Attempt::Placed;
}

bool FastEngine::TileFitsPlain(int32_t c, int32_t r) const {
  for (int row = StartRow_ + 1; row <= StartRow_ + r; ++row) {
    for (int col = StartCol_ + 1; col <= StartCol_ + c; ++col) {
      if (col > Cols_ || row > Rows_) return false;
      if (Covered(row, col)) return false;
    }
  }
  // A block that would break a laying rule does not fit.
  return !(rulesOn_ && BreaksRules(c, r));
}

FastEngine::Attempt FastEngine::AttemptPlain(SearchHost& host, RandomSource& rng, int& chosen) {
  // Cell by cell over the whole fit table, for a grid or supply that no fill made.
  std::array<std::array<bool, kMaxSide>, kMaxSide> fits{};
  int widthLimit = kMaxSide;
  for (int i = 1; i <= kMaxSide; ++i) {
    const int row = StartRow_ + i;
    if (row > Rows_) break;
    if (Covered(row, StartCol_ + 1)) break;
    int run = 0;
    for (int col = StartCol_ + 1; col <= Cols_ && !Covered(row, col); ++col) ++run;
    widthLimit = std::min(widthLimit, run);
    for (int k = 1; k <= widthLimit; ++k)
      if (!(rulesOn_ && BreaksRules(k, i))) fits[static_cast<size_t>(i - 1)][static_cast<size_t>(k - 1)] = true;
  }
  struct Candidate {
    int32_t c;
    int32_t r;
  };
  std::array<Candidate, kMaxSide * kMaxSide> list{};
  int n = 0;
  for (int c = 1; c <= kMaxSide; ++c)
    for (int r = 1; r <= kMaxSide; ++r)
      if (fits[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)] && SupplyAt(r, c) > 0)
        list[static_cast<size_t>(n++)] = Candidate{c, r};
  if (n == 0) return Attempt::NoCandidate;
  const Candidate drawn = list[rng.Random(static_cast<uint64_t>(n))];

  std::array<std::pair<int, int64_t>, kMaxTileTypes> matches{};
  int m = 0;
  int64_t total = 0;
  for (int t = 1; t <= TileCount_; ++t) {
    const TTileType& tile = Tiles_[t];
    if ((tile.Height == drawn.c && tile.Width == drawn.r) || (tile.Height == drawn.r && tile.Width == drawn.c)) {
      total += tile.Count;
      matches[static_cast<size_t>(m++)] = {t, total};
    }
  }
  if (m == 0 || total < 1) return Attempt::Failed;
  const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
  for (int i = 0; i < m; ++i) {
    if (matches[static_cast<size_t>(i)].second >= v) {
      chosen = matches[static_cast<size_t>(i)].first;
      break;
    }
  }
  const TTileType& tile = Tiles_[chosen];
  int32_t c = tile.Width;
  int32_t r = tile.Height;
  if (rng.Random(2) != 0) std::swap(c, r);
  if (TileFitsPlain(c, r)) {
    PlaceTile(chosen, c, r, false);
    return Attempt::Placed;
  }
  if (tile.Height != tile.Width && TileFitsPlain(r, c)) {
    PlaceTile(chosen, r, c, false);
    return Attempt::Placed;
  }
  host.ShowMessage(kTileDidNotFitMessage);
  return Attempt::Failed;
}

SearchOutcome FastEngine::RunSearch(SearchHost& host, int32_t maxRunSecs) {
  RandomSource& rng = host.Rng();
  stats_ = SearchStats{};
  LoadSupply();
  ResetFill();
  bool done = false;
  const double start = host.Now();
  host.ClearStopRequest();
  bool endFlag = false;
  SearchOutcome outcome = SearchOutcome::Stopped;
  stats_.fills = 1;
  host.SearchStarted();

  auto deadEnd = [&] {
    host.ProcessMessages();
    const double elapsed = host.Now() - start;
    if (elapsed <= static_cast<double>(maxRunSecs)) {
      ResetFill();
      endFlag = false;
      LoadSupply();
      ++stats_.fills;
    } else {
      host.ShowMessage(kGaveUpMessage);
      done = true;
      outcome = SearchOutcome::GaveUp;
    }
  };

  int chosen = 0;
  do {
    bool placed = false;
    for (;;) {
      const Attempt a = !(gridRegular_ && supplyRegular_) ? AttemptPlain(host, rng, chosen)
                        : rulesOn_                        ? AttemptFast<true>(host, rng, chosen)
                                                          : AttemptFast<false>(host, rng, chosen);
      if (a == Attempt::NoCandidate) break;
      if (a == Attempt::Placed) {
        placed = true;
        break;
      }
      if (host.StopRequested()) break;
    }

    if (!placed && (FreeCol_ < Cols_ || FreeRow_ < Rows_)) deadEnd();

    if (placed) TakePlaced(chosen);

    if (endFlag) {
      if (static_cast<int64_t>(CoveredCells()) == static_cast<int64_t>(Cols_) * Rows_) {
        done = true;
        outcome = SearchOutcome::Covered;
      } else {
        host.Repaint();
        deadEnd();
      }
    }

    if (FreeCol_ >= Cols_ && FreeRow_ >= Rows_) endFlag = true;
  } while (!done && !host.StopRequested());

  // The pattern carries the area its fill was made in (ResetFill).
  return outcome;
}

std::unique_ptr<FillEngine> MakeFastEngine(TileTable& table) { return std::make_unique<FastEngine>(table); }

}  // namespace tiling
