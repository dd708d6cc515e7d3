#include "engine/frontier_count.h"

#include "engine/frontier_joints.h"
#include "engine/state_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace tiling {

namespace {

using Limb = uint64_t;

constexpr int kMaxKeyWords = kMaxStateKeyWords;

// Bits that hold the values 0..v.
int BitsFor(uint64_t v) {
  int b = 0;
  while (b < 64 && (v >> b) != 0) ++b;
  return b;
}

// dst += src * m over `n` limbs; returns the carry out of the top limb.
inline Limb MulAdd(Limb* dst, const Limb* src, int n, uint32_t m) {
  if (m == 1) {
    Limb carry = 0;
    for (int k = 0; k < n; ++k) {
      const Limb a = dst[k] + carry;
      carry = a < carry ? 1 : 0;
      dst[k] = a + src[k];
      carry += dst[k] < a ? 1 : 0;
    }
    return carry;
  }
  unsigned __int128 carry = 0;
  for (int k = 0; k < n; ++k) {
    const unsigned __int128 t = static_cast<unsigned __int128>(src[k]) * m + dst[k] + carry;
    dst[k] = static_cast<Limb>(t);
    carry = t >> 64;
  }
  return static_cast<Limb>(carry);
}

// Thrown when a state set would grow past its share of the memory allowed.
struct OutOfBudget {};

// The states at one cell: keys (engine/state_table.h) and counts in the order added,
// found by key through a direct index (keys of few bits) or a hashed one.
class StateSet {
 public:
  void Reset(int keyWords, int limbs, int denseBits, size_t limitBytes) {
    limit_ = limitBytes;
    limbs_ = limbs;
    table_.Reset(keyWords, denseBits);
    counts_.clear();
    // A direct index takes all its slots at once; a hashed one starts at 4096.
    Grow(denseBits >= 0 ? 1024 : 2048);
  }

  size_t Size() const { return table_.Size(); }
  const uint64_t* Key(size_t e) const { return table_.Key(e); }
  Limb* Count(size_t e) { return &counts_[e * static_cast<size_t>(limbs_)]; }
  const Limb* Count(size_t e) const { return &counts_[e * static_cast<size_t>(limbs_)]; }

  // The entry with this key, added with a count of 0 when there is none.
  size_t FindOrAdd(const uint64_t* key, bool& added) {
    if (table_.Size() == table_.Capacity()) Grow(2 * table_.Capacity());
    const size_t e = table_.FindOrAdd(key, added);
    if (added) std::fill_n(Count(e), limbs_, Limb{0});
    return e;
  }

  void Clear() { table_.Clear(); }

  // More limbs for every count.
  void Widen(int limbs) {
    const size_t size = table_.Capacity() * static_cast<size_t>(limbs);
    if (Bytes() + size * sizeof(Limb) > limit_) throw OutOfBudget{};
    std::vector<Limb> wider(size, 0);
    for (size_t e = 0; e < Size(); ++e)
      std::copy_n(&counts_[e * static_cast<size_t>(limbs_)], limbs_, &wider[e * static_cast<size_t>(limbs)]);
    counts_ = std::move(wider);
    limbs_ = limbs;
  }

  size_t Bytes() const { return table_.Bytes() + counts_.capacity() * sizeof(Limb); }

 private:
  // Room for `entries` states, within the limit (the old storage counted out as the
  // new comes in).
  void Grow(size_t entries) {
    const size_t countSize = entries * static_cast<size_t>(limbs_);
    const size_t bytes = table_.BytesFor(entries) + countSize * sizeof(Limb);
    if (bytes > limit_ && bytes > Bytes()) throw OutOfBudget{};
    table_.Reserve(entries);
    counts_.resize(table_.Capacity() * static_cast<size_t>(limbs_));
  }

