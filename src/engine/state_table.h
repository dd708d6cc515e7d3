// SPDX-License-Identifier: MIT
// Fill states as packed keys, and a table of them for the searches that meet the same
// state more than once (the exhaustive search's memory of dead states and counts, the
// frontier count's states at one cell).
//
// A key is a few 64-bit words of bit fields, laid out in the order they are added, a
// field never across two words: KeyLayout places them (for keys read and written
// field by field), KeyWriter writes them in that order. StateTable numbers the keys it
// is given 0, 1, 2, ... in the order added and finds a key's number again; the caller
// keeps the values, whatever they are, at those numbers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tiling {

// The longest key a search keeps in a buffer of fixed size, in words.
inline constexpr int kMaxStateKeyWords = 16;
// The longest key a StateTable holds, in words: the exhaustive search's keys of the
// widest areas (a height of each of 1,000 columns, with the joints at the frontier
// and the tiles left) take a few hundred.
inline constexpr int kMaxTableKeyWords = 1024;

// A field of a packed key: the bits of `mask` at `shift` in word `word`. A field of
// no bits always reads 0.
struct KeyField {
  int word = 0;
  int shift = 0;
  uint64_t mask = 0;

  uint64_t Get(const uint64_t* key) const { return (key[word] >> shift) & mask; }
  // `value` fits into the field.
  void Set(uint64_t* key, uint64_t value) const { key[word] = (key[word] & ~(mask << shift)) | (value << shift); }
};

// Lays fields out in 64-bit words, in order, a field never across two words.
class KeyLayout {
 public:
  // A field of `bits` bits, 0 to 64.
  KeyField Add(int bits) {
    KeyField f;
    if (bits <= 0) return f;
    if (used_ + bits > 64) {
      ++word_;
      used_ = 0;
    }
    f.word = word_;
    f.shift = used_;
    f.mask = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    used_ += bits;
    total_ += bits;
    return f;
  }
  // The words of a key: at least 1.
  int Words() const { return total_ == 0 ? 1 : word_ + 1; }
  int TotalBits() const { return total_; }

 private:
  int word_ = 0;
  int used_ = 0;
  int total_ = 0;
};

// Writes a key's fields in order, where a KeyLayout that is given the same sizes in
// the same order places them; the words it reaches are cleared first.
class KeyWriter {
 public:
  explicit KeyWriter(uint64_t* key) : key_(key) { key_[0] = 0; }
  // `value` fits into `bits` bits (0 to 64).
  void Put(uint64_t value, int bits) {
    if (bits <= 0) return;
    if (used_ + bits > 64) {
      key_[++word_] = 0;
      used_ = 0;
    }
    key_[word_] |= value << used_;
    used_ += bits;
  }

 private:
  uint64_t* key_;
  int word_ = 0;
  int used_ = 0;
};

