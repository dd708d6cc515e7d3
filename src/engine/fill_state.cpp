// SPDX-License-Identifier: MIT
#include "engine/fill_state.h"

#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "engine/convert.h"
#include "engine/cut_edges.h"
#include "engine/errors.h"

namespace tiling {

namespace {
// Truncating division of two 32-bit values; the one quotient that does not fit
// (INT32_MIN / -1) wraps, as 32-bit arithmetic without overflow checks does.
int32_t Div32(int32_t a, int32_t b) {
  if (b == 0) ThrowDivisionByZero();
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

int32_t NarrowOrRange(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) ThrowRangeError();
  return static_cast<int32_t>(v);
}
}  // namespace

int32_t FillState::UnitFromTable() {
  const int rows = table_.RowCount();
  std::vector<int32_t> sides;
  sides.reserve(static_cast<size_t>(rows > 1 ? 2 * (rows - 1) : 0));
  for (int r = 1; r < rows; ++r) {
    sides.push_back(StrToInt(table_.Cell(kColHeight, r)));
    sides.push_back(StrToInt(table_.Cell(kColWidth, r)));
  }
  const int32_t unit = ArrayGCD(sides);
  // The up-downs' lower end is a 16-bit value.
  if (unit < -32768 || unit > 32767) ThrowRangeError();
  table_.SetHeightStep(unit);
  if (unit == 0) ThrowDivisionByZero();
  table_.SetAreaHeight((table_.AreaHeight() * unit) / unit);
  table_.SetWidthStep(unit);
  table_.SetAreaWidth((table_.AreaWidth() * unit) / unit);
  return unit;
}

void FillState::AreaCellsFromTable() {
  if (cutMode_ != TCutMode::None && UnitSize_ > 0) {
    Cols_ = NarrowOrRange(CutCells(table_.AreaWidth(), UnitSize_));
    Rows_ = NarrowOrRange(CutCells(table_.AreaHeight(), UnitSize_));
    return;
  }
  Cols_ = NarrowOrRange(table_.AreaWidth() / UnitSize_);
  Rows_ = NarrowOrRange(table_.AreaHeight() / UnitSize_);
}

void FillState::CopyPatternInto(TSavedfig& dest) const {
  if (&dest == &Pattern_) return;
  dest.Placements.clear();
  dest.Placements.reserve(Pattern_.Placements.size() + static_cast<size_t>(packedCount_));
  dest.Placements.insert(dest.Placements.end(), Pattern_.Placements.begin(), Pattern_.Placements.end());
  AppendPacked(dest);
  dest.AreaW = Pattern_.AreaW;
  dest.AreaH = Pattern_.AreaH;
  dest.Exclusions = Pattern_.Exclusions;
  dest.Cut = Pattern_.Cut;
}

namespace {
// The packed placements as a range of their types' stamps: vector::insert copies
// them in place in one pass, without a capacity check and an end pointer written
// back per record; their corner and sides are filled in after.
class StampReader {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = TPlacedTile;
  using difference_type = std::ptrdiff_t;
  using pointer = const TPlacedTile*;
  using reference = const TPlacedTile&;

  StampReader() = default;
  StampReader(const uint64_t* word, const TPlacedTile* stamps) : word_(word), stamps_(stamps) {}
  const TPlacedTile& operator*() const { return stamps_[*word_ >> FillState::kPackedTypeShift]; }
  const TPlacedTile* operator->() const { return &**this; }
  StampReader& operator++() {
    ++word_;
    return *this;
  }
  StampReader operator++(int) {
    StampReader before = *this;
    ++word_;
    return before;
  }
  bool operator==(const StampReader& other) const { return word_ == other.word_; }