  size_t limit_ = 0;
  int limbs_ = 1;
  StateTable table_;
  std::vector<Limb> counts_;
};

// One way to cover a free cell: a tile of w columns and h rows with its top-left
// corner there. `mult` tile types make it (types that stay out of the state, or the
// one type of `stock`).
struct Move {
  int32_t w = 0;
  int32_t h = 0;
  uint32_t mult = 0;
  int stock = -1;  // index into the bound types, or -1
};

using BigCount = boost::multiprecision::cpp_int;

// Tiles of one size whose count can bind. The state holds how many are left. With
// several types of the size, the count of each state is of the tilings by size alone,
// and `ways` gives the types at the end.
struct BoundType {
  int32_t count = 0;  // of all its types, at most as many as fit into the area
  int32_t area = 0;
  KeyField field;
  std::vector<BigCount> ways;  // by tiles used; empty for one type
};

class FrontierCounter {
 public:
  FrontierCounter(const FrontierProblem& problem, size_t budget, const std::function<bool()>& interrupted)
      : budget_(budget), interrupted_(interrupted) {
    cols_ = problem.cols;
    rows_ = problem.rows;
    // Along the shorter side the frontier holds fewer states; the tilings of the
    // area and of its mirror image in the diagonal match one to one (every type lies
    // either way, the rules read the same both ways), the excluded cells mirrored too.
    const bool mirrored = cols_ > rows_;
    if (mirrored) std::swap(cols_, rows_);
    for (int32_t r = 0; r < rows_; ++r)
      for (int32_t c = 0; c < cols_; ++c) {
        const int32_t fr = mirrored ? c : r;
        const int32_t fc = mirrored ? r : c;
        if ((problem.excluded[static_cast<size_t>(fr)] >> fc) & 1u) excluded_[static_cast<size_t>(r)] |= 1u << c;
      }
    rules_.avoidFourCorners = problem.avoidFourCorners;
    rules_.maxCells = problem.maxJointCells;
    rulesOn_ = rules_.avoidFourCorners || rules_.maxCells >= 0;
    total_ = cols_ * rows_;
    // Excluded cells from each cell on in walk order, and free ones from each cell down.
    excludedFrom_.assign(static_cast<size_t>(total_) + 1, 0);
    for (int32_t i = total_ - 1; i >= 0; --i)
      excludedFrom_[static_cast<size_t>(i)] = excludedFrom_[static_cast<size_t>(i) + 1] + (Excluded(i) ? 1 : 0);
    freeTotal_ = total_ - excludedFrom_[0];
    for (int32_t c = 0; c < cols_; ++c) {
      int32_t below = 0;
      for (int32_t r = rows_ - 1; r >= 0; --r) {
        below = Excluded(r * cols_ + c) ? 0 : below + 1;
        freeBelow_[static_cast<size_t>(r)][static_cast<size_t>(c)] = below;
      }
    }
    SetUpMoves(problem);
    SetUpKey();
  }

  FrontierResult Run() {
    FrontierResult result;
    if (freeTotal_ == 0) {
      result.count = 1;
      return result;
    }
    if (moves_.empty() || freeTotal_ % areaGcd_ != 0) {
      result.count = 0;
      return result;
    }
    const int denseBits = keyWords_ == 1 && layoutBits_ <= kDenseBits ? layoutBits_ : -1;
    try {
      sets_[0].Reset(keyWords_, limbs_, denseBits, budget_ / 2);
      sets_[1].Reset(keyWords_, limbs_, denseBits, budget_ / 2);
      Walk(result);
      return result;
    } catch (const OutOfBudget&) {
      result.end = FrontierEnd::TooLarge;
      return result;
    }
  }

 private:
  static constexpr int kDenseBits = 22;

