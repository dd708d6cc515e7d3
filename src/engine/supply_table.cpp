// SPDX-License-Identifier: MIT
#include "engine/supply_table.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/model.h"

namespace tiling {

namespace {
void CheckSides(int a, int b) {
  if (a < 1 || a > kMaxSide || b < 1 || b > kMaxSide) ThrowRangeError();
}
}  // namespace

int32_t SupplyTable::Find(int a, int b) const {
  // Before the first Grow there are no slots, and the mask below would wrap around.
  if (index_.empty()) return -1;
  const uint32_t key = Key(a, b);
  const size_t mask = index_.size() - 1;
  // Walks on from the home slot, wrapping at the end. It stops because At keeps at least half the
  // slots empty.
  for (size_t slot = Home(key);; slot = (slot + 1) & mask) {
    const int32_t at = index_[slot];
    if (at == 0) return -1;
    const Entry& e = entries_[static_cast<size_t>(at - 1)];
    if (e.a == a && e.b == b) return at - 1;
  }
}

int64_t SupplyTable::Get(int a, int b) const {
  CheckSides(a, b);
  const int32_t at = Find(a, b);
  return at < 0 ? 0 : entries_[static_cast<size_t>(at)].tiles;
}

int64_t& SupplyTable::At(int a, int b) {
  CheckSides(a, b);
  if (const int32_t at = Find(a, b); at >= 0) return entries_[static_cast<size_t>(at)].tiles;
  // At most half the slots taken, so that every probe ends soon at an empty one.
  if (2 * (entries_.size() + 1) > index_.size()) Grow();
  entries_.push_back(Entry{a, b, 0});
  const size_t mask = index_.size() - 1;
  size_t slot = Home(Key(a, b));
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  // The size after the push is the new entry's position plus 1, which leaves 0 to mean empty.
  index_[slot] = static_cast<int32_t>(entries_.size());
  slots_.push_back(slot);
  longest_ = std::max({longest_, a, b});
  // The reference holds only until another entry is made, as entries_ may then move.
  return entries_.back().tiles;
}

void SupplyTable::Grow() {
  // 64 slots serve 32 entries; the 33rd doubles them.
  const size_t slots = index_.empty() ? 64 : 2 * index_.size();
  index_.assign(slots, 0);
  shift_ = 32;
  // 64 halves six times, so shift_ becomes 26 and Home keeps the top 6 bits.
  for (size_t n = slots; n > 1; n /= 2) --shift_;
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = Home(Key(entries_[i].a, entries_[i].b));
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<int32_t>(i + 1);
    slots_[i] = slot;
  }
}

void SupplyTable::Clear() {
  // Empties only the slots in use and keeps the index's size; slots_ must still be filled here.
  for (const size_t slot : slots_) index_[slot] = 0;
  entries_.clear();
  slots_.clear();
  longest_ = 0;
}

}  // namespace tiling
