// SPDX-License-Identifier: MIT
#include "engine/frontier_count.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "engine/count_pace.h"
#include "engine/frontier_joints.h"
#include "engine/modular.h"
#include "engine/state_table.h"

namespace tiling {

namespace {

// Bits that hold the values 0..v.
int BitsFor(uint64_t v) {
  int b = 0;
  while (b < 64 && (v >> b) != 0) ++b;
  return b;
}

// The fields of the state keys (engine/state_table.h).
using Field = KeyField;

inline uint64_t Get(const uint64_t* key, const Field& f) { return f.Get(key); }
inline void Set(uint64_t* key, const Field& f, uint64_t v) { f.Set(key, v); }

// Thrown when the states would grow past the memory allowed.
struct OutOfBudget {};

// The memory the walk holds against what it may take.
class Budget {
 public:
  explicit Budget(size_t limit) : limit_(limit) {}
  void Take(size_t bytes) {
    if (bytes > limit_ || used_ > limit_ - bytes) throw OutOfBudget{};
    used_ += bytes;
  }
  void Give(size_t bytes) { used_ -= std::min(bytes, used_); }
  size_t Left() const { return limit_ - used_; }

 private:
  size_t limit_;
  size_t used_ = 0;
};

// v.size() becomes at least n, its storage counted against the budget (the new
// storage taken before the old is given back, as both are held while it moves). Past
// 16 MB it grows by half, so that the largest tables fit into the budget.
template <class T>
void GrowTo(std::vector<T>& v, size_t n, Budget& budget) {
  if (n <= v.size()) return;
  if (n > v.capacity()) {
    const size_t old = v.capacity();
    const size_t cap = std::max(n, old * sizeof(T) > (size_t{16} << 20) ? old + old / 2 : old * 2);
    budget.Take(cap * sizeof(T));
    v.reserve(cap);
    budget.Give(old * sizeof(T));
  }
  v.resize(n);
}

template <class T>
void Release(std::vector<T>& v, Budget& budget) {
  budget.Give(v.capacity() * sizeof(T));
  std::vector<T>().swap(v);
}

// One way to cover a free cell: a tile of w columns and h rows with its top-left
// corner there. `mult` tile types make it (types that stay out of the state, or the
// one type of `stock`).
struct Move {
  int32_t w = 0;
  int32_t h = 0;
  uint32_t mult = 0;
  int stock = -1;     // index into the bound types, or -1
  uint64_t kind = 0;  // with tiles kept apart: its size's (or type's) class, from 1
};

// Tiles of one size whose count can bind. The state holds how many are left. With
// several types of the size, the count of each state is of the tilings by size alone,
// and `ways` gives the types at the end.
struct BoundType {
  int32_t count = 0;  // of all its types, at most as many as fit into the area
  int32_t area = 0;
  Field field;
  std::vector<BigCount> ways;  // by tiles used; empty for one type
};

using Pace = CountPace;

// The area as the walk sees it (mirrored so that it runs along the shorter side), the
// ways to cover a cell and the layout of the state keys.
class Frontier {
 public:
  explicit Frontier(const FrontierProblem& problem) {
    if (problem.cols < 0 || problem.rows < 0) throw std::invalid_argument("frontier count: negative area");
    const size_t cells = static_cast<size_t>(problem.cols) * static_cast<size_t>(problem.rows);
    if (!problem.excluded.empty() && problem.excluded.size() != cells)
      throw std::invalid_argument("frontier count: exclusion mask of the wrong size");
    for (const FrontierTile& t : problem.tiles)
      if (t.h < 1 || t.w < 1) throw std::invalid_argument("frontier count: tile side below 1");
    cols = problem.cols;
    rows = problem.rows;
    // Along the shorter side the frontier holds fewer states; the tilings of the
    // area and of its mirror image in the diagonal match one to one (every type lies
    // either way, the rules read the same both ways), the excluded cells mirrored too.
    const bool mirrored = cols > rows;
    if (mirrored) std::swap(cols, rows);
    total = cols * rows;
    excluded.assign(static_cast<size_t>(total), 0);
    if (!problem.excluded.empty())
      for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
          const int32_t fr = mirrored ? c : r;
          const int32_t fc = mirrored ? r : c;
          excluded[static_cast<size_t>(r * cols + c)] =
              problem.excluded[static_cast<size_t>(fr) * static_cast<size_t>(problem.cols) + static_cast<size_t>(fc)] !=
                      0
                  ? 1
                  : 0;
        }
    rules.avoidFourCorners = problem.avoidFourCorners;
    rules.maxCells = problem.maxJointCells;
    rulesOn = rules.avoidFourCorners || rules.maxCells >= 0;
    apartOn = problem.apartSizes || problem.apartTypes;
    typesApart = problem.apartTypes && !problem.apartSizes;
    pieces = problem.pieces;
    if (mirrored) pieces.Transpose();
    // Excluded cells from each cell on in walk order, and free ones from each cell down.
    excludedFrom.assign(static_cast<size_t>(total) + 1, 0);
    for (int32_t i = total - 1; i >= 0; --i)
      excludedFrom[static_cast<size_t>(i)] = excludedFrom[static_cast<size_t>(i) + 1] + (Excluded(i) ? 1 : 0);
    freeTotal = total - excludedFrom[0];
    freeBelow.assign(static_cast<size_t>(total), 0);
    for (int32_t c = 0; c < cols; ++c) {
      int32_t below = 0;
      for (int32_t r = rows - 1; r >= 0; --r) {
        below = Excluded(r * cols + c) ? 0 : below + 1;
        freeBelow[static_cast<size_t>(r * cols + c)] = below;
      }
    }
    SetUpMoves(problem);
    SetUpKey();
  }

  bool Excluded(int32_t i) const { return excluded[static_cast<size_t>(i)] != 0; }
  int32_t FreeBelow(int32_t r, int32_t c) const { return freeBelow[static_cast<size_t>(r * cols + c)]; }
  // A tiling exists only if some tile fits and the free cells are a sum of tile areas.
  bool Hopeless() const { return moves.empty() || freeTotal % areaGcd != 0; }
  // The state is the columns' depths alone.
  bool Plain() const { return bound.empty() && !rulesOn && !apartOn; }

  // Bits of an upper bound of the count. Each tiling is the sequence of the tiles
  // placed at the first free cell, each with its type; with weights w (the types of a
  // move's size) and areas a, there are at most x^n sequences that cover n cells, for
  // the x with sum w x^-a = 1 (by induction on n).
  double CountBits() const {
    std::vector<std::pair<double, double>> weights;  // {types, area} of each move
    for (size_t m = 0; m < moves.size(); ++m)
      weights.emplace_back(static_cast<double>(typesOf[m]), static_cast<double>(moves[m].w) * moves[m].h);
    const auto excess = [&](double y) {  // sum w e^(-a y) - 1, falling in y = ln x
      double s = -1;
      for (const auto& [w, a] : weights) s += w * std::exp(-a * y);
      return s;
    };
    double lo = 0;
    double hi = 1;
    while (excess(hi) > 0) hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
      const double mid = (lo + hi) / 2;
      (excess(mid) > 0 ? lo : hi) = mid;
    }
    return freeTotal * hi / std::log(2.0) * (1 + 1e-9) + 2;
  }

  int32_t cols = 0;
  int32_t rows = 0;
  int32_t total = 0;
  int32_t freeTotal = 0;              // cells not excluded
  std::vector<uint8_t> excluded;      // [r * cols + c]
  std::vector<int32_t> excludedFrom;  // [i]: excluded cells at i or later
  std::vector<int32_t> freeBelow;     // [r * cols + c]: free cells from there down to an excluded one
  FrontierRules rules;
  bool rulesOn = false;     // four-corner joints or the longest joint
  bool apartOn = false;     // sizes or types kept apart
  bool typesApart = false;  // types kept apart, sizes not: each type a class of its own
  CutPieceRule pieces;      // as the walk sees the area
  int kindCount = 0;        // the classes of the moves
  std::vector<Move> moves;
  std::vector<uint32_t> typesOf;  // [move]: the tile types of its size
  std::vector<BoundType> bound;
  bool unbounded = false;
  int32_t maxW = 1;
  int32_t maxDepth = 0;
  int32_t areaGcd = 0;           // of the types that fit; 0 when none does
  std::vector<uint8_t> depthOk;  // [d]: d rows can be filled by tiles stacked in one column
  std::vector<Field> profile;    // [c]: the column's depth past the broken line
  std::vector<Field> vline;      // [x]: the joint on the line left of column x (x >= 1)
  std::vector<Field> kind;       // [c]: the class of the tile of the column's last cell walked (0: none)
  Field hrun;
  Field pending;
  int depthBits = 0;
  int keyWords = 1;
  int keyBits = 0;