  // Walks the area cell by cell from the empty fill.
  void Walk(FrontierResult& result) {
    std::array<uint64_t, kMaxKeyWords> start{};
    for (const BoundType& b : bound_) b.field.Set(start.data(), static_cast<uint64_t>(b.count));
    bool added = false;
    sets_[0].Count(sets_[0].FindOrAdd(start.data(), added))[0] = 1;

    StateSet* cur = &sets_[0];
    StateSet* next = &sets_[1];
    for (int32_t i = 0; i < total_; ++i) {
      if (!Step(i, *cur, *next, result)) return;
      std::swap(cur, next);
      next->Clear();
      result.peakStates = std::max<uint64_t>(result.peakStates, cur->Size());
    }
    // Every state left covers the area.
    const bool typed = std::any_of(bound_.begin(), bound_.end(), [](const BoundType& b) { return !b.ways.empty(); });
    if (!typed) {
      // The spare limb takes the carries: fewer than 2^64 counts cannot pass it.
      std::vector<Limb> sum(static_cast<size_t>(limbs_) + 1, 0);
      for (size_t e = 0; e < cur->Size(); ++e) sum.back() += MulAdd(sum.data(), cur->Count(e), limbs_, 1);
      boost::multiprecision::import_bits(result.count, sum.begin(), sum.end(), 64, /*msv_first=*/false);
      return;
    }
    for (size_t e = 0; e < cur->Size(); ++e) {
      BigCount n;
      boost::multiprecision::import_bits(n, cur->Count(e), cur->Count(e) + limbs_, 64, /*msv_first=*/false);
      for (const BoundType& b : bound_)
        if (!b.ways.empty()) n *= b.ways[static_cast<size_t>(b.count - static_cast<int32_t>(b.field.Get(cur->Key(e))))];
      result.count += n;
    }
    return;
  }

  void SetUpMoves(const FrontierProblem& problem) {
    // Tile types of one size, in the order of their first type.
    struct SizeClass {
      int32_t h;
      int32_t w;
      std::vector<int32_t> counts;
    };
    std::vector<SizeClass> classes;
    for (const FrontierTile& t : problem.tiles) {
      if (t.count <= 0 || t.h < 1 || t.w < 1) continue;
      const bool fits = (t.w <= cols_ && t.h <= rows_) || (t.h <= cols_ && t.w <= rows_);
      if (!fits) continue;
      auto it = std::find_if(classes.begin(), classes.end(), [&](const SizeClass& k) {
        return (k.h == t.h && k.w == t.w) || (k.h == t.w && k.w == t.h);
      });
      if (it == classes.end()) it = classes.insert(classes.end(), SizeClass{t.h, t.w, {}});
      it->counts.push_back(t.count);
    }
    depthOk_ = 1;  // depth 0
    for (const SizeClass& k : classes) {
      const int32_t area = k.h * k.w;
      const int32_t most = freeTotal_ / area;  // tiles of this size that fit into the area
      areaGcd_ = std::gcd(areaGcd_, area);
      int stock = -1;
      uint32_t mult = 1;
      if (std::all_of(k.counts.begin(), k.counts.end(), [&](int32_t c) { return c >= most; })) {
        // No count can bind: each tile of this size is one of the types, any way.
        mult = static_cast<uint32_t>(k.counts.size());
      } else {
        // The tiles left of the size are part of the state.
        stock = static_cast<int>(bound_.size());
        BoundType b;
        b.area = area;
        for (int32_t c : k.counts) b.count += std::min(c, most);
        b.count = std::min(b.count, most);
        if (k.counts.size() > 1) b.ways = AssignmentWays(k.counts, b.count);
        bound_.push_back(std::move(b));
      }
      std::vector<std::array<int32_t, 2>> orients;  // {w, h}
      if (k.w <= cols_ && k.h <= rows_) orients.push_back({k.w, k.h});
      if (k.w != k.h && k.h <= cols_ && k.w <= rows_) orients.push_back({k.h, k.w});
      for (const auto& [w, h] : orients) {
        moves_.push_back(Move{w, h, mult, stock});
        maxW_ = std::max(maxW_, w);
        // The highest value a column's depth past the broken line takes: a tile of
        // this row reaches h - 1 below it in its own column and h in the columns to its
        // right; an older tile at most h - 1.
        maxDepth_ = std::max<int32_t>(maxDepth_, h - 1);
        if (w >= 2) maxDepth_ = std::max(maxDepth_, h);
      }
      for (int32_t side : {k.h, k.w})
        for (int32_t d = side; d <= kMaxDepthBits; ++d)
          if ((depthOk_ >> (d - side)) & 1u) depthOk_ |= uint64_t{1} << d;
    }
  }

