// SPDX-License-Identifier: MIT
#include "engine/fast_engine.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TILING_X86_64 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define TILING_X86_64 0
#endif

#include "engine/errors.h"
#include "engine/plain_steps.h"

namespace tiling {

namespace {

// Bits 0..n-1, n from 0 to 32.
constexpr uint32_t LowBits(int n) { return n <= 0 ? 0u : (n >= 32 ? ~0u : ((1u << n) - 1u)); }
// Bits 0..n-1 of a word, n from 0 up (all of them from 64 on).
constexpr uint64_t LowBits64(int n) { return n <= 0 ? 0u : (n >= 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1u)); }
// Bits 0..n-1 of plane p's word: the columns 64p+1..n of a row.
constexpr uint64_t PlaneBits(int p, int n) { return LowBits64(n - 64 * p); }

// Bit counting and selection for the baseline build. std::popcount becomes a library
// call without the popcnt instruction, which the baseline target lacks.
struct BaselineBits {
  static int PopCount(uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
  }
  static int PopCount64(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
  }
  // Position of the set bit of `mask` that has `index` set bits below it (index less
  // than the number of set bits), a byte at a time: with up to eight sizes the first
  // byte always holds it, so the branches are predictable.
  static int Select(uint32_t mask, uint32_t index);
  static int Select64(uint64_t mask, uint32_t index) {
    const auto low = static_cast<uint32_t>(mask);
    const auto n = static_cast<uint32_t>(PopCount(low));
    return index < n ? Select(low, index) : 32 + Select(static_cast<uint32_t>(mask >> 32), index - n);
  }
};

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

int BaselineBits::Select(uint32_t mask, uint32_t index) {
  for (int shift = 0; shift < 32; shift += 8) {
    const auto byte = static_cast<size_t>((mask >> shift) & 0xFFu);
    const uint32_t n = kBytes.count[byte];
    if (index < n) return shift + kBytes.select[byte][index];
    index -= n;
  }
  return 31;  // not reached for an index below the number of set bits
}

#if TILING_X86_64
// The same with the instructions of x86-64-v3; only called from code built for it.
struct V3Bits {
  [[gnu::target("arch=x86-64-v3")]] static int PopCount(uint32_t x) { return std::popcount(x); }
  [[gnu::target("arch=x86-64-v3")]] static int Select(uint32_t mask, uint32_t index) {
    return std::countr_zero(_pdep_u32(1u << index, mask));
  }
};

// Whether the processor and the system support everything x86-64-v3 adds to the
// baseline: AVX and AVX2 with their register state saved by the system, BMI1, BMI2,
// F16C, FMA, LZCNT, MOVBE (and the v2 features: POPCNT among them).
bool ProcessorHasV3() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid(1, a, b, c, d);
  const unsigned leaf1 = c;
  auto has = [](unsigned reg, int bit) { return ((reg >> bit) & 1u) != 0; };
  // SSE3 0, SSSE3 9, FMA 12, CX16 13, SSE4.1 19, SSE4.2 20, MOVBE 22, POPCNT 23,
  // XSAVE 26, OSXSAVE 27, AVX 28, F16C 29.
  for (int bit : {0, 9, 12, 13, 19, 20, 22, 23, 26, 27, 28, 29})
    if (!has(leaf1, bit)) return false;
  __cpuid_count(7, 0, a, b, c, d);
  // BMI1 3, AVX2 5, BMI2 8.
  for (int bit : {3, 5, 8})
    if (!has(b, bit)) return false;
  __cpuid(0x80000000u, a, b, c, d);
  if (a < 0x80000001u) return false;
  __cpuid(0x80000001u, a, b, c, d);
  // LAHF-SAHF 0, LZCNT 5.
  if (!has(c, 0) || !has(c, 5)) return false;
  // The system saves the SSE and AVX registers.
  unsigned lo = 0, hi = 0;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (lo & 6u) == 6u;
}
#endif

// The stop flag of one pass at a time: always set.
constinit std::atomic<bool> stopAtOnce{true};

// The generator behind a RandomSource that is not a DefaultRandom: a virtual call
// per draw.
struct SourceDraws {
  RandomSource* source;
  uint64_t Below(uint64_t n) { return source->Random(n); }
};

}  // namespace

FastEngine::FastEngine(TileTable& table, Build build) : FillEngine(table) {
#if TILING_X86_64
  static const bool kV3 = ProcessorHasV3();
  v3_ = build == Build::Best && kV3;
#else
  (void)build;
#endif
  for (int t = 1; t <= kMaxTileTypes; ++t) type_[static_cast<size_t>(t)] = &Tiles_[t];
  // Room for the placements of a fill of some thousand cells; larger ones grow it.
  Pattern_.Placements.reserve(1024);
}

// ---------------------------------------------------------------------------------
// The grid

void FastEngine::CoverCell(int32_t row, int32_t col) {
  if (narrowRows_ && col < 32) {
    narrow_[static_cast<size_t>(row)] |= 1u << col;
    return;
  }
  const uint64_t bit = uint64_t{1} << (col % 64);
  const int p = col / 64;
  if (p == 0) {
    plane0_[static_cast<size_t>(row)] |= bit;
    return;
  }
  const size_t at = static_cast<size_t>(p - 1) * kGridRows + static_cast<size_t>(row);
  if (at >= wide_.size()) wide_.resize(static_cast<size_t>(p) * kGridRows, 0);
  wide_[at] |= bit;
}

void FastEngine::PlanePointers(int planes, std::array<uint64_t*, kPlanes>& into) {
  if (planes > 1 && wide_.size() < static_cast<size_t>(planes - 1) * kGridRows)
    wide_.resize(static_cast<size_t>(planes - 1) * kGridRows, 0);
  into[0] = plane0_.data();
  for (int p = 1; p < planes; ++p) into[static_cast<size_t>(p)] = wide_.data() + static_cast<size_t>(p - 1) * kGridRows;
}

void FastEngine::UseNarrowRows(bool narrow) {
  if (narrow == narrowRows_) return;
  if (narrow) {
    for (size_t r = 0; r < kGridRows; ++r) narrow_[r] = static_cast<uint32_t>(plane0_[r]);
  } else {
    for (size_t r = 0; r < kGridRows; ++r) plane0_[r] = (plane0_[r] & ~uint64_t{0xFFFFFFFFu}) | narrow_[r];
  }
  narrowRows_ = narrow;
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
  // a negative size fails before anything is cleared, a row past the grid in the
  // first column and a column past it when they are reached.
  if (cols < 0) ThrowRangeError();
  if (cols == 0) return;
  if (rows < 0) ThrowRangeError();
  const int32_t clear = rows > kMaxAreaCells ? 1 : std::min(cols, kMaxAreaCells);
  const int32_t down = std::min(rows, kMaxAreaCells);
  uint64_t keep0 = ~LowBits64(clear);
  if (narrowRows_) {
    const uint32_t keep = ~LowBits(clear);
    for (int32_t r = 0; r < down; ++r) narrow_[static_cast<size_t>(r)] &= keep;
    keep0 |= 0xFFFFFFFFu;
  }
  if (keep0 != ~uint64_t{0})
    for (int32_t r = 0; r < down; ++r) plane0_[static_cast<size_t>(r)] &= keep0;
  // A plane that takes no memory holds no covered cell.
  for (int p = 1; p * 64 < clear && static_cast<size_t>(p - 1) * kGridRows < wide_.size(); ++p) {
    const uint64_t keep = ~PlaneBits(p, clear);
    uint64_t* plane = &wide_[static_cast<size_t>(p - 1) * kGridRows];
    for (int32_t r = 0; r < down; ++r) plane[r] &= keep;
  }
  if (rows > kMaxAreaCells || cols > kMaxAreaCells) ThrowRangeError();
}

