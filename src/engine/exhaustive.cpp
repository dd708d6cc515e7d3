#include "engine/exhaustive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "engine/errors.h"

namespace tiling {

namespace {

using U128 = unsigned __int128;

// The tile types and the area as the engine loaded them.
struct Problem {
  struct Type {
    int32_t h = 0;  // grid units
    int32_t w = 0;
    int32_t area = 0;
    int32_t count = 0;  // 0 for a count below 0
    int sizeClass = 0;  // types with the same pair of sides share it
    std::string id;     // cut to kIdLength
    int32_t color = 0;
  };
  int32_t cols = 0;
  int32_t rows = 0;
  int32_t unit = 0;
  std::vector<Type> types;                         // table order
  std::vector<std::array<int32_t, 2>> classSides;  // {h, w} of the first type of each class
};

Problem LoadProblem(FillEngine& engine) {
  engine.LoadSupply();
  engine.ResetFill();
  Problem p;
  p.cols = engine.Cols();
  p.rows = engine.Rows();
  p.unit = engine.UnitSize();
  if (p.cols < 0 || p.rows < 0 || p.cols > kMaxAreaCells || p.rows > kMaxAreaCells) ThrowRangeError();
  const TTileArray& tiles = engine.Tiles();
  for (int t = 1; t <= engine.TileCount(); ++t) {
    const TTileType& tile = tiles[t];
    if (tile.Height < 1 || tile.Height > kMaxSide || tile.Width < 1 || tile.Width > kMaxSide) ThrowRangeError();
    Problem::Type type;
    type.h = tile.Height;
    type.w = tile.Width;
    type.area = tile.Height * tile.Width;
    type.count = std::max<int32_t>(tile.Count, 0);
    type.id = tile.Id.substr(0, kIdLength);
    type.color = tile.Color;
    const auto same = [&](const std::array<int32_t, 2>& s) {
      return (s[0] == type.h && s[1] == type.w) || (s[0] == type.w && s[1] == type.h);
    };
    const auto it = std::find_if(p.classSides.begin(), p.classSides.end(), same);
    type.sizeClass = static_cast<int>(it - p.classSides.begin());
    if (it == p.classSides.end()) p.classSides.push_back({type.h, type.w});
    p.types.push_back(std::move(type));
  }
  return p;
}

// A fill state at the first free cell: the filled cells of every column form a run
// from the top, because each tile goes to the first free cell in row-major order and
// every row above it is full. So the column heights and the tiles left are the whole
// state.
struct Key {
  std::array<uint64_t, 8> words{};  // bytes 0..29 heights, 32..63 tiles left (16 bits each)
  bool operator==(const Key&) const = default;
};

uint64_t HashKey(const Key& k) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint64_t w : k.words) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
  }
  return h ^ (h >> 31);
}

// Open addressing with linear probing. It grows up to a fixed size; once that is full
// it is emptied and fills again, since it is only a cache of results that can be made
// again.
template <class V>
class StateTable {
 public:
  explicit StateTable(size_t maxSlots) : maxSlots_(maxSlots) {}

  const V* Find(const Key& key, uint64_t hash) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.used) return nullptr;
      if (s.hash == hash && s.key == key) return &s.value;
    }
  }

  void Insert(const Key& key, uint64_t hash, const V& value) {
    if ((used_ + 1) * 4 > slots_.size() * 3) {
      if (slots_.size() < maxSlots_) {
        Grow(slots_.empty() ? size_t{4096} : slots_.size() * 2);
      } else {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
      }
    }
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (!s.used) {
        s = Slot{key, hash, value, true};
        ++used_;
        return;
      }
      if (s.hash == hash && s.key == key) {
        s.value = value;
        return;
      }
    }
  }

 private:
  struct Slot {
    Key key;
    uint64_t hash = 0;
    V value{};
    bool used = false;
  };
  void Grow(size_t n) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(n, Slot{});
    used_ = 0;
    for (const Slot& s : old)
      if (s.used) Insert(s.key, s.hash, s.value);
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
  size_t maxSlots_;
};

struct Placement {
  int type;
  int32_t col;
  int32_t row;
  int32_t w;
  int32_t h;
};

// What the tiles still available can make, for the cheap dead-end tests; computed once
// for each set of tile types that still have tiles.
struct Reach {
  // Bit k of width[d]: k cells can be split into blocks side by side, each a tile in
  // some orientation at most d rows high (d = 0..30). width[30] is every sum of sides.
  std::array<uint32_t, kMaxAreaCells + 1> width{};
  int64_t areaGcd = 0;  // GCD of the areas of the available types (0: none available)
};