  // For tiles of one size from several types: ways[j] is the number of ways to give
  // j placed tiles their types within the counts (placements told apart).
  static std::vector<BigCount> AssignmentWays(const std::vector<int32_t>& counts, int32_t most) {
    std::vector<BigCount> ways(static_cast<size_t>(most) + 1, 0);
    ways[0] = 1;
    // Pascal's triangle up to `most`, for choosing which placements take a type.
    std::vector<std::vector<BigCount>> choose(static_cast<size_t>(most) + 1);
    for (size_t n = 0; n < choose.size(); ++n) {
      choose[n].assign(n + 1, 1);
      for (size_t r = 1; r < n; ++r) choose[n][r] = choose[n - 1][r - 1] + choose[n - 1][r];
    }
    for (int32_t c : counts) {
      std::vector<BigCount> with(ways.size(), 0);
      for (size_t j = 0; j < ways.size(); ++j)
        for (size_t t = 0; t <= j && t <= static_cast<size_t>(c); ++t)
          if (ways[j - t] != 0) with[j] += choose[j][t] * ways[j - t];
      ways = std::move(with);
    }
    return ways;
  }

  void SetUpKey() {
    KeyLayout layout;
    const int depthBits = BitsFor(static_cast<uint64_t>(maxDepth_));
    for (int32_t c = 0; c < cols_; ++c) profile_[static_cast<size_t>(c)] = layout.Add(depthBits);
    for (BoundType& b : bound_) b.field = layout.Add(BitsFor(static_cast<uint64_t>(b.count)));
    if (rulesOn_) {
      const int capBits = BitsFor(rules_.Cap());
      for (int32_t x = 1; x < cols_; ++x) vline_[static_cast<size_t>(x)] = layout.Add(capBits);
      hrun_ = layout.Add(capBits);
      pending_ = layout.Add(BitsFor(static_cast<uint64_t>(std::max(maxW_ - 1, 0))));
    }
    keyWords_ = layout.Words();
    layoutBits_ = layout.TotalBits();
    if (keyWords_ > kMaxKeyWords) throw std::logic_error("frontier key too long");
    unbounded_ = std::any_of(moves_.begin(), moves_.end(), [](const Move& m) { return m.stock < 0; });
  }

  // Adds `count` * mult to the state `key` of `next`.
  // A count that outgrows its limbs widens every count by one limb.
  void Emit(StateSet& next, StateSet& cur, const uint64_t* key, std::vector<Limb>& count, uint32_t mult,
            FrontierResult& result) {
    bool added = false;
    const size_t e = next.FindOrAdd(key, added);
    if (!added) ++result.merged;
    const Limb carry = MulAdd(next.Count(e), count.data(), limbs_, mult);
    if (carry != 0) {
      ++limbs_;
      cur.Widen(limbs_);
      next.Widen(limbs_);
      next.Count(e)[limbs_ - 1] = carry;
      count.resize(static_cast<size_t>(limbs_), 0);
    }
  }

  // The free cells left once the walk stands at cell `i` with the state `key`.
  int32_t FreeCells(const uint64_t* key, int32_t i) const {
    int32_t covered = i + excludedFrom_[static_cast<size_t>(i)];
    for (int32_t c = 0; c < cols_; ++c) covered += static_cast<int32_t>(profile_[static_cast<size_t>(c)].Get(key));
    return total_ - covered;
  }

  bool Excluded(int32_t i) const { return ((excluded_[static_cast<size_t>(i / cols_)] >> (i % cols_)) & 1u) != 0; }