 private:
  void SetUpMoves(const FrontierProblem& problem) {
    // Tile types of one size, in the order of their first type.
    struct SizeClass {
      int32_t h;
      int32_t w;
      std::vector<int32_t> counts;
    };
    std::vector<SizeClass> classes;
    for (const FrontierTile& t : problem.tiles) {
      if (t.count <= 0) continue;
      const bool fits = (t.w <= cols && t.h <= rows) || (t.h <= cols && t.w <= rows);
      if (!fits) continue;
      auto it = std::find_if(classes.begin(), classes.end(), [&](const SizeClass& k) {
        return !typesApart && ((k.h == t.h && k.w == t.w) || (k.h == t.w && k.w == t.h));
      });
      if (it == classes.end()) it = classes.insert(classes.end(), SizeClass{t.h, t.w, {}});
      it->counts.push_back(t.count);
    }
    depthOk.assign(static_cast<size_t>(rows) + 1, 0);
    depthOk[0] = 1;
    for (const SizeClass& k : classes) {
      const int64_t area = int64_t{k.h} * k.w;
      const int32_t most = static_cast<int32_t>(freeTotal / area);  // tiles of this size that fit into the area
      areaGcd = static_cast<int32_t>(std::gcd<int64_t>(areaGcd, area));
      int stock = -1;
      uint32_t mult = 1;
      if (std::all_of(k.counts.begin(), k.counts.end(), [&](int32_t c) { return c >= most; })) {
        // No count can bind: each tile of this size is one of the types, any way.
        mult = static_cast<uint32_t>(k.counts.size());
      } else {
        // The tiles left of the size are part of the state.
        stock = static_cast<int>(bound.size());
        BoundType b;
        b.area = static_cast<int32_t>(area);
        int64_t sum = 0;
        for (int32_t c : k.counts) sum += std::min(c, most);
        b.count = static_cast<int32_t>(std::min<int64_t>(sum, most));
        if (k.counts.size() > 1) b.ways = AssignmentWays(k.counts, b.count);
        bound.push_back(std::move(b));
      }
      std::vector<std::array<int32_t, 2>> orients;  // {w, h}
      if (k.w <= cols && k.h <= rows) orients.push_back({k.w, k.h});
      if (k.w != k.h && k.h <= cols && k.w <= rows) orients.push_back({k.h, k.w});
      ++kindCount;
      for (const auto& [w, h] : orients) {
        moves.push_back(Move{w, h, mult, stock, static_cast<uint64_t>(kindCount)});
        typesOf.push_back(static_cast<uint32_t>(k.counts.size()));
        maxW = std::max(maxW, w);
        // The highest value a column's depth past the broken line takes: a tile of
        // this row reaches h - 1 below it in its own column and h in the columns to its
        // right; an older tile at most h - 1.
        maxDepth = std::max<int32_t>(maxDepth, h - 1);
        if (w >= 2) maxDepth = std::max(maxDepth, h);
      }
      for (int32_t side : {k.h, k.w})
        for (int32_t d = side; d <= rows; ++d)
          if (depthOk[static_cast<size_t>(d - side)] != 0) depthOk[static_cast<size_t>(d)] = 1;
    }
    unbounded = std::any_of(moves.begin(), moves.end(), [](const Move& m) { return m.stock < 0; });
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
    depthBits = BitsFor(static_cast<uint64_t>(maxDepth));
    profile.resize(static_cast<size_t>(cols));
    for (int32_t c = 0; c < cols; ++c) profile[static_cast<size_t>(c)] = layout.Add(depthBits);
    for (BoundType& b : bound) b.field = layout.Add(BitsFor(static_cast<uint64_t>(b.count)));
    vline.resize(static_cast<size_t>(cols));
    if (rulesOn) {
      const int capBits = BitsFor(rules.Cap());
      for (int32_t x = 1; x < cols; ++x) vline[static_cast<size_t>(x)] = layout.Add(capBits);
      hrun = layout.Add(capBits);
      pending = layout.Add(BitsFor(static_cast<uint64_t>(std::max(maxW - 1, 0))));
    }
    kind.resize(static_cast<size_t>(cols));
    if (apartOn)
      for (int32_t c = 0; c < cols; ++c)
        kind[static_cast<size_t>(c)] = layout.Add(BitsFor(static_cast<uint64_t>(kindCount)));
    keyWords = layout.Words();
    keyBits = layout.TotalBits();
  }
};

// The residues of each state's count, one per prime, and the factors of the moves.
struct Residues {
  std::vector<uint64_t> primes;
  std::vector<std::vector<FixedFactor>> factors;  // [move][prime]; empty for a factor of 1
  int k = 0;

  Residues(const Frontier& f, std::vector<uint64_t> ps) : primes(std::move(ps)), k(static_cast<int>(primes.size())) {
    factors.resize(f.moves.size());
    for (size_t m = 0; m < f.moves.size(); ++m) {
      if (f.moves[m].mult == 1) continue;
      for (uint64_t p : primes) factors[m].emplace_back(f.moves[m].mult, p);
    }
  }

  // to = from * the move's factor (or to += it when `add`).
  void Apply(uint64_t* to, const uint64_t* from, size_t move, bool add) const {
    const std::vector<FixedFactor>& f = factors[move];
    if (f.empty()) {
      if (add) {
        for (int j = 0; j < k; ++j) to[j] = AddMod(to[j], from[j], primes[static_cast<size_t>(j)]);
      } else {
        std::copy_n(from, k, to);
      }
      return;
    }
    for (int j = 0; j < k; ++j) {
      const uint64_t v = f[static_cast<size_t>(j)].Times(from[j]);
      to[j] = add ? AddMod(to[j], v, primes[static_cast<size_t>(j)]) : v;
    }
  }
};

// ---------------------------------------------------------------------------------
// Hashed: every problem. The states in the order added, keys and residues apart, found
// by their key through an index: a direct one (an entry per key) for keys of few bits,
// an open-addressing one otherwise. Emptying the table resets only the index entries
// its states took.

// The walks copy runs of a few words, too short for a call of memcpy, which GCC would
// make of their copying loops.
#if defined(__GNUC__) && !defined(__clang__)
#define SHORT_COPIES __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define SHORT_COPIES
#endif

class HashedStates {
 public:
  // Keys of at most this many bits are indexed directly.
  static constexpr int kDirectBits = 22;

  HashedStates(int keyWords, int keyBits, int k, Budget& budget)
      : k_(static_cast<size_t>(k)),
        table_(keyWords, keyBits <= kDirectBits ? std::max(keyBits, 1) : -1),
        budget_(budget) {}
  ~HashedStates() { budget_.Give(held_); }
  HashedStates(const HashedStates&) = delete;
  HashedStates& operator=(const HashedStates&) = delete;

  size_t Size() const { return table_.Size(); }
  const uint64_t* Key(size_t e) const { return table_.Key(e); }
  uint64_t* Res(size_t e) { return &res_[e * k_]; }
  const uint64_t* Res(size_t e) const { return &res_[e * k_]; }

  // Where the state `key` is looked for, worked out ahead (StateTable::HashOf).
  uint64_t Place(const uint64_t* key) const { return table_.HashOf(key); }
  // Asks the processor to fetch the index entry of a place, then (once that is in)
  // the state it names, ahead of Add.
  void FetchSlot(uint64_t place) const { table_.Prefetch(place); }
  void FetchState(uint64_t place) const {
    const size_t e = table_.FirstAt(place);
    if (e == StateTable::kNone) return;
    __builtin_prefetch(Key(e));
    __builtin_prefetch(Res(e));
  }

