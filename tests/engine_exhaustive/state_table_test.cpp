// SPDX-License-Identifier: MIT
// The packed state keys and the table of states that the exhaustive search and the
// tiling count keep: the key packing read back field by field, and the table against
// a std::map over long random runs of adds, finds and clears.
#include "engine/state_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random.h"

namespace tiling {
namespace {

using Words = std::array<uint64_t, kMaxStateKeyWords>;

// Random field sizes (64-bit fields and empty ones among them) and values: the writer
// writes the words the layout's fields read back, no field crosses a word, and the
// words are as few as that allows.
TEST(StateKeys, WriterAndLayoutPlaceTheSameFields) {
  DefaultRandom r(11);
  for (int round = 0; round < 2000; ++round) {
    std::vector<int> bits;
    int words = 1;
    int used = 0;
    int total = 0;
    for (int n = static_cast<int>(r.Random(30)); n > 0; --n) {
      const int b = r.Random(10) == 0 ? static_cast<int>(r.Random(2)) * 64 : static_cast<int>(r.Random(17));
      if (b > 0 && used + b > 64) {
        ++words;
        used = 0;
      }
      if (words > kMaxStateKeyWords) break;
      used += b;
      total += b;
      bits.push_back(b);
    }
    KeyLayout layout;
    std::vector<KeyField> fields;
    for (int b : bits) fields.push_back(layout.Add(b));
    ASSERT_EQ(layout.Words(), words);
    ASSERT_EQ(layout.TotalBits(), total);

    Words written;
    written.fill(0xA5A5A5A5A5A5A5A5ull);  // what the writer must clear
    Words set{};
    KeyWriter writer(written.data());
    std::vector<uint64_t> values;
    for (size_t i = 0; i < bits.size(); ++i) {
      const uint64_t v = bits[i] == 0 ? 0 : (bits[i] == 64 ? r.Next() : r.Random(uint64_t{1} << bits[i]));
      values.push_back(v);
      writer.Put(v, bits[i]);
      // Set over a field that holds something already replaces it.
      fields[i].Set(set.data(), fields[i].mask);
      fields[i].Set(set.data(), v);
    }
    for (int w = 0; w < words; ++w) ASSERT_EQ(written[static_cast<size_t>(w)], set[static_cast<size_t>(w)]) << w;
    for (size_t i = 0; i < fields.size(); ++i) ASSERT_EQ(fields[i].Get(written.data()), values[i]) << i;
  }
}

struct TableCase {
  const char* name;
  int keyWords;
  int directBits;  // -1: hashed
  uint64_t step;   // the keys' first words are multiples of it
};

class StateTables : public ::testing::TestWithParam<TableCase> {};

// Keys from a small range, so that adds meet keys already there, and keys that differ
// in their last word only. Every find must agree with the map, the entries must be
// numbered in the order added, and a clear (of a few entries in many slots, or of
// many) must forget them all. Adds by a hash worked out ahead agree with the others.
TEST_P(StateTables, AgreeWithAMap) {
  const TableCase& c = GetParam();
  DefaultRandom r(7);
  StateTable table(c.keyWords, c.directBits);
  std::map<std::vector<uint64_t>, size_t> oracle;
  std::vector<std::vector<uint64_t>> order;
  const uint64_t range = c.directBits >= 0 ? (uint64_t{1} << c.directBits) : 3000;
  auto randomKey = [&] {
    std::vector<uint64_t> key(static_cast<size_t>(c.keyWords), 0);
    key[0] = r.Random(range) * c.step;
    if (c.keyWords > 1) key.back() = r.Random(3);
    return key;
  };
  int clears = 0;
  for (int step = 0; step < 60000; ++step) {
    const std::vector<uint64_t> key = randomKey();
    const auto known = oracle.find(key);
    if (r.Random(3) == 0) {
      ASSERT_EQ(table.Find(key.data()), known == oracle.end() ? StateTable::kNone : known->second);
      continue;
    }
    // Half the adds through the hash worked out ahead, as a caller that prefetches
    // makes them: an empty first slot means the key is not there, and a direct table's
    // first slot is the key's own.
    bool added = false;
    const uint64_t hash = table.HashOf(key.data());
    table.Prefetch(hash);
    const size_t first = table.FirstAt(hash);
    if (known != oracle.end()) {
      ASSERT_NE(first, StateTable::kNone);
    }
    if (c.directBits >= 0) {
      ASSERT_EQ(first, known == oracle.end() ? StateTable::kNone : known->second);
    }
    const size_t e = step % 2 == 0 ? table.FindOrAdd(key.data(), added) : table.FindOrAdd(key.data(), hash, added);
    ASSERT_EQ(added, known == oracle.end());
    if (added) {
      ASSERT_EQ(e, order.size());
      oracle[key] = e;
      order.push_back(key);
    } else {
      ASSERT_EQ(e, known->second);
    }
    ASSERT_EQ(table.Size(), order.size());
    ASSERT_LE(table.Size(), table.Capacity());
    if (c.directBits < 0) {
      ASSERT_LE(2 * table.Capacity(), table.Slots());
    }
    // Now and then a clear, after a handful of entries or after many.
    if (r.Random(order.size() < 40 ? 200 : 4000) == 0) {
      for (size_t i = 0; i < order.size(); ++i)
        ASSERT_EQ(std::vector<uint64_t>(table.Key(i), table.Key(i) + c.keyWords), order[i]);
      const size_t slots = table.Slots();
      table.Clear();
      ++clears;
      ASSERT_EQ(table.Size(), 0u);
      ASSERT_EQ(table.Slots(), slots);
      for (const auto& old : order) ASSERT_EQ(table.Find(old.data()), StateTable::kNone);
      oracle.clear();
      order.clear();
    }
  }
  EXPECT_GT(clears, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StateTables,
    ::testing::Values(TableCase{"HashedOneWord", 1, -1, 1}, TableCase{"HashedThreeWords", 3, -1, 1},
                      // Keys whose low bits are all alike.
                      TableCase{"HashedSpacedKeys", 2, -1, uint64_t{1} << 40}, TableCase{"Direct", 1, 12, 1},
                      // As long as the keys of the heights of a thousand columns.
                      TableCase{"HashedWideKeys", 160, -1, 1}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

// What Reserve takes is what BytesFor said it would; a table never shrinks, and the
// entries keep their numbers through the growth.
TEST(StateTable, ReserveTakesWhatBytesForSays) {
  for (const int directBits : {-1, 10}) {
    StateTable table = directBits < 0 ? StateTable(2) : StateTable(1, directBits);
    const int words = table.KeyWords();
    std::vector<uint64_t> key(static_cast<size_t>(words), 0);
    bool added = false;
    for (uint64_t k = 0; k < 300; ++k) {
      key[0] = k;
      ASSERT_EQ(table.FindOrAdd(key.data(), added), k);
    }
    for (const size_t entries : {size_t{10}, size_t{5000}, size_t{20000}}) {
      const size_t expected = table.BytesFor(entries);
      const size_t before = table.Bytes();
      table.Reserve(entries);
      EXPECT_EQ(table.Bytes(), expected);
      EXPECT_GE(table.Bytes(), before);
      EXPECT_GE(table.Capacity(), entries);
    }
    for (uint64_t k = 0; k < 300; ++k) {
      key[0] = k;
      EXPECT_EQ(table.Find(key.data()), k);
    }
  }
}

TEST(StateTable, RefusesKeysItCannotHold) {
  EXPECT_THROW(StateTable(0), std::logic_error);
  EXPECT_THROW(StateTable(kMaxTableKeyWords + 1), std::logic_error);
  EXPECT_EQ(StateTable(kMaxTableKeyWords).KeyWords(), kMaxTableKeyWords);
  EXPECT_THROW(StateTable(2, 8), std::logic_error);  // a direct table's keys are one word
  StateTable direct(1, 8);
  const uint64_t beyond = 256;
  bool added = false;
  EXPECT_THROW(direct.Find(&beyond), std::logic_error);
  EXPECT_THROW(direct.FindOrAdd(&beyond, added), std::logic_error);
  EXPECT_THROW(direct.Find(&beyond), std::logic_error);
  EXPECT_EQ(direct.Size(), 0u);
}

}  // namespace
}  // namespace tiling
