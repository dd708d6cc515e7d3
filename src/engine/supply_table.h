// SPDX-License-Identifier: MIT
// The stock of tiles by size: entry (a, b) holds the tiles still available whose sides
// are a and b grid units (each 1..kMaxSide), in either orientation.
//
// Only the sizes of the loaded tile types ever hold tiles, two for each type at most,
// so the table keeps an entry for each size written since it was last cleared, found
// through a small open-addressing index; every other size reads as 0. Clearing costs
// as much as the entries it drops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiling {

class SupplyTable {
 public:
  struct Entry {
    int32_t a = 0;
    int32_t b = 0;
    int64_t tiles = 0;
    bool operator==(const Entry&) const = default;
  };

  // The tiles of size a x b; 0 for a size without an entry. "Range check error" for a
  // side outside 1..kMaxSide.
  int64_t Get(int a, int b) const;
  // The entry of size a x b, made (holding 0) when there is none; range-checked as Get.
  int64_t& At(int a, int b);
  // The position of the entry of size a x b in Entries(), or -1 when there is none.
  // Positions stay until the next Clear.
  int32_t Find(int a, int b) const;
  int64_t& TilesAt(int32_t position) { return entries_[static_cast<size_t>(position)].tiles; }
  int64_t TilesAt(int32_t position) const { return entries_[static_cast<size_t>(position)].tiles; }

  // Every entry, in the order they were made.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The longest side of any entry; 0 when there is none.
  int32_t LongestSide() const { return longest_; }
  // Drops every entry: every size reads 0 again.
  void Clear();

 private:
  static uint32_t Key(int a, int b) { return static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b); }
  size_t Home(uint32_t key) const { return static_cast<size_t>((key * 0x9E3779B1u) >> shift_); }
  void Grow();

  std::vector<Entry> entries_;
  // Position in entries_ plus 1 for each slot, 0 for an empty one; a power of two slots.
  std::vector<int32_t> index_;
  std::vector<size_t> slots_;  // the slot of each entry
  int shift_ = 32;             // 32 - log2(slots)
  int32_t longest_ = 0;
};

}  // namespace tiling
