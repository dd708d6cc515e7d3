#include "engine/exhaustive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/domino_count.h"
#include "engine/errors.h"
#include "engine/frontier_count.h"
#include "engine/frontier_joints.h"
#include "engine/random.h"
#include "engine/state_table.h"

namespace tiling {

namespace {

using BigCount = boost::multiprecision::cpp_int;

// The largest problem these searches take: an area of 30 x 30 cells, tile sides of up
// to 20 cells and 16 tile types. A larger one fails with "Range check error".
constexpr int kSearchCells = kExcludedRowsCells;
constexpr int kSearchSide = 20;
constexpr int kSearchTypes = 16;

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
  LayingRules rules;  // the engine's
  // The cells left free on purpose (bit c of entry r: the cell in row r and column c),
  // covered from the start and by no tile.
  ExcludedRows excluded{};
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
  p.rules = engine.Rules();
  if (p.cols < 0 || p.rows < 0 || p.cols > kSearchCells || p.rows > kSearchCells) ThrowRangeError();
  if (engine.TileCount() > kSearchTypes) ThrowRangeError();
  p.excluded = ExcludedRowsOf(engine.Excluded());
  const TTileArray& tiles = engine.Tiles();
  for (int t = 1; t <= engine.TileCount(); ++t) {
    const TTileType& tile = tiles[t];
    if (tile.Height < 1 || tile.Height > kSearchSide || tile.Width < 1 || tile.Width > kSearchSide) ThrowRangeError();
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

// The same area seen in its diagonal mirror (columns become rows), the excluded cells
// with it: it has as many tilings.
void Transpose(Problem& p) {
  ExcludedRows t{};
  for (int32_t r = 0; r < p.rows; ++r)
    for (int32_t c = 0; c < p.cols; ++c)
      if ((p.excluded[static_cast<size_t>(r)] >> c) & 1u) t[static_cast<size_t>(c)] |= 1u << r;
  p.excluded = t;
  std::swap(p.cols, p.rows);
}

// A fill state: the filled cells of every column form a run from the top, because
// each tile goes where the cells above it and left of it are covered. So the column
// heights and the tiles left are the whole state, and with laying rules the joints
// that end at the frontier (see Solver::MakeKey). Excluded cells do not change that:
// they are the same in every state, and a column's height is its first free cell, the
// excluded cells below it filled from the start. Packed (engine/state_table.h): 5 bits
// a height, 10 bits a count of tiles left, 5 bits a joint length; the words past the
// key's are not read.
using Key = std::array<uint64_t, kMaxStateKeyWords>;

// The states a search remembers, each with a value: a StateTable behind a filter of a
// bit for each of up to 2^20 values of the search's own state hash (kept with each
// entry, for the filter when the table grows), which answers most misses from a small
// array before a key is made.
// It grows up to a fixed number of slots; once that is full it is emptied and fills
// again, since it is only a cache of results that can be made again.
template <class V>
class StateMemo {
 public:
  StateMemo(size_t maxSlots, int keyWords) : table_(keyWords), maxSlots_(maxSlots) {}

  size_t Size() const { return table_.Size(); }

  // False when no key of this hash is held; true when one may be.
  bool MayHold(uint64_t hash) const {
    if (filter_.empty()) return false;
    const uint64_t bit = hash >> (64 - filterBits_);
    return ((filter_[bit / 64] >> (bit % 64)) & 1u) != 0;
  }

  const V* Find(const Key& key, uint64_t hash) const {
    if (!MayHold(hash)) return nullptr;
    const size_t e = table_.Find(key.data());
    return e == StateTable::kNone ? nullptr : &values_[e];
  }

  void Insert(const Key& key, uint64_t hash, const V& value) {
    // At most half the slots are used: a table with no room for one more has twice
    // its capacity in slots.
    if (table_.Size() == table_.Capacity()) {
      const size_t slots = 2 * table_.Capacity();
      if (slots < maxSlots_) {
        Grow(slots == 0 ? size_t{1024} : std::min(maxSlots_, std::max(slots * 2, SecondSlots())));
      } else {
        table_.Clear();
        std::fill(filter_.begin(), filter_.end(), 0);
      }
    }
    bool added = false;
    const size_t e = table_.FindOrAdd(key.data(), added);
    values_[e] = value;
    hashes_[e] = hash;
    Remember(hash);
  }

 private:
  // The slots of the second table: as many as fit into 80 KB (at least 2048), so that a
  // search with a few thousand states to remember grows it once, not twice with a
  // rehash each time, while one with keys of several words does not pay for fresh pages
  // it hardly uses. The first table has 1024 slots.
  static constexpr size_t kSecondBytes = size_t{80} << 10;
  size_t SecondSlots() const {
    // A slot, half an entry (its key, hash and value) and the filter's 16 bits.
    const size_t perSlot = sizeof(uint32_t) + (table_.BytesPerEntry() + sizeof(uint64_t) + sizeof(V)) / 2 + 2;
    size_t n = 2048;
    while (2 * n * perSlot <= kSecondBytes) n *= 2;
    return n;
  }

  void Remember(uint64_t hash) {
    const uint64_t bit = hash >> (64 - filterBits_);
    filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  }

  void Grow(size_t slots) {
    table_.Reserve(slots / 2);
    const size_t entries = table_.Capacity();
    auto values = std::make_unique_for_overwrite<V[]>(entries);
    auto hashes = std::make_unique_for_overwrite<uint64_t[]>(entries);
    std::move(values_.get(), values_.get() + table_.Size(), values.get());
    std::copy_n(hashes_.get(), table_.Size(), hashes.get());
    values_ = std::move(values);
    hashes_ = std::move(hashes);
    // Sixteen filter bits a slot, up to 2^20 bits (a small array stays in cache).
    filterBits_ = 4;
    while ((size_t{1} << filterBits_) < table_.Slots() * 16 && filterBits_ < 20) ++filterBits_;
    filter_.assign(std::max<size_t>(size_t{1} << (filterBits_ - 6), 1), 0);
    for (size_t e = 0; e < table_.Size(); ++e) Remember(hashes_[e]);
  }

  StateTable table_;
  size_t maxSlots_;
  std::unique_ptr<V[]> values_;
  std::unique_ptr<uint64_t[]> hashes_;
  std::vector<uint64_t> filter_;
  int filterBits_ = 0;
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
  std::array<uint32_t, kSearchCells + 1> width{};
  int64_t areaGcd = 0;  // GCD of the areas of the available types (0: none available)
  // The blocks of the available types: each in both orientations, a square once.
  std::array<std::array<int32_t, 2>, 2 * kSearchTypes> blocks{};  // {w, h}
  int blockCount = 0;
};

enum class Interrupt { None, Stopped, TimedOut };

class Solver {
 public:
  // `limitSecs`: seconds from the solver's start, none for no limit.
  Solver(const Problem& p, SearchHost& host, std::optional<double> limitSecs, size_t memoSlots)
      : p_(p),
        host_(host),
        limit_(limitSecs),
        rulesOn_(p.rules.avoidFourCorners || MaxJointCells(p.rules, p.unit) >= 0),
        excludedOn_(AnyExcluded(p.excluded)),
        dead_(memoSlots, KeyWords(p, rulesOn_)),
        counted_(memoSlots, KeyWords(p, rulesOn_)) {
    cols_ = p.cols;
    rows_ = p.rows;
    freeCells_ = cols_ * rows_ - ExcludedCount(p.excluded);
    // Free cells from each cell down to the next excluded one or the area's bottom.
    for (int32_t c = 0; c < cols_; ++c) {
      int32_t below = 0;
      for (int32_t r = rows_ - 1; r >= 0; --r) {
        below = Excluded(r, c) ? 0 : below + 1;
        freeBelow_[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<uint8_t>(below);
      }
      heights_[static_cast<size_t>(c)] = static_cast<uint8_t>(FirstFree(c, 0));
    }
    for (size_t t = 0; t < p.types.size(); ++t) {
      count_[t] = p.types[t].count;
      availArea_ += static_cast<int64_t>(count_[t]) * p.types[t].area;
      if (count_[t] > 0) availMask_ |= 1u << t;
      binds_[t] = Binds(p, p.types[t]);
      if (binds_[t]) hash_ ^= LeftHash(static_cast<int>(t), count_[t]);
    }
    for (size_t c = 0; c < static_cast<size_t>(cols_); ++c)
      for (size_t h = 0; h <= static_cast<size_t>(rows_); ++h) heightHash_[c][h] = Mix64(c << 8 | h);
    for (int32_t c = 0; c < cols_; ++c) hash_ ^= HeightHash(c, heights_[static_cast<size_t>(c)]);
    frontierRules_.avoidFourCorners = p.rules.avoidFourCorners;
    frontierRules_.maxCells = MaxJointCells(p.rules, p.unit);
    reach_ = &ReachFor(availMask_);
    start_ = host_.Now();
  }

  ExhaustiveStats stats;
  Interrupt interrupt = Interrupt::None;
  std::vector<Placement> path;

  // Found: the area is covered (the fill stays). Dead: no tiling extends the fill.
  // Cut: the limit or the stop request (the fill stays). Restart: the budget of dead
  // ends ran out (the fill is taken back).
  enum class Result { Found, Dead, Cut, Restart };

  // True when a dead-end test already fails for the empty area.
  bool RootFeasible() const { return freeCells_ == 0 || (AreaFeasible() && ColumnsFeasibleAll()); }

  // Dead ends allowed before Search gives up with Restart; 0 for no end.
  void SetBudget(uint64_t deadEnds) {
    budget_ = deadEnds;
    deadEnds_ = 0;
  }

  // A depth-first search from the fill as it stands.
  //
  // The cell to fill is the left end of a free run with higher columns or the area's
  // sides on both ends: every tiling covers it with a tile whose top-left corner is
  // there, so trying each such tile misses none. Without laying rules it is the run
  // with the fewest tiles that fit (then the lowest, then the leftmost), where a wrong
  // choice shows soonest; with rules it is the first free cell, so that the frontier's
  // joints stay what the state key holds.
  Result Search() {
    if (freeCells_ == 0) return Result::Found;
    if (Tick()) return Result::Cut;
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    // Without rules the state key does not hold the cell, and MostConstrained finds the
    // one to fill.
    if (rulesOn_) StartCell(col, row, run);
    const int32_t firstCol = col;
    const int32_t firstRow = row;
    const uint64_t hash = StateHash(col, row);
    if (dead_.MayHold(hash)) {
      Key key;
      MakeKey(key, col, row);
      if (dead_.Find(key, hash) != nullptr) {
        ++stats.memoHits;
        return Result::Dead;
      }
    }
    const uint64_t nodesBefore = stats.nodes;
    if (!rulesOn_ && !MostConstrained(col, row, run)) return DeadEnd(firstCol, firstRow, hash, false);
    // The rows a block of each width has from the cell down.
    const DepthByWidth depth = DepthsAt(col, row, run);
    const size_t ntypes = p_.types.size();

    // Options: tile type t upright (o = 0: W columns, H rows) or turned (o = 1).
    std::array<std::array<bool, 2>, kSearchTypes> open{};
    std::array<int, kSearchTypes> classOpen{};
    int left = 0;
    for (size_t t = 0; t < ntypes; ++t) {
      if (count_[t] <= 0) continue;
      const Problem::Type& ty = p_.types[t];
      if (ty.w <= run && ty.h <= depth[static_cast<size_t>(ty.w)]) open[t][0] = true;
      if (ty.w != ty.h && ty.h <= run && ty.w <= depth[static_cast<size_t>(ty.h)]) open[t][1] = true;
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
    std::array<Entry, 2 * kSearchTypes> entries;  // the first n of each draw set
    while (left > 0) {
      // The candidate list: each size with an untried option, in each orientation that
      // fits, ordered by columns and then rows.
      int n = 0;
      for (size_t k = 0; k < p_.classSides.size(); ++k) {
        if (classOpen[k] == 0) continue;
        const int32_t a = p_.classSides[k][0];
        const int32_t b = p_.classSides[k][1];
        if (b <= run && a <= depth[static_cast<size_t>(b)])
          entries[static_cast<size_t>(n++)] = Entry{b, a, static_cast<int>(k)};
        if (a != b && a <= run && b <= depth[static_cast<size_t>(a)])
          entries[static_cast<size_t>(n++)] = Entry{a, b, static_cast<int>(k)};
      }
      std::sort(entries.begin(), entries.begin() + n,
                [](const Entry& x, const Entry& y) { return x.c != y.c ? x.c < y.c : x.r < y.r; });
      const Entry& drawn = entries[rng.Random(static_cast<uint64_t>(n))];
      // The tile type, weighted by the tiles left of it.
      const auto candidate = [&](size_t t) { return p_.types[t].sizeClass == drawn.cls && (open[t][0] || open[t][1]); };
      int64_t total = 0;
      for (size_t t = 0; t < ntypes; ++t)
        if (candidate(t)) total += count_[t];
      const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
      size_t chosen = 0;
      int64_t sum = 0;
      for (size_t t = 0; t < ntypes; ++t) {
        if (!candidate(t)) continue;
        sum += count_[t];
        chosen = t;
        if (sum >= v) break;
      }
      // The orientation: random(2), the other one if that is not open.
      size_t o = rng.Random(2);
      if (!open[chosen][o]) o = 1 - o;
      open[chosen][o] = false;
      --classOpen[static_cast<size_t>(drawn.cls)];
      --left;

      const Problem::Type& ty = p_.types[chosen];
      const int32_t w = o == 0 ? ty.w : ty.h;
      const int32_t h = o == 0 ? ty.h : ty.w;
      if (rulesOn_ && Breaks(col, row, w, h)) continue;
      Place(static_cast<int>(chosen), col, row, w, h);
      Result res = Result::Dead;
      if (Feasible(col, w, row + h)) {
        res = Search();
      } else {
        ++stats.pruned;
      }
      if (res == Result::Found || res == Result::Cut) return res;  // keep the fill as it stands
      Unplace();
      if (res == Result::Restart) return res;
    }
    return DeadEnd(firstCol, firstRow, hash, stats.nodes - nodesBefore >= (rulesOn_ ? kMemoWorthWithRules : 1));
  }

  // Counts the tilings that extend the fill, at the first free cell.
  BigCount Count() {
    if (freeCells_ == 0) return 1;
    if (Tick()) return 0;
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    StartCell(col, row, run);
    Key key;
    MakeKey(key, col, row);
    const uint64_t hash = StateHash(col, row);
    if (const BigCount* known = counted_.Find(key, hash)) {
      ++stats.memoHits;
      return *known;
    }
    const DepthByWidth depth = DepthsAt(col, row, run);
    BigCount total = 0;
    for (size_t t = 0; t < p_.types.size(); ++t) {
      if (count_[t] <= 0) continue;
      const Problem::Type& ty = p_.types[t];
      for (int o = 0; o < (ty.w == ty.h ? 1 : 2); ++o) {
        const int32_t w = o == 0 ? ty.w : ty.h;
        const int32_t h = o == 0 ? ty.h : ty.w;
        if (w > run || h > depth[static_cast<size_t>(w)]) continue;
        if (rulesOn_ && Breaks(col, row, w, h)) continue;
        Place(static_cast<int>(t), col, row, w, h);
        if (Feasible(col, w, row + h)) {
          total += Count();
        } else {
          ++stats.pruned;
        }
        Unplace();
        if (interrupt != Interrupt::None) return total;
      }
    }
    counted_.Insert(key, hash, total);
    return total;
  }

 private:
  // Rows a block has from a cell down, by its width (index 1..run).
  using DepthByWidth = std::array<int32_t, kSearchCells + 1>;

  bool Excluded(int32_t r, int32_t c) const { return ((p_.excluded[static_cast<size_t>(r)] >> c) & 1u) != 0; }
  // The first row from `r` down in column c that is not excluded (rows_ if none).
  int32_t FirstFree(int32_t c, int32_t r) const {
    while (r < rows_ && Excluded(r, c)) ++r;
    return r;
  }
  // Free cells from (r, c) down, to the next excluded cell or the area's bottom.
  int32_t FreeBelow(int32_t c, int32_t r) const {
    return r >= rows_ ? 0 : freeBelow_[static_cast<size_t>(r)][static_cast<size_t>(c)];
  }
  // For a free run of `run` columns from (col, row): how many rows a block of each
  // width has before an excluded cell or the area's bottom (entries 1..run set).
  DepthByWidth DepthsAt(int32_t col, int32_t row, int32_t run) const {
    DepthByWidth d;
    int32_t least = rows_ - row;
    for (int32_t w = 1; w <= run; ++w) {
      if (excludedOn_) least = std::min(least, FreeBelow(col + w - 1, row));
      d[static_cast<size_t>(w)] = least;
    }
    return d;
  }

  // Counts a state; every 1024 states lets window events run and looks at the stop
  // request and the clock. True when the search must end.
  bool Tick() {
    ++stats.nodes;
    if (interrupt != Interrupt::None) return true;
    if ((stats.nodes & 1023u) != 0) return false;
    host_.ProcessMessages();
    if (host_.StopRequested()) {
      interrupt = Interrupt::Stopped;
    } else if (limit_ && host_.Now() - start_ > *limit_) {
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

  // A state found dead: counted against the budget, and remembered (see
  // kMemoWorthWithRules).
  Result DeadEnd(int32_t firstCol, int32_t firstRow, uint64_t hash, bool remember) {
    if (remember) {
      Key key;
      MakeKey(key, firstCol, firstRow);
      dead_.Insert(key, hash, 1);
    }
    ++stats.deadEnds;
    if (budget_ > 0 && ++deadEnds_ >= budget_) return Result::Restart;
    return Result::Dead;
  }

  // The free run to fill when no rule is set: of the runs with higher columns or the
  // area's sides on both ends, the one where the fewest tiles fit, then the lowest,
  // then the leftmost. False when no tile fits into one of them (no tiling extends the
  // fill).
  bool MostConstrained(int32_t& col, int32_t& row, int32_t& run) const {
    int best = std::numeric_limits<int>::max();
    for (int32_t a = 0; a < cols_;) {
      const int32_t h = heights_[static_cast<size_t>(a)];
      int32_t b = a + 1;
      while (b < cols_ && heights_[static_cast<size_t>(b)] == h) ++b;
      const bool valley = h < rows_ && (a == 0 || heights_[static_cast<size_t>(a - 1)] > h) &&
                          (b == cols_ || heights_[static_cast<size_t>(b)] > h);
      if (valley) {
        const int32_t width = b - a;
        int options = 0;
        if (excludedOn_) {
          const DepthByWidth depth = DepthsAt(a, h, width);
          for (size_t t = 0; t < p_.types.size(); ++t) {
            if (count_[t] <= 0) continue;
            const Problem::Type& ty = p_.types[t];
            if (ty.w <= width && ty.h <= depth[static_cast<size_t>(ty.w)]) ++options;
            if (ty.w != ty.h && ty.h <= width && ty.w <= depth[static_cast<size_t>(ty.h)]) ++options;
          }
        } else {
          const int32_t depth = rows_ - h;
          for (int i = 0; i < reach_->blockCount; ++i) {
            const std::array<int32_t, 2>& block = reach_->blocks[static_cast<size_t>(i)];
            if (block[0] <= width && block[1] <= depth) ++options;
          }
        }
        if (options == 0) return false;
        if (options < best || (options == best && h < row)) {
          best = options;
          col = a;
          row = h;
          run = width;
        }
      }
      a = b;
    }
    return true;
  }

  // The 64-bit words of a state key: its fields as MakeKey writes them.
  static int KeyWords(const Problem& p, bool rules) {
    KeyLayout layout;
    for (int32_t c = 0; c < p.cols; ++c) layout.Add(5);
    for (const Problem::Type& t : p.types)
      if (Binds(p, t)) layout.Add(10);
    if (rules)
      for (int32_t x = 0; x < p.cols; ++x) layout.Add(5);
    return layout.Words();
  }
  static bool Binds(const Problem& p, const Problem::Type& t) { return t.count < p.cols * p.rows / t.area; }

  // The state key for the fill with its first free cell at (col, row); with laying
  // rules it holds the joints at the frontier as well (see vjoint_).
  void MakeKey(Key& key, int32_t col, int32_t row) const {
    KeyWriter out(key.data());
    for (int32_t c = 0; c < cols_; ++c) out.Put(heights_[static_cast<size_t>(c)], 5);
    // A type with tiles enough to cover the area alone always has more left than fit
    // into the free cells: it behaves the same in every state.
    for (size_t t = 0; t < p_.types.size(); ++t)
      if (binds_[t]) out.Put(static_cast<uint64_t>(count_[t]), 10);
    if (!rulesOn_) return;
    for (int32_t x = 1; x < cols_; ++x) out.Put(vjoint_[static_cast<size_t>(x)], 5);
    out.Put(RowJoint(col, row), 5);
  }

  void Place(int type, int32_t col, int32_t row, int32_t w, int32_t h) {
    for (int32_t c = col; c < col + w; ++c) {
      // The column's first free cell: past the tile and the excluded cells under it.
      const int32_t top = excludedOn_ ? FirstFree(c, row + h) : row + h;
      hash_ ^= HeightHash(c, row) ^ HeightHash(c, top);
      heights_[static_cast<size_t>(c)] = static_cast<uint8_t>(top);
    }
    if (binds_[static_cast<size_t>(type)])
      hash_ ^=
          LeftHash(type, count_[static_cast<size_t>(type)]) ^ LeftHash(type, count_[static_cast<size_t>(type)] - 1);
    const Problem::Type& ty = p_.types[static_cast<size_t>(type)];
    freeCells_ -= w * h;
    availArea_ -= ty.area;
    reachChanged_ = false;
    if (--count_[static_cast<size_t>(type)] == 0) {
      availMask_ &= ~(1u << type);
      reach_ = &ReachFor(availMask_);
      reachChanged_ = true;
    }
    if (rulesOn_) PlaceJoints(col, row, w, h);
    path.push_back(Placement{type, col, row, w, h});
  }

  void Unplace() {
    const Placement pl = path.back();
    path.pop_back();
    for (int32_t c = pl.col; c < pl.col + pl.w; ++c) {
      hash_ ^= HeightHash(c, pl.row) ^ HeightHash(c, heights_[static_cast<size_t>(c)]);
      heights_[static_cast<size_t>(c)] = static_cast<uint8_t>(pl.row);
    }
    if (binds_[static_cast<size_t>(pl.type)])
      hash_ ^= LeftHash(pl.type, count_[static_cast<size_t>(pl.type)]) ^
               LeftHash(pl.type, count_[static_cast<size_t>(pl.type)] + 1);
    const Problem::Type& ty = p_.types[static_cast<size_t>(pl.type)];
    freeCells_ += pl.w * pl.h;
    availArea_ += ty.area;
    if (count_[static_cast<size_t>(pl.type)]++ == 0) {
      availMask_ |= 1u << pl.type;
      reach_ = &ReachFor(availMask_);
    }
    if (rulesOn_) UnplaceJoints(pl.col, pl.w);
  }

  // The joints beside a tile at the first free cell (col, row), w columns wide.
  TileSides SidesAt(int32_t col, int32_t row, int32_t w) const {
    TileSides in;
    if (excludedOn_) in.excluded = &p_.excluded;
    in.rowJoint = RowJoint(col, row);
    if (col > 0) {
      in.left = vjoint_[static_cast<size_t>(col)];
      in.leftHeight = heights_[static_cast<size_t>(col - 1)];
    }
    if (col + w < cols_) {
      in.right = vjoint_[static_cast<size_t>(col + w)];
      in.rightHeight = heights_[static_cast<size_t>(col + w)];
    }
    return in;
  }

  bool Breaks(int32_t col, int32_t row, int32_t w, int32_t h) const {
    TileJoints out;
    return !JointsAfterTile(frontierRules_, cols_, rows_, col, row, w, h, SidesAt(col, row, w), out);
  }

  // The joint along the top of row `row` that ends left of (col, row), when that is
  // the first free cell.
  uint32_t RowJoint(int32_t col, int32_t row) const { return row * cols_ + col == hrunAt_ ? hrun_ : 0; }

  void SetJoint(int32_t x, uint32_t length) {
    const auto v = static_cast<uint8_t>(length);
    hash_ ^= JointHash(x, vjoint_[static_cast<size_t>(x)]) ^ JointHash(x, v);
    vjoint_[static_cast<size_t>(x)] = v;
  }

  // The joints after a tile at the first free cell (col, row); Breaks said it may go.
  void PlaceJoints(int32_t col, int32_t row, int32_t w, int32_t h) {
    JointUndo undo;
    undo.hrun = hrun_;
    undo.hrunAt = hrunAt_;
    for (int32_t k = 0; k <= w && col + k <= cols_; ++k)
      undo.v[static_cast<size_t>(k)] = vjoint_[static_cast<size_t>(col + k)];
    jointUndo_.push_back(undo);
    TileJoints out;
    JointsAfterTile(frontierRules_, cols_, rows_, col, row, w, h, SidesAt(col, row, w), out);
    hrun_ = out.rowJoint;
    hrunAt_ = col + w < cols_ ? row * cols_ + col + w : -1;
    if (col > 0) SetJoint(col, out.left);
    if (out.rightChanged) SetJoint(col + w, out.right);
    for (int32_t x = col + 1; x < col + w; ++x) SetJoint(x, 0);
  }

  void UnplaceJoints(int32_t col, int32_t w) {
    const JointUndo undo = jointUndo_.back();
    jointUndo_.pop_back();
    hrun_ = undo.hrun;
    hrunAt_ = undo.hrunAt;
    for (int32_t x = std::max(col, 1); x <= std::min(col + w, cols_ - 1); ++x)
      SetJoint(x, undo.v[static_cast<size_t>(x - col)]);
  }

  bool AreaFeasible() const {
    if (availArea_ < freeCells_) return false;
    return reach_->areaGcd != 0 && freeCells_ % reach_->areaGcd == 0;
  }

  // Every column's free depth and every closed run.
  bool ColumnsFeasibleAll() const {
    for (int32_t c = 0; c < cols_; ++c) {
      if (!ColumnFeasible(c)) return false;
      if (!SegmentFeasible(c)) return false;
    }
    return true;
  }

  // The free cells at the top of column c down to an excluded cell or the bottom are
  // covered by tiles stacked on each other.
  bool ColumnFeasible(int32_t c) const {
    const int32_t top = heights_[static_cast<size_t>(c)];
    const int32_t d = excludedOn_ ? FreeBelow(c, top) : rows_ - top;
    return ((reach_->width[kSearchCells] >> d) & 1u) != 0;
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
    // A tile there is no higher than the free cells of its columns; the deepest
    // column of the run bounds them all.
    int32_t depth = rows_ - h;
    if (excludedOn_) {
      depth = 0;
      for (int32_t x = a; x < b; ++x) depth = std::max(depth, FreeBelow(x, h));
    }
    return ((reach_->width[static_cast<size_t>(depth)] >> (b - a)) & 1u) != 0;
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
    if (excludedOn_) {
      for (int32_t c = col; c < col + w; ++c)
        if (!ColumnFeasible(c)) return false;
    } else if (top < rows_ && ((reach_->width[kSearchCells] >> (rows_ - top)) & 1u) == 0) {
      return false;
    }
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
    for (int32_t d = 0; d <= kSearchCells; ++d) {
      uint32_t bits = 1;  // width 0
      for (int32_t s = 1; s <= kSearchCells; ++s) {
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
    for (size_t t = 0; t < p_.types.size(); ++t) {
      if (((mask >> t) & 1u) == 0) continue;
      const Problem::Type& ty = p_.types[t];
      r.blocks[static_cast<size_t>(r.blockCount++)] = {ty.w, ty.h};
      if (ty.w != ty.h) r.blocks[static_cast<size_t>(r.blockCount++)] = {ty.h, ty.w};
    }
    return reachCache_.emplace(mask, r).first->second;
  }

  // The hash of the state key, kept up to date as tiles are placed and taken back: of
  // the heights, the tiles left of the types that can run out and the joints at the
  // frontier; StateHash adds the joint along the first free cell's row.
  uint64_t HeightHash(int32_t c, int32_t h) const {
    return heightHash_[static_cast<size_t>(c)][static_cast<size_t>(h)];
  }
  static uint64_t LeftHash(int type, int32_t left) {
    return Mix64((uint64_t{1} << 40) | static_cast<uint64_t>(type) << 16 | static_cast<uint64_t>(left));
  }
  static uint64_t JointHash(int32_t x, uint32_t length) {
    return Mix64((uint64_t{2} << 40) | static_cast<uint64_t>(x) << 16 | length);
  }
  uint64_t StateHash(int32_t col, int32_t row) const {
    return rulesOn_ ? hash_ ^ Mix64((uint64_t{3} << 40) | RowJoint(col, row)) : hash_;
  }

  const Problem& p_;
  SearchHost& host_;
  std::optional<double> limit_;
  double start_ = 0;
  bool rulesOn_ = false;
  bool excludedOn_ = false;  // the area has excluded cells
  std::array<std::array<uint8_t, kSearchCells>, kSearchCells> freeBelow_{};
  std::array<std::array<uint64_t, kSearchCells + 1>, kSearchCells> heightHash_{};
  std::array<bool, kSearchTypes> binds_{};  // the type's count is less than fills the area
  uint64_t hash_ = 0;

  // With laying rules, for fills at the first free cell (engine/frontier_joints.h):
  // vjoint_[x] is the joint on the vertical grid line x, hrun_ the one along the top of
  // the last tile's row that ends at its right side, which goes on only when the first
  // free cell is next to it (hrunAt_).
  struct JointUndo {
    uint32_t hrun;
    int32_t hrunAt;
    std::array<uint8_t, kSearchSide + 1> v;
  };
  FrontierRules frontierRules_;
  std::array<uint8_t, kSearchCells + 1> vjoint_{};
  uint32_t hrun_ = 0;
  int32_t hrunAt_ = -1;
  std::vector<JointUndo> jointUndo_;

  // With laying rules a dead state is remembered only when this many states lay below
  // it: the joints in the key make states meet again less often, and a state seen
  // dead at once is seen so again, without the cost of storing it.
  static constexpr uint64_t kMemoWorthWithRules = 128;
  uint64_t budget_ = 0;    // dead ends allowed in this run; 0: any number
  uint64_t deadEnds_ = 0;  // dead ends in this run
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  std::array<uint8_t, kSearchCells> heights_{};
  std::array<int32_t, kSearchTypes> count_{};
  int32_t freeCells_ = 0;
  int64_t availArea_ = 0;
  uint32_t availMask_ = 0;
  const Reach* reach_ = nullptr;
  bool reachChanged_ = false;  // the last Place used up a tile type
  std::unordered_map<uint32_t, Reach> reachCache_;
  StateMemo<uint8_t> dead_;  // values unused: a state found is dead
  StateMemo<BigCount> counted_;
};

// The largest memo tables (slots, half of them used at most): about 75 MB for dead
// states, 100 MB and what counts past 128 bits take for counts.
constexpr size_t kDeadSlots = size_t{1} << 20;
constexpr size_t kCountSlots = size_t{1} << 20;

// The budgets of the runs between restarts are this many dead ends times the Luby
// sequence 1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, ...
constexpr uint64_t kRestartUnit = 256;

uint64_t Luby(uint64_t i) {  // i >= 1
  for (;;) {
    int k = 1;
    while ((uint64_t{1} << k) - 1 < i) ++k;
    if (i == (uint64_t{1} << k) - 1) return uint64_t{1} << (k - 1);
    i -= (uint64_t{1} << (k - 1)) - 1;
  }
}

}  // namespace

ExhaustiveOutcome RunExhaustive(FillEngine& engine, SearchHost& host, TimeLimit limit, TSavedfig& out,
                                ExhaustiveStats* stats) {
  const Problem p = LoadProblem(engine);
  host.ClearStopRequest();
  Solver solver(p, host, limit, kDeadSlots);
  host.SearchStarted();

  ExhaustiveOutcome outcome = ExhaustiveOutcome::Exhausted;
  if (solver.RootFeasible()) {
    // Each run starts from the empty area with fresh draws and the dead states of the
    // runs before; the budgets grow without end, so some run searches to the end.
    Solver::Result res = Solver::Result::Restart;
    for (uint64_t run = 1; res == Solver::Result::Restart; ++run) {
      if (run > 1) ++solver.stats.restarts;
      solver.SetBudget(kRestartUnit * Luby(run));
      res = solver.Search();
    }
    if (res == Solver::Result::Found) outcome = ExhaustiveOutcome::Covered;
    if (res == Solver::Result::Cut)
      outcome = solver.interrupt == Interrupt::Stopped ? ExhaustiveOutcome::Stopped : ExhaustiveOutcome::TimedOut;
  }
  if (stats != nullptr) *stats = solver.stats;

  TSavedfig result;
  if (outcome != ExhaustiveOutcome::Exhausted) {
    // In the order a fill at the first free cell would place them.
    std::vector<Placement> placed = solver.path;
    std::sort(placed.begin(), placed.end(),
              [](const Placement& x, const Placement& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
    for (const Placement& pl : placed) {
      const Problem::Type& ty = p.types[static_cast<size_t>(pl.type)];
      result.Placements.push_back(TPlacedTile{pl.col, pl.row, pl.w, pl.h, ty.id, ty.color});
    }
  }
  if (outcome == ExhaustiveOutcome::TimedOut) host.ShowMessage(kCutShortMessage);
  if (outcome == ExhaustiveOutcome::Exhausted) host.ShowMessage(kNoTilingMessage);
  result.AreaH = static_cast<int32_t>(engine.Table().AreaHeight());
  result.AreaW = static_cast<int32_t>(engine.Table().AreaWidth());
  result.Exclusions = engine.Exclusions();
  engine.SetPattern(result);
  out = std::move(result);
  return outcome;
}

TilingCount CountTilings(FillEngine& engine, SearchHost& host, TimeLimit limit, ExhaustiveStats* stats,
                         size_t memoryBudget) {
  Problem p = LoadProblem(engine);
  FrontierProblem frontier;
  frontier.cols = p.cols;
  frontier.rows = p.rows;
  for (const Problem::Type& t : p.types) frontier.tiles.push_back(FrontierTile{t.h, t.w, t.count});
  frontier.avoidFourCorners = p.rules.avoidFourCorners;
  frontier.maxJointCells = MaxJointCells(p.rules, p.unit);
  if (AnyExcluded(p.excluded)) {
    frontier.excluded.assign(static_cast<size_t>(p.cols) * static_cast<size_t>(p.rows), 0);
    for (int32_t r = 0; r < p.rows; ++r)
      for (int32_t c = 0; c < p.cols; ++c)
        frontier.excluded[static_cast<size_t>(r * p.cols + c)] = (p.excluded[static_cast<size_t>(r)] >> c) & 1u;
  }
  host.ClearStopRequest();
  host.SearchStarted();
  const double start = host.Now();
  bool stopped = false;
  const std::function<bool()> interrupted = [&] {
    host.ProcessMessages();
    stopped = host.StopRequested() || (limit && host.Now() - start > *limit);
    return stopped;
  };
  TilingCount result;
  if (const uint32_t dominoTypes = DominoTypes(frontier); dominoTypes > 0) {
    const DominoResult byMatrix = CountDominoes(frontier, dominoTypes, memoryBudget, interrupted);
    if (byMatrix.end != FrontierEnd::TooLarge) {
      result.complete = byMatrix.end == FrontierEnd::Complete;
      result.count = byMatrix.count;
      result.method = byMatrix.method == DominoMethod::Product ? CountMethod::Product : CountMethod::Determinant;
      result.primes = byMatrix.primes;
      if (stats != nullptr) *stats = ExhaustiveStats{};
      return result;
    }
  }
  const FrontierResult byFrontier = CountByFrontier(frontier, memoryBudget, interrupted);
  if (byFrontier.end != FrontierEnd::TooLarge) {
    result.complete = byFrontier.end == FrontierEnd::Complete;
    result.count = byFrontier.count;
    result.primes = byFrontier.primes;
    if (stats != nullptr) *stats = ExhaustiveStats{byFrontier.states, byFrontier.merged, byFrontier.pruned};
    return result;
  }
  // The search, in the time left. The tilings of an area and of its mirror image in
  // the diagonal match one to one, and it has far fewer states to remember along the
  // shorter side.
  if (p.cols > p.rows) Transpose(p);
  std::optional<double> left;
  if (limit) left = *limit - (host.Now() - start);
  Solver solver(p, host, left, kCountSlots);
  result.method = CountMethod::Search;
  result.count = solver.RootFeasible() ? solver.Count() : BigCount(0);
  result.complete = solver.interrupt == Interrupt::None;
  if (stats != nullptr) *stats = solver.stats;
  return result;
}

std::string TilingCount::ToString() const { return count.str(); }

const char* CountMethodName(CountMethod method) {
  switch (method) {
    case CountMethod::Frontier:
      return "frontier";
    case CountMethod::Product:
      return "product";
    case CountMethod::Determinant:
      return "determinant";
    case CountMethod::Search:
      break;
  }
  return "search";
}

}  // namespace tiling