  // The rules for a tile of w x h at cell (r, c) of the state `old`, written into
  // `key`; false when the tile breaks one.
  bool ApplyRules(const uint64_t* old, uint64_t* key, int32_t r, int32_t c, int32_t w, int32_t h) const {
    TileSides in;
    in.rowJoint = static_cast<uint32_t>(hrun_.Get(old));
    if (freeTotal_ < total_) in.excluded = &excluded_;
    // A column's height: its first free cell, the excluded cells under its tiles
    // counted in.
    const auto height = [&](int32_t x, int32_t y) {
      while (in.excluded != nullptr && y < rows_ && Excluded(y * cols_ + x)) ++y;
      return y;
    };
    if (c > 0) {
      in.left = static_cast<uint32_t>(vline_[static_cast<size_t>(c)].Get(old));
      in.leftHeight = height(c - 1, r + 1 + static_cast<int32_t>(profile_[static_cast<size_t>(c - 1)].Get(old)));
    }
    if (c + w < cols_) {
      in.right = static_cast<uint32_t>(vline_[static_cast<size_t>(c + w)].Get(old));
      in.rightHeight = height(c + w, r + static_cast<int32_t>(profile_[static_cast<size_t>(c + w)].Get(old)));
    }
    TileJoints out;
    if (!JointsAfterTile(rules_, cols_, rows_, c, r, w, h, in, out)) return false;
    hrun_.Set(key, out.rowJoint);
    // On the area's top side no joint runs along the row: nothing to carry on.
    pending_.Set(key, r > 0 ? static_cast<uint64_t>(w - 1) : 0);
    if (c > 0) vline_[static_cast<size_t>(c)].Set(key, out.left);
    if (out.rightChanged) vline_[static_cast<size_t>(c + w)].Set(key, out.right);
    for (int32_t x = c + 1; x < c + w; ++x) vline_[static_cast<size_t>(x)].Set(key, 0);
    return true;
  }

  // Moves every state of cur past cell i into next; false when the count ended.
  bool Step(int32_t i, StateSet& cur, StateSet& next, FrontierResult& result) {
    const int32_t r = i / cols_;
    const int32_t c = i % cols_;
    const bool rowEnd = c == cols_ - 1;
    const bool excludedHere = Excluded(i);
    // The free cells from this one down in its column, to an excluded cell or the
    // bottom (the area's depth from this row when none is excluded).
    const int32_t depth = freeBelow_[static_cast<size_t>(r)][static_cast<size_t>(c)];
    const KeyField& here = profile_[static_cast<size_t>(c)];
    std::array<uint64_t, kMaxKeyWords> old{};
    std::array<uint64_t, kMaxKeyWords> key{};
    std::vector<Limb> count(static_cast<size_t>(limbs_));
    for (size_t e = 0; e < cur.Size(); ++e) {
      if ((++result.states & 1023u) == 0) {
        if (interrupted_()) {
          result.end = FrontierEnd::Interrupted;
          return false;
        }
      }
      const uint64_t* stored = cur.Key(e);
      for (int w = 0; w < keyWords_; ++w) old[static_cast<size_t>(w)] = stored[w];
      const Limb* n = cur.Count(e);
      for (int l = 0; l < limbs_; ++l) count[static_cast<size_t>(l)] = n[l];
      const uint64_t v = here.Get(old.data());
      if (excludedHere) {
        // Left free on purpose: passed over (no tile reaches into it). No joint runs
        // along its top: the one along this row ends here.
        if (v != 0) continue;
        key = old;
        if (rulesOn_) {
          hrun_.Set(key.data(), 0);
          pending_.Set(key.data(), 0);
        }
        Emit(next, cur, key.data(), count, 1, result);
        continue;
      }
      if (v > 0) {
        // Covered already: one row less of this column lies past the line.
        key = old;
        here.Set(key.data(), v - 1);
        if (rulesOn_) {
          const uint64_t p = pending_.Get(key.data());
          if (p > 0) {
            pending_.Set(key.data(), p - 1);
          } else {
            hrun_.Set(key.data(), 0);  // a tile of an earlier row: no joint above this cell
          }
          if (rowEnd) hrun_.Set(key.data(), 0);
        }
        Emit(next, cur, key.data(), count, 1, result);
        continue;
      }
      // The free cells of this row from here on, and for each width the rows down to
      // the first excluded cell or the bottom.
      int32_t run = 1;
      std::array<int32_t, kMaxWidth + 1> down{};
      down[1] = depth;
      while (run < maxW_ && c + run < cols_ && profile_[static_cast<size_t>(c + run)].Get(old.data()) == 0 &&
             !Excluded(i + run)) {
        down[static_cast<size_t>(run + 1)] =
            std::min(down[static_cast<size_t>(run)], freeBelow_[static_cast<size_t>(r)][static_cast<size_t>(c + run)]);
        ++run;
      }
      for (const Move& m : moves_) {
        if (m.w > run || m.h > down[static_cast<size_t>(m.w)]) continue;
        if (((depthOk_ >> (depth - m.h)) & 1u) == 0) {
          ++result.pruned;  // the columns below could never be filled
          continue;
        }
        key = old;
        if (m.stock >= 0) {
          const KeyField& f = bound_[static_cast<size_t>(m.stock)].field;
          const uint64_t left = f.Get(old.data());
          if (left == 0) continue;
          f.Set(key.data(), left - 1);
        }
        here.Set(key.data(), static_cast<uint64_t>(m.h - 1));
        for (int32_t x = c + 1; x < c + m.w; ++x)
          profile_[static_cast<size_t>(x)].Set(key.data(), static_cast<uint64_t>(m.h));
        if (rulesOn_) {
          if (!ApplyRules(old.data(), key.data(), r, c, m.w, m.h)) {
            ++result.pruned;
            continue;
          }
          if (rowEnd) hrun_.Set(key.data(), 0);
        }
        if (!bound_.empty() && !CapStock(key.data(), i + 1)) {
          ++result.pruned;
          continue;
        }
        Emit(next, cur, key.data(), count, m.mult, result);
      }
    }
    return true;
  }

