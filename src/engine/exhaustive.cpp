// SPDX-License-Identifier: MIT
#include "engine/exhaustive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>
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
  LayingRules rules;    // the engine's
  CutPieceRule pieces;  // the smallest cut piece on the engine's grid
  // The cells left free on purpose, covered from the start and by no tile (a mask of
  // cols x rows cells, or one with no cell set).
  CellMask excluded;
  std::vector<Type> types;                         // table order
  std::vector<std::array<int32_t, 2>> classSides;  // {h, w} of the first type of each class

  bool Excluded(int32_t r, int32_t c) const { return excluded.Test(c, r); }
};

Problem LoadProblem(FillEngine& engine) {
  engine.LoadSupply();
  engine.ResetFill();
  Problem p;
  p.cols = engine.Cols();
  p.rows = engine.Rows();
  p.unit = engine.UnitSize();
  p.rules = engine.Rules();
  // ResetFill recorded the grid and the area in the engine's pattern.
  if (p.rules.minCut > 0) {
    const TSavedfig& set = engine.Pattern();
    p.pieces = CutPieceRule(set.Cut, set.AreaW, set.AreaH, p.rules.minCut);
  }
  if (p.cols < 0 || p.rows < 0 || p.cols > kMaxAreaCells || p.rows > kMaxAreaCells) ThrowRangeError();
  // The mask is the area's (ResetFill made it so), or has no cell set.
  if (engine.Excluded().Any()) p.excluded = engine.Excluded();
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

// The same area seen in its diagonal mirror (columns become rows), the excluded cells
// with it: it has as many tilings.
void Transpose(Problem& p) {
  if (p.excluded.Any()) {
    CellMask t(p.rows, p.cols);
    for (int32_t r = 0; r < p.rows; ++r)
      for (int32_t c = 0; c < p.cols; ++c)
        if (p.Excluded(r, c)) t.SetRect(CellRect{r, c, 1, 1});
    p.excluded = std::move(t);
  }
  std::swap(p.cols, p.rows);
  p.pieces.Transpose();
}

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

  const V* Find(const uint64_t* key, uint64_t hash) const {
    if (!MayHold(hash)) return nullptr;
    const size_t e = table_.Find(key);
    return e == StateTable::kNone ? nullptr : &values_[e];
  }

  void Insert(const uint64_t* key, uint64_t hash, const V& value) {
    // At most half the slots are used: a table with no room for one more has twice
    // its capacity in slots.
    if (table_.Size() == table_.Capacity()) {
      const size_t slots = 2 * table_.Capacity();
      if (slots < maxSlots_) {
        Grow(slots == 0 ? std::min(maxSlots_, size_t{1024}) : std::min(maxSlots_, std::max(slots * 2, SecondSlots())));
      } else {
        table_.Clear();
        std::fill(filter_.begin(), filter_.end(), 0);
      }
    }
    bool added = false;
    const size_t e = table_.FindOrAdd(key, added);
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

// A set of tile types, one bit a type in table order.
constexpr size_t kTypeMaskWords = (kMaxTileTypes + 63) / 64;
using TypeMask = std::array<uint64_t, kTypeMaskWords>;
struct TypeMaskHash {
  size_t operator()(const TypeMask& m) const {
    uint64_t h = 0;
    for (uint64_t w : m) h = Mix64(h ^ w);
    return static_cast<size_t>(h);
  }
};
bool Has(const TypeMask& m, size_t t) { return ((m[t / 64] >> (t % 64)) & 1u) != 0; }

// What the tiles still available can make, for the cheap dead-end tests; computed once
// for each set of tile types that still have tiles (and again when the cache of them
// has been emptied).
struct Reach {
  // A set of widths at each depth level (Solver::levelOf_): bit k of the set of level
  // i says that k cells can be split into blocks side by side, each a tile in some
  // orientation no higher than the level's depth. The top level's set is every sum of
  // sides. Each set has Solver::widthWords_ words, the sets one after the other.
  std::vector<uint64_t> widths;
  int64_t areaGcd = 0;  // GCD of the areas of the available types (0: none available)
  // The blocks of the available types: each in both orientations, a square once.
  std::vector<std::array<int32_t, 2>> blocks;  // {w, h}
  // Every available type has a side of even length: each tile covers as many cells of
  // either colour of a checkerboard.
  bool balanced = true;
  size_t Bytes() const { return sizeof(Reach) + widths.size() * sizeof(uint64_t) + blocks.size() * sizeof(blocks[0]); }
};

enum class Interrupt { None, Stopped, TimedOut };

// Bits of a number up to `most` (at least 1).
int BitsFor(int64_t most) { return std::max(1, static_cast<int>(std::bit_width(static_cast<uint64_t>(most)))); }

// The most stripes the pocket tests count (see Solver::PocketColumns).
constexpr int32_t kMaxStripes = 8;

class Solver {
 public:
  // `limitSecs`: seconds from the solver's start, none for no limit. `maxSlots`: the
  // slots of a memo table at most, for keys of up to kMemoFullWords words; fewer for
  // longer keys, so that a memo takes no more memory.
  Solver(const Problem& p, SearchHost& host, std::optional<double> limitSecs, size_t maxSlots, bool firstFree)
      : p_(p),
        host_(host),
        limit_(limitSecs),
        jointsOn_(p.rules.avoidFourCorners || MaxJointCells(p.rules, p.unit) >= 0),
        apartOn_(p.rules.apartSizes || p.rules.apartTypes),
        piecesOn_(p.pieces.Active()),
        rulesOn_(jointsOn_ || apartOn_ || piecesOn_),
        asBefore_(AsBefore(p)),
        excludedOn_(p.excluded.Any()),
        firstFree_(firstFree || rulesOn_),
        keyWords_(KeyWords(p, jointsOn_, apartOn_)),
        dead_(MemoSlots(maxSlots, keyWords_), keyWords_),
        counted_(MemoSlots(maxSlots, keyWords_), keyWords_) {
    cols_ = p.cols;
    rows_ = p.rows;
    const auto cols = static_cast<size_t>(cols_);
    const auto rows = static_cast<size_t>(rows_);
    key_.assign(static_cast<size_t>(keyWords_), 0);
    heights_.assign(cols, 0);
    freeCells_ = cols_ * rows_;
    if (excludedOn_) {
      // Free cells from each cell down to the next excluded one or the area's bottom,
      // and the first cell from each one down that is not excluded.
      freeBelow_.assign(cols * rows, 0);
      nextFree_.assign(cols * rows, 0);
      for (int32_t c = 0; c < cols_; ++c) {
        int32_t below = 0;
        int32_t next = rows_;
        for (int32_t r = rows_ - 1; r >= 0; --r) {
          const bool ex = p.Excluded(r, c);
          below = ex ? 0 : below + 1;
          if (!ex) next = r;
          freeBelow_[Cell(c, r)] = static_cast<uint16_t>(below);
          nextFree_[Cell(c, r)] = static_cast<uint16_t>(next);
          if (ex) --freeCells_;
        }
      }
    }
    for (int32_t c = 0; c < cols_; ++c) heights_[static_cast<size_t>(c)] = FirstFree(c, 0);
    stats.cells = freeCells_;
    leastFree_ = freeCells_;
    const size_t ntypes = p.types.size();
    count_.assign(ntypes, 0);
    binds_.assign(ntypes, 0);
    countBits_.assign(ntypes, 0);
    kind_.assign(ntypes, 0);
    lowKind_.assign(cols, 0);
    kindBits_ = BitsFor(static_cast<int64_t>(ntypes));
    heightBits_ = BitsFor(rows_);
    jointBits_ = JointBits(p);
    for (size_t t = 0; t < ntypes; ++t) {
      count_[t] = p.types[t].count;
      availArea_ += static_cast<int64_t>(count_[t]) * p.types[t].area;
      if (count_[t] > 0) availMask_[t / 64] |= uint64_t{1} << (t % 64);
      binds_[t] = Binds(p, p.types[t]) ? 1 : 0;
      countBits_[t] = BitsFor(p.types[t].count);
      if (binds_[t] != 0) hash_ ^= LeftHash(static_cast<int>(t), count_[t]);
      maxSide_ = std::max({maxSide_, p.types[t].w, p.types[t].h});
      // Tiles kept apart by size are alike by their size, by type by their type.
      kind_[t] = static_cast<uint32_t>(1 + (p.rules.apartSizes ? p.types[t].sizeClass : static_cast<int>(t)));
    }
    // A column's height hashes by its column and its value.
    heightHash_.resize((rows + 1) * cols);
    for (size_t h = 0; h <= rows; ++h)
      for (size_t c = 0; c < cols; ++c) heightHash_[h * cols + c] = Mix64(c << 11 | h);
    for (int32_t c = 0; c < cols_; ++c) hash_ ^= HeightHash(c, heights_[static_cast<size_t>(c)]);
    frontierRules_.avoidFourCorners = p.rules.avoidFourCorners;
    frontierRules_.maxCells = MaxJointCells(p.rules, p.unit);
    if (jointsOn_) {
      vjoint_.assign(cols + 1, 0);
      // The hashes of the joints at hand for every line and length, when they are few.
      jointCap_ = std::min<size_t>(frontierRules_.Cap(), std::max(cols, rows));
      if ((cols + 1) * (jointCap_ + 1) <= size_t{1} << 16) {
        jointHash_.resize((cols + 1) * (jointCap_ + 1));
        for (size_t x = 0; x <= cols; ++x)
          for (size_t length = 0; length <= jointCap_; ++length)
            jointHash_[x * (jointCap_ + 1) + length] = Mix64((uint64_t{2} << 62) | x << 32 | length);
      }
    }

    // The depth levels: 0 and every tile side, each the least depth of its level.
    std::vector<int32_t> sides{0};
    for (const Problem::Type& t : p.types) {
      sides.push_back(t.h);
      sides.push_back(t.w);
    }
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    levelSides_ = sides;
    levelOf_.assign(rows + 1, 0);
    for (size_t d = 0, level = 0; d <= rows; ++d) {
      while (level + 1 < sides.size() && sides[level + 1] <= static_cast<int32_t>(d)) ++level;
      levelOf_[d] = static_cast<int32_t>(level);
    }
    topLevel_ = static_cast<int32_t>(sides.size()) - 1;
    widthBits_ = std::max(cols_, rows_) + 1;
    widthWords_ = (widthBits_ + 63) / 64;
    depth_.assign(static_cast<size_t>(maxSide_) + 1, 0);
    valleyDepth_.assign(static_cast<size_t>(maxSide_) + 1, 0);
    // The candidate entries of every size class in each orientation, in the order of
    // the candidate list: by columns, then rows (no two alike).
    classTypes_.resize(p.classSides.size());
    for (size_t t = 0; t < ntypes; ++t) classTypes_[static_cast<size_t>(p.types[t].sizeClass)].push_back(t);
    for (size_t k = 0; k < p.classSides.size(); ++k) {
      const int32_t a = p.classSides[k][0];
      const int32_t b = p.classSides[k][1];
      entryOrder_.push_back(Entry{b, a, static_cast<int>(k)});
      if (a != b) entryOrder_.push_back(Entry{a, b, static_cast<int>(k)});
    }
    std::sort(entryOrder_.begin(), entryOrder_.end(),
              [](const Entry& x, const Entry& y) { return x.c != y.c ? x.c < y.c : x.r < y.r; });
    drawable_.resize(entryOrder_.size());
    optionWords_ = (2 * ntypes + 63) / 64;
    frameWords_ = optionWords_ + (entryOrder_.size() + 63) / 64;
    reach_ = &ReachFor(availMask_);

    pockets_ = !asBefore_;
    if (pockets_) {
      if (excludedOn_) {
        freeFrom_.assign(cols * rows, 0);
        balanceFrom_.assign(cols * rows, 0);
        for (int32_t c = 0; c < cols_; ++c) {
          int32_t free = 0;
          int32_t balance = 0;
          for (int32_t r = rows_ - 1; r >= 0; --r) {
            if (!p.Excluded(r, c)) {
              ++free;
              balance += (r + c) % 2 == 0 ? 1 : -1;
            }
            freeFrom_[Cell(c, r)] = static_cast<uint16_t>(free);
            balanceFrom_[Cell(c, r)] = static_cast<int16_t>(balance);
          }
        }
        sharedFrom_.assign(cols * rows, 0);
        sharedWhiteFrom_.assign(cols * rows, 0);
        for (int32_t c = 1; c < cols_; ++c) {
          int32_t shared = 0;
          int32_t white = 0;
          for (int32_t r = rows_ - 1; r >= 0; --r) {
            if (!p.Excluded(r, c) && !p.Excluded(r, c - 1)) {
              ++shared;
              if ((r + c - 1) % 2 == 0) ++white;
            }
            sharedFrom_[Cell(c, r)] = static_cast<uint16_t>(shared);
            sharedWhiteFrom_[Cell(c, r)] = static_cast<uint16_t>(white);
          }
        }
      }
      // Stripes: the largest k from 3 to kMaxStripes that divides a side of every type.
      for (int32_t k = kMaxStripes; k >= 3 && stripes_ == 0; --k) {
        bool divides = true;
        for (const Problem::Type& t : p.types)
          if (t.count > 0 && t.h % k != 0 && t.w % k != 0) divides = false;
        if (divides) stripes_ = k;
      }
      if (stripes_ != 0 && excludedOn_) {
        const size_t cells = cols * rows;
        stripeFrom_.assign(static_cast<size_t>(stripes_) * cells, 0);
        for (int32_t c = 0; c < cols_; ++c)
          for (int32_t r = rows_ - 1; r >= 0; --r)
            for (int32_t k = 0; k < stripes_; ++k) {
              const size_t at = static_cast<size_t>(k) * cells + Cell(c, r);
              const uint16_t below = r + 1 < rows_ ? stripeFrom_[at + cols] : 0;
              stripeFrom_[at] = static_cast<uint16_t>(below + (!p.Excluded(r, c) && (r + c) % stripes_ == k ? 1 : 0));
            }
      }
      freeSums_.assign(cols + 1, 0);
      balanceSums_.assign(cols + 1, 0);
      stripeSums_.assign(static_cast<size_t>(stripes_) * (cols + 1), 0);
      fullColumns_.assign(cols / 64 + 1, 0);
      PocketColumns(0, cols_, 1);
    }

    // The runs of columns of equal height, and the choice of the cell to fill.
    runStarts_.assign(cols / 64 + 1, 0);
    for (int32_t c = 0; c <= cols_; ++c) SetRunStart(c);
    wide_ = cols_ > kScanColumns;
    if (wide_) {
      while (leaves_ < cols) leaves_ *= 2;
      tree_.assign(2 * leaves_, kNoCell);
      dirty_.assign(cols / 64 + 1, 0);
      RebuildTree();
    }
    start_ = host_.Now();
  }

  ExhaustiveStats stats;
  Interrupt interrupt = Interrupt::None;
  std::vector<Placement> path;

  // Found: the area is covered (the fill stays). Dead: no tiling extends the fill.
  // Cut: the limit or the stop request (the fill stays). Restart: the budget of dead
  // ends ran out (the fill is taken back).
  enum class Result { Found, Dead, Cut, Restart };

  // Keeps the deepest fill from now on (DeepestPath).
  void KeepDeepest() {
    keepDeepest_ = true;
    deepestPath_ = path;
    lowWater_ = path.size();
  }
  // The placements of the fill that covered the most cells so far: the first fill to
  // get that far (with KeepDeepest from its start).
  const std::vector<Placement>& DeepestPath() const { return deepestPath_; }
  uint64_t Remembered() const { return dead_.Size(); }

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
  //
  // The fill's states on the way down are frames on a stack of their own (an area of a
  // million cells is that many tiles deep): a frame holds its cell and the tiles drawn
  // there so far, and the tile it placed last is the last of the path.
  Result Search() {
    Result r = Enter();
    if (!opened_) return r;  // settled at the empty area
    for (;;) {
      r = Step();
      if (r == Result::Found || r == Result::Cut) {
        frames_.clear();
        return r;
      }
      if (opened_) continue;  // a new frame on top
      // The top frame is settled and gone: the tile that led to it goes too.
      if (frames_.empty()) return r;
      Unplace();
      if (r == Result::Restart) {
        for (;;) {
          PopFrame();
          if (frames_.empty()) return r;
          Unplace();
        }
      }
    }
  }

  // Counts the tilings that extend the fill, at the first free cell.
  BigCount Count() {
    BigCount value;
    if (CountEnter(value)) return value;
    for (;;) {
      CountFrame& f = countFrames_.back();
      bool entered = false;
      while (!entered && interrupt == Interrupt::None && NextCountOption(f)) {
        const Problem::Type& ty = p_.types[static_cast<size_t>(f.type)];
        const int32_t w = f.turned ? ty.h : ty.w;
        const int32_t h = f.turned ? ty.w : ty.h;
        Place(f.type, f.col, f.row, w, h);
        if (!Feasible(f.col, w, f.row + h)) {
          ++stats.pruned;
          Unplace();
          continue;
        }
        BigCount v;
        if (CountEnter(v)) {
          f.total += v;
          Unplace();
          if (interrupt != Interrupt::None) break;
        } else {
          entered = true;
        }
      }
      if (entered) continue;
      // Every option tried (or the search ends): the frame's count goes to the one
      // below, whose tile is taken back.
      CountFrame done = std::move(countFrames_.back());
      countFrames_.pop_back();
      if (interrupt == Interrupt::None) {
        MakeKey(done.col, done.row);
        counted_.Insert(key_.data(), done.hash, done.total);
      }
      if (countFrames_.empty()) return done.total;
      countFrames_.back().total += done.total;
      Unplace();
    }
  }

 private:
  // A state on the way down: its cell and free run, the options not drawn there yet
  // and what its dead end needs. Its bits are frameWords_ words of frameBits_ (frame i
  // from word i * frameWords_): the options still open, bit 2t + o for tile type t
  // upright (o = 0: W columns, H rows) or turned (o = 1), those that fit with tiles left;
  // then the entries of entryOrder_ that fit there.
  struct Frame {
    int32_t col;
    int32_t row;
    int32_t run;
    int32_t left;  // options open
    uint64_t hash;
    uint64_t nodesBefore;
  };
  // A state of the count: its cell, the option it tried last and the tilings so far.
  struct CountFrame {
    int32_t col;
    int32_t row;
    int32_t run;
    int type = -1;  // -1: none tried yet
    bool turned = false;
    uint64_t hash;
    BigCount total;
  };
  struct Entry {
    int32_t c;
    int32_t r;
    int cls;
  };

  // No valley starts in the column (or no column is chosen), in the tree of choices.
  static constexpr uint64_t kNoCell = std::numeric_limits<uint64_t>::max();
  // Memo keys of up to this many words get the memo's slots in full.
  static constexpr int kMemoFullWords = 16;
  static size_t MemoSlots(size_t maxSlots, int keyWords) {
    if (keyWords <= kMemoFullWords) return maxSlots;
    size_t slots = maxSlots;
    while (slots > 1024 && slots * static_cast<size_t>(keyWords) > maxSlots * kMemoFullWords) slots /= 2;
    return slots;
  }

  size_t Cell(int32_t c, int32_t r) const {
    return static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
  }
  // The first row from `r` down in column c that is not excluded (rows_ if none).
  int32_t FirstFree(int32_t c, int32_t r) const { return excludedOn_ && r < rows_ ? nextFree_[Cell(c, r)] : r; }
  // Free cells from (r, c) down, to the next excluded cell or the area's bottom.
  int32_t FreeBelow(int32_t c, int32_t r) const {
    if (r >= rows_) return 0;
    return excludedOn_ ? freeBelow_[Cell(c, r)] : rows_ - r;
  }
  // For a free run of `run` columns from (col, row): into d[w], how many rows a block
  // of each width w from 1 to the longest tile side (and the run) has before an
  // excluded cell or the area's bottom.
  void DepthsAt(int32_t col, int32_t row, int32_t run, std::vector<int32_t>& d) const {
    int32_t least = rows_ - row;
    const int32_t widest = std::min(run, maxSide_);
    for (int32_t w = 1; w <= widest; ++w) {
      if (excludedOn_) least = std::min(least, FreeBelow(col + w - 1, row));
      d[static_cast<size_t>(w)] = least;
    }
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

  // Reaches the state of the fill as it stands: Found or Cut, or Dead when it is known
  // dead or found dead at once (Restart when that ends the budget); otherwise it pushes
  // the state's frame, sets opened_ and gives Dead.
  Result Enter() {
    opened_ = false;
    if (freeCells_ < leastFree_) [[unlikely]]
      Deeper();
    if (freeCells_ == 0) return Result::Found;
    if (Tick()) return Result::Cut;
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    // Without rules the state key does not hold the cell, and MostConstrained finds the
    // one to fill.
    if (rulesOn_) StartCell(col, row, run);
    const uint64_t hash = StateHash(col, row);
    if (dead_.MayHold(hash)) {
      MakeKey(col, row);
      if (dead_.Find(key_.data(), hash) != nullptr) {
        ++stats.memoHits;
        return Result::Dead;
      }
    }
    const uint64_t nodesBefore = stats.nodes;
    if (!rulesOn_ && !MostConstrained(col, row, run)) return DeadEnd(0, 0, hash, false);
    PushFrame(col, row, run, hash, nodesBefore);
    opened_ = true;
    return Result::Dead;
  }

  // The fill covers more cells than any before it. The deepest fill kept shares with
  // it the placements below the lowest the path has been taken back to since then, so
  // only those above are copied.
  [[gnu::noinline]] void Deeper() {
    leastFree_ = freeCells_;
    stats.deepest = stats.cells - freeCells_;
    if (!keepDeepest_) return;
    deepestPath_.resize(lowWater_);
    deepestPath_.insert(deepestPath_.end(), path.begin() + static_cast<std::ptrdiff_t>(lowWater_), path.end());
    lowWater_ = path.size();
  }

  static bool Bit(const uint64_t* bits, size_t i) { return ((bits[i / 64] >> (i % 64)) & 1u) != 0; }
  static void SetBit(uint64_t* bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); }
  static void ClearBit(uint64_t* bits, size_t i) { bits[i / 64] &= ~(uint64_t{1} << (i % 64)); }

  // The frame of a state whose cell is (col, row) at the left end of a free run of
  // `run` columns, with its options and entries.
  void PushFrame(int32_t col, int32_t row, int32_t run, uint64_t hash, uint64_t nodesBefore) {
    // The rows a block of each width has from the cell down.
    DepthsAt(col, row, run, depth_);
    const auto fits = [&](int32_t w, int32_t h) { return w <= run && h <= depth_[static_cast<size_t>(w)]; };
    const size_t at = frames_.size() * frameWords_;
    if (frameBits_.size() < at + frameWords_)
      frameBits_.resize(std::max<size_t>(2 * frameBits_.size(), at + frameWords_));
    uint64_t* bits = &frameBits_[at];
    std::fill_n(bits, frameWords_, 0);
    int32_t left = 0;
    for (size_t t = 0; t < p_.types.size(); ++t) {
      if (count_[t] <= 0) continue;
      const Problem::Type& ty = p_.types[t];
      if (fits(ty.w, ty.h)) {
        SetBit(bits, 2 * t);
        ++left;
      }
      if (ty.w != ty.h && fits(ty.h, ty.w)) {
        SetBit(bits, 2 * t + 1);
        ++left;
      }
    }
    uint64_t* entries = bits + optionWords_;
    for (size_t e = 0; e < entryOrder_.size(); ++e)
      if (fits(entryOrder_[e].c, entryOrder_[e].r)) SetBit(entries, e);
    frames_.push_back(Frame{col, row, run, left, hash, nodesBefore});
  }

  void PopFrame() { frames_.pop_back(); }

  // Draws the next options of the top frame until one is placed and passes the cheap
  // tests, and enters the state it makes: Found or Cut, Dead with opened_ for a new
  // frame, or the result of a state settled at once. When every option is tried, the
  // frame is settled: it goes, with Dead or Restart.
  //
  // The options are drawn one after the other without replacement the way the random
  // fill draws its one choice: a block size uniformly among the candidate list's
  // entries, then a tile type of that size weighted by the tiles left of it, then the
  // orientation with random(2), falling back to the other one.
  Result Step() {
    RandomSource& rng = host_.Rng();
    const Entry* order = entryOrder_.data();
    const size_t entries = entryOrder_.size();
    const int32_t* count = count_.data();
    for (;;) {
      Frame& f = frames_.back();
      if (f.left == 0) break;
      uint64_t* open = &frameBits_[(frames_.size() - 1) * frameWords_];
      const uint64_t* fit = open + optionWords_;
      // The candidate list: each size with an untried option, in each orientation that
      // fits, ordered by columns and then rows.
      const auto classOpen = [&](size_t k) {
        for (size_t t : classTypes_[k])
          if (Bit(open, 2 * t) || Bit(open, 2 * t + 1)) return true;
        return false;
      };
      size_t n = 0;
      size_t* drawable = drawable_.data();
      for (size_t e = 0; e < entries; ++e)
        if (Bit(fit, e) && classOpen(static_cast<size_t>(order[e].cls))) drawable[n++] = e;
      const Entry& drawn = order[drawable[rng.Random(n)]];
      // The tile type, weighted by the tiles left of it.
      const std::vector<size_t>& sameSize = classTypes_[static_cast<size_t>(drawn.cls)];
      const auto candidate = [&](size_t t) { return Bit(open, 2 * t) || Bit(open, 2 * t + 1); };
      int64_t total = 0;
      for (size_t t : sameSize)
        if (candidate(t)) total += count[t];
      const int64_t v = static_cast<int64_t>(rng.Random(static_cast<uint64_t>(total))) + 1;
      size_t chosen = 0;
      int64_t sum = 0;
      for (size_t t : sameSize) {
        if (!candidate(t)) continue;
        sum += count[t];
        chosen = t;
        if (sum >= v) break;
      }
      // The orientation: random(2), the other one if that is not open.
      size_t o = rng.Random(2);
      if (!Bit(open, 2 * chosen + o)) o = 1 - o;
      ClearBit(open, 2 * chosen + o);
      --f.left;

      const Problem::Type& ty = p_.types[chosen];
      const int32_t w = o == 0 ? ty.w : ty.h;
      const int32_t h = o == 0 ? ty.h : ty.w;
      const int32_t col = f.col;
      const int32_t row = f.row;
      if (rulesOn_ && Breaks(static_cast<int>(chosen), col, row, w, h)) continue;
      Place(static_cast<int>(chosen), col, row, w, h);
      if (!Feasible(col, w, row + h)) {
        ++stats.pruned;
        Unplace();
        continue;
      }
      const Result r = Enter();
      if (r == Result::Found || r == Result::Cut || opened_) return r;  // keep the fill as it stands
      Unplace();
      if (r == Result::Restart) {
        PopFrame();
        return r;
      }
    }
    const Frame f = frames_.back();
    PopFrame();
    opened_ = false;
    return DeadEnd(f.col, f.row, f.hash, stats.nodes - f.nodesBefore >= (rulesOn_ ? kMemoWorthWithRules : 1));
  }

  // Reaches a state of the count: true with its count in `value` when that is known at
  // once (the area is full, the state was counted before, or the count ends), false
  // when its frame was pushed.
  bool CountEnter(BigCount& value) {
    if (freeCells_ == 0) {
      value = 1;
      return true;
    }
    if (Tick()) {
      value = 0;
      return true;
    }
    int32_t col = 0;
    int32_t row = 0;
    int32_t run = 0;
    StartCell(col, row, run);
    const uint64_t hash = StateHash(col, row);
    if (counted_.MayHold(hash)) {
      MakeKey(col, row);
      if (const BigCount* known = counted_.Find(key_.data(), hash)) {
        ++stats.memoHits;
        value = *known;
        return true;
      }
    }
    countFrames_.push_back(CountFrame{col, row, run, -1, false, hash, 0});
    return false;
  }

  // Moves the frame on to its next option that fits at its cell, with tiles left and no
  // laying rule broken (tile types in table order, each upright, then turned); false
  // when there is none.
  bool NextCountOption(CountFrame& f) {
    DepthsAt(f.col, f.row, f.run, depth_);
    const auto types = static_cast<int>(p_.types.size());
    for (;;) {
      if (f.type >= 0 && !f.turned &&
          p_.types[static_cast<size_t>(f.type)].w != p_.types[static_cast<size_t>(f.type)].h &&
          count_[static_cast<size_t>(f.type)] > 0) {
        f.turned = true;
      } else {
        ++f.type;
        f.turned = false;
        while (f.type < types && count_[static_cast<size_t>(f.type)] <= 0) ++f.type;
        if (f.type >= types) return false;
      }
      const Problem::Type& ty = p_.types[static_cast<size_t>(f.type)];
      const int32_t w = f.turned ? ty.h : ty.w;
      const int32_t h = f.turned ? ty.w : ty.h;
      if (w > f.run || h > depth_[static_cast<size_t>(w)]) continue;
      if (rulesOn_ && Breaks(f.type, f.col, f.row, w, h)) continue;
      return true;
    }
  }

  // The first free cell in row-major order is the top cell of the leftmost lowest
  // column; `run` is the number of columns from there on at that height.
  void StartCell(int32_t& col, int32_t& row, int32_t& run) {
    if (nextStart_ >= 0) {
      col = nextStart_;
    } else if (wide_) {
      col = static_cast<int32_t>(TreeBest() & kFieldMask);
    } else {
      // The leftmost lowest column starts a run.
      col = 0;
      for (size_t w = 0; w < runStarts_.size(); ++w)
        for (uint64_t bits = runStarts_[w]; bits != 0; bits &= bits - 1) {
          const auto c = static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
          if (c < cols_ && heights_[static_cast<size_t>(c)] < heights_[static_cast<size_t>(col)]) col = c;
        }
    }
    row = heights_[static_cast<size_t>(col)];
    run = RunEnd(col) - col;
  }

  // A state found dead: counted against the budget, and remembered (see
  // kMemoWorthWithRules).
  Result DeadEnd(int32_t firstCol, int32_t firstRow, uint64_t hash, bool remember) {
    if (remember) {
      MakeKey(firstCol, firstRow);
      dead_.Insert(key_.data(), hash, 1);
    }
    ++stats.deadEnds;
    if (budget_ > 0 && ++deadEnds_ >= budget_) return Result::Restart;
    return Result::Dead;
  }

  // The free run to fill when no rule is set: of the runs with higher columns or the
  // area's sides on both ends, the one where the fewest tiles fit, then the lowest,
  // then the leftmost. False when no tile fits into one of them (no tiling extends the
  // fill).
  bool MostConstrained(int32_t& col, int32_t& row, int32_t& run) {
    uint64_t best = kNoCell;
    if (wide_) {
      best = TreeBest();
    } else {
      for (int32_t a = 0; a < cols_; a = RunEnd(a)) best = std::min(best, Choice(a));
    }
    if ((best >> kOptionsShift) == 0) return false;
    col = static_cast<int32_t>(best & kFieldMask);
    row = static_cast<int32_t>((best >> kRowShift) & kFieldMask);
    run = RunEnd(col) - col;
    return true;
  }

  // The runs of columns of equal height: bit c of runStarts_ is set when column c
  // starts one (column 0, and every column whose height differs from the one before),
  // and bit cols_ ends the last.
  bool IsRunStart(int32_t c) const {
    return ((runStarts_[static_cast<size_t>(c) / 64] >> (static_cast<unsigned>(c) % 64)) & 1u) != 0;
  }
  void SetRunStart(int32_t c) {
    const bool start = c == 0 || c == cols_ || heights_[static_cast<size_t>(c)] != heights_[static_cast<size_t>(c - 1)];
    uint64_t& word = runStarts_[static_cast<size_t>(c) / 64];
    const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(c) % 64);
    word = start ? word | bit : word & ~bit;
  }
  // The first column of the run that holds column c.
  int32_t RunStart(int32_t c) const {
    size_t w = static_cast<size_t>(c) / 64;
    uint64_t bits = runStarts_[w] & (~uint64_t{0} >> (63 - static_cast<unsigned>(c) % 64));
    while (bits == 0) bits = runStarts_[--w];
    return static_cast<int32_t>(w * 64 + 63 - static_cast<size_t>(std::countl_zero(bits)));
  }
  // The column after the run that holds column c (cols_ for the last).
  int32_t RunEnd(int32_t c) const {
    const auto next = static_cast<size_t>(c) + 1;
    size_t w = next / 64;
    uint64_t bits = runStarts_[w] & (~uint64_t{0} << (next % 64));
    while (bits == 0) bits = runStarts_[++w];
    return static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
  }

  // The choice of the cell to fill: the run whose Choice value is least. Choice packs
  // (options, row, column) so that the least value is the run to choose (the fewest
  // options, then the lowest, then the leftmost; with rules and for the count the
  // options are left out, which makes it the first free cell); kNoCell for a column
  // that starts no run to fill. A narrow area's runs are scanned for it; a wide one
  // keeps a tree of minima over the columns, each leaf the Choice of its column (or
  // kNoCell where no run starts), its leaves refreshed where heights changed since the
  // last look.
  static constexpr int kRowShift = 20;
  static constexpr int kOptionsShift = 40;
  static constexpr uint64_t kFieldMask = (uint64_t{1} << kRowShift) - 1;
  static constexpr int32_t kScanColumns = 64;
  uint64_t Choice(int32_t a) const {
    const int32_t h = heights_[static_cast<size_t>(a)];
    if (h >= rows_) return kNoCell;
    const uint64_t cell = static_cast<uint64_t>(h) << kRowShift | static_cast<uint64_t>(a);
    if (firstFree_) return cell;
    const int32_t b = RunEnd(a);
    const bool valley =
        (a == 0 || heights_[static_cast<size_t>(a - 1)] > h) && (b == cols_ || heights_[static_cast<size_t>(b)] > h);
    if (!valley) return kNoCell;
    return static_cast<uint64_t>(ValleyOptions(a, h, b - a)) << kOptionsShift | cell;
  }
  // The blocks of the tiles left that fit at the left end of a valley.
  int ValleyOptions(int32_t a, int32_t h, int32_t width) const {
    int options = 0;
    if (excludedOn_) {
      DepthsAt(a, h, width, valleyDepth_);
      for (const std::array<int32_t, 2>& block : reach_->blocks)
        if (block[0] <= width && block[1] <= valleyDepth_[static_cast<size_t>(block[0])]) ++options;
    } else {
      const int32_t depth = rows_ - h;
      for (const std::array<int32_t, 2>& block : reach_->blocks)
        if (block[0] <= width && block[1] <= depth) ++options;
    }
    return options;
  }
  uint64_t TreeBest() {
    if (treeStale_) {
      RebuildTree();
    } else {
      for (size_t w = 0; w < dirty_.size(); ++w) {
        for (uint64_t bits = dirty_[w]; bits != 0; bits &= bits - 1) {
          const auto c = static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
          SetLeaf(c, IsRunStart(c) ? Choice(c) : kNoCell);
        }
        dirty_[w] = 0;
      }
    }
    return tree_[1];
  }
  void SetLeaf(int32_t c, uint64_t value) {
    size_t i = leaves_ + static_cast<size_t>(c);
    if (tree_[i] == value) return;
    tree_[i] = value;
    for (i /= 2; i >= 1; i /= 2) {
      const uint64_t least = std::min(tree_[2 * i], tree_[2 * i + 1]);
      if (tree_[i] == least) break;
      tree_[i] = least;
    }
  }
  void RebuildTree() {
    std::fill(tree_.begin() + static_cast<ptrdiff_t>(leaves_), tree_.end(), kNoCell);
    for (int32_t a = 0; a < cols_; a = RunEnd(a)) tree_[leaves_ + static_cast<size_t>(a)] = Choice(a);
    for (size_t i = leaves_ - 1; i >= 1; --i) tree_[i] = std::min(tree_[2 * i], tree_[2 * i + 1]);
    std::fill(dirty_.begin(), dirty_.end(), 0);
    treeStale_ = false;
  }
  void MarkDirty(int32_t c) { dirty_[static_cast<size_t>(c) / 64] |= uint64_t{1} << (static_cast<unsigned>(c) % 64); }

  // The 64-bit words of a state key: its fields as MakeKey writes them.
  static int KeyWords(const Problem& p, bool joints, bool apart) {
    KeyLayout layout;
    for (int32_t c = 0; c < p.cols; ++c) layout.Add(BitsFor(p.rows));
    for (const Problem::Type& t : p.types)
      if (Binds(p, t)) layout.Add(BitsFor(t.count));
    if (joints)
      for (int32_t x = 0; x < p.cols; ++x) layout.Add(JointBits(p));
    if (apart)
      for (int32_t x = 0; x < p.cols; ++x) layout.Add(BitsFor(static_cast<int64_t>(p.types.size())));
    return layout.Words();
  }
  static bool Binds(const Problem& p, const Problem::Type& t) {
    return t.count < static_cast<int64_t>(p.cols) * p.rows / t.area;
  }
  // A joint at the frontier is no longer than the rules tell apart, nor than a side.
  static int JointBits(const Problem& p) {
    FrontierRules rules;
    rules.avoidFourCorners = p.rules.avoidFourCorners;
    rules.maxCells = MaxJointCells(p.rules, p.unit);
    return BitsFor(std::min<int64_t>(rules.Cap(), std::max(p.cols, p.rows)));
  }

  // The state key, into key_, for the fill with its first free cell at (col, row): the
  // column heights and the tiles left of the types that can run out; with laying rules
  // the joints at the frontier as well (see vjoint_).
  void MakeKey(int32_t col, int32_t row) {
    KeyWriter out(key_.data());
    for (int32_t c = 0; c < cols_; ++c) out.Put(static_cast<uint64_t>(heights_[static_cast<size_t>(c)]), heightBits_);
    // A type with tiles enough to cover the area alone always has more left than fit
    // into the free cells: it behaves the same in every state.
    for (size_t t = 0; t < p_.types.size(); ++t)
      if (binds_[t] != 0) out.Put(static_cast<uint64_t>(count_[t]), countBits_[t]);
    if (jointsOn_) {
      for (int32_t x = 1; x < cols_; ++x) out.Put(vjoint_[static_cast<size_t>(x)], jointBits_);
      out.Put(RowJoint(col, row), jointBits_);
    }
    // With tiles kept apart: the kind of each column's lowest tile.
    if (apartOn_)
      for (int32_t x = 0; x < cols_; ++x) out.Put(lowKind_[static_cast<size_t>(x)], kindBits_);
  }

  void Place(int type, int32_t col, int32_t row, int32_t w, int32_t h) {
    if (pockets_) PocketColumns(col, w, -1);
    for (int32_t c = col; c < col + w; ++c) {
      // The column's first free cell: past the tile and the excluded cells under it.
      const int32_t top = FirstFree(c, row + h);
      hash_ ^= HeightHash(c, row) ^ HeightHash(c, top);
      heights_[static_cast<size_t>(c)] = top;
    }
    madeFull_ = false;
    if (pockets_) madeFull_ = PocketColumns(col, w, 1);
    const auto t = static_cast<size_t>(type);
    if (binds_[t] != 0) hash_ ^= LeftHash(type, count_[t]) ^ LeftHash(type, count_[t] - 1);
    const Problem::Type& ty = p_.types[t];
    freeCells_ -= w * h;
    availArea_ -= ty.area;
    reachChanged_ = false;
    if (--count_[t] == 0) {
      availMask_[t / 64] &= ~(uint64_t{1} << (t % 64));
      reach_ = &ReachFor(availMask_);
      reachChanged_ = true;
    }
    if (jointsOn_) PlaceJoints(col, row, w, h);
    if (apartOn_)
      for (int32_t c = col; c < col + w; ++c) {
        kindUndo_.push_back(lowKind_[static_cast<size_t>(c)]);
        SetKind(c, kind_[t]);
      }
    path.push_back(Placement{type, col, row, w, h});
    HeightsChanged(col, w, reachChanged_);
    // A tile at the first free cell that leaves columns of its row beside it: the
    // first of them holds the next.
    nextStart_ = firstFree_ && col + w < cols_ && heights_[static_cast<size_t>(col + w)] == row ? col + w : -1;
  }

  void Unplace() {
    const Placement pl = path.back();
    path.pop_back();
    if (keepDeepest_) lowWater_ = std::min(lowWater_, path.size());
    if (pockets_) PocketColumns(pl.col, pl.w, -1);
    for (int32_t c = pl.col; c < pl.col + pl.w; ++c) {
      hash_ ^= HeightHash(c, pl.row) ^ HeightHash(c, heights_[static_cast<size_t>(c)]);
      heights_[static_cast<size_t>(c)] = pl.row;
    }
    if (pockets_) PocketColumns(pl.col, pl.w, 1);
    const auto t = static_cast<size_t>(pl.type);
    if (binds_[t] != 0) hash_ ^= LeftHash(pl.type, count_[t]) ^ LeftHash(pl.type, count_[t] + 1);
    const Problem::Type& ty = p_.types[t];
    freeCells_ += pl.w * pl.h;
    availArea_ += ty.area;
    bool reach = false;
    if (count_[t]++ == 0) {
      availMask_[t / 64] |= uint64_t{1} << (t % 64);
      reach_ = &ReachFor(availMask_);
      reach = true;
    }
    if (jointsOn_) UnplaceJoints(pl.col, pl.w);
    if (apartOn_)
      for (int32_t c = pl.col + pl.w - 1; c >= pl.col; --c) {
        SetKind(c, kindUndo_.back());
        kindUndo_.pop_back();
      }
    HeightsChanged(pl.col, pl.w, reach);
    nextStart_ = -1;
  }

  // The runs and the choice of the cell after a tile went on or off columns col to
  // col + w - 1. The runs whose Choice may have changed are the one that holds column
  // col - 1 (its right neighbour changed) and those that start from col to col + w;
  // when the tiles available changed, every valley's options did.
  void HeightsChanged(int32_t col, int32_t w, bool reachChanged) {
    const int32_t last = std::min(col + w, cols_ - 1);
    for (int32_t c = std::max(col, 1); c <= last; ++c) SetRunStart(c);
    if (!wide_) return;
    if (reachChanged && !firstFree_) treeStale_ = true;
    if (treeStale_) return;
    if (col > 0) MarkDirty(RunStart(col - 1));
    for (int32_t c = col; c <= last; ++c) MarkDirty(c);
  }

  // The joints beside a tile at the first free cell (col, row), w columns wide.
  TileSidesOf<CellMask> SidesAt(int32_t col, int32_t row, int32_t w) const {
    TileSidesOf<CellMask> in;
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

  // Whether the tile breaks a rule; if not, PlaceJoints takes the joints it leaves from
  // here when that tile is placed next.
  // Of `type`, at the first free cell.
  bool Breaks(int type, int32_t col, int32_t row, int32_t w, int32_t h) {
    if (piecesOn_ && p_.pieces.Breaks(col, row, w, h)) return true;
    if (apartOn_ && BesideLike(kind_[static_cast<size_t>(type)], col, row, w)) return true;
    if (!jointsOn_) return false;
    jointsFor_ = {col, row, w, h};
    return !JointsAfterTile(frontierRules_, cols_, rows_, col, row, w, h, SidesAt(col, row, w), joints_);
  }

  // Whether a tile at the first free cell (col, row), w columns wide, lies beside a tile
  // of kind `kind`. Its neighbours placed so far are the lowest tile of each column above
  // it, and of the columns left and right of it where those are filled beside its top row:
  // a tile placed at the first free cell has its top row at or above that cell's, so a
  // column's tile beside that row is its lowest one. An excluded cell between is none.
  bool BesideLike(uint32_t kind, int32_t col, int32_t row, int32_t w) const {
    if (row > 0)
      for (int32_t c = col; c < col + w; ++c)
        if (lowKind_[static_cast<size_t>(c)] == kind && !p_.Excluded(row - 1, c)) return true;
    if (col > 0 && lowKind_[static_cast<size_t>(col - 1)] == kind && !p_.Excluded(row, col - 1)) return true;
    const int32_t right = col + w;
    return right < cols_ && heights_[static_cast<size_t>(right)] > row &&
           lowKind_[static_cast<size_t>(right)] == kind && !p_.Excluded(row, right);
  }

  void SetKind(int32_t c, uint32_t kind) {
    hash_ ^= KindHash(c, lowKind_[static_cast<size_t>(c)]) ^ KindHash(c, kind);
    lowKind_[static_cast<size_t>(c)] = kind;
  }
  static uint64_t KindHash(int32_t c, uint32_t kind) {
    return kind == 0 ? 0 : Mix64((uint64_t{1} << 61) | static_cast<uint64_t>(c) << 24 | kind);
  }

  // The joint along the top of row `row` that ends left of (col, row), when that is
  // the first free cell.
  uint32_t RowJoint(int32_t col, int32_t row) const {
    return static_cast<int64_t>(row) * cols_ + col == hrunAt_ ? hrun_ : 0;
  }

  void SetJoint(int32_t x, uint32_t length) {
    if (vjoint_[static_cast<size_t>(x)] == length) return;
    hash_ ^= JointHash(x, vjoint_[static_cast<size_t>(x)]) ^ JointHash(x, length);
    vjoint_[static_cast<size_t>(x)] = length;
  }

  // The joints after a tile at the first free cell (col, row); Breaks said it may go.
  // What they were goes onto jointUndo_: the joints on the lines col to col + w (those
  // inside the area), then the row's joint and where it went on.
  void PlaceJoints(int32_t col, int32_t row, int32_t w, int32_t h) {
    const auto lines = static_cast<size_t>(std::min(w, cols_ - col) + 1);
    const size_t at = jointUndo_.size();
    jointUndo_.resize(at + lines + 2);
    for (size_t k = 0; k < lines; ++k) jointUndo_[at + k] = vjoint_[static_cast<size_t>(col) + k];
    jointUndo_[at + lines] = hrun_;
    jointUndo_[at + lines + 1] = hrunAt_;
    if (jointsFor_[0] != col || jointsFor_[1] != row || jointsFor_[2] != w || jointsFor_[3] != h)
      JointsAfterTile(frontierRules_, cols_, rows_, col, row, w, h, SidesAt(col, row, w), joints_);
    jointsFor_ = {-1, -1, -1, -1};
    const TileJoints& out = joints_;
    hrun_ = out.rowJoint;
    hrunAt_ = col + w < cols_ ? static_cast<int64_t>(row) * cols_ + col + w : -1;
    if (col > 0) SetJoint(col, out.left);
    if (out.rightChanged) SetJoint(col + w, out.right);
    for (int32_t x = col + 1; x < col + w; ++x) SetJoint(x, 0);
  }

  void UnplaceJoints(int32_t col, int32_t w) {
    hrunAt_ = jointUndo_.back();
    jointUndo_.pop_back();
    hrun_ = static_cast<uint32_t>(jointUndo_.back());
    jointUndo_.pop_back();
    const int32_t lines = std::min(w, cols_ - col) + 1;
    const size_t base = jointUndo_.size() - static_cast<size_t>(lines);
    for (int32_t x = std::max(col, 1); x <= std::min(col + w, cols_ - 1); ++x)
      SetJoint(x, static_cast<uint32_t>(jointUndo_[base + static_cast<size_t>(x - col)]));
    jointUndo_.resize(base);
  }

  // Pockets: the free cells of a run of columns that each have some, between full
  // columns or the area's sides, are filled by tiles of their own. Each pocket's free
  // cells must be a multiple of the areas' GCD, and when every tile covers as many
  // cells of either colour of a checkerboard (the cell in row r and column c is white
  // for r + c even), as many of its free cells must be white as black. The free cells
  // and the white ones less the black ones of each column are summed in Fenwick trees
  // over the columns, and a bit set tells the full columns. The same for stripes: when
  // k (3 or more) divides a side of every type, each tile covers as many cells of each
  // stripe r + c = j (mod k), j = 0..k-1, so a pocket must have as many free cells of
  // each; the free cells of each stripe are summed in k more trees.
  int32_t ColumnFree(int32_t c) const {
    const int32_t h = heights_[static_cast<size_t>(c)];
    if (h >= rows_) return 0;
    return excludedOn_ ? freeFrom_[Cell(c, h)] : rows_ - h;
  }
  int32_t ColumnBalance(int32_t c) const {
    const int32_t h = heights_[static_cast<size_t>(c)];
    if (h >= rows_) return 0;
    if (excludedOn_) return balanceFrom_[Cell(c, h)];
    if ((rows_ - h) % 2 == 0) return 0;
    return (h + c) % 2 == 0 ? 1 : -1;
  }
  // The free cells of each stripe in column c.
  std::array<int32_t, kMaxStripes> ColumnStripes(int32_t c) const {
    std::array<int32_t, kMaxStripes> n{};
    const int32_t h = heights_[static_cast<size_t>(c)];
    if (h >= rows_) return n;
    if (excludedOn_) {
      const size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
      for (int32_t k = 0; k < stripes_; ++k)
        n[static_cast<size_t>(k)] = stripeFrom_[static_cast<size_t>(k) * cells + Cell(c, h)];
      return n;
    }
    const int32_t depth = rows_ - h;
    for (int32_t k = 0; k < stripes_; ++k) n[static_cast<size_t>(k)] = depth / stripes_;
    for (int32_t j = 0; j < depth % stripes_; ++j) ++n[static_cast<size_t>((h + c + j) % stripes_)];
    return n;
  }
  // Adds (sign 1) or takes out (sign -1) what columns col to col + w - 1 hold now;
  // with sign 1, true when one of them is full.
  bool PocketColumns(int32_t col, int32_t w, int sign) {
    bool full = false;
    const size_t stride = static_cast<size_t>(cols_) + 1;
    for (int32_t c = col; c < col + w; ++c) {
      const int32_t free = ColumnFree(c);
      const int32_t balance = ColumnBalance(c);
      for (auto i = static_cast<size_t>(c) + 1; i <= static_cast<size_t>(cols_); i += i & (~i + 1)) {
        freeSums_[i] += sign * free;
        balanceSums_[i] += sign * balance;
      }
      if (stripes_ != 0) {
        const std::array<int32_t, kMaxStripes> n = ColumnStripes(c);
        for (int32_t k = 0; k < stripes_; ++k) {
          int64_t* tree = stripeSums_.data() + static_cast<size_t>(k) * stride;
          for (auto i = static_cast<size_t>(c) + 1; i <= static_cast<size_t>(cols_); i += i & (~i + 1))
            tree[i] += sign * n[static_cast<size_t>(k)];
        }
      }
      if (sign > 0) {
        uint64_t& word = fullColumns_[static_cast<size_t>(c) / 64];
        const uint64_t bit = uint64_t{1} << (static_cast<unsigned>(c) % 64);
        word = free == 0 ? word | bit : word & ~bit;
        full = full || free == 0;
      }
    }
    return full;
  }
  // The sums over columns 0 to c - 1.
  std::array<int64_t, 2> PocketSums(int32_t c) const {
    std::array<int64_t, 2> sum{0, 0};
    for (auto i = static_cast<size_t>(c); i > 0; i &= i - 1) {
      sum[0] += freeSums_[i];
      sum[1] += balanceSums_[i];
    }
    return sum;
  }
  // The free cells of stripe k over columns start to end - 1.
  int64_t StripeCells(int32_t k, int32_t start, int32_t end) const {
    const int64_t* tree = stripeSums_.data() + static_cast<size_t>(k) * (static_cast<size_t>(cols_) + 1);
    int64_t sum = 0;
    for (auto i = static_cast<size_t>(end); i > 0; i &= i - 1) sum += tree[i];
    for (auto i = static_cast<size_t>(start); i > 0; i &= i - 1) sum -= tree[i];
    return sum;
  }
  bool FullColumn(int32_t c) const {
    return ((fullColumns_[static_cast<size_t>(c) / 64] >> (static_cast<unsigned>(c) % 64)) & 1u) != 0;
  }
  // The first full column from c on (cols_ if none), and the last one up to c (-1).
  int32_t NextFull(int32_t c) const {
    size_t w = static_cast<size_t>(c) / 64;
    uint64_t bits = fullColumns_[w] & (~uint64_t{0} << (static_cast<unsigned>(c) % 64));
    while (bits == 0) {
      if (++w == fullColumns_.size()) return cols_;
      bits = fullColumns_[w];
    }
    return std::min(cols_, static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
  }
  int32_t PreviousFull(int32_t c) const {
    size_t w = static_cast<size_t>(c) / 64;
    uint64_t bits = fullColumns_[w] & (~uint64_t{0} >> (63 - static_cast<unsigned>(c) % 64));
    while (bits == 0) {
      if (w == 0) return -1;
      bits = fullColumns_[--w];
    }
    return static_cast<int32_t>(w * 64 + 63 - static_cast<size_t>(std::countl_zero(bits)));
  }
  // Every pocket with a column from `first` to `last`.
  bool PocketsFeasible(int32_t first, int32_t last) const {
    for (int32_t a = first; a <= last;) {
      if (FullColumn(a)) {
        ++a;
        continue;
      }
      const int32_t start = PreviousFull(a) + 1;
      const int32_t end = NextFull(a);
      const std::array<int64_t, 2> before = PocketSums(start);
      const std::array<int64_t, 2> through = PocketSums(end);
      if ((through[0] - before[0]) % reach_->areaGcd != 0) return false;
      if (reach_->balanced && through[1] != before[1]) return false;
      if (stripes_ != 0) {
        const int64_t each = StripeCells(0, start, end);
        for (int32_t k = 1; k < stripes_; ++k)
          if (StripeCells(k, start, end) != each) return false;
      }
      a = end;
    }
    return true;
  }

  // Cuts: with tiles that each cover as many white cells as black, the tiles that lie
  // left of the grid line x cover as many of each; so the white cells less the black
  // ones left of it are made up by the tiles across it. The part of such a tile left
  // of the line is balanced unless both its width there and its height are odd; then
  // it has one more cell of the colour of its top-left corner, which is the colour of
  // the cell in its top row left of the line. The tiles across lie on different rows
  // that both columns at the line have free, so the balance left of the line is at
  // least minus the shared rows whose cell left of the line is black and at most the
  // shared rows whose cell there is white. Lines x from first to last (each 1 to
  // cols_ - 1).
  std::array<int32_t, 2> SharedRows(int32_t x) const {
    const int32_t h = std::max(heights_[static_cast<size_t>(x - 1)], heights_[static_cast<size_t>(x)]);
    if (h >= rows_) return {0, 0};
    if (excludedOn_) {
      const int32_t shared = sharedFrom_[Cell(x, h)];
      const int32_t white = sharedWhiteFrom_[Cell(x, h)];
      return {white, shared - white};
    }
    // Rows h to rows_ - 1; the cell (r, x - 1) is white for r + x - 1 even.
    const int32_t shared = rows_ - h;
    const int32_t white = (h + x - 1) % 2 == 0 ? (shared + 1) / 2 : shared / 2;
    return {white, shared - white};
  }
  bool CutsFeasible(int32_t first, int32_t last) const {
    for (int32_t x = first; x <= last; ++x) {
      const int64_t balance = PocketSums(x)[1];
      const std::array<int32_t, 2> rows = SharedRows(x);
      if (balance > rows[0] || -balance > rows[1]) return false;
    }
    return true;
  }

  bool AreaFeasible() const {
    if (availArea_ < freeCells_) return false;
    return reach_->areaGcd != 0 && freeCells_ % reach_->areaGcd == 0;
  }

  // Whether k cells side by side can be blocks no higher than `depth`.
  bool WidthFits(int32_t depth, int32_t k) const {
    const uint64_t* set = &reach_->widths[static_cast<size_t>(levelOf_[static_cast<size_t>(depth)] * widthWords_)];
    return ((set[static_cast<size_t>(k) / 64] >> (static_cast<unsigned>(k) % 64)) & 1u) != 0;
  }
  // Whether d cells one over the other can be blocks of any height.
  bool DepthFits(int32_t d) const {
    const uint64_t* set = &reach_->widths[static_cast<size_t>(topLevel_ * widthWords_)];
    return ((set[static_cast<size_t>(d) / 64] >> (static_cast<unsigned>(d) % 64)) & 1u) != 0;
  }

  // Every column's free depth and every closed run.
  bool ColumnsFeasibleAll() const {
    if (pockets_ && !PocketsFeasible(0, cols_ - 1)) return false;
    if (pockets_ && reach_->balanced && !CutsFeasible(1, cols_ - 1)) return false;
    for (int32_t a = 0; a < cols_;) {
      const int32_t b = RunEnd(a);
      // Without excluded cells the columns of a run are alike.
      for (int32_t c = a; c < (excludedOn_ ? b : a + 1); ++c)
        if (!ColumnFeasible(c)) return false;
      if (!RunFeasible(a, b)) return false;
      a = b;
    }
    return true;
  }

  // The free cells at the top of column c down to an excluded cell or the bottom are
  // covered by tiles stacked on each other.
  bool ColumnFeasible(int32_t c) const { return DepthFits(FreeBelow(c, heights_[static_cast<size_t>(c)])); }

  // The free run of cells at the top of the segment of equal columns around column c:
  // when both its neighbours are higher (or the area's sides), the tiles that cover it
  // all start on that row, side by side, and must fill its width exactly.
  bool SegmentFeasible(int32_t c) const { return RunFeasible(RunStart(c), RunEnd(c)); }
  bool RunFeasible(int32_t a, int32_t b) const {
    const int32_t h = heights_[static_cast<size_t>(a)];
    if (h >= rows_) return true;
    if (a > 0 && heights_[static_cast<size_t>(a - 1)] < h) return true;
    if (b < cols_ && heights_[static_cast<size_t>(b)] < h) return true;
    // A tile there is no higher than the free cells of its columns; the deepest
    // column of the run bounds them all (no deeper than the longest side tells apart).
    int32_t depth = rows_ - h;
    if (excludedOn_) {
      depth = 0;
      for (int32_t x = a; x < b && depth < maxSide_; ++x) depth = std::max(depth, FreeBelow(x, h));
    }
    return WidthFits(depth, b - a);
  }

  // The cheap tests after a block of w columns from column col was placed, its columns
  // now `top` cells high.
  bool Feasible(int32_t col, int32_t w, int32_t top) const {
    if (freeCells_ == 0) return true;
    if (!AreaFeasible()) return false;
    // The last tile of a type went: what every other column and run can still be
    // filled with has changed too.
    if (reachChanged_) return ColumnsFeasibleAll();
    if (madeFull_ && !PocketsFeasible(std::max(col - 1, 0), std::min(col + w, cols_ - 1))) return false;
    if (pockets_ && reach_->balanced && !CutsFeasible(std::max(col, 1), std::min(col + w, cols_ - 1))) return false;
    // Each column's free cells are covered by tiles stacked on each other.
    if (excludedOn_) {
      for (int32_t c = col; c < col + w; ++c)
        if (!ColumnFeasible(c)) return false;
    } else if (top < rows_ && !DepthFits(rows_ - top)) {
      return false;
    }
    if (!SegmentFeasible(col)) return false;
    if (col > 0 && !SegmentFeasible(col - 1)) return false;
    if (col + w < cols_ && !SegmentFeasible(col + w)) return false;
    return true;
  }

  // The widths, blocks and area GCD of the types in `mask`, from the cache of them;
  // the cache is emptied when it holds more than kReachCacheBytes.
  static constexpr size_t kReachCacheBytes = size_t{64} << 20;
  const Reach& ReachFor(const TypeMask& mask) {
    auto it = reachCache_.find(mask);
    if (it != reachCache_.end()) return *it->second;
    if (reachCacheBytes_ > kReachCacheBytes) {
      reachCache_.clear();
      reachCacheBytes_ = 0;
    }
    auto r = std::make_unique<Reach>();
    const auto words = static_cast<size_t>(widthWords_);
    std::vector<uint64_t> set(words, 0);
    set[0] = 1;  // width 0
    r->widths.assign(levelSides_.size() * words, 0);
    std::vector<std::array<int32_t, 2>> orientations;  // {w, h}
    for (size_t t = 0; t < p_.types.size(); ++t) {
      if (!Has(mask, t)) continue;
      const Problem::Type& ty = p_.types[t];
      r->areaGcd = std::gcd(r->areaGcd, static_cast<int64_t>(ty.area));
      if (ty.w % 2 != 0 && ty.h % 2 != 0) r->balanced = false;
      r->blocks.push_back({ty.w, ty.h});
      if (ty.w != ty.h) r->blocks.push_back({ty.h, ty.w});
    }
    for (size_t level = 0; level < levelSides_.size(); ++level) {
      // The blocks as high as this level's depth join the sums.
      for (const std::array<int32_t, 2>& block : r->blocks)
        if (block[1] == levelSides_[level]) AddMultiples(set, block[0]);
      std::copy(set.begin(), set.end(), r->widths.begin() + static_cast<ptrdiff_t>(level * words));
    }
    reachCacheBytes_ += r->Bytes();
    return *reachCache_.emplace(mask, std::move(r)).first->second;
  }
  // Adds every multiple of `step` (at least 1) to every sum in the set, up to
  // widthBits_: sums with 0 or 1 of it, then 0 to 3, 0 to 7...
  void AddMultiples(std::vector<uint64_t>& set, int32_t step) const {
    for (int64_t shift = step; shift < widthBits_; shift *= 2) {
      const auto q = static_cast<size_t>(shift / 64);
      const auto s = static_cast<unsigned>(shift % 64);
      for (size_t i = set.size(); i-- > q;) {
        uint64_t moved = set[i - q] << s;
        if (s != 0 && i > q) moved |= set[i - q - 1] >> (64 - s);
        set[i] |= moved;
      }
    }
    const auto tail = static_cast<unsigned>(widthBits_ % 64);
    if (tail != 0) set.back() &= (uint64_t{1} << tail) - 1;
  }

  // The hash of the state key, kept up to date as tiles are placed and taken back: of
  // the heights, the tiles left of the types that can run out and the joints at the
  // frontier; StateHash adds the joint along the first free cell's row.
  uint64_t HeightHash(int32_t c, int32_t h) const {
    return heightHash_[static_cast<size_t>(h) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
  }
  static uint64_t LeftHash(int type, int32_t left) {
    return Mix64((uint64_t{1} << 62) | static_cast<uint64_t>(type) << 32 | static_cast<uint32_t>(left));
  }
  uint64_t JointHash(int32_t x, uint32_t length) const {
    if (!jointHash_.empty()) return jointHash_[static_cast<size_t>(x) * (jointCap_ + 1) + length];
    return Mix64((uint64_t{2} << 62) | static_cast<uint64_t>(x) << 32 | length);
  }
  uint64_t StateHash(int32_t col, int32_t row) const {
    return jointsOn_ ? hash_ ^ Mix64((uint64_t{3} << 62) | RowJoint(col, row)) : hash_;
  }

  // A problem of at most 30 x 30 cells, tile sides of at most 20 cells and 16 tile types
  // is searched with the tests it always was (so that a seed gives the pattern it
  // gave), larger ones with the pocket tests too.
  static bool AsBefore(const Problem& p) {
    if (p.cols > 30 || p.rows > 30 || p.types.size() > 16) return false;
    return std::all_of(p.types.begin(), p.types.end(), [](const Problem::Type& t) { return t.h <= 20 && t.w <= 20; });
  }

  const Problem& p_;
  SearchHost& host_;
  std::optional<double> limit_;
  double start_ = 0;
  bool jointsOn_ = false;  // four-corner joints or the longest joint
  bool apartOn_ = false;   // sizes or types kept apart
  bool piecesOn_ = false;  // the smallest cut piece
  bool rulesOn_ = false;   // any of them
  bool asBefore_ = false;
  bool excludedOn_ = false;  // the area has excluded cells
  bool firstFree_ = false;   // the cell to fill is the first free cell, not the most constrained run
  int keyWords_ = 1;
  std::vector<uint64_t> key_;  // a state key, keyWords_ words
  std::vector<uint16_t> freeBelow_;
  std::vector<uint16_t> nextFree_;
  std::vector<uint64_t> heightHash_;  // [h * cols_ + c]
  std::vector<uint8_t> binds_;        // the type's count is less than fills the area
  // The bits of a key's fields: a height, the tiles left of each type, a joint.
  int heightBits_ = 1;
  std::vector<int> countBits_;
  int jointBits_ = 1;
  int kindBits_ = 1;
  uint64_t hash_ = 0;
  // With tiles kept apart: per column the kind of its lowest tile (0: none yet), each
  // type's kind, and the kinds the placements replaced, for taking them back.
  std::vector<uint32_t> lowKind_;
  std::vector<uint32_t> kind_;
  std::vector<uint32_t> kindUndo_;

  // With laying rules, for fills at the first free cell (engine/frontier_joints.h):
  // vjoint_[x] is the joint on the vertical grid line x, hrun_ the one along the top of
  // the last tile's row that ends at its right side, which goes on only when the first
  // free cell is next to it (hrunAt_).
  FrontierRules frontierRules_;
  std::vector<uint32_t> vjoint_;
  uint32_t hrun_ = 0;
  int64_t hrunAt_ = -1;
  std::vector<int64_t> jointUndo_;
  size_t jointCap_ = 0;              // the longest joint kept
  std::vector<uint64_t> jointHash_;  // JointHash(x, length) at [x * (jointCap_ + 1) + length], or empty
  TileJoints joints_;                // what Breaks found
  std::array<int32_t, 4> jointsFor_{-1, -1, -1, -1};  // for the tile (col, row, w, h)

  // With laying rules a dead state is remembered only when this many states lay below
  // it: the joints in the key make states meet again less often, and a state seen
  // dead at once is seen so again, without the cost of storing it.
  static constexpr uint64_t kMemoWorthWithRules = 128;
  uint64_t budget_ = 0;    // dead ends allowed in this run; 0: any number
  uint64_t deadEnds_ = 0;  // dead ends in this run
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  int32_t maxSide_ = 0;  // the longest tile side
  std::vector<int32_t> heights_;
  std::vector<uint64_t> runStarts_;
  int32_t nextStart_ = -1;      // the column of the first free cell when Place knew it, or -1
  bool wide_ = false;           // more than kScanColumns columns: the choice from the tree
  std::vector<uint64_t> tree_;  // leaves from leaves_ on, the root at 1
  size_t leaves_ = 1;
  std::vector<uint64_t> dirty_;  // the leaves to refresh, a bit a column
  bool treeStale_ = false;       // every leaf to refresh
  std::vector<int32_t> count_;
  int32_t freeCells_ = 0;
  int64_t availArea_ = 0;
  TypeMask availMask_{};
  const Reach* reach_ = nullptr;
  bool reachChanged_ = false;        // the last Place used up a tile type
  bool pockets_ = false;             // the pockets are checked (see PocketColumns)
  int32_t stripes_ = 0;              // k of the stripes checked, or 0
  std::vector<int64_t> stripeSums_;  // k Fenwick trees over the columns, each cols_ + 1 long
  std::vector<uint16_t>
      stripeFrom_;                 // with excluded cells: [k * cells + cell] the free cells of stripe k from there down
  bool madeFull_ = false;          // the last Place filled a column
  std::vector<int64_t> freeSums_;  // Fenwick trees over the columns, from index 1
  std::vector<int64_t> balanceSums_;
  std::vector<uint64_t> fullColumns_;
  std::vector<uint16_t> freeFrom_;         // with excluded cells: the free cells from a cell down its column
  std::vector<int16_t> balanceFrom_;       // and the white ones less the black ones
  std::vector<uint16_t> sharedFrom_;       // and the rows from there down free in it and the column before
  std::vector<uint16_t> sharedWhiteFrom_;  // those of them whose cell in the column before is white
  // The depth levels for Reach::widths: levelSides_[i] is the least depth of level i
  // (0, then every tile side), levelOf_[d] the level of depth d (0 to rows_).
  std::vector<int32_t> levelSides_;
  std::vector<int32_t> levelOf_;
  int32_t topLevel_ = 0;
  int32_t widthBits_ = 1;  // sums up to the area's longer side
  int32_t widthWords_ = 1;
  std::unordered_map<TypeMask, std::unique_ptr<Reach>, TypeMaskHash> reachCache_;
  size_t reachCacheBytes_ = 0;
  StateMemo<uint8_t> dead_;  // values unused: a state found is dead
  StateMemo<BigCount> counted_;

  // The search's stack and the options of its top frame.
  std::vector<Frame> frames_;
  std::vector<uint64_t> frameBits_;  // frameWords_ words a frame (room for more frames after them)
  size_t optionWords_ = 1;
  size_t frameWords_ = 1;
  bool opened_ = false;                          // Enter pushed a frame
  std::vector<std::vector<size_t>> classTypes_;  // the types of each size class, in table order
  std::vector<Entry> entryOrder_;
  std::vector<size_t> drawable_;  // the entries of the candidate list
  std::vector<int32_t> depth_;    // DepthsAt of the top frame's cell
  mutable std::vector<int32_t> valleyDepth_;
  std::vector<CountFrame> countFrames_;
  // The deepest fill so far: the free cells it left, and with keepDeepest_ its
  // placements; the lowest the path has been since they were copied.
  int32_t leastFree_ = 0;
  bool keepDeepest_ = false;
  std::vector<Placement> deepestPath_;
  size_t lowWater_ = 0;
};

// The largest memo tables (slots, half of them used at most): about 75 MB for dead
// states, 100 MB and what counts past 128 bits take for counts, with keys of up to 16
// words; as much for longer keys.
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

// The placements of a fill into `out`, in the order a fill at the first free cell
// would place them.
void AddPlacements(const Problem& p, std::vector<Placement> placed, TSavedfig& out) {
  std::sort(placed.begin(), placed.end(),
            [](const Placement& x, const Placement& y) { return x.row != y.row ? x.row < y.row : x.col < y.col; });
  out.Placements.reserve(out.Placements.size() + placed.size());
  for (const Placement& pl : placed) {
    const Problem::Type& ty = p.types[static_cast<size_t>(pl.type)];
    out.Placements.push_back(TPlacedTile{pl.col, pl.row, pl.w, pl.h, ty.id, ty.color});
  }
}

// The pattern of `engine`'s area as the search records it, with no placements yet.
TSavedfig EmptyPattern(FillEngine& engine) {
  TSavedfig result;
  result.AreaH = static_cast<int32_t>(engine.Table().AreaHeight());
  result.AreaW = static_cast<int32_t>(engine.Table().AreaWidth());
  result.Exclusions = engine.Exclusions();
  result.Cut = engine.Pattern().Cut;  // the grid of the set-up's ResetFill
  return result;
}

// The solver of an exhaustive search as its host watches it, handed to the host for
// as long as this lives.
class SolverWatch final : public ExhaustiveWatch {
 public:
  SolverWatch(const Problem& p, Solver& solver, SearchHost& host, TSavedfig empty)
      : p_(p), solver_(solver), host_(host), empty_(std::move(empty)) {
    if (host_.WatchExhaustive(this)) solver_.KeepDeepest();
  }
  ~SolverWatch() { host_.WatchExhaustive(nullptr); }
  SolverWatch(const SolverWatch&) = delete;
  SolverWatch& operator=(const SolverWatch&) = delete;

  ExhaustiveStats Figures() const override {
    ExhaustiveStats figures = solver_.stats;
    figures.remembered = solver_.Remembered();
    return figures;
  }
  TSavedfig DeepestFill() const override {
    TSavedfig fill = empty_;
    AddPlacements(p_, solver_.DeepestPath(), fill);
    return fill;
  }

 private:
  const Problem& p_;
  Solver& solver_;
  SearchHost& host_;
  TSavedfig empty_;
};

}  // namespace

ExhaustiveOutcome RunExhaustive(FillEngine& engine, SearchHost& host, TimeLimit limit, TSavedfig& out,
                                ExhaustiveStats* stats) {
  const Problem p = LoadProblem(engine);
  host.ClearStopRequest();
  Solver solver(p, host, limit, kDeadSlots, false);
  host.SearchStarted();

  ExhaustiveOutcome outcome = ExhaustiveOutcome::Exhausted;
  std::optional<SolverWatch> watch(std::in_place, p, solver, host, EmptyPattern(engine));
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
  if (stats != nullptr) *stats = watch->Figures();
  watch.reset();

  std::vector<Placement> placed;
  if (outcome != ExhaustiveOutcome::Exhausted) placed = solver.path;
  if (outcome == ExhaustiveOutcome::TimedOut) host.ShowMessage(kCutShortMessage);
  if (outcome == ExhaustiveOutcome::Exhausted) host.ShowMessage(kNoTilingMessage);
  TSavedfig result = EmptyPattern(engine);
  AddPlacements(p, std::move(placed), result);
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
  frontier.apartSizes = p.rules.apartSizes;
  frontier.apartTypes = p.rules.apartTypes;
  frontier.pieces = p.pieces;
  if (p.excluded.Any()) {
    frontier.excluded.assign(static_cast<size_t>(p.cols) * static_cast<size_t>(p.rows), 0);
    for (int32_t r = 0; r < p.rows; ++r)
      for (int32_t c = 0; c < p.cols; ++c)
        frontier.excluded[static_cast<size_t>(r) * static_cast<size_t>(p.cols) + static_cast<size_t>(c)] =
            p.excluded.Test(c, r) ? 1 : 0;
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
  Solver solver(p, host, left, kCountSlots, true);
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