  // The residues of the state `key` at `place`; `added` when it is new (its residues
  // unset).
  uint64_t* Add(const uint64_t* key, uint64_t place, bool& added) {
    if (table_.Size() == table_.Capacity()) Grow();
    return Res(table_.FindOrAdd(key, place, added));
  }

  // Empties the table.
  void Clear() { table_.Clear(); }

 private:
  // More room, counted against the budget while the old room is still held. Past
  // 16 MB the room grows by half, so that the largest tables fit into the budget.
  void Grow() {
    const size_t cap = table_.Capacity();
    const size_t want = cap == 0 ? 1024 : cap * k_ * sizeof(uint64_t) > (size_t{16} << 20) ? cap + cap / 2 : 2 * cap;
    if (want > size_t{UINT32_MAX} / 2) throw OutOfBudget{};
    const size_t room = table_.BytesFor(want) + want * 2 * k_ * sizeof(uint64_t);
    budget_.Take(room);
    table_.Reserve(want);
    res_.reserve(table_.Capacity() * k_);
    res_.resize(table_.Capacity() * k_);
    budget_.Give(held_ + room);
    held_ = table_.Bytes() + res_.capacity() * sizeof(uint64_t);
    budget_.Take(held_);
  }

  size_t k_;
  StateTable table_;
  Budget& budget_;
  size_t held_ = 0;            // bytes counted against the budget
  std::vector<uint64_t> res_;  // k_ residues for each of the table's entries
};

// The key words of a hashed walk: a table holds keys of up to kMaxStateKeyWords
// words; a frontier whose states need more is too large to count this way.
int KeyWordsHeld(int keyWords) {
  if (keyWords > kMaxStateKeyWords) throw OutOfBudget{};
  return keyWords;
}

class HashedWalk {
 public:
  HashedWalk(const Frontier& f, const Residues& res, Budget& budget, Pace& pace, FrontierResult& result)
      : f_(f),
        res_(res),
        pace_(pace),
        result_(result),
        a_(KeyWordsHeld(f.keyWords), f.keyBits, res.k, budget),
        b_(KeyWordsHeld(f.keyWords), f.keyBits, res.k, budget) {
    key_.resize(static_cast<size_t>(f.keyWords));
    // A batch fills up within one state's successors past kBatch.
    batchKeys_.resize((kBatch + f.moves.size() + 1) * static_cast<size_t>(f.keyWords));
    batch_.reserve(kBatch + f.moves.size() + 1);
  }

  // The residues of the count, one per prime.
  std::vector<uint64_t> Run() {
    std::vector<uint64_t> start(static_cast<size_t>(f_.keyWords), 0);
    for (const BoundType& b : f_.bound) Set(start.data(), b.field, static_cast<uint64_t>(b.count));
    bool added = false;
    uint64_t* one = a_.Add(start.data(), a_.Place(start.data()), added);
    for (int j = 0; j < res_.k; ++j) one[j] = 1;
    HashedStates* cur = &a_;
    HashedStates* next = &b_;
    for (int32_t i = 0; i < f_.total; ++i) {
      Step(i, *cur, *next);
      cur->Clear();
      std::swap(cur, next);
      result_.peakStates = std::max<uint64_t>(result_.peakStates, cur->Size());
    }
    // Every state left covers the area; the tiles of a size of several types get
    // their types by the tiles used.
    std::vector<uint64_t> sum(static_cast<size_t>(res_.k), 0);
    std::vector<std::vector<std::vector<uint64_t>>> ways(f_.bound.size());  // [bound][prime][used]
    for (size_t b = 0; b < f_.bound.size(); ++b) {
      if (f_.bound[b].ways.empty()) continue;
      for (uint64_t p : res_.primes) {
        std::vector<uint64_t> byUsed;
        for (const BigCount& w : f_.bound[b].ways) byUsed.push_back(Reduce(w, p));
        ways[b].push_back(std::move(byUsed));
      }
    }
    for (size_t e = 0; e < cur->Size(); ++e) {
      const uint64_t* key = cur->Key(e);
      const uint64_t* r = cur->Res(e);
      for (int j = 0; j < res_.k; ++j) {
        const uint64_t p = res_.primes[static_cast<size_t>(j)];
        uint64_t v = r[j];
        for (size_t b = 0; b < f_.bound.size(); ++b) {
          if (ways[b].empty()) continue;
          const auto used = static_cast<size_t>(f_.bound[b].count - static_cast<int32_t>(Get(key, f_.bound[b].field)));
          v = MulMod(v, ways[b][static_cast<size_t>(j)][used], p);
        }
        sum[static_cast<size_t>(j)] = AddMod(sum[static_cast<size_t>(j)], v, p);
      }
    }
    result_.walk = FrontierWalk::Hashed;
    return sum;
  }

 private:
  // A successor waiting to be added: the residues `from` times the factor of `move`
  // (-1: 1) go to the state whose key is at `key` in batchKeys_.
  struct Pending {
    uint64_t place;
    const uint64_t* from;
    int move;
  };
  static constexpr size_t kBatch = 32;

  // Adds the successor key_ with the residues `from` times the move's factor (move -1:
  // 1). Successors wait in a batch whose index entries are fetched first, then the
  // states they name, then they are added: the table is larger than the caches, and
  // each fetch would otherwise wait for the one before.
  SHORT_COPIES void Emit(HashedStates& next, const uint64_t* from, int move) {
    const size_t kw = static_cast<size_t>(f_.keyWords);
    const uint64_t place = next.Place(key_.data());
    next.FetchSlot(place);
    uint64_t* to = &batchKeys_[batch_.size() * kw];
    for (size_t w = 0; w < kw; ++w) to[w] = key_[w];
    batch_.push_back({place, from, move});
  }

  SHORT_COPIES void Flush(HashedStates& next) {
    for (const Pending& p : batch_) next.FetchState(p.place);
    const size_t kw = static_cast<size_t>(f_.keyWords);
    const size_t k = static_cast<size_t>(res_.k);
    for (size_t b = 0; b < batch_.size(); ++b) {
      const Pending& p = batch_[b];
      bool added = false;
      uint64_t* to = next.Add(&batchKeys_[b * kw], p.place, added);
      if (!added) ++result_.merged;
      if (p.move < 0 || res_.factors[static_cast<size_t>(p.move)].empty()) {
        if (added) {
          for (size_t j = 0; j < k; ++j) to[j] = p.from[j];
        } else {
          for (size_t j = 0; j < k; ++j) to[j] = AddMod(to[j], p.from[j], res_.primes[j]);
        }
      } else {
        res_.Apply(to, p.from, static_cast<size_t>(p.move), !added);
      }
    }
    batch_.clear();
  }

  // The cells covered past the broken line in the state `key`.
  int32_t DepthSum(const uint64_t* key) const {
    int32_t sum = 0;
    for (int32_t c = 0; c < f_.cols; ++c) sum += static_cast<int32_t>(Get(key, f_.profile[static_cast<size_t>(c)]));
    return sum;
  }