  // More tiles of a size than fit into the free cells behave like as many as fit;
  // false when the tiles left cannot make up the free cells.
  bool CapStock(uint64_t* key, int32_t i) const {
    const int32_t free = FreeCells(key, i);
    int64_t area = 0;
    for (const BoundType& b : bound_) {
      uint64_t left = b.field.Get(key);
      // Not for several types of a size: their types are given by the tiles used.
      if (b.ways.empty()) {
        left = std::min<uint64_t>(left, static_cast<uint64_t>(free / b.area));
        b.field.Set(key, left);
      }
      area += static_cast<int64_t>(left) * b.area;
    }
    return unbounded_ || area >= free;
  }

  static constexpr int32_t kMaxDepthBits = 63;
  static constexpr int32_t kMaxWidth = 32;

  size_t budget_;
  const std::function<bool()>& interrupted_;
  int32_t cols_ = 0;
  int32_t rows_ = 0;
  int32_t total_ = 0;
  int32_t freeTotal_ = 0;  // cells not excluded
  ExcludedRows excluded_{};
  std::vector<int32_t> excludedFrom_;                    // [i]: excluded cells at i or later
  std::array<std::array<int32_t, 32>, 32> freeBelow_{};  // [r][c]
  FrontierRules rules_;
  bool rulesOn_ = false;
  std::vector<Move> moves_;
  std::vector<BoundType> bound_;
  bool unbounded_ = false;
  int32_t maxW_ = 1;
  int32_t maxDepth_ = 0;
  int32_t areaGcd_ = 0;   // of the types that fit; 0 when none does
  uint64_t depthOk_ = 1;  // bit d: d rows can be filled by tiles stacked in one column
  std::array<KeyField, 32> profile_{};
  std::array<KeyField, 32> vline_{};
  KeyField hrun_;
  KeyField pending_;
  int keyWords_ = 1;
  int layoutBits_ = 0;
  int limbs_ = 1;
  std::array<StateSet, 2> sets_;
};

}  // namespace

FrontierResult CountByFrontier(const FrontierProblem& problem, size_t memoryBudget,
                               const std::function<bool()>& interrupted) {
  FrontierCounter counter(problem, memoryBudget, interrupted);
  return counter.Run();
}

}  // namespace tiling