enum class Interrupt { None, Stopped, TimedOut, Overflow };

class Solver {
 public:
  Solver(const Problem& p, SearchHost& host, double limitSecs, const LayingRules& rules, bool wantMemo,
         size_t memoSlots)
      : p_(p),
        host_(host),
        limit_(limitSecs),
        useMemo_(wantMemo && !rules.Active()),
        dead_(memoSlots),
        counted_(memoSlots) {
    cols_ = p.cols;
    rows_ = p.rows;
    heights_.fill(0);
    freeCells_ = cols_ * rows_;
    for (size_t t = 0; t < p.types.size(); ++t) {
      count_[t] = p.types[t].count;
      availArea_ += static_cast<int64_t>(count_[t]) * p.types[t].area;
      if (count_[t] > 0) availMask_ |= 1u << t;
    }
    tracker_.Reset(cols_, rows_, p.unit, rules);
    rulesOn_ = tracker_.Active();
    reach_ = &ReachFor(availMask_);
    start_ = host_.Now();
  }

  ExhaustiveStats stats;
  Interrupt interrupt = Interrupt::None;
  std::vector<Placement> path;

  enum class Result { Found, Dead, Cut };

  // True when a dead-end test already fails for the empty area.
  bool RootFeasible() const { return freeCells_ == 0 || (AreaFeasible() && ColumnsFeasibleAll()); }

  Result Search() {
    if (freeCells_ == 0) return Result::Found;
    if (Tick()) return Result::Cut;
    Key key;
    uint64_t hash = 0;
    if (useMemo_) {
      MakeKey(key);
      hash = HashKey(key);
      if (dead_.Find(key, hash) != nullptr) {
        ++stats.memoHits;
        return Result::Dead;
      }
    }
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    StartCell(col, row, run);
    const int32_t depth = rows_ - row;
    const int ntypes = static_cast<int>(p_.types.size());

    // Options: tile type t upright (o = 0: W columns, H rows) or turned (o = 1).
    std::array<std::array<bool, 2>, kMaxTileTypes> open{};
    std::array<int, kMaxTileTypes> classOpen{};
    int left = 0;
    for (int t = 0; t < ntypes; ++t) {
      if (count_[t] <= 0) continue;
      const Problem::Type& ty = p_.types[static_cast<size_t>(t)];
      if (ty.w <= run && ty.h <= depth) open[t][0] = true;
      if (ty.w != ty.h && ty.h <= run && ty.w <= depth) open[t][1] = true;
      const int n = (open[t][0] ? 1 : 0) + (open[t][1] ? 1 : 0);
      classOpen[static_cast<size_t>(ty.sizeClass)] += n;
      left += n;
    }

    RandomSource& rng = host_.Rng();
    struct Entry {
      int32_t c;
      int32_t r;
      int cls;
    };
    std::array<Entry, 2 * kMaxTileTypes> entries{};
    while (left > 0) {
      // The candidate list: each size with an untried option, in each orientation that
      // fits, ordered by columns and then rows.
      int n = 0;
      for (size_t k = 0; k < p_.classSides.size(); ++k) {
        if (classOpen[k] == 0) continue;
        const int32_t a = p_.classSides[k][0];
        const int32_t b = p_.classSides[k][1];
        if (b <= run && a <= depth) entries[static_cast<size_t>(n++)] = Entry{b, a, static_cast<int>(k)};
        if (a != b && a <= run && b <= depth) entries[static_cast<size_t>(n++)] = Entry{a, b, static_cast<int>(k)};
      }
      std::sort(entries.begin(), entries.begin() + n,
                [](const Entry& x, const Entry& y) { return x.c != y.c ? x.c < y.c : x.r < y.r; });
      const Entry& drawn = entries[rng.Random(static_cast<uint64_t>(n))];
      // The tile type, weighted by the tiles left of it.
      int64_t total = 0;
      for (int t = 0; t < ntypes; ++t)
        if (p_.types[static_cast<size_t>(t)].sizeClass == drawn.cls && (open[t][0] || open[t][1])) total += count_[t];
      const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
      int chosen = -1;
      int64_t sum = 0;
      for (int t = 0; t < ntypes && chosen < 0; ++t) {
        if (p_.types[static_cast<size_t>(t)].sizeClass != drawn.cls || !(open[t][0] || open[t][1])) continue;
        sum += count_[t];
        if (sum >= v) chosen = t;
      }
      // The orientation: random(2), the other one if that is not open.
      int o = static_cast<int>(rng.Random(2));
      if (!open[chosen][o]) o = 1 - o;
      open[chosen][o] = false;
      --classOpen[static_cast<size_t>(drawn.cls)];
      --left;

      const Problem::Type& ty = p_.types[static_cast<size_t>(chosen)];
      const int32_t w = o == 0 ? ty.w : ty.h;
      const int32_t h = o == 0 ? ty.h : ty.w;
      if (rulesOn_ && tracker_.Breaks(col, row, w, h)) continue;
      Place(chosen, col, row, w, h);
      Result res = Result::Dead;
      if (Feasible(col, w, row + h)) {
        res = Search();
      } else {
        ++stats.pruned;
      }
      if (res != Result::Dead) return res;  // keep the fill as it stands
      Unplace();
    }
    if (useMemo_) dead_.Insert(key, hash, true);
    return Result::Dead;
  }