  // The rules for a tile of w x h at cell (r, c) of the state `old`, written into
  // `key`; false when the tile breaks one.
  bool ApplyRules(const uint64_t* old, uint64_t* key, int32_t r, int32_t c, int32_t w, int32_t h) const {
    const ExcludedCellBytes mask{f_.cols, f_.excluded.data()};
    TileSidesOf<ExcludedCellBytes> in;
    in.rowJoint = static_cast<uint32_t>(Get(old, f_.hrun));
    if (f_.freeTotal < f_.total) in.excluded = &mask;
    // A column's height: its first free cell, the excluded cells under its tiles
    // counted in.
    const auto height = [&](int32_t x, int32_t y) {
      while (in.excluded != nullptr && y < f_.rows && f_.Excluded(y * f_.cols + x)) ++y;
      return y;
    };
    if (c > 0) {
      in.left = static_cast<uint32_t>(Get(old, f_.vline[static_cast<size_t>(c)]));
      in.leftHeight = height(c - 1, r + 1 + static_cast<int32_t>(Get(old, f_.profile[static_cast<size_t>(c - 1)])));
    }
    if (c + w < f_.cols) {
      in.right = static_cast<uint32_t>(Get(old, f_.vline[static_cast<size_t>(c + w)]));
      in.rightHeight = height(c + w, r + static_cast<int32_t>(Get(old, f_.profile[static_cast<size_t>(c + w)])));
    }
    TileJoints out;
    if (!JointsAfterTile(f_.rules, f_.cols, f_.rows, c, r, w, h, in, out)) return false;
    Set(key, f_.hrun, out.rowJoint);
    // On the area's top side no joint runs along the row: nothing to carry on.
    Set(key, f_.pending, r > 0 ? static_cast<uint64_t>(w - 1) : 0);
    if (c > 0) Set(key, f_.vline[static_cast<size_t>(c)], out.left);
    if (out.rightChanged) Set(key, f_.vline[static_cast<size_t>(c + w)], out.right);
    for (int32_t x = c + 1; x < c + w; ++x) Set(key, f_.vline[static_cast<size_t>(x)], 0);
    return true;
  }

  // Whether the move m at cell (r, c) of the state `old` lies beside a tile of its kind:
  // above it, left of it, or right of it where that column reaches past the line.
  bool BesideLike(const uint64_t* old, int32_t r, int32_t c, const Move& m) const {
    const auto kindAt = [&](int32_t x) { return Get(old, f_.kind[static_cast<size_t>(x)]); };
    if (r > 0)
      for (int32_t x = c; x < c + m.w; ++x)
        if (kindAt(x) == m.kind) return true;
    if (c > 0 && kindAt(c - 1) == m.kind) return true;
    const int32_t right = c + m.w;
    return right < f_.cols && Get(old, f_.profile[static_cast<size_t>(right)]) > 0 && kindAt(right) == m.kind;
  }

  // More tiles of a size than fit into the `free` cells left behave like as many as
  // fit; false when the tiles left cannot make up the free cells.
  bool CapStock(uint64_t* key, int32_t free) const {
    int64_t area = 0;
    for (const BoundType& b : f_.bound) {
      uint64_t left = Get(key, b.field);
      // Not for several types of a size: their types are given by the tiles used.
      if (b.ways.empty()) {
        left = std::min<uint64_t>(left, static_cast<uint64_t>(free / b.area));
        Set(key, b.field, left);
      }
      area += static_cast<int64_t>(left) * b.area;
    }
    return f_.unbounded || area >= free;
  }

  // Moves every state of cur past cell i into next.
  SHORT_COPIES void Step(int32_t i, const HashedStates& cur, HashedStates& next) {
    const int32_t r = i / f_.cols;
    const int32_t c = i % f_.cols;
    const bool rowEnd = c == f_.cols - 1;
    const bool excludedHere = f_.Excluded(i);
    // The free cells from this one down in its column, to an excluded cell or the
    // bottom (the area's depth from this row when none is excluded).
    const int32_t depth = f_.FreeBelow(r, c);
    const Field& here = f_.profile[static_cast<size_t>(c)];
    const size_t kw = static_cast<size_t>(f_.keyWords);
    // The cells free once the walk has passed this one, but for the state's depths.
    const int32_t freeAfter = f_.total - (i + 1) - f_.excludedFrom[static_cast<size_t>(i) + 1];
    uint64_t* key = key_.data();
    // For each width, the rows down to the first excluded cell or the bottom.
    down_.assign(static_cast<size_t>(f_.maxW) + 1, 0);
    result_.states += cur.Size();
    for (size_t e = 0; e < cur.Size(); ++e) {
      pace_.Add(1);
      if (batch_.size() >= kBatch) Flush(next);
      const uint64_t* old = cur.Key(e);
      const uint64_t* count = cur.Res(e);
      const auto copyOld = [&] {
        for (size_t w = 0; w < kw; ++w) key[w] = old[w];
      };
      const uint64_t v = Get(old, here);
      if (excludedHere) {
        // Left free on purpose: passed over (no tile reaches into it). No joint runs
        // along its top: the one along this row ends here.
        if (v != 0) continue;
        copyOld();
        if (f_.rulesOn) {
          Set(key, f_.hrun, 0);
          Set(key, f_.pending, 0);
        }
        if (f_.apartOn) Set(key, f_.kind[static_cast<size_t>(c)], 0);
        Emit(next, count, -1);
        continue;
      }
      if (v > 0) {
        // Covered already: one row less of this column lies past the line.
        copyOld();
        Set(key, here, v - 1);
        if (f_.rulesOn) {
          const uint64_t p = Get(key, f_.pending);
          if (p > 0) {
            Set(key, f_.pending, p - 1);
          } else {
            Set(key, f_.hrun, 0);  // a tile of an earlier row: no joint above this cell
          }
          if (rowEnd) Set(key, f_.hrun, 0);
        }
        Emit(next, count, -1);
        continue;
      }
      // The free cells of this row from here on, and for each width the rows down to
      // the first excluded cell or the bottom.
      int32_t run = 1;
      down_[1] = depth;
      while (run < f_.maxW && c + run < f_.cols && Get(old, f_.profile[static_cast<size_t>(c + run)]) == 0 &&
             !f_.Excluded(i + run)) {
        down_[static_cast<size_t>(run + 1)] = std::min(down_[static_cast<size_t>(run)], f_.FreeBelow(r, c + run));
        ++run;
      }
      const int32_t depths = f_.bound.empty() ? 0 : DepthSum(old);
      for (size_t mi = 0; mi < f_.moves.size(); ++mi) {
        const Move& m = f_.moves[mi];
        if (m.w > run || m.h > down_[static_cast<size_t>(m.w)]) continue;
        if (f_.pieces.Breaks(c, r, m.w, m.h)) {
          ++result_.pruned;
          continue;
        }
        if (f_.depthOk[static_cast<size_t>(depth - m.h)] == 0) {
          ++result_.pruned;  // the columns below could never be filled
          continue;
        }
        copyOld();
        if (m.stock >= 0) {
          const Field& fd = f_.bound[static_cast<size_t>(m.stock)].field;
          const uint64_t left = Get(old, fd);
          if (left == 0) continue;
          Set(key, fd, left - 1);
        }
        if (f_.apartOn) {
          if (BesideLike(old, r, c, m)) {
            ++result_.pruned;
            continue;
          }
          for (int32_t x = c; x < c + m.w; ++x) Set(key, f_.kind[static_cast<size_t>(x)], m.kind);
        }
        Set(key, here, static_cast<uint64_t>(m.h - 1));
        for (int32_t x = c + 1; x < c + m.w; ++x)
          Set(key, f_.profile[static_cast<size_t>(x)], static_cast<uint64_t>(m.h));
        if (f_.rulesOn) {
          if (!ApplyRules(old, key, r, c, m.w, m.h)) {
            ++result_.pruned;
            continue;
          }
          if (rowEnd) Set(key, f_.hrun, 0);
        }
        // The tile covers this cell and adds h - 1 and h to its columns' depths.
        if (!f_.bound.empty() && !CapStock(key, freeAfter - (depths + m.h - 1 + (m.w - 1) * m.h))) {
          ++result_.pruned;
          continue;
        }
        Emit(next, count, static_cast<int>(mi));
      }
    }
    Flush(next);
  }

  const Frontier& f_;
  const Residues& res_;
  Pace& pace_;
  FrontierResult& result_;
  HashedStates a_;
  HashedStates b_;
  std::vector<uint64_t> key_;
  std::vector<uint64_t> batchKeys_;
  std::vector<Pending> batch_;
  std::vector<int32_t> down_;
};

// ---------------------------------------------------------------------------------
// The walks of plain problems (the state is the columns' depths alone): the moves
// allowed at each cell are known before any state is looked at. A move of width w and
// height h at column c needs columns c..c+w-1 at depth 0 and sets them to h - 1, h,
// ..., h; passing a covered cell takes one from its column's depth.