 private:
  const uint64_t* word_ = nullptr;
  const TPlacedTile* stamps_ = nullptr;
};
}  // namespace

void FillState::AppendPacked(TSavedfig& dest) const {
  const uint64_t* words = packed_.data();
  const auto from = static_cast<std::ptrdiff_t>(dest.Placements.size());
  dest.Placements.insert(dest.Placements.end(), StampReader(words, stamps_.data()),
                         StampReader(words + packedCount_, stamps_.data()));
  TPlacedTile* p = dest.Placements.data() + from;
  for (int32_t i = 0; i < packedCount_; ++i) {
    const uint64_t word = words[i];
    p[i].Col = static_cast<int32_t>(word & 1023u);
    p[i].Row = static_cast<int32_t>((word >> 10) & 1023u);
    p[i].W = PackedW(word);
    p[i].H = PackedH(word);
  }
}

void FillState::MakePackedRoom(int64_t records) const {
  if (packedCount_ + records <= static_cast<int64_t>(packed_.size())) return;
  // Room for twice as many: the placements of a fill already held, as many as those
  // still to come. More are held only after a fill of a larger area.
  if (packedCount_ > records) WriteOutPacked();
  if (2 * records > static_cast<int64_t>(packed_.size())) packed_.resize(static_cast<size_t>(2 * records));
}

void FillState::WriteOutPacked() const {
  // Room first: once it is there, nothing below can fail (an Id of at most six
  // characters needs no memory of its own).
  Pattern_.Placements.reserve(Pattern_.Placements.size() + static_cast<size_t>(packedCount_));
  AppendPacked(Pattern_);
  packedCount_ = 0;
}

void FillState::AdoptState(FillState& other) {
  other.Pattern();
  // Exchanged, not moved: `other` keeps room for a pattern of its own.
  std::swap(Pattern_, other.Pattern_);
  packedCount_ = 0;
  Supply_ = other.Supply_;
  Tiles_ = other.Tiles_;
  TileCount_ = other.TileCount_;
  StartCol_ = other.StartCol_;
  StartRow_ = other.StartRow_;
  FreeCol_ = other.FreeCol_;
  FreeRow_ = other.FreeRow_;
  Cols_ = other.Cols_;
  Rows_ = other.Rows_;
  UnitSize_ = other.UnitSize_;
  coveredNow_ = other.coveredNow_;
  stats_ = other.stats_;
  stamps_ = other.stamps_;
  rulesOn_ = other.rulesOn_;
  tracker_ = other.tracker_;
  excluded_ = other.excluded_;
}

void FillState::StartEmptyFill(int32_t areaH, int32_t areaW) {
  StartCol_ = 0;
  StartRow_ = 0;
  packedCount_ = 0;
  // The pattern records the area its fill is made in from the fill's start: a fill
  // held, shown or printed while the search lets events through carries its own
  // area, and so does the fill kept when the search gives up.
  Pattern_.Placements.clear();
  Pattern_.AreaH = areaH;
  Pattern_.AreaW = areaW;
  Pattern_.Exclusions = exclusions_;
  coveredNow_ = 0;
  // An area of no columns has no cells, whatever its row count. Otherwise both are
  // within the limits once the grid is cleared.
  const int32_t rows = Cols_ == 0 ? 0 : Rows_;
  Pattern_.Cut =
      cutMode_ != TCutMode::None && UnitSize_ > 0 ? CutGridOf(cutMode_, areaW, areaH, UnitSize_) : TCutGrid{};
  if (Pattern_.Cut.Mode != TCutMode::None) {
    MarkCutCells(areaH, areaW, rows);
  } else if (exclusions_.empty()) {
    // The common case, at every restart: nothing to work out.
    excluded_.Reset(Cols_, rows);
    stats_.areaCells = Cols_ * rows;
  } else {
    excluded_.Reset(Cols_, rows);
    MarkExcludedCells(excluded_, exclusions_, UnitSize_);
    stats_.areaCells = Cols_ * rows - static_cast<int32_t>(excluded_.Count());
  }
  // The smallest cut piece limits a fill cut at the edges only, and only where some
  // tile would keep too little.
  const CutPieceRule pieces = rules_.minCut > 0 && Pattern_.Cut.Mode != TCutMode::None
                                  ? CutPieceRule(Pattern_.Cut, areaW, areaH, rules_.minCut)
                                  : CutPieceRule{};
  if (rules_.Active() || pieces.Active()) {
    // Excluded cells stay free in the tracker: a joint along an exclusion's edge is
    // judged as one along the area's border. A unit below 0 (all sides negative) is as
    // long as its magnitude.
    tracker_.Reset(Cols_, rows, UnitSize_ < 0 ? -UnitSize_ : UnitSize_, rules_, pieces);
    rulesOn_ = tracker_.Active();
  }
}

void FillState::MarkCutCells(int32_t areaH, int32_t areaW, int32_t rows) {
  const TCutGrid& grid = Pattern_.Cut;
  if (!cutCellsKept_ || cutCells_.grid != grid || cutCells_.areaW != areaW || cutCells_.areaH != areaH ||
      cutCells_.cols != Cols_ || cutCells_.rows != rows || cutCells_.exclusions != exclusions_) {
    cutCellsKept_ = false;
    // The cells without floor become exclusions of whole cells on the grid, marked as
    // any exclusion's cells are.
    const FloorMap floor(grid, areaW, areaH, exclusions_);
    std::vector<TExclusion> free;
    for (const CellRect& cells : floor.FreeCells())
      free.push_back(
          TExclusion{cells.Col * UnitSize_, cells.Row * UnitSize_, cells.W * UnitSize_, cells.H * UnitSize_});
    cutCells_ =
        KeptCutCells{grid, areaW, areaH, Cols_, rows, exclusions_, ExcludedCellMask(free, UnitSize_, Cols_, rows)};
    cutCellsKept_ = true;
  }
  excluded_ = cutCells_.free;
  stats_.areaCells = Cols_ * rows - static_cast<int32_t>(excluded_.Count());
}

void FillState::ClearSupply() { Supply_.Clear(); }

void FillState::LoadTileRows() {
  // The packed placements name their tile types.
  if (packedCount_ != 0) WriteOutPacked();
  const int rows = table_.RowCount();
  for (int r = 1; r < rows; ++r) {
    if (r > kMaxTileTypes) ThrowRangeError();
    TTileType& t = Tiles_[r];
    t.Id = table_.Cell(kColId, r);
    t.Height = Div32(StrToInt(table_.Cell(kColHeight, r)), UnitSize_);
    t.Width = Div32(StrToInt(table_.Cell(kColWidth, r)), UnitSize_);
    t.Count = StrToInt(table_.Cell(kColCount, r));
    t.Color = HexToInt(table_.Cell(kColColor, r));
    TPlacedTile& stamp = stamps_[static_cast<size_t>(r)];
    stamp.Id = t.Id.substr(0, kIdLength);
    stamp.Color = t.Color;
    if (t.Height < 1 || t.Height > kMaxSide || t.Width < 1 || t.Width > kMaxSide) ThrowRangeError();
    SupplyAt(t.Height, t.Width) += t.Count;
    if (t.Width != t.Height) SupplyAt(t.Width, t.Height) += t.Count;
  }
  TileCount_ = rows - 1;
}

void FillState::TakeFromStock(int chosen) {
  TTileType& t = Tiles_[chosen];
  t.Count -= 1;
  SupplyAt(t.Height, t.Width) -= 1;
  if (t.Height != t.Width) SupplyAt(t.Width, t.Height) -= 1;
}

}  // namespace tiling