  U128 Count() {
    if (freeCells_ == 0) return 1;
    if (Tick()) return 0;
    Key key;
    uint64_t hash = 0;
    if (useMemo_) {
      MakeKey(key);
      hash = HashKey(key);
      if (const U128* known = counted_.Find(key, hash)) {
        ++stats.memoHits;
        return *known;
      }
    }
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    StartCell(col, row, run);
    const int32_t depth = rows_ - row;
    U128 total = 0;
    for (size_t t = 0; t < p_.types.size(); ++t) {
      if (count_[t] <= 0) continue;
      const Problem::Type& ty = p_.types[t];
      for (int o = 0; o < (ty.w == ty.h ? 1 : 2); ++o) {
        const int32_t w = o == 0 ? ty.w : ty.h;
        const int32_t h = o == 0 ? ty.h : ty.w;
        if (w > run || h > depth) continue;
        if (rulesOn_ && tracker_.Breaks(col, row, w, h)) continue;
        Place(static_cast<int>(t), col, row, w, h);
        if (Feasible(col, w, row + h)) {
          const U128 sub = Count();
          if (total + sub < total) {
            interrupt = Interrupt::Overflow;
            total = std::numeric_limits<U128>::max();
          } else {
            total += sub;
          }
        } else {
          ++stats.pruned;
        }
        Unplace();
        if (interrupt != Interrupt::None) return total;
      }
    }
    if (useMemo_) counted_.Insert(key, hash, total);
    return total;
  }

 private:
  // Counts a state; every 1024 states lets window events run and looks at the stop
  // request and the clock. True when the search must end.
  bool Tick() {
    ++stats.nodes;
    if (interrupt != Interrupt::None) return true;
    if ((stats.nodes & 1023u) != 0) return false;
    host_.ProcessMessages();
    if (host_.StopRequested()) {
      interrupt = Interrupt::Stopped;
    } else if (limit_ >= 0 && host_.Now() - start_ > limit_) {
      interrupt = Interrupt::TimedOut;
    }
    return interrupt != Interrupt::None;
  }

  // The first free cell in row-major order is the top cell of the leftmost lowest
  // column; `run` is the number of columns from there on at that height.
  void StartCell(int32_t& col, int32_t& row, int32_t& run) const {
    int32_t best = 0;
    for (int32_t c = 1; c < cols_; ++c)
      if (heights_[static_cast<size_t>(c)] < heights_[static_cast<size_t>(best)]) best = c;
    col = best;
    row = heights_[static_cast<size_t>(best)];
    run = 1;
    while (col + run < cols_ && heights_[static_cast<size_t>(col + run)] == row) ++run;
  }

  void MakeKey(Key& key) const {
    std::array<uint8_t, 64> bytes{};
    for (int32_t c = 0; c < cols_; ++c) bytes[static_cast<size_t>(c)] = heights_[static_cast<size_t>(c)];
    for (size_t t = 0; t < p_.types.size(); ++t) {
      // More tiles of a type than could fit in the free area behave like that many.
      const int32_t usable = std::min(count_[t], freeCells_ / p_.types[t].area);
      const auto u = static_cast<uint16_t>(usable);
      bytes[32 + 2 * t] = static_cast<uint8_t>(u & 0xFF);
      bytes[33 + 2 * t] = static_cast<uint8_t>(u >> 8);
    }
    std::memcpy(key.words.data(), bytes.data(), bytes.size());
  }