// A hash of a key's words, well mixed in its high bits.
inline uint64_t HashKey(const uint64_t* key, int words) {
  uint64_t h = 0;
  for (int w = 0; w < words; ++w) {
    h = (h ^ key[w]) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h * 0xBF58476D1CE4E5B9ull;
}

// Keys of a fixed number of words, numbered in the order added.
//
// A hashed table finds a key by open addressing with linear probing over slots of
// entry numbers, at most half of them used, each key's slot given by the high bits of
// HashKey. A direct table is for keys of one word below 2^directBits: each key is its
// own slot.
//
// The table grows by itself (FindOrAdd doubles the room when it is full); a caller
// that keeps to a memory budget grows it first with Reserve, which BytesFor tells the
// cost of. The room for keys is not cleared when it is allocated (a key is read only
// once written), and Clear touches the slots that are in use only, where they are few.
class StateTable {
 public:
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();

  StateTable() = default;
  explicit StateTable(int keyWords, int directBits = -1) { Reset(keyWords, directBits); }

  // Empty, with no room, for keys of `keyWords` words (1 to kMaxTableKeyWords);
  // directBits from 0 to 30 makes it a direct table.
  void Reset(int keyWords, int directBits = -1) {
    if (keyWords < 1 || keyWords > kMaxTableKeyWords || directBits > 30 || (directBits >= 0 && keyWords != 1))
      throw std::logic_error("state table: bad key size");
    kw_ = static_cast<size_t>(keyWords);
    directBits_ = directBits;
    size_ = 0;
    capacity_ = 0;
    keys_.reset();
    slots_ = std::vector<uint32_t>();
    shift_ = 64;
  }

  int KeyWords() const { return static_cast<int>(kw_); }
  size_t Size() const { return size_; }
  // Entries that fit before the table must grow.
  size_t Capacity() const { return capacity_; }
  size_t Slots() const { return slots_.size(); }

  // The key of entry e (below Size()), KeyWords() words.
  const uint64_t* Key(size_t e) const { return &keys_[e * kw_]; }

  // The entry of `key`, or kNone.
  size_t Find(const uint64_t* key) const {
    if (slots_.empty()) {
      if (Direct()) DirectSlot(key);  // the same check as with slots
      return kNone;
    }
    if (Direct()) {
      const uint32_t v = slots_[DirectSlot(key)];
      return v != 0 ? v - 1 : kNone;
    }
    const size_t mask = slots_.size() - 1;
    for (size_t s = HomeSlot(key);; s = (s + 1) & mask) {
      const uint32_t v = slots_[s];
      if (v == 0) return kNone;
      if (Same(Key(v - 1), key)) return v - 1;
    }
  }

  // The entry of `key`, added as entry Size() when there is none (`added` says which).
  size_t FindOrAdd(const uint64_t* key, bool& added) { return FindOrAdd(key, HashOf(key), added); }

  // A key's hash as the table reads it (a direct table's key itself), for a caller that
  // works it out ahead: with it, Prefetch asks the processor to fetch the key's first
  // slot, and FirstAt (once that is in) says which entry that slot holds, so that the
  // caller can fetch the entry's key and values before FindOrAdd needs them.
  uint64_t HashOf(const uint64_t* key) const { return Direct() ? key[0] : HashKey(key, static_cast<int>(kw_)); }
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[SlotOf(hash)]);
  }
  size_t FirstAt(uint64_t hash) const {
    const uint32_t v = slots_.empty() ? 0 : slots_[SlotOf(hash)];
    return v != 0 ? v - 1 : kNone;
  }

  // FindOrAdd with the key's HashOf worked out.
  size_t FindOrAdd(const uint64_t* key, uint64_t hash, bool& added) {
    added = false;
    if (size_ == capacity_) Reserve(capacity_ == 0 ? kFirstRoom : 2 * capacity_);
    uint32_t* slot = nullptr;
    if (Direct()) {
      slot = &slots_[DirectSlot(key)];
      if (*slot != 0) return *slot - 1;
    } else {
      const size_t mask = slots_.size() - 1;
      for (size_t s = SlotOf(hash);; s = (s + 1) & mask) {
        slot = &slots_[s];
        if (*slot == 0) break;
        if (Same(Key(*slot - 1), key)) return *slot - 1;
      }
    }
    *slot = static_cast<uint32_t>(size_ + 1);
    std::copy_n(key, kw_, &keys_[size_ * kw_]);
    added = true;
    return size_++;
  }

  // Room for `entries` entries (a hashed table: at least twice as many slots, a power of
  // two, the entries placed again); never less room than there is.
  void Reserve(size_t entries) {
    if (entries <= capacity_) return;
    if (entries > kMostEntries) throw std::length_error("state table: too many states");
    const size_t slots = Direct() ? size_t{1} << directBits_ : HashedSlots(entries);
    if (!Direct()) entries = slots / 2;
    auto keys = std::make_unique_for_overwrite<uint64_t[]>(entries * kw_);
    if (size_ != 0) std::copy_n(keys_.get(), size_ * kw_, keys.get());
    keys_ = std::move(keys);
    capacity_ = entries;
    if (slots == slots_.size()) return;
    slots_.assign(slots, 0);
    if (Direct()) return;
    shift_ = 64 - std::countr_zero(slots);
    const size_t mask = slots - 1;
    for (size_t e = 0; e < size_; ++e) {
      size_t s = HomeSlot(Key(e));
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = static_cast<uint32_t>(e + 1);
    }
  }

  // Forgets every entry; the room stays.
  void Clear() {
    if (size_ * 16 < slots_.size()) {
      const size_t mask = slots_.size() - 1;
      for (size_t e = 0; e < size_; ++e) {
        if (Direct()) {
          slots_[DirectSlot(Key(e))] = 0;
          continue;
        }
        // Past the slots of entries cleared before, to its own.
        size_t s = HomeSlot(Key(e));
        while (slots_[s] != e + 1) s = (s + 1) & mask;
        slots_[s] = 0;
      }
    } else {
      std::fill(slots_.begin(), slots_.end(), 0);
    }
    size_ = 0;
  }

  // The memory the table holds, and what it would hold with room for `entries`.
  size_t Bytes() const { return BytesWith(capacity_, slots_.size()); }
  size_t BytesFor(size_t entries) const {
    if (entries <= capacity_) return Bytes();
    if (Direct()) return BytesWith(entries, size_t{1} << directBits_);
    const size_t slots = HashedSlots(entries);
    return BytesWith(slots / 2, slots);
  }
  // The memory of one entry's key.
  size_t BytesPerEntry() const { return kw_ * sizeof(uint64_t); }

 private:
  static constexpr size_t kFirstRoom = 1024;
  // Entry numbers and the slots' count stay within 32 bits.
  static constexpr size_t kMostEntries = size_t{1} << 30;

  bool Direct() const { return directBits_ >= 0; }
  static size_t HashedSlots(size_t entries) {
    size_t slots = 2;
    while (slots < 2 * entries) slots *= 2;
    return slots;
  }
  size_t DirectSlot(const uint64_t* key) const {
    // A key of more bits than the table indexes would be no slot of it.
    if ((key[0] >> directBits_) != 0) throw std::logic_error("state table: key beyond a direct table");
    return static_cast<size_t>(key[0]);
  }
  size_t HomeSlot(const uint64_t* key) const {
    return static_cast<size_t>(HashKey(key, static_cast<int>(kw_)) >> shift_);
  }
  // The first slot of a key of this HashOf (within the slots, for a direct table too).
  size_t SlotOf(uint64_t hash) const {
    return Direct() ? static_cast<size_t>(hash & (slots_.size() - 1)) : static_cast<size_t>(hash >> shift_);
  }
  bool Same(const uint64_t* a, const uint64_t* b) const {
    for (size_t w = 0; w < kw_; ++w)
      if (a[w] != b[w]) return false;
    return true;
  }
  size_t BytesWith(size_t entries, size_t slots) const {
    return entries * kw_ * sizeof(uint64_t) + slots * sizeof(uint32_t);
  }

  size_t kw_ = 1;
  int directBits_ = -1;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<uint64_t[]> keys_;
  std::vector<uint32_t> slots_;  // entry + 1, 0 for none
  int shift_ = 64;               // a key's home slot: the top bits of its hash
};

}  // namespace tiling