// A step at one cell: the states it applies to (the key's bits in `mask` all 0, or
// for the pass over a covered cell not all 0) and what it adds to their keys, word by
// word (fields never carry into each other).
struct PlainStep {
  struct Word {
    int word = 0;
    uint64_t mask = 0;
    uint64_t add = 0;  // added modulo 2^64: the pass over a covered cell subtracts
  };
  std::vector<Word> words;
  bool covered = false;  // the pass over a covered cell
  int move = -1;         // the move placed, -1 for the pass
};

// The steps at cell i, the pass first; none at an excluded cell, where every state
// stays as it is.
std::vector<PlainStep> PlainSteps(const Frontier& f, int32_t i) {
  std::vector<PlainStep> steps;
  if (f.Excluded(i)) return steps;
  const int32_t r = i / f.cols;
  const int32_t c = i % f.cols;
  const Field& here = f.profile[static_cast<size_t>(c)];
  PlainStep pass;
  pass.covered = true;
  pass.words.push_back({here.word, here.mask << here.shift, uint64_t{0} - (uint64_t{1} << here.shift)});
  steps.push_back(pass);
  const int32_t depth = f.FreeBelow(r, c);
  for (size_t mi = 0; mi < f.moves.size(); ++mi) {
    const Move& m = f.moves[mi];
    if (c + m.w > f.cols) continue;
    int32_t down = depth;
    bool free = true;
    for (int32_t x = c; x < c + m.w; ++x) {
      free = free && !f.Excluded(i + x - c);
      if (free) down = std::min(down, f.FreeBelow(r, x));
    }
    if (!free || m.h > down || f.depthOk[static_cast<size_t>(depth - m.h)] == 0) continue;
    if (f.pieces.Breaks(c, r, m.w, m.h)) continue;
    PlainStep step;
    step.move = static_cast<int>(mi);
    for (int32_t x = c; x < c + m.w; ++x) {
      const Field& fd = f.profile[static_cast<size_t>(x)];
      const uint64_t value = static_cast<uint64_t>(x == c ? m.h - 1 : m.h);
      auto it = std::find_if(step.words.begin(), step.words.end(),
                             [&](const PlainStep::Word& w) { return w.word == fd.word; });
      if (it == step.words.end()) it = step.words.insert(step.words.end(), {fd.word, 0, 0});
      it->mask |= fd.mask << fd.shift;
      it->add += value << fd.shift;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// The new depths of the columns c..c+span-1 that a cell's steps set, as sums of the
// old ones. Their depths make one number, "mid", the depth of column c + d its digit
// of weight radix^d; for each value the new mid takes, the old values that lead to it
// and the move that does it (-1: the pass over a covered cell), and the same the
// other way round. Only digits below the depth limit occur.
struct CellMatrix {
  int32_t span = 1;
  size_t size = 1;                 // radix^span
  std::vector<uint32_t> start;     // [to]: its first term
  std::vector<uint32_t> from;      // [term]
  std::vector<int> move;           // [term]
  std::vector<uint32_t> outStart;  // [from]: its first target
  std::vector<uint32_t> outTo;     // [target]
  std::vector<int> outMove;        // [target]
};

// The matrix at cell i; size 0 when it would have more than `most` entries.
CellMatrix MatrixAt(const Frontier& f, int32_t i, uint64_t radix, size_t most) {
  const std::vector<PlainStep> steps = PlainSteps(f, i);
  const int32_t c = i % f.cols;
  const uint64_t base = static_cast<uint64_t>(f.maxDepth) + 1;
  CellMatrix m;
  m.span = std::min(f.maxW, f.cols - c);
  std::vector<uint64_t> weight(static_cast<size_t>(m.span) + 1, 1);
  for (int32_t d = 0; d < m.span; ++d) {
    if (weight[static_cast<size_t>(d)] > most / radix) {
      m.size = 0;
      return m;
    }
    weight[static_cast<size_t>(d) + 1] = weight[static_cast<size_t>(d)] * radix;
  }
  m.size = static_cast<size_t>(weight.back());
  const auto digit = [&](uint64_t x, int32_t d) { return x / weight[static_cast<size_t>(d)] % radix; };
  const auto valid = [&](uint64_t x) {
    for (int32_t d = 0; d < m.span; ++d)
      if (digit(x, d) >= base) return false;
    return true;
  };
  std::vector<std::vector<std::pair<uint32_t, int>>> terms(m.size);
  for (uint64_t to = 0; to < m.size; ++to) {
    if (!valid(to)) continue;
    // The pass: the old depth of column c was one more.
    if (!steps.empty() && digit(to, 0) + 1 < base) terms[to].emplace_back(static_cast<uint32_t>(to + 1), -1);
    for (const PlainStep& st : steps) {
      if (st.covered) continue;
      const Move& mv = f.moves[static_cast<size_t>(st.move)];
      bool made = digit(to, 0) == static_cast<uint64_t>(mv.h - 1);
      for (int32_t d = 1; d < mv.w && made; ++d) made = digit(to, d) == static_cast<uint64_t>(mv.h);
      if (!made) continue;
      uint64_t old = to;
      for (int32_t d = 0; d < mv.w; ++d) old -= digit(to, d) * weight[static_cast<size_t>(d)];
      terms[to].emplace_back(static_cast<uint32_t>(old), st.move);
    }
  }
  std::vector<std::vector<std::pair<uint32_t, int>>> targets(m.size);
  for (uint32_t to = 0; to < m.size; ++to) {
    m.start.push_back(static_cast<uint32_t>(m.from.size()));
    for (const auto& [old, mv] : terms[to]) {
      m.from.push_back(old);
      m.move.push_back(mv);
      targets[old].emplace_back(to, mv);
    }
  }
  m.start.push_back(static_cast<uint32_t>(m.from.size()));
  for (const auto& t : targets) {
    m.outStart.push_back(static_cast<uint32_t>(m.outTo.size()));
    for (const auto& [to, mv] : t) {
      m.outTo.push_back(to);
      m.outMove.push_back(mv);
    }
  }
  m.outStart.push_back(static_cast<uint32_t>(m.outTo.size()));
  return m;
}

// The states of a plain walk in the order of their keys (the last word the highest).
struct SortedStates {
  std::vector<uint64_t> keys;  // n * keyWords
  std::vector<uint64_t> res;   // n * k
  size_t n = 0;
};

class SortedWalk {
 public:
  SortedWalk(const Frontier& f, const Residues& res, Budget& budget, Pace& pace, FrontierResult& result)
      : f_(f), res_(res), budget_(budget), pace_(pace), result_(result) {}
  ~SortedWalk() {
    for (SortedStates* s : {&a_, &b_}) {
      Release(s->keys, budget_);
      Release(s->res, budget_);
    }
  }
  SortedWalk(const SortedWalk&) = delete;
  SortedWalk& operator=(const SortedWalk&) = delete;

  // Walks from the empty fill until the walk is done or `handOver` says the states of
  // the cell reached are better kept otherwise; returns the cell reached.
  int32_t Run(const std::function<bool(size_t)>& handOver) {
    for (const auto& f : res_.factors) plainMove_.push_back(f.empty() ? 1 : 0);
    SortedStates* cur = &a_;
    SortedStates* next = &b_;
    const size_t kw = static_cast<size_t>(f_.keyWords);
    GrowTo(cur->keys, kw, budget_);
    GrowTo(cur->res, static_cast<size_t>(res_.k), budget_);
    std::fill_n(cur->keys.begin(), kw, 0);
    std::fill_n(cur->res.begin(), res_.k, 1);
    cur->n = 1;
    int32_t i = 0;
    for (; i < f_.total; ++i) {
      if (handOver(cur->n)) break;
      const std::vector<PlainStep> steps = PlainSteps(f_, i);
      if (steps.empty()) continue;  // an excluded cell: every state stays
      result_.states += cur->n;
      const CellMatrix m = kw == 1 ? MatrixAt(f_, i, uint64_t{1} << f_.depthBits, kMostGroupedMids)
                                   : CellMatrix{1, 0, {}, {}, {}, {}, {}, {}};
      if (m.size != 0) {
        switch (res_.k) {
          case 1:
            GroupedStep<1>(m, i % f_.cols, *cur, *next);
            break;
          case 2:
            GroupedStep<2>(m, i % f_.cols, *cur, *next);
            break;
          case 3:
            GroupedStep<3>(m, i % f_.cols, *cur, *next);
            break;
          case 4:
            GroupedStep<4>(m, i % f_.cols, *cur, *next);
            break;
          case 5:
            GroupedStep<5>(m, i % f_.cols, *cur, *next);
            break;
          case 6:
            GroupedStep<6>(m, i % f_.cols, *cur, *next);
            break;
          default:
            GroupedStep<0>(m, i % f_.cols, *cur, *next);
        }
      } else if (kw == 1) {
        Step<1>(steps, *cur, *next);
      } else {
        Step<0>(steps, *cur, *next);
      }
      std::swap(cur, next);
      result_.peakStates = std::max<uint64_t>(result_.peakStates, cur->n);
    }
    final_ = cur;
    return i;
  }

  const SortedStates& States() const { return *final_; }

  // The residues once the walk is done: the one state left has every depth 0.
  std::vector<uint64_t> Count() const {
    result_.walk = FrontierWalk::Sorted;
    if (final_->n == 0) return std::vector<uint64_t>(static_cast<size_t>(res_.k), 0);
    return std::vector<uint64_t>(final_->res.begin(), final_->res.begin() + res_.k);
  }

 private:
  static constexpr size_t kMostGroupedMids = 4096;

  // A run of states of one hi and one mid, and a new mid one of the runs leads to.
  struct MidRun {
    uint64_t mid;
    size_t begin;
    size_t end;
  };
  struct Target {
    uint64_t to;
    uint32_t run;
    int move;
  };
  std::vector<MidRun> runs_;
  std::vector<uint8_t> plainMove_;  // [move]: its factor is 1
  std::vector<Target> targets_;
  std::vector<size_t> at_;

  // One cell with one-word keys. A key is (hi, mid, lo): the depths of the columns
  // right of the cell's span, of its span, and left of it. The sorted states come in
  // groups of one hi, each in runs of one mid sorted by lo; the states a run leads to
  // keep its hi and lo, so a group's successors are, for each new mid in order, the
  // runs that lead to it: one run copied, or several merged by lo.
  template <int K>
  void GroupedStep(const CellMatrix& m, int32_t c, const SortedStates& cur, SortedStates& next) {
    const size_t k = K > 0 ? static_cast<size_t>(K) : static_cast<size_t>(res_.k);
    const int midShift = c * f_.depthBits;
    const int hiShift = (c + m.span) * f_.depthBits;  // at most 64: no hi at all
    const auto hiOf = [hiShift](uint64_t key) { return hiShift < 64 ? key >> hiShift : 0; };
    const uint64_t midMask = (uint64_t{1} << (m.span * f_.depthBits)) - 1;
    const uint64_t loMask = (uint64_t{1} << midShift) - 1;
    const uint64_t* primes = res_.primes.data();
    const uint64_t* keys = cur.keys.data();
    const uint64_t* res = cur.res.data();
    std::vector<MidRun>& runs = runs_;
    std::vector<Target>& targets = targets_;
    std::vector<size_t>& at = at_;  // merge cursors
    // Room for every successor: no state leads to more states than its mid has targets.
    uint32_t outMost = 0;
    for (size_t x = 0; x + 1 < m.outStart.size(); ++x) outMost = std::max(outMost, m.outStart[x + 1] - m.outStart[x]);
    GrowTo(next.keys, cur.n * outMost, budget_);
    GrowTo(next.res, cur.n * outMost * k, budget_);
    uint64_t* outKeys = next.keys.data();
    uint64_t* outRes = next.res.data();
    size_t n = 0;
    const auto put = [&](uint64_t* to, const uint64_t* from, int move, bool add) {
      if (move >= 0 && plainMove_[static_cast<size_t>(move)] == 0) {
        res_.Apply(to, from, static_cast<size_t>(move), add);
      } else if (add) {
        for (size_t j = 0; j < k; ++j) to[j] = AddMod(to[j], from[j], primes[j]);
      } else {
        for (size_t j = 0; j < k; ++j) to[j] = from[j];
      }
    };
    for (size_t g = 0; g < cur.n;) {
      const uint64_t hi = hiOf(keys[g]);
      runs.clear();
      size_t e = g;
      for (; e < cur.n && hiOf(keys[e]) == hi; ++e) {
        const uint64_t mid = (keys[e] >> midShift) & midMask;
        if (runs.empty() || runs.back().mid != mid) runs.push_back({mid, e, e});
        runs.back().end = e + 1;
      }
      pace_.Add(e - g);
      targets.clear();
      for (uint32_t r = 0; r < runs.size(); ++r)
        for (uint32_t t = m.outStart[runs[r].mid]; t < m.outStart[runs[r].mid + 1]; ++t) {
          // In order of the target (each run's targets come in order).
          const Target add{m.outTo[t], r, m.outMove[t]};
          size_t x = targets.size();
          targets.push_back(add);
          while (x > 0 && targets[x - 1].to > add.to) {
            targets[x] = targets[x - 1];
            --x;
          }
          targets[x] = add;
        }
      for (size_t t0 = 0; t0 < targets.size();) {
        size_t t1 = t0 + 1;
        while (t1 < targets.size() && targets[t1].to == targets[t0].to) ++t1;
        const uint64_t top = (hiShift < 64 ? hi << hiShift : 0) | (targets[t0].to << midShift);
        if (t1 == t0 + 1) {
          // One run leads here: its states, moved.
          const MidRun& r = runs[targets[t0].run];
          const int move = targets[t0].move;
          for (size_t x = r.begin; x < r.end; ++x, ++n) {
            outKeys[n] = top | (keys[x] & loMask);
            put(&outRes[n * k], &res[x * k], move, false);
          }
        } else if (t1 == t0 + 2) {
          // Two: merged by lo, equal ones added up.
          const MidRun& ra = runs[targets[t0].run];
          const MidRun& rb = runs[targets[t0 + 1].run];
          const int ma = targets[t0].move;
          const int mb = targets[t0 + 1].move;
          size_t a = ra.begin;
          size_t b = rb.begin;
          while (a < ra.end && b < rb.end) {
            const uint64_t la = keys[a] & loMask;
            const uint64_t lb = keys[b] & loMask;
            if (la <= lb) {
              outKeys[n] = top | la;
              put(&outRes[n * k], &res[a * k], ma, false);
              ++a;
              if (la == lb) {
                ++result_.merged;
                put(&outRes[n * k], &res[b * k], mb, true);
                ++b;
              }
            } else {
              outKeys[n] = top | lb;
              put(&outRes[n * k], &res[b * k], mb, false);
              ++b;
            }
            ++n;
          }
          for (; a < ra.end; ++a, ++n) {
            outKeys[n] = top | (keys[a] & loMask);
            put(&outRes[n * k], &res[a * k], ma, false);
          }
          for (; b < rb.end; ++b, ++n) {
            outKeys[n] = top | (keys[b] & loMask);
            put(&outRes[n * k], &res[b * k], mb, false);
          }
        } else {
          // More: merged by lo, equal ones added up.
          at.assign(t1 - t0, 0);
          for (size_t t = t0; t < t1; ++t) at[t - t0] = runs[targets[t].run].begin;
          for (;;) {
            size_t best = t1;
            uint64_t lo = 0;
            for (size_t t = t0; t < t1; ++t) {
              const size_t x = at[t - t0];
              if (x == runs[targets[t].run].end) continue;
              const uint64_t l = keys[x] & loMask;
              if (best == t1 || l < lo) {
                best = t;
                lo = l;
              }
            }
            if (best == t1) break;
            const size_t x = at[best - t0]++;
            const uint64_t key = top | lo;
            if (n > 0 && outKeys[n - 1] == key) {
              ++result_.merged;
              put(&outRes[(n - 1) * k], &res[x * k], targets[best].move, true);
            } else {
              outKeys[n] = key;
              put(&outRes[n * k], &res[x * k], targets[best].move, false);
              ++n;
            }
          }
        }
        t0 = t1;
      }
      g = e;
    }
    next.n = n;
  }

  // KW: the key's words when 1, else read from the walk.
  template <int KW>
  void Step(const std::vector<PlainStep>& steps, const SortedStates& cur, SortedStates& next) {
    const size_t kw = KW > 0 ? KW : static_cast<size_t>(f_.keyWords);
    const size_t k = static_cast<size_t>(res_.k);
    const size_t s = steps.size();
    // Each step's next source and the key it makes, and whether it has none left.
    std::vector<size_t> pos(s, 0);
    std::vector<uint64_t> head(s * kw, 0);
    std::vector<uint8_t> done(s, 0);
    const auto applies = [&](const PlainStep& st, const uint64_t* key) {
      for (const PlainStep::Word& w : st.words)
        if (((key[w.word] & w.mask) == 0) == st.covered) return false;
      return true;
    };
    const auto seek = [&](size_t t) {
      const PlainStep& st = steps[t];
      size_t e = pos[t];
      while (e < cur.n && !applies(st, &cur.keys[e * kw])) ++e;
      pos[t] = e;
      uint64_t* h = &head[t * kw];
      if (e == cur.n) {
        done[t] = 1;
        return;
      }
      std::copy_n(&cur.keys[e * kw], kw, h);
      for (const PlainStep::Word& w : st.words) h[w.word] += w.add;
    };
    // a < b as keys, the last word the highest.
    const auto less = [&](const uint64_t* a, const uint64_t* b) {
      for (size_t w = kw; w-- > 0;)
        if (a[w] != b[w]) return a[w] < b[w];
      return false;
    };
    const auto same = [&](const uint64_t* a, const uint64_t* b) {
      for (size_t w = 0; w < kw; ++w)
        if (a[w] != b[w]) return false;
      return true;
    };
    for (size_t t = 0; t < s; ++t) seek(t);
    size_t n = 0;
    for (;;) {
      size_t best = s;
      for (size_t t = 0; t < s; ++t) {
        if (done[t] != 0) continue;
        if (best == s || less(&head[t * kw], &head[best * kw])) best = t;
      }
      if (best == s) break;
      const uint64_t* h = &head[best * kw];
      const uint64_t* from = &cur.res[pos[best] * k];
      const int move = steps[best].move;
      if (n > 0 && same(&next.keys[(n - 1) * kw], h)) {
        ++result_.merged;
        uint64_t* to = &next.res[(n - 1) * k];
        if (move < 0) {
          for (size_t j = 0; j < k; ++j) to[j] = AddMod(to[j], from[j], res_.primes[j]);
        } else {
          res_.Apply(to, from, static_cast<size_t>(move), true);
        }
      } else {
        if ((n & 1023u) == 0) {
          pace_.Add(1024);
          GrowTo(next.keys, (n + 1024) * kw, budget_);
          GrowTo(next.res, (n + 1024) * k, budget_);
        }
        std::copy_n(h, kw, &next.keys[n * kw]);
        uint64_t* to = &next.res[n * k];
        if (move < 0) {
          std::copy_n(from, k, to);
        } else {
          res_.Apply(to, from, static_cast<size_t>(move), false);
        }
        ++n;
      }
      ++pos[best];
      seek(best);
    }
    next.n = n;
  }

  const Frontier& f_;
  const Residues& res_;
  Budget& budget_;
  Pace& pace_;
  FrontierResult& result_;
  SortedStates a_;
  SortedStates b_;
  const SortedStates* final_ = nullptr;
};

// ---------------------------------------------------------------------------------
// Dense: an array entry for each set of depths, the depth of column c the digit of
// weight base^c. A cell changes only the digits of the columns its moves span, so for
// each value of the other digits the entries of those digits are rewritten together,
// in place: the new value of each is a sum of old ones (a small matrix, the same for
// every value of the other digits). Several cells of a row are done while their
// digits' entries are in the cache.

// The dense walk's inner loop: out = a cell's matrix applied to in, both viewed as
// [hi][size][lo]; the terms of entry `to` are start[to]..start[to + 1], each an old
// entry times a factor (none: 1). Built a second time for processors with AVX2, which
// do four additions at once, and chosen when the program starts.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define DENSE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DENSE_CLONES
#endif

DENSE_CLONES SHORT_COPIES void ApplyMatrix(const uint64_t* __restrict in, uint64_t* __restrict out, size_t hi,
                                           size_t lo, size_t size, const uint32_t* start, const uint32_t* from,
                                           const FixedFactor* const* factor, uint64_t p) {
  const size_t stride = size * lo;
  for (size_t h = 0; h < hi; ++h) {
    const uint64_t* src = in + h * stride;
    uint64_t* dst = out + h * stride;
    for (size_t to = 0; to < size; ++to) {
      uint64_t* __restrict o = dst + to * lo;
      const uint32_t t0 = start[to];
      const uint32_t t1 = start[to + 1];
      if (t0 == t1) {
        for (size_t l = 0; l < lo; ++l) o[l] = 0;
        continue;
      }
      for (uint32_t t = t0; t < t1; ++t) {
        const uint64_t* __restrict x = src + from[t] * lo;
        const FixedFactor* ff = factor[t];
        if (ff != nullptr) {
          if (t == t0) {
            for (size_t l = 0; l < lo; ++l) o[l] = ff->Times(x[l]);
          } else {
            for (size_t l = 0; l < lo; ++l) o[l] = AddMod(o[l], ff->Times(x[l]), p);
          }
        } else if (t == t0) {
          for (size_t l = 0; l < lo; ++l) o[l] = x[l];
        } else {
          for (size_t l = 0; l < lo; ++l) o[l] = AddMod(o[l], x[l], p);
        }
      }
    }
  }
}

class DenseWalk {
 public:
  // The array entries the dense walk would take, 0 when they do not fit into 64 bits.
  static uint64_t Entries(const Frontier& f) {
    const uint64_t base = static_cast<uint64_t>(f.maxDepth) + 1;
    uint64_t n = 1;
    for (int32_t c = 0; c < f.cols; ++c) {
      if (n > std::numeric_limits<uint64_t>::max() / base / 64) return 0;
      n *= base;
    }
    return n;
  }

  DenseWalk(const Frontier& f, const Residues& res, Budget& budget, Pace& pace, FrontierResult& result)
      : f_(f), res_(res), budget_(budget), pace_(pace), result_(result), base_(static_cast<uint64_t>(f.maxDepth) + 1) {
    weight_.assign(static_cast<size_t>(f.cols) + 1, 1);
    for (int32_t c = 0; c < f.cols; ++c) weight_[static_cast<size_t>(c) + 1] = weight_[static_cast<size_t>(c)] * base_;
    entries_ = weight_.back();
    budget_.Take(entries_ * sizeof(uint64_t));
    array_.assign(entries_, 0);
  }
  ~DenseWalk() {
    Release(array_, budget_);
    Release(ping_, budget_);
    Release(pong_, budget_);
  }
  DenseWalk(const DenseWalk&) = delete;
  DenseWalk& operator=(const DenseWalk&) = delete;

  // The residues of the count, the walk taken on from cell `from` with the states
  // `states` (of the sorted walk), one prime after the other.
  std::vector<uint64_t> Run(int32_t from, const SortedStates& states) {
    result_.walk = FrontierWalk::Dense;
    std::vector<uint64_t> count(static_cast<size_t>(res_.k), 0);
    const size_t kw = static_cast<size_t>(f_.keyWords);
    std::vector<size_t> index(states.n);
    for (size_t e = 0; e < states.n; ++e) {
      size_t x = 0;
      for (int32_t c = 0; c < f_.cols; ++c)
        x += Get(&states.keys[e * kw], f_.profile[static_cast<size_t>(c)]) * weight_[static_cast<size_t>(c)];
      index[e] = x;
    }
    for (int j = 0; j < res_.k; ++j) {
      prime_ = j;
      std::fill(array_.begin(), array_.end(), 0);
      for (size_t e = 0; e < states.n; ++e)
        array_[index[e]] = states.res[e * static_cast<size_t>(res_.k) + static_cast<size_t>(j)];
      Walk(from);
      count[static_cast<size_t>(j)] = array_[0];
    }
    return count;
  }

 private:
  // A block: the cells c0..c1 of a row, done together on the entries of the digits
  // c0..c0+digits-1, `lanes` neighbouring values of the digits below c0 at a time.
  struct Block {
    int32_t c0 = 0;
    int32_t c1 = 0;
    int32_t digits = 0;
    size_t lanes = 1;
  };

  // Entries of a block's buffers: a few hundred kilobytes, so both stay in the cache.
  static constexpr size_t kBlockEntries = size_t{1} << 15;

  Block BlockFrom(int32_t c0) const {
    Block b;
    b.c0 = c0;
    b.lanes = kLanes;
    const auto digitsTo = [&](int32_t c1) { return std::min(f_.cols, c1 + f_.maxW) - c0; };
    b.c1 = c0;
    while (b.c1 + 1 < f_.cols && weight_[static_cast<size_t>(digitsTo(b.c1 + 1))] * b.lanes <= kBlockEntries) ++b.c1;
    b.digits = digitsTo(b.c1);
    return b;
  }

  // out = the matrix applied to in, both viewed as [hi][size][lo].
  void Apply(const uint64_t* in, uint64_t* out, size_t hi, size_t lo, const CellMatrix& m) const {
    ApplyMatrix(in, out, hi, lo, m.size, m.start.data(), m.from.data(), factor_.data(),
                res_.primes[static_cast<size_t>(prime_)]);
  }

  // The cells of one block in row r, for every value of the other digits. A block's
  // buffers hold a few neighbouring values ("lanes") of the digits below the block, or
  // where those are too few, of the digits above it, so that every run of entries a
  // cell reads is at least that long.
  SHORT_COPIES void DoBlock(int32_t r, const Block& b) {
    std::vector<CellMatrix> matrices;
    std::vector<int32_t> cells;
    for (int32_t c = b.c0; c <= b.c1; ++c)
      if (!f_.Excluded(r * f_.cols + c)) {
        matrices.push_back(MatrixAt(f_, r * f_.cols + c, base_, entries_));
        cells.push_back(c);
      }
    if (matrices.empty()) return;
    const size_t low = static_cast<size_t>(weight_[static_cast<size_t>(b.c0)]);  // values of the digits below
    const size_t mids = static_cast<size_t>(weight_[static_cast<size_t>(b.digits)]);
    const size_t his = static_cast<size_t>(entries_) / (low * mids);
    const bool lanesBelow = low >= kLanes;
    const size_t lanes = lanesBelow ? kLanes : std::min(kLanes, his);
    const size_t size = mids * lanes;
    if (ping_.size() < size) {
      GrowTo(ping_, size, budget_);
      GrowTo(pong_, size, budget_);
    }
    const size_t laneStride = lanesBelow ? 1 : mids * low;
    const size_t outer = lanesBelow ? his : low;
    const size_t inner = lanesBelow ? low : his;
    for (size_t u = 0; u < outer; ++u) {
      for (size_t v0 = 0; v0 < inner; v0 += lanes) {
        const size_t nl = std::min(lanes, inner - v0);
        uint64_t* base = array_.data() + (lanesBelow ? u * mids * low + v0 : v0 * mids * low + u);
        for (size_t x = 0; x < mids; ++x)
          for (size_t l = 0; l < nl; ++l) ping_[x * nl + l] = base[x * low + l * laneStride];
        uint64_t* in = ping_.data();
        uint64_t* out = pong_.data();
        for (size_t mi = 0; mi < matrices.size(); ++mi) {
          const CellMatrix& m = matrices[mi];
          SetFactors(m);
          const size_t lo = static_cast<size_t>(weight_[static_cast<size_t>(cells[mi] - b.c0)]) * nl;
          const size_t hi = mids * nl / (lo * m.size);
          Apply(in, out, hi, lo, m);
          std::swap(in, out);
        }
        for (size_t x = 0; x < mids; ++x)
          for (size_t l = 0; l < nl; ++l) base[x * low + l * laneStride] = in[x * nl + l];
        pace_.Add(mids * nl * matrices.size());
      }
    }
    if (prime_ == 0) result_.states += static_cast<uint64_t>(entries_) * matrices.size();
  }

  // The factor of each of the matrix's terms for this prime, none for a factor of 1.
  void SetFactors(const CellMatrix& m) {
    factor_.resize(m.move.size());
    for (size_t t = 0; t < m.move.size(); ++t) {
      const int mv = m.move[t];
      factor_[t] = mv >= 0 && !res_.factors[static_cast<size_t>(mv)].empty()
                       ? &res_.factors[static_cast<size_t>(mv)][static_cast<size_t>(prime_)]
                       : nullptr;
    }
  }

  static constexpr size_t kLanes = 16;

  void Walk(int32_t from) {
    for (int32_t i = from; i < f_.total;) {
      const Block b = BlockFrom(i % f_.cols);
      DoBlock(i / f_.cols, b);
      i += b.c1 - b.c0 + 1;
    }
  }

  const Frontier& f_;
  const Residues& res_;
  Budget& budget_;
  Pace& pace_;
  FrontierResult& result_;
  uint64_t base_;
  std::vector<uint64_t> weight_;  // [c]: base^c
  uint64_t entries_ = 0;
  std::vector<uint64_t> array_;
  std::vector<uint64_t> ping_;  // a block's entries, and the same after a cell
  std::vector<uint64_t> pong_;
  std::vector<const FixedFactor*> factor_;
  int prime_ = 0;
};

// Whether the dense walk takes over from the sorted one at a cell with `states`
// states: once its work (every entry of the array, once for each prime) costs less
// than the sorted walk's. A state of the sorted walk costs about 32 entries of the
// dense array (about 11 with one-bit depths, where the dense walk's steps are short).
bool DenseCheaper(uint64_t states, uint64_t entries, int primes, int32_t maxDepth) {
  return states * 32 >= entries * static_cast<uint64_t>(primes) * (maxDepth == 1 ? 3 : 1);
}

}  // namespace

FrontierResult CountByFrontier(const FrontierProblem& problem, size_t memoryBudget,
                               const std::function<bool()>& interrupted, FrontierWalk walk) {
  const Frontier f(problem);
  FrontierResult result;
  if (f.freeTotal == 0) {
    result.count = 1;
    return result;
  }
  if (f.Hopeless()) {
    result.count = 0;
    return result;
  }
  const Residues res(f, PrimesForBits(f.CountBits()));
  result.primes = res.k;
  Budget budget(memoryBudget);
  Pace pace(interrupted);
  try {
    std::vector<uint64_t> residues;
    if (!f.Plain() || walk == FrontierWalk::Hashed) {
      HashedWalk hashed(f, res, budget, pace, result);
      residues = hashed.Run();
    } else {
      const uint64_t entries = DenseWalk::Entries(f);
      // The dense walk when its array fits into the memory left with room for the
      // sorted states, and the states fill enough of it.
      const bool denseFits = entries != 0 && entries <= memoryBudget / sizeof(uint64_t) / 4;
      SortedWalk sorted(f, res, budget, pace, result);
      const int32_t reached = sorted.Run([&](size_t states) {
        if (!denseFits || walk == FrontierWalk::Sorted) return false;
        return walk == FrontierWalk::Dense || DenseCheaper(states, entries, res.k, f.maxDepth);
      });
      if (reached == f.total) {
        residues = sorted.Count();
      } else {
        DenseWalk dense(f, res, budget, pace, result);
        residues = dense.Run(reached, sorted.States());
      }
    }
    result.count = JoinResidues(residues, res.primes);
  } catch (const OutOfBudget&) {
    result = FrontierResult{};
    result.end = FrontierEnd::TooLarge;
  } catch (const CountInterrupted&) {
    const uint64_t states = result.states;
    result = FrontierResult{};
    result.states = states;
    result.end = FrontierEnd::Interrupted;
  }
  return result;
}

}  // namespace tiling