  void Place(int type, int32_t col, int32_t row, int32_t w, int32_t h) {
    for (int32_t c = col; c < col + w; ++c) heights_[static_cast<size_t>(c)] = static_cast<uint8_t>(row + h);
    const Problem::Type& ty = p_.types[static_cast<size_t>(type)];
    freeCells_ -= w * h;
    availArea_ -= ty.area;
    reachChanged_ = false;
    if (--count_[static_cast<size_t>(type)] == 0) {
      availMask_ &= ~(1u << type);
      reach_ = &ReachFor(availMask_);
      reachChanged_ = true;
    }
    if (rulesOn_) tracker_.Place(col, row, w, h);
    path.push_back(Placement{type, col, row, w, h});
  }

  void Unplace() {
    const Placement pl = path.back();
    path.pop_back();
    for (int32_t c = pl.col; c < pl.col + pl.w; ++c) heights_[static_cast<size_t>(c)] = static_cast<uint8_t>(pl.row);
    const Problem::Type& ty = p_.types[static_cast<size_t>(pl.type)];
    freeCells_ += pl.w * pl.h;
    availArea_ += ty.area;
    if (count_[static_cast<size_t>(pl.type)]++ == 0) {
      availMask_ |= 1u << pl.type;
      reach_ = &ReachFor(availMask_);
    }
    if (rulesOn_) tracker_.Remove(pl.col, pl.row, pl.w, pl.h);
  }

  bool AreaFeasible() const {
    if (availArea_ < freeCells_) return false;
    return reach_->areaGcd != 0 && freeCells_ % reach_->areaGcd == 0;
  }

  // Every column's free depth and every closed run.
  bool ColumnsFeasibleAll() const {
    for (int32_t c = 0; c < cols_; ++c) {
      const int32_t d = rows_ - heights_[static_cast<size_t>(c)];
      if (((reach_->width[kMaxAreaCells] >> d) & 1u) == 0) return false;
      if (!SegmentFeasible(c)) return false;
    }
    return true;
  }

  // The free run of cells at the top of the segment of equal columns around column c:
  // when both its neighbours are higher (or the area's sides), the tiles that cover it
  // all start on that row, side by side, and must fill its width exactly.
  bool SegmentFeasible(int32_t c) const {
    const int32_t h = heights_[static_cast<size_t>(c)];
    if (h >= rows_) return true;
    int32_t a = c;
    while (a > 0 && heights_[static_cast<size_t>(a - 1)] == h) --a;
    if (a > 0 && heights_[static_cast<size_t>(a - 1)] < h) return true;
    int32_t b = c + 1;
    while (b < cols_ && heights_[static_cast<size_t>(b)] == h) ++b;
    if (b < cols_ && heights_[static_cast<size_t>(b)] < h) return true;
    return ((reach_->width[static_cast<size_t>(rows_ - h)] >> (b - a)) & 1u) != 0;
  }

  // The cheap tests after a block of w columns from column col was placed, its columns
  // now `top` cells high.
  bool Feasible(int32_t col, int32_t w, int32_t top) const {
    if (freeCells_ == 0) return true;
    if (!AreaFeasible()) return false;
    // The last tile of a type went: what every other column and run can still be
    // filled with has changed too.
    if (reachChanged_) return ColumnsFeasibleAll();
    // Each column's free cells are covered by tiles stacked on each other.
    if (top < rows_ && ((reach_->width[kMaxAreaCells] >> (rows_ - top)) & 1u) == 0) return false;
    if (!SegmentFeasible(col)) return false;
    if (col > 0 && !SegmentFeasible(col - 1)) return false;
    if (col + w < cols_ && !SegmentFeasible(col + w)) return false;
    return true;
  }

  const Reach& ReachFor(uint32_t mask) {
    auto it = reachCache_.find(mask);
    if (it != reachCache_.end()) return it->second;
    Reach r;
    for (size_t t = 0; t < p_.types.size(); ++t)
      if ((mask >> t) & 1u) r.areaGcd = std::gcd(r.areaGcd, static_cast<int64_t>(p_.types[t].area));
    for (int32_t d = 0; d <= kMaxAreaCells; ++d) {
      uint32_t bits = 1;  // width 0
      for (int32_t s = 1; s <= kMaxAreaCells; ++s) {
        bool ok = false;
        for (size_t t = 0; t < p_.types.size() && !ok; ++t) {
          if (((mask >> t) & 1u) == 0) continue;
          const Problem::Type& ty = p_.types[t];
          if (ty.h <= d && ty.w <= s && ((bits >> (s - ty.w)) & 1u)) ok = true;
          if (ty.w <= d && ty.h <= s && ((bits >> (s - ty.h)) & 1u)) ok = true;
        }
        if (ok) bits |= 1u << s;
      }
      r.width[static_cast<size_t>(d)] = bits;
    }
    return reachCache_.emplace(mask, r).first->second;
  }