void FastEngine::ResetFillFromTable() {
  UnitSize_ = ComputeUnitSize();
  AreaCellsFromTable();
  ClearArea(Cols_, Rows_);
}

void FastEngine::ResetFill() {
  rulesOn_ = false;
  excludedOn_ = false;
  if (areaCached_ && table_.Revision() == areaRevision_ && cachedCutMode_ == cutMode_) {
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
    cachedCutMode_ = cutMode_;
    areaRevision_ = table_.Revision();
    areaCached_ = true;
  }
  gridRegular_ = true;
  StartEmptyFill(cachedAreaH_, cachedAreaW_);
  CoverExcluded();
}

void FastEngine::CoverExcluded() {
  excludedOn_ = excluded_.Any();
  if (!excludedOn_) return;
  // As the plain free-cell scan: the first free cell in row-major order, or the
  // area's last cell. The area has cells here, within the grid.
  const int planes = excluded_.WordsPerRow();
  auto rowWord = [&](int p, int32_t r) {
    uint64_t word = PlaneWord(p, r);
    if (p == 0 && narrowRows_) word = (word & ~uint64_t{0xFFFFFFFFu}) | narrow_[static_cast<size_t>(r)];
    return word;
  };
  for (int32_t r = 0; r < Rows_; ++r) {
    for (int p = 0; p < planes; ++p) {
      const uint64_t bits = excluded_.Word(r, p);
      if (bits == 0) continue;
      if (p == 0 && narrowRows_) narrow_[static_cast<size_t>(r)] |= static_cast<uint32_t>(bits);
      for (uint64_t rest = bits; rest != 0; rest &= rest - 1) {
        const int32_t col = 64 * p + std::countr_zero(rest);
        if (!(narrowRows_ && col < 32)) CoverCell(r, col);
      }
    }
  }
  for (int32_t r = 0; r < Rows_; ++r) {
    for (int p = 0; p < planes; ++p) {
      const uint64_t free = ~rowWord(p, r) & PlaneBits(p, Cols_);
      if (free != 0) {
        SetStartCell(64 * p + std::countr_zero(free), r);
        return;
      }
    }
  }
  SetStartCell(Cols_ - 1, Rows_ - 1);
}

void FastEngine::LoadSupplyFromTable() {
  ClearSupply();
  UnitSize_ = ComputeUnitSize();
  LoadTileRows();
}