  const Problem& p_;
  SearchHost& host_;
  double limit_;
  double start_ = 0;
  bool useMemo_;
  bool rulesOn_ = false;
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  std::array<uint8_t, kMaxAreaCells> heights_{};
  std::array<int32_t, kMaxTileTypes> count_{};
  int32_t freeCells_ = 0;
  int64_t availArea_ = 0;
  uint32_t availMask_ = 0;
  const Reach* reach_ = nullptr;
  bool reachChanged_ = false;  // the last Place used up a tile type
  std::unordered_map<uint32_t, Reach> reachCache_;
  LayingRuleTracker tracker_;
  StateTable<bool> dead_;
  StateTable<U128> counted_;
};

// The largest memo tables (slots): about 80 MB for dead states, 100 MB for counts.
constexpr size_t kDeadSlots = size_t{1} << 20;
constexpr size_t kCountSlots = size_t{1} << 20;

}  // namespace

ExhaustiveOutcome RunExhaustive(FillEngine& engine, SearchHost& host, int32_t maxRunSecs, const LayingRules& rules,
                                TSavedfig& out, ExhaustiveStats* stats) {
  const Problem p = LoadProblem(engine);
  host.ClearStopRequest();
  Solver solver(p, host, static_cast<double>(maxRunSecs), rules, /*wantMemo=*/true, kDeadSlots);
  host.SearchStarted();

  ExhaustiveOutcome outcome = ExhaustiveOutcome::Exhausted;
  if (solver.RootFeasible()) {
    switch (solver.Search()) {
      case Solver::Result::Found:
        outcome = ExhaustiveOutcome::Covered;
        break;
      case Solver::Result::Dead:
        outcome = ExhaustiveOutcome::Exhausted;
        break;
      case Solver::Result::Cut:
        outcome = solver.interrupt == Interrupt::Stopped ? ExhaustiveOutcome::Stopped : ExhaustiveOutcome::TimedOut;
        break;
    }
  }
  if (stats != nullptr) *stats = solver.stats;

  TSavedfig result;
  if (outcome != ExhaustiveOutcome::Exhausted) {
    for (const Placement& pl : solver.path) {
      const Problem::Type& ty = p.types[static_cast<size_t>(pl.type)];
      result.Placements.push_back(TPlacedTile{pl.col, pl.row, pl.w, pl.h, ty.id, ty.color});
    }
  }
  if (outcome == ExhaustiveOutcome::TimedOut) host.ShowMessage(kCutShortMessage);
  if (outcome == ExhaustiveOutcome::Exhausted) host.ShowMessage(kNoTilingMessage);
  result.AreaH = static_cast<int32_t>(engine.Table().AreaHeight());
  result.AreaW = static_cast<int32_t>(engine.Table().AreaWidth());
  engine.SetPattern(result);
  out = std::move(result);
  return outcome;
}

TilingCount CountTilings(FillEngine& engine, SearchHost& host, double maxSeconds, const LayingRules& rules,
                         ExhaustiveStats* stats) {
  Problem p = LoadProblem(engine);
  // The tilings of an area and of its mirror image in the diagonal match one to one
  // (every type may lie either way, and the rules look the same both ways), and the
  // states to remember are far fewer along the shorter side.
  if (p.cols > p.rows) std::swap(p.cols, p.rows);
  host.ClearStopRequest();
  Solver solver(p, host, maxSeconds, rules, /*wantMemo=*/true, kCountSlots);
  host.SearchStarted();
  TilingCount result;
  result.count = solver.RootFeasible() ? solver.Count() : 0;
  result.complete = solver.interrupt == Interrupt::None;
  result.overflow = solver.interrupt == Interrupt::Overflow;
  if (stats != nullptr) *stats = solver.stats;
  return result;
}

std::string CountToString(unsigned __int128 value) {
  if (value == 0) return "0";
  std::string digits;
  while (value != 0) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string TilingCount::ToString() const { return CountToString(count); }

}  // namespace tiling