void FastEngine::BuildSizeList() {
  // Every block size of the loaded types, upright and turned, in the order in which
  // the candidates are collected: by columns, then by rows.
  std::vector<std::pair<int32_t, int32_t>> found;
  found.reserve(static_cast<size_t>(2 * TileCount_));
  for (int t = 1; t <= TileCount_; ++t) {
    found.emplace_back(Tiles_[t].Width, Tiles_[t].Height);
    found.emplace_back(Tiles_[t].Height, Tiles_[t].Width);
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  const int n = static_cast<int>(found.size());
  sizeCount_ = n;
  sizeKeys_.assign(found.size(), SizeKey{});
  cachedSupply_.assign(found.size(), 0);
  typeOrder_.clear();
  maxRows_ = 0;
  maxCols_ = 0;
  sharedSizes_ = false;
  shapeCount_ = 0;
  for (int k = 0; k < n; ++k) {
    const auto [c, r] = found[static_cast<size_t>(k)];
    SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
    key.c = c;
    key.r = r;
    key.turned = static_cast<int32_t>(std::find(found.begin(), found.end(), std::pair{r, c}) - found.begin());
    // The turned size of a later one is listed later: the earlier one gives the shape.
    key.shape = key.turned < k ? sizeKeys_[static_cast<size_t>(key.turned)].shape : shapeCount_++;
    key.supply = Supply_.Find(r, c);
    cachedSupply_[static_cast<size_t>(k)] = Supply_.TilesAt(key.supply);
    key.typesBegin = static_cast<int32_t>(typeOrder_.size());
    for (int t = 1; t <= TileCount_; ++t) {
      const TTileType& tile = Tiles_[t];
      const bool upright = tile.Width == c && tile.Height == r;
      // The orientation draw 0 tries the tile upright first.
      if (upright || (tile.Height == c && tile.Width == r))
        typeOrder_.push_back(SizeType{t, static_cast<uint8_t>(upright ? 0 : 1)});
      if (upright) upright_[static_cast<size_t>(t)] = k;
      if (tile.Height == c && tile.Width == r) turned_[static_cast<size_t>(t)] = k;
    }
    key.typeCount = static_cast<int32_t>(typeOrder_.size()) - key.typesBegin;
    sharedSizes_ = sharedSizes_ || key.typeCount > 1;
    maxRows_ = std::max(maxRows_, r);
    maxCols_ = std::max(maxCols_, c);
  }
  for (int t = 1; t <= TileCount_; ++t) cachedCount_[static_cast<size_t>(t)] = Tiles_[t].Count;

  // FillWide's tables: the sizes no wider than w are the first narrowerThan_[w]; the
  // sizes of each height and of heights up to each.
  narrowerThan_.assign(static_cast<size_t>(maxCols_) + 1, 0);
  for (int k = 0; k < n; ++k) ++narrowerThan_[static_cast<size_t>(sizeKeys_[static_cast<size_t>(k)].c)];
  for (int32_t w = 1; w <= maxCols_; ++w)
    narrowerThan_[static_cast<size_t>(w)] += narrowerThan_[static_cast<size_t>(w - 1)];
  highExactlyWide_.assign(static_cast<size_t>(maxRows_) + 1, SizeMask{});
  shapeSizes_.assign(static_cast<size_t>(shapeCount_), SizeMask{});
  for (int k = 0; k < n; ++k) {
    const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
    const uint64_t bit = uint64_t{1} << (k % 64);
    highExactlyWide_[static_cast<size_t>(key.r)][static_cast<size_t>(k / 64)] |= bit;
    shapeSizes_[static_cast<size_t>(key.shape)][static_cast<size_t>(k / 64)] |= bit;
  }
  lowEnoughWide_.assign(static_cast<size_t>(maxRows_), SizeMask{});
  for (int32_t h = 1; h < maxRows_; ++h)
    for (int w = 0; w < kSizeWords; ++w)
      lowEnoughWide_[static_cast<size_t>(h)][static_cast<size_t>(w)] =
          lowEnoughWide_[static_cast<size_t>(h - 1)][static_cast<size_t>(w)] |
          highExactlyWide_[static_cast<size_t>(h)][static_cast<size_t>(w)];
  wideStock_.assign(static_cast<size_t>(shapeCount_), 0);

  narrowSizes_ = n <= kNarrowSizes && TileCount_ <= kNarrowTypes;
  inStock_ = 0;
  cachedInStock_ = 0;
  if (narrowSizes_) BuildNarrowSizes();
}

void FastEngine::BuildNarrowSizes() {
  const int n = sizeCount_;
  narrowEnough_.fill(0);
  lowEnough_.fill(0);
  highExactly_.fill(0);
  shapeBits_.fill(0);
  for (int k = 0; k < n; ++k) {
    const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
    SizeEntry& e = sizes_[static_cast<size_t>(k)];
    const int32_t c = key.c, r = key.r;
    e.c = static_cast<uint16_t>(c);
    e.r = static_cast<uint16_t>(r);
    e.bits = LowBits(c);
    e.turned = static_cast<uint8_t>(key.turned);
    e.turnedShift = static_cast<uint8_t>(31 - key.turned);
    e.shape = static_cast<uint8_t>(key.shape);
    shapeBits_[e.shape] |= 1u << k;
    const SizeType* order = &typeOrder_[static_cast<size_t>(key.typesBegin)];
    e.type0 = static_cast<uint8_t>(order[0].type);
    e.type1 = static_cast<uint8_t>(order[key.typeCount > 1 ? 1 : 0].type);
    // A square is the same size turned: the orientation draw does not matter.
    e.first = c == r ? 0 : order[0].first;
    e.general = key.typeCount > 2 || (key.typeCount == 2 && c != r && order[1].first != order[0].first);
    for (int turn = 0; turn < 2; ++turn) {
      Laid& laid = e.laid[static_cast<size_t>(turn)];
      const int32_t w = turn == 0 ? c : r;
      const int32_t h = turn == 0 ? r : c;
      for (int i = 0; i < 4; ++i) laid.below[static_cast<size_t>(i)] = i + 1 < h ? ~0u : 0u;
      laid.record = static_cast<uint32_t>(Pack(0, 0, w, h, e.type0) >> 20);
    }
    for (uint32_t coin = 0; coin < 2; ++coin) e.turnFlip[coin] = coin != e.first ? e.bits ^ LowBits(r) : 0u;
    const uint32_t bit = 1u << k;
    const int64_t supply = cachedSupply_[static_cast<size_t>(k)];
    if (supply > 0) inStock_ |= bit;
    for (int w = c; w <= kNarrowCols + 1; ++w) narrowEnough_[static_cast<size_t>(w)] |= bit;
    for (int h = r; h <= kMaxAreaCells; ++h) lowEnough_[static_cast<size_t>(h)] |= bit;
    highExactly_[static_cast<size_t>(r)] |= bit;
    cachedStock_[e.shape] = supply;
  }
  for (int t = 1; t <= TileCount_; ++t) narrowCount_[static_cast<size_t>(t)] = Tiles_[t].Count;
  cachedInStock_ = inStock_;
}

void FastEngine::LoadSupply() {
  if (tilesCached_ && table_.Revision() == tilesRevision_) {
    // Since the load that filled the cache only placements have changed the counts
    // and the supply, and only at the entries of the listed sizes.
    UnitSize_ = cachedTilesUnit_;
    for (int t = 1; t <= TileCount_; ++t) type_[static_cast<size_t>(t)]->Count = cachedCount_[static_cast<size_t>(t)];
    for (int k = 0; k < sizeCount_; ++k)
      Supply_.TilesAt(sizeKeys_[static_cast<size_t>(k)].supply) = cachedSupply_[static_cast<size_t>(k)];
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
  return CellCovered(row - 1, col - 1);
}

int32_t FastEngine::CoveredCells() const {
  if (Rows_ < 1 || Cols_ < 1) return 0;
  // Counting cell by cell would read a row or column past the grid and fail there.
  if (Rows_ > kMaxAreaCells || Cols_ > kMaxAreaCells) ThrowRangeError();
  int32_t count = 0;
  if (narrowRows_) {
    const uint32_t area = LowBits(Cols_);
    for (int32_t r = 0; r < Rows_; ++r) count += BaselineBits::PopCount(narrow_[static_cast<size_t>(r)] & area);
  }
  for (int p = 0; p * 64 < Cols_; ++p) {
    uint64_t area = PlaneBits(p, Cols_);
    if (p == 0 && narrowRows_) area &= ~uint64_t{0xFFFFFFFFu};
    if (area == 0) continue;
    for (int32_t r = 0; r < Rows_; ++r) count += BaselineBits::PopCount64(PlaneWord(p, r) & area);
  }
  return count;
}
uint32_t FastEngine::KeepingRules(uint32_t mask, int32_t sc, int32_t sr, const int32_t* count) const {
  uint32_t keep = 0;
  const bool typesApart = tracker_.TypesMatter();
  for (uint32_t rest = mask; rest != 0; rest &= rest - 1) {
    const int k = std::countr_zero(rest);
    const SizeEntry& e = sizes_[static_cast<size_t>(k)];
    if (tracker_.Breaks(sc, sr, e.c, e.r)) continue;
    if (typesApart && TypesLeftThere(k, sc, sr, count) < 1) continue;
    keep |= 1u << k;
  }
  return keep;
}

int64_t FastEngine::TypesLeftThere(int k, int32_t sc, int32_t sr, const int32_t* count) const {
  const SizeEntry& e = sizes_[static_cast<size_t>(k)];
  const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
  const SizeType* order = &typeOrder_[static_cast<size_t>(key.typesBegin)];
  int64_t left = 0;
  for (int i = 0; i < key.typeCount; ++i) {
    const int t = order[i].type;
    if (!tracker_.BreaksType(sc, sr, e.c, e.r, t)) left += count[t];
  }
  return left;
}

void FastEngine::PickTypeThere(int k, int32_t sc, int32_t sr, const int32_t* count, int64_t v, int& t,
                               int& first) const {
  const SizeEntry& e = sizes_[static_cast<size_t>(k)];
  const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
  const SizeType* order = &typeOrder_[static_cast<size_t>(key.typesBegin)];
  int64_t running = 0;
  for (int i = 0; i < key.typeCount; ++i) {
    const int u = order[i].type;
    if (tracker_.BreaksType(sc, sr, e.c, e.r, u)) continue;
    running += count[u];
    if (running >= v) {
      t = u;
      first = e.c == e.r ? 0 : order[i].first;
      return;
    }
  }
}

template <class Bits, class Gen, bool kRules, bool kExcluded, bool kShared>
[[gnu::always_inline]] inline FastEngine::FillExit FastEngine::Fill(Gen& source, const Passes& passes) {
  int32_t sr = StartRow_;
  int32_t sc = StartCol_;
  const int32_t rows = Rows_;
  const int32_t cols = Cols_;
  // An area without cells, or a start cell on a covered last cell, has no room. Here
  // cols is at most 31 and rows within the grid (a complete ResetFill).
  if (cols <= 0 || sr >= rows) return FillExit::NoCandidate;
  const uint32_t area = LowBits(cols);
  const uint32_t outside = ~area;
  // The start row, the cells outside the area counted as covered (bit 31 always is),
  // and the sizes in stock not higher than the rows from it down.
  uint32_t cur = narrow_[static_cast<size_t>(sr)] | outside;
  // The sizes in stock are those of the entry (or the restart) whose shape has tiles
  // left: the loop keeps only those not higher than the rows from the start row down
  // (the rows left only get fewer).
  uint32_t inStockBase = inStock_;
  uint32_t lowInStock = inStockBase & lowEnough_[static_cast<size_t>(rows - sr)];
  // The candidates: those of them not wider than the free cells from the start cell on.
  // With excluded cells, the sizes in stock of each height h that the first h rows
  // from the start row leave room for: the start cell's column free in each, and the
  // narrowest free run from it among them at least as wide.
  auto fitWithExcluded = [&] {
    uint32_t fit = 0;
    int32_t width = kNarrowCols;
    const int32_t down = std::min(rows - sr, maxRows_);
    for (int32_t i = 0; i < down; ++i) {
      const uint32_t free = ~(narrow_[static_cast<size_t>(sr + i)] | outside) >> sc;
      if ((free & 1u) == 0) break;
      width = std::min(width, std::countr_zero(~free));
      fit |= narrowEnough_[static_cast<size_t>(width)] & highExactly_[static_cast<size_t>(i + 1)];
    }
    return fit & lowInStock;  // fit has no size higher than the rows left
  };
  // The counts left, for the types kept apart: the engine's until the loop keeps them.
  std::array<int32_t, kMaxTileTypes + 1> countAtEntry;
  if constexpr (kRules)
    for (int t = 1; t <= TileCount_; ++t) countAtEntry[static_cast<size_t>(t)] = type_[static_cast<size_t>(t)]->Count;
  const int32_t* countNow = countAtEntry.data();
  auto candidatesNow = [&] {
    uint32_t fit = 0;
    if constexpr (kExcluded)
      fit = fitWithExcluded();
    else
      fit = narrowEnough_[static_cast<size_t>(std::countr_zero(cur >> sc))] & lowInStock;
    if constexpr (kRules) return KeepingRules(fit, sc, sr, countNow);
    return fit;
  };
  uint32_t candidates = candidatesNow();
  if (candidates == 0) return FillExit::NoCandidate;

  // What the passes change, in locals: the generator, the stock by shape (a size and
  // its turned size share it), the counts, the packed records and the free-cell
  // position (which a restart leaves as it was).
  Gen gen = source;
  const int sizeCount = sizeCount_;
  const int typeCount = TileCount_;
  std::array<int64_t, kNarrowSizes> stock;
  for (int k = 0; k < sizeCount; ++k)
    stock[sizes_[static_cast<size_t>(k)].shape] = Supply_.TilesAt(sizeKeys_[static_cast<size_t>(k)].supply);
  std::array<int32_t, kNarrowTypes + 1> count;
  for (int t = 1; t <= typeCount; ++t) count[static_cast<size_t>(t)] = type_[static_cast<size_t>(t)]->Count;
  // With types kept apart the type drawn is one that may go beside its neighbours.
  const bool typesApart = kRules && tracker_.TypesMatter();
  countNow = count.data();
  // Without kShared each shape has one type, and the loop leaves the counts as they
  // were at the entry or the restart, with the stock there (stockBase): a type's
  // count went down as its shape's stock did.
  const std::array<int64_t, kNarrowSizes> stockAtEntry = stock;
  const int64_t* stockBase = stockAtEntry.data();
  // A pass covers at least one free cell of the area: room for the whole area.
  MakePackedRoom(int64_t{cols} * rows);
  uint64_t* const packedWords = packed_.data();
  int32_t packed = packedCount_;
  int32_t packedBefore = packed;  // the records of this call start there
  // The start row in a packed record (it changes seldom).
  uint64_t rowRecord = Pack(0, sr, 0, 0, 0);
  // Without a stop flag from the host one pass at a time: a flag that is always set.
  const std::atomic<bool>* const stop = passes.stop != nullptr ? passes.stop : &stopAtOnce;
  // Without kShared every size has one type (sharedSizes_ is false).
  const bool sharedSizes = kShared && sharedSizes_;
  constexpr bool kOutputsAtOnce = std::is_same_v<Gen, Xoshiro256>;
  int32_t freeCol = FreeCol_;
  int32_t freeRow = FreeRow_;
  uint64_t restarts = 0;
  // The figures: at the entry, and of the fills ended by restarts in this call.
  const uint64_t placementsAtEntry = stats_.placements;
  const uint64_t fillsAtEntry = stats_.fills;
  uint64_t placementsBefore = 0;
  int32_t bestBefore = stats_.bestCovered;
  auto coveredSince = [&](int32_t from) {
    int32_t cells = 0;
    for (int32_t i = from; i < packed; ++i) cells += PackedW(packedWords[i]) * PackedH(packedWords[i]);
    return cells;
  };
  // The rows below the start row a block may reach.
  const int32_t rowsBelow = maxRows_ - 1;

  FillExit exit = FillExit::PassesDone;
  for (;;) {
    // The passes of one fill that place a tile: no call leaves this loop.
    for (;;) {
      // The size: one of the candidates, all equally likely.
      const auto n = static_cast<uint32_t>(Bits::PopCount(candidates));
      // A placement draws three times (size, type, orientation), each draw one output of
      // a Xoshiro256 whatever its range: those are taken at once, off the path from one
      // placement to the next.
      uint64_t typeOutput = 0;
      uint64_t coinOutput = 0;
      uint64_t sizeDraw = 0;
      if constexpr (kOutputsAtOnce) {
        const uint64_t sizeOutput = gen.Next();
        typeOutput = gen.Next();
        coinOutput = gen.Next();
        sizeDraw = Xoshiro256::Scale(sizeOutput, n);
      } else {
        sizeDraw = gen.Below(n);
      }
      const int k = Bits::Select(candidates, static_cast<uint32_t>(sizeDraw));
      const SizeEntry& e = sizes_[static_cast<size_t>(k)];
      // The tile type, weighted by the counts left. Their total is the stock of the
      // size (both sum the same counts), at least 1 for a size in stock; the first type
      // whose running total reaches the draw has a count of at least 1.
      int64_t total = stock[e.shape];
      // With types kept apart: of the types that may go there (at least 1, a candidate).
      if constexpr (kRules)
        if (typesApart && sharedSizes) total = TypesLeftThere(k, sc, sr, count.data());
      int t = e.type0;
      int first = e.first;
      if (!sharedSizes) {
        // Every size has one type, whose count is the total: the draw picks it.
        if constexpr (!kOutputsAtOnce) gen.Below(static_cast<uint64_t>(total));
      } else {
        const uint64_t typeDraw = kOutputsAtOnce ? Xoshiro256::Scale(typeOutput, static_cast<uint64_t>(total))
                                                 : gen.Below(static_cast<uint64_t>(total));
        const auto v = static_cast<int64_t>(typeDraw) + 1;
        // One type: its count is the total, which reaches the draw. Two: the second
        // when the first does not. No branch on either.
        t = count[e.type0] < v ? e.type1 : e.type0;
        if (e.general) [[unlikely]] {
          const SizeType* order = &typeOrder_[static_cast<size_t>(sizeKeys_[static_cast<size_t>(k)].typesBegin)];
          int64_t running = count[static_cast<size_t>(order[0].type)];
          int i = 0;
          while (running < v) running += count[static_cast<size_t>(order[++i].type)];
          t = order[i].type;
          first = order[i].first;
        }
        if constexpr (kRules)
          if (typesApart) PickTypeThere(k, sc, sr, count.data(), v, t, first);
      }
      // The orientation: the drawn size tried first, or the turned size; where that
      // does not fit, the drawn size, which does. The turned size is in stock with the
      // drawn one, so it fits (and keeps the rules) exactly when it is a candidate.
      // Chosen by masks, not branches: the draw is a coin toss. The shortest path from
      // the size to the block: the turned size's candidate bit spread over a mask, the
      // flip of the draw taken with it.
      // Below(2) is the output's top bit.
      const uint64_t coin = kOutputsAtOnce ? coinOutput >> 63 : gen.Below(2);
      uint32_t flip = e.turnFlip[static_cast<size_t>(coin)];
      // A type of its own orientation: the flip of its own.
      if (sharedSizes && e.general) [[unlikely]]
        flip = static_cast<int>(coin) != first ? e.turnFlip[0] | e.turnFlip[1] : 0u;
      uint32_t turnedFits = static_cast<uint32_t>(static_cast<int32_t>(candidates << e.turnedShift) >> 31);
      // With types kept apart the turned size may be a candidate for another type only.
      if constexpr (kRules)
        if (typesApart && tracker_.BreaksType(sc, sr, e.r, e.c, t)) turnedFits = 0;
      const uint32_t block = (e.bits ^ (flip & turnedFits)) << sc;
      const bool turn = (static_cast<int>(coin) != first) & (turnedFits != 0);
      const uint32_t pick = 0u - static_cast<uint32_t>(turn);
      const Laid& laid = e.laid[static_cast<size_t>(turn)];
      auto laidRows = [&] { return static_cast<int32_t>(e.r ^ ((e.c ^ e.r) & pick)); };

      // Cover the block, record it and take the tile from the stock.
      cur |= block;
      uint32_t* row = &narrow_[static_cast<size_t>(sr)];
      row[0] |= block;
      // The four rows below are all written (an empty mask below the block's end),
      // so that no branch depends on its height; the rows after the area are empty.
      const std::array<uint32_t, 4> below = laid.below;
      for (size_t i = 0; i < 4; ++i) row[i + 1] |= block & below[i];
      if (rowsBelow > 4) [[unlikely]]
        for (int32_t i = 5, rowsLaid = laidRows(); i < rowsLaid; ++i) row[i] |= block;
      if constexpr (kRules) {
        const auto c = static_cast<int32_t>(e.c ^ ((e.c ^ e.r) & pick));
        tracker_.Place(sc, sr, c, laidRows(), t);
      }
      // Pack(sc, sr, c, r, t), the sides as laid.
      const uint32_t record = kShared ? (laid.record & 0xFFFFFu) | static_cast<uint32_t>(t) << 20 : laid.record;
      packedWords[packed++] = rowRecord | static_cast<uint32_t>(sc) | uint64_t{record} << 20;
      if constexpr (kShared) --count[static_cast<size_t>(t)];
      // The shape leaves the stock with its last tile; no branch on it either (a branch
      // measured no faster with a large stock and slower on the sample, whose shapes run
      // out in most fills).
      const uint32_t gone = 0u - static_cast<uint32_t>(--stock[e.shape] <= 0);
      lowInStock &= ~(shapeBits_[e.shape] & gone);

      // The next start cell: in the start row or further down (every cell before the
      // old start cell is covered), or the area's last cell.
      if (cur != ~0u) {
        sc = std::countr_zero(~cur);
      } else {
        do ++sr;
        while (sr < rows && (narrow_[static_cast<size_t>(sr)] & area) == area);
        if (sr == rows) {
          sr = rows - 1;
          sc = cols - 1;
        } else {
          rowRecord = Pack(0, sr, 0, 0, 0);
          cur = narrow_[static_cast<size_t>(sr)] | outside;
          sc = std::countr_zero(~cur);
          lowInStock &= lowEnough_[static_cast<size_t>(rows - sr)];
        }
      }
      if (sc == cols - 1 && sr == rows - 1) {
        exit = FillExit::LastCell;
        break;
      }
      if (stop->load(std::memory_order_relaxed)) break;
      candidates = candidatesNow();
      if (candidates == 0) [[unlikely]]
        break;
    }
    // The free-cell position follows the last placement (a restart leaves it as it
    // was): set here, once per fill, not after every placement.
    freeCol = sc + 1;
    freeRow = sr + 1;
    // At the last cell or on a stop the candidates are those of the last placement.
    if (candidates != 0) goto done;

    // Dead ends, one pass each, until a fill finds a candidate at its first cell. The
    // free-cell position is not the last cell (that ended the loop above).
    do {
      if (kRules || kExcluded || passes.quietHost == nullptr) {
        exit = FillExit::NoCandidate;
        goto done;
      }
      // The figures are current at every dead end, the rest of the state is not.
      coveredNow_ += coveredSince(packedBefore);
      placementsBefore += static_cast<uint64_t>(packed - packedBefore);
      packedBefore = packed;
      bestBefore = std::max(bestBefore, coveredNow_);
      stats_.placements = placementsAtEntry + placementsBefore;
      stats_.fills = fillsAtEntry + restarts;
      stats_.bestCovered = bestBefore;
      // Across the host's calls the state that goes on waits in the engine, not in
      // registers the calls keep (which would leave the placement loop's values in
      // memory).
      source = gen;
      StartCol_ = sc;
      StartRow_ = sr;
      FreeCol_ = freeCol;
      FreeRow_ = freeRow;
      packedCount_ = packed;
      SearchHost& host = *passes.quietHost;
      host.ProcessMessages();
      const bool within = host.WithinLimit(passes.start, passes.maxRunSecs);
      const uint64_t revision = within ? table_.Revision() : 0;
      const bool sameTable = areaCached_ && revision == areaRevision_ && tilesCached_ && revision == tilesRevision_;
      // The first restart drops the placements written out before this call (may
      // free memory: before the state comes back).
      if (within && sameTable && restarts == 0) Pattern_.Placements.clear();
      gen = source;
      sc = StartCol_;
      sr = StartRow_;
      freeCol = FreeCol_;
      freeRow = FreeRow_;
      packed = packedCount_;
      if (!within) {
        exit = FillExit::TimeUp;
        goto done;
      }
      if (!sameTable) {
        exit = FillExit::TableChanged;
        goto done;
      }
      // The restart, as ResetFill and LoadSupply make it from what they keep at an
      // unchanged revision.
      coveredNow_ = 0;
      packed = 0;
      packedBefore = 0;
      ++restarts;
      // The fill covered no row below the start row's blocks.
      for (int32_t i = 0, touched = std::min(rows, sr + maxRows_); i < touched; ++i)
        narrow_[static_cast<size_t>(i)] &= outside;
      stock = cachedStock_;
      count = narrowCount_;
      stockBase = cachedStock_.data();
      inStockBase = cachedInStock_;
      sc = 0;
      sr = 0;
      rowRecord = 0;
      cur = narrow_[0] | outside;
      lowInStock = inStockBase & lowEnough_[static_cast<size_t>(rows)];
      if (stop->load(std::memory_order_relaxed)) goto done;
      candidates = candidatesNow();
    } while (candidates == 0);
  }

done:
  source = gen;
  StartCol_ = sc;
  StartRow_ = sr;
  FreeCol_ = freeCol;
  FreeRow_ = freeRow;
  uint32_t inStock = inStockBase;
  for (int k = 0; k < sizeCount; ++k) {
    const SizeEntry& e = sizes_[static_cast<size_t>(k)];
    Supply_.TilesAt(sizeKeys_[static_cast<size_t>(k)].supply) = stock[e.shape];
    if (stock[e.shape] <= 0) inStock &= ~(1u << k);
  }
  inStock_ = inStock;
  for (int u = 1; u <= typeCount; ++u) {
    auto left = static_cast<int64_t>(count[static_cast<size_t>(u)]);
    if constexpr (!kShared) {
      const uint8_t shape = sizes_[static_cast<size_t>(upright_[static_cast<size_t>(u)])].shape;
      left -= stockBase[shape] - stock[shape];
    }
    type_[static_cast<size_t>(u)]->Count = static_cast<int32_t>(left);
  }
  if (restarts != 0) {
    // What the restarts' ResetFill and LoadSupply would have left.
    UnitSize_ = cachedTilesUnit_;
    Pattern_.AreaH = cachedAreaH_;
    Pattern_.AreaW = cachedAreaW_;
  }
  packedCount_ = packed;
  coveredNow_ += coveredSince(packedBefore);
  stats_.placements = placementsAtEntry + placementsBefore + static_cast<uint64_t>(packed - packedBefore);
  stats_.fills = fillsAtEntry + restarts;
  // The cells covered only grow within a fill.
  stats_.bestCovered = std::max(bestBefore, coveredNow_);
  return exit;
}

template <class Gen, bool kRules, bool kExcluded, bool kShared>
FastEngine::FillExit FastEngine::FillBaseline(Gen& gen, const Passes& passes) {
  return Fill<BaselineBits, Gen, kRules, kExcluded, kShared>(gen, passes);
}

template <class Gen, bool kRules, bool kExcluded, bool kShared>
#if TILING_X86_64
[[gnu::target("arch=x86-64-v3")]]
#endif
FastEngine::FillExit
FastEngine::FillV3(Gen& gen, const Passes& passes) {
#if TILING_X86_64
  return Fill<V3Bits, Gen, kRules, kExcluded, kShared>(gen, passes);
#else
  return Fill<BaselineBits, Gen, kRules, kExcluded, kShared>(gen, passes);
#endif
}

template <class Gen>
FastEngine::FillExit FastEngine::FillBest(Gen& gen, const Passes& passes) {
  if (excludedOn_) {
    if (v3_) return rulesOn_ ? FillV3<Gen, true, true, true>(gen, passes) : FillV3<Gen, false, true, true>(gen, passes);
    return rulesOn_ ? FillBaseline<Gen, true, true, true>(gen, passes)
                    : FillBaseline<Gen, false, true, true>(gen, passes);
  }
  if (rulesOn_)
    return v3_ ? FillV3<Gen, true, false, true>(gen, passes) : FillBaseline<Gen, true, false, true>(gen, passes);
  // The plain fill has its own build for tile sets whose sizes have one type each,
  // which makes the type draw no arithmetic at all.
  if (sharedSizes_)
    return v3_ ? FillV3<Gen, false, false, true>(gen, passes) : FillBaseline<Gen, false, false, true>(gen, passes);
  return v3_ ? FillV3<Gen, false, false, false>(gen, passes) : FillBaseline<Gen, false, false, false>(gen, passes);
}

// ---------------------------------------------------------------------------------
// Every other fill: wide areas, many sizes or many tile types

template <class Gen>
FastEngine::FillExit FastEngine::FillWide(Gen& source, const Passes& passes) {
  int32_t sr = StartRow_;
  int32_t sc = StartCol_;
  const int32_t rows = Rows_;
  const int32_t cols = Cols_;
  // An area without cells, or a start cell on a covered last cell, has no room; the
  // area lies within the grid (a complete ResetFill).
  if (cols <= 0 || sr >= rows) return FillExit::NoCandidate;
  const int planes = (cols + 63) / 64;
  std::array<uint64_t*, kPlanes> plane{};
  PlanePointers(planes, plane);
  const int words = (sizeCount_ + 63) / 64;
  const bool excluded = excludedOn_;
  const bool rules = rulesOn_;

  // The stock by shape, and the sizes in stock.
  std::vector<int64_t>& stock = wideStock_;
  for (const SizeKey& key : sizeKeys_) stock[static_cast<size_t>(key.shape)] = Supply_.TilesAt(key.supply);
  SizeMask inStock{};
  for (int k = 0; k < sizeCount_; ++k)
    if (stock[static_cast<size_t>(sizeKeys_[static_cast<size_t>(k)].shape)] > 0)
      inStock[static_cast<size_t>(k / 64)] |= uint64_t{1} << (k % 64);
  // Those not higher than the rows from the start row down (the rows left only get
  // fewer).
  auto lowOf = [&](int32_t rowsLeft) {
    SizeMask low = inStock;
    if (rowsLeft < maxRows_)
      for (int w = 0; w < words; ++w)
        low[static_cast<size_t>(w)] &= lowEnoughWide_[static_cast<size_t>(rowsLeft)][static_cast<size_t>(w)];
    return low;
  };
  SizeMask lowInStock = lowOf(rows - sr);

  // The free cells of row r from column c rightwards, at most `cap` of them.
  auto freeRun = [&](int32_t r, int32_t c, int32_t cap) {
    const int32_t end = std::min(cols, c + cap);
    int32_t col = c;
    while (col < end) {
      const uint64_t covered = plane[static_cast<size_t>(col / 64)][r] >> (col % 64);
      if (covered != 0) {
        col += std::countr_zero(covered);
        break;
      }
      col += 64 - col % 64;
    }
    return std::min(col, end) - c;
  };
  // The first free cell of row r from column c on, or -1.
  auto nextFree = [&](int32_t r, int32_t c) {
    for (int32_t col = c; col < cols;) {
      const uint64_t free = ~plane[static_cast<size_t>(col / 64)][r] >> (col % 64);
      if (free != 0) {
        const int32_t at = col + std::countr_zero(free);
        return at < cols ? at : -1;
      }
      col += 64 - col % 64;
    }
    return -1;
  };
  // The candidates: as Fill's, the sizes no wider than the free cells from the start
  // cell (the first narrowerThan_[run] of the list) among those in stock and not too
  // high; with excluded cells read row by row; with laying rules those that keep them.
  auto candidatesNow = [&] {
    SizeMask fit{};
    auto addPrefix = [&](int32_t run, const SizeMask* of) {
      const int32_t n = narrowerThan_[static_cast<size_t>(std::min(run, maxCols_))];
      for (int w = 0; w < words && 64 * w < n; ++w) {
        uint64_t bits = n - 64 * w >= 64 ? ~uint64_t{0} : LowBits64(n - 64 * w);
        if (of != nullptr) bits &= (*of)[static_cast<size_t>(w)];
        fit[static_cast<size_t>(w)] |= bits;
      }
    };
    if (!excluded) {
      addPrefix(freeRun(sr, sc, maxCols_), nullptr);
    } else {
      int32_t width = maxCols_;
      const int32_t down = std::min(rows - sr, maxRows_);
      for (int32_t i = 0; i < down; ++i) {
        width = std::min(width, freeRun(sr + i, sc, width));
        if (width == 0) break;
        addPrefix(width, &highExactlyWide_[static_cast<size_t>(i + 1)]);
      }
    }
    for (int w = 0; w < words; ++w) fit[static_cast<size_t>(w)] &= lowInStock[static_cast<size_t>(w)];
    if (rules) {
      for (int w = 0; w < words; ++w)
        for (uint64_t rest = fit[static_cast<size_t>(w)]; rest != 0; rest &= rest - 1) {
          const int k = 64 * w + std::countr_zero(rest);
          const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
          if (tracker_.Breaks(sc, sr, key.c, key.r)) fit[static_cast<size_t>(w)] &= ~(uint64_t{1} << (k % 64));
        }
    }
    return fit;
  };
  auto countOf = [&](const SizeMask& mask) {
    int n = 0;
    for (int w = 0; w < words; ++w) n += BaselineBits::PopCount64(mask[static_cast<size_t>(w)]);
    return n;
  };
  auto has = [](const SizeMask& mask, int k) { return ((mask[static_cast<size_t>(k / 64)] >> (k % 64)) & 1u) != 0; };

  SizeMask candidates = candidatesNow();
  int n = countOf(candidates);
  if (n == 0) return FillExit::NoCandidate;

  // Room for the whole area: a pass covers at least one free cell of it.
  MakePackedRoom(int64_t{cols} * rows);
  uint64_t* const packedWords = packed_.data();
  int32_t packed = packedCount_;
  const int32_t packedBefore = packed;
  int32_t covered = 0;
  // Without a stop flag from the host one pass at a time: a flag that is always set.
  const std::atomic<bool>* const stop = passes.stop != nullptr ? passes.stop : &stopAtOnce;
  Gen gen = source;
  FillExit exit = FillExit::PassesDone;
  for (;;) {
    // The size: one of the candidates, all equally likely.
    uint32_t index = static_cast<uint32_t>(gen.Below(static_cast<uint64_t>(n)));
    int w = 0;
    for (;; ++w) {
      const auto inWord = static_cast<uint32_t>(BaselineBits::PopCount64(candidates[static_cast<size_t>(w)]));
      if (index < inWord) break;
      index -= inWord;
    }
    const int k = 64 * w + BaselineBits::Select64(candidates[static_cast<size_t>(w)], index);
    const SizeKey& key = sizeKeys_[static_cast<size_t>(k)];
    // The tile type, weighted by the counts left: the first whose running total
    // reaches the draw (their total is the size's stock).
    const int64_t total = stock[static_cast<size_t>(key.shape)];
    const auto v = static_cast<int64_t>(gen.Below(static_cast<uint64_t>(total))) + 1;
    const SizeType* order = &typeOrder_[static_cast<size_t>(key.typesBegin)];
    int i = 0;
    for (int64_t running = type_[static_cast<size_t>(order[0].type)]->Count; running < v;)
      running += type_[static_cast<size_t>(order[++i].type)]->Count;
    const int t = order[i].type;
    // The orientation: the drawn size tried first, or the turned size; where that
    // does not fit, the drawn size, which does. The turned size is in stock with the
    // drawn one, so it fits (and keeps the rules) exactly when it is a candidate.
    const bool turnFirst = gen.Below(2) != order[i].first;
    const SizeKey& laid = turnFirst && has(candidates, key.turned) ? sizeKeys_[static_cast<size_t>(key.turned)] : key;
    const int32_t bw = laid.c;
    const int32_t bh = laid.r;

    // Cover the block, record it and take the tile from the stock.
    const int32_t end = sc + bw;
    for (int p = sc / 64; p * 64 < end; ++p) {
      const uint64_t bits = PlaneBits(p, end) & ~PlaneBits(p, sc);
      uint64_t* column = plane[static_cast<size_t>(p)];
      for (int32_t r = sr; r < sr + bh; ++r) column[r] |= bits;
    }
    if (rules) tracker_.Place(sc, sr, bw, bh);
    packedWords[packed++] = Pack(sc, sr, bw, bh, t);
    covered += bw * bh;
    --type_[static_cast<size_t>(t)]->Count;
    if (--stock[static_cast<size_t>(key.shape)] <= 0) {
      const SizeMask& gone = shapeSizes_[static_cast<size_t>(key.shape)];
      for (int x = 0; x < words; ++x) {
        inStock[static_cast<size_t>(x)] &= ~gone[static_cast<size_t>(x)];
        lowInStock[static_cast<size_t>(x)] &= ~gone[static_cast<size_t>(x)];
      }
    }

    // The next start cell: in the start row or further down (every cell before the
    // old start cell is covered), or the area's last cell.
    if (const int32_t at = nextFree(sr, end); at >= 0) {
      sc = at;
    } else {
      int32_t at2 = -1;
      while (++sr < rows && (at2 = nextFree(sr, 0)) < 0) {
      }
      if (sr == rows) {
        sr = rows - 1;
        sc = cols - 1;
      } else {
        sc = at2;
        lowInStock = lowOf(rows - sr);
      }
    }
    if (sc == cols - 1 && sr == rows - 1) {
      exit = FillExit::LastCell;
      break;
    }
    if (stop->load(std::memory_order_relaxed)) break;
    candidates = candidatesNow();
    n = countOf(candidates);
    if (n == 0) {
      exit = FillExit::NoCandidate;
      break;
    }
  }

  source = gen;
  StartCol_ = sc;
  StartRow_ = sr;
  // The free-cell position follows the last placement.
  FreeCol_ = sc + 1;
  FreeRow_ = sr + 1;
  for (const SizeKey& key : sizeKeys_) Supply_.TilesAt(key.supply) = stock[static_cast<size_t>(key.shape)];
  if (narrowSizes_) {
    for (int k = 0; k < sizeCount_; ++k)
      if (stock[static_cast<size_t>(sizeKeys_[static_cast<size_t>(k)].shape)] <= 0) inStock_ &= ~(1u << k);
  }
  packedCount_ = packed;
  stats_.placements += static_cast<uint64_t>(packed - packedBefore);
  coveredNow_ += covered;
  stats_.bestCovered = std::max(stats_.bestCovered, coveredNow_);
  return exit;
}

// ---------------------------------------------------------------------------------
// The plain steps, for a grid or supply that no fill made

// The grid as the plain steps read and write it.
class FastEngine::GridCells {
 public:
  explicit GridCells(FastEngine& engine) : engine_(engine) {}
  bool Covered(int row, int col) const {
    Check(row, col);
    return engine_.CellCovered(row - 1, col - 1);
  }
  void Cover(int row, int col) {
    Check(row, col);
    engine_.CoverCell(row - 1, col - 1);
  }

 private:
  static void Check(int row, int col) {
    if (row < 1 || row > kMaxAreaCells || col < 1 || col > kMaxAreaCells) ThrowRangeError();
  }
  FastEngine& engine_;
};

void FastEngine::TakePlaced(int chosen) {
  TakeFromStock(chosen);
  if (!supplyRegular_ || !narrowSizes_) return;
  // The chosen type is one of the loaded ones; the size list's stock follows the
  // supply.
  const TTileType& t = *type_[static_cast<size_t>(chosen)];
  if (Supply_.Get(t.Height, t.Width) <= 0) inStock_ &= ~(1u << upright_[static_cast<size_t>(chosen)]);
  if (t.Height != t.Width && Supply_.Get(t.Width, t.Height) <= 0)
    inStock_ &= ~(1u << turned_[static_cast<size_t>(chosen)]);
}

// ---------------------------------------------------------------------------------
// The search

FillEngine::PassEnd FastEngine::Pass(const FillRun& run, bool lastCellReached) {
  const bool narrow = narrowSizes_ && Cols_ <= kNarrowCols;
  // Tiles of one type kept apart beyond the narrow loop's reach: the plain steps, which
  // draw a type among those that may go there.
  const bool typesApartWide = !narrow && rulesOn_ && tracker_.TypesMatter();
  if (!gridRegular_ || !supplyRegular_ || typesApartWide) {
    GridCells cells(*this);
    // A fit table of zeros at every pass, as a fresh one.
    if (plainFit_.Dirty()) plainFit_.Clear();
    int chosen = 0;
    const PassEnd end = PlainPass(cells, plainFit_, run, chosen);
    if (end == PassEnd::Placed) TakePlaced(chosen);
    return end;
  }
  // How far the inner loop goes: without a stop flag from the host one pass at a
  // time, for the host's stop check; with one, whole fills, and with quiet dead ends
  // from one dead end to the next. In the pass after the last cell was reached only
  // that pass is made: its completion check follows.
  Passes passes;
  if (!lastCellReached) {
    passes.stop = run.stop;
    if (run.quietDeadEnds) {
      passes.quietHost = &run.host;
      passes.start = run.start;
      passes.maxRunSecs = run.limitSecs;
    }
  }
  UseNarrowRows(narrow);
  // The generator: a DefaultRandom is copied into the inner loop and back, any other
  // generator is called through its interface.
  SourceDraws sourceDraws{&run.rng};
  FillExit e = FillExit::NoCandidate;
  if (narrow)
    e = run.plainRandom != nullptr ? FillBest(run.plainRandom->Generator(), passes) : FillBest(sourceDraws, passes);
  else
    e = run.plainRandom != nullptr ? FillWide(run.plainRandom->Generator(), passes) : FillWide(sourceDraws, passes);
  switch (e) {
    case FillExit::NoCandidate:
      break;
    case FillExit::PassesDone:
    case FillExit::LastCell:
      // Every pass the inner loop made is complete, its tile taken from the stock.
      return PassEnd::Placed;
    case FillExit::TimeUp:
      return PassEnd::DeadEndPast;
    case FillExit::TableChanged:
      return PassEnd::DeadEndWithin;
  }
  return PassEnd::NotPlaced;
}

std::unique_ptr<FillEngine> FastEngine::NewOfSameKind(TileTable& table) const {
  return std::make_unique<FastEngine>(table, v3_ ? Build::Best : Build::Baseline);
}

bool FastEngine::SameKindAs(const FillEngine& other) const {
  const auto* fast = dynamic_cast<const FastEngine*>(&other);
  return fast != nullptr && fast->v3_ == v3_;
}

void FastEngine::AdoptFill(FillEngine& other) {
  auto& from = dynamic_cast<FastEngine&>(other);
  AdoptState(from);
  narrow_ = from.narrow_;
  narrowRows_ = from.narrowRows_;
  plane0_ = from.plane0_;
  wide_ = from.wide_;
  excludedOn_ = from.excludedOn_;
  // This engine's conversions of its own table may be older than the fill taken over.
  gridRegular_ = false;
  supplyRegular_ = false;
  unitCached_ = false;
  areaCached_ = false;
  tilesCached_ = false;
}

std::unique_ptr<FillEngine> MakeFastEngine(TileTable& table) { return std::make_unique<FastEngine>(table); }

std::unique_ptr<FillEngine> MakeFastEngineBaseline(TileTable& table) {
  return std::make_unique<FastEngine>(table, FastEngine::Build::Baseline);
}

}  // namespace tiling
