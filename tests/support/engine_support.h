// SPDX-License-Identifier: MIT
// Helpers shared by the engine tests: the engines under test, errors as text, a
// scripted generator, table building and a checker of patterns against the area.
// The host is support/stepping_host.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/fill_engine.h"
#include "engine/reference_engine.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"
#include "support/stepping_host.h"

namespace tiling {
// Readable failure output for placements.
inline void PrintTo(const TPlacedTile& p, std::ostream* os) {
  *os << "{" << p.Col << "," << p.Row << " " << p.W << "x" << p.H << " '" << p.Id << "' " << p.Color << "}";
}
}  // namespace tiling

namespace tiling::test {

// Makes the engine under test over a table. The engine tests run for every
// implementation of FillEngine listed in EngineFactories().
using EngineFactory = std::unique_ptr<FillEngine> (*)(TileTable&);

struct NamedFactory {
  const char* name;
  EngineFactory make;
};
inline std::vector<NamedFactory> EngineFactories() {
  return {{"Reference", &MakeReferenceEngine}, {"Fast", &MakeFastEngine}, {"FastBaseline", &MakeFastEngineBaseline}};
}
inline void PrintTo(const NamedFactory& f, std::ostream* os) { *os << f.name; }
inline std::string FactoryName(const ::testing::TestParamInfo<NamedFactory>& info) { return info.param.name; }

// Runs `f` and returns the message of the tiling::Error it throws, or "" when none.
template <class F>
std::string ErrorOf(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

// Answers the draws from a script first, then from a seeded DefaultRandom (so with
// no script it draws as DefaultRandom(seed)), and records every call.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<uint64_t> script = {}, uint64_t seed = 1)
      : script_(script.begin(), script.end()), fallback_(seed) {}

  uint64_t Random(uint64_t n) override {
    if (onCall) onCall(calls.size());
    calls.push_back(n);
    if (n == 0) throw std::logic_error("Random(0)");
    uint64_t v = 0;
    if (script_.empty()) {
      v = fallback_.Random(n);
    } else {
      v = script_.front();
      script_.pop_front();
      if (v >= n) throw std::logic_error("scripted draw " + std::to_string(v) + " not below " + std::to_string(n));
    }
    results.push_back(v);
    return v;
  }
  // Drops what is left of the script and draws from a generator with this seed.
  void Seed(uint64_t seed) override {
    script_.clear();
    fallback_.Seed(seed);
  }
  bool ScriptUsedUp() const { return script_.empty(); }

  std::vector<uint64_t> calls;    // the n of every draw
  std::vector<uint64_t> results;  // what every draw gave
  // Runs before each draw with the number of draws made so far.
  std::function<void(size_t)> onCall;

 private:
  std::deque<uint64_t> script_;
  DefaultRandom fallback_;
};

struct TileDef {
  std::string id;
  int64_t height;
  int64_t width;
  int64_t count;
  std::string color = "008080";
};

// Sets the tile rows (lengths in length units) of a table, its area kept.
inline void SetTiles(PlainTileTable& table, const std::vector<TileDef>& tiles) {
  table.SetRowCount(1);
  for (const TileDef& t : tiles) table.AddTile(t.id, t.height, t.width, t.count, t.color);
}

// The area in length units: height first, as the window lists them.
inline void SetArea(PlainTileTable& table, int64_t height, int64_t width) {
  table.SetAreaHeight(height);
  table.SetAreaWidth(width);
}

// A table of the given tiles, each in a colour of its own (100001, 100002, ...), and
// an area of `height` x `width` length units.
inline PlainTileTable MakeTable(int64_t height, int64_t width, const std::vector<TileDef>& tiles) {
  PlainTileTable table;
  int color = 1;
  for (const TileDef& t : tiles) table.AddTile(t.id, t.height, t.width, t.count, std::to_string(100000 + color++));
  SetArea(table, height, width);
  return table;
}

inline TPlacedTile Placed(int32_t col, int32_t row, int32_t w, int32_t h, std::string id, int32_t color = 32896) {
  TPlacedTile p;
  p.Col = col;
  p.Row = row;
  p.W = w;
  p.H = h;
  p.Id = std::move(id);
  p.Color = color;
  return p;
}

inline std::string Describe(const TSavedfig& pattern) {
  std::string s;
  for (const TPlacedTile& p : pattern.Placements)
    s += "{" + std::to_string(p.Col) + "," + std::to_string(p.Row) + " " + std::to_string(p.W) + "x" +
         std::to_string(p.H) + " " + p.Id + "} ";
  return s;
}

// Checks a pattern of a `cols` x `rows` area against the tile types it was made from
// (sides in grid units, ids unique): every placement inside the area, on cells no
// earlier placement covered, at the first free cell in row-major order, sized as its
// type in one of the two orientations, no type used more often than its count. With
// `complete`, every cell must be covered. Returns the number of uses by id.
inline std::map<std::string, int64_t> CheckPattern(const TSavedfig& pattern, int cols, int rows,
                                                   const std::vector<TileDef>& gridTiles, bool complete) {
  std::map<std::string, int64_t> used;
  std::vector<std::vector<int>> cover(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols), 0));
  for (const TPlacedTile& p : pattern.Placements) {
    SCOPED_TRACE(Describe(pattern));
    EXPECT_GE(p.Col, 0);
    EXPECT_GE(p.Row, 0);
    EXPECT_LE(p.Col + p.W, cols);
    EXPECT_LE(p.Row + p.H, rows);
    if (p.Col < 0 || p.Row < 0 || p.Col + p.W > cols || p.Row + p.H > rows || p.W < 1 || p.H < 1) return used;
    // The corner is the first free cell in row-major order.
    bool first = true;
    for (int r = 0; r < rows && first; ++r)
      for (int c = 0; c < cols; ++c) {
        if (r == p.Row && c == p.Col) {
          r = rows;
          break;
        }
        if (cover[static_cast<size_t>(r)][static_cast<size_t>(c)] == 0) first = false;
      }
    EXPECT_TRUE(first) << "placement at " << p.Col << "," << p.Row << " is not at the first free cell";
    for (int r = p.Row; r < p.Row + p.H; ++r)
      for (int c = p.Col; c < p.Col + p.W; ++c) ++cover[static_cast<size_t>(r)][static_cast<size_t>(c)];
    const TileDef* type = nullptr;
    for (const TileDef& t : gridTiles)
      if (t.id.substr(0, 6) == p.Id) type = &t;
    EXPECT_NE(type, nullptr) << "unknown id " << p.Id;
    if (type != nullptr) {
      EXPECT_TRUE((p.H == type->height && p.W == type->width) || (p.H == type->width && p.W == type->height))
          << p.Id << " placed as " << p.W << "x" << p.H;
      ++used[type->id];
    }
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int n = cover[static_cast<size_t>(r)][static_cast<size_t>(c)];
      EXPECT_LE(n, 1) << "cell " << c << "," << r << " covered " << n << " times";
      if (complete) {
        EXPECT_EQ(n, 1) << "cell " << c << "," << r << " not covered";
      }
    }
  for (const TileDef& t : gridTiles) EXPECT_LE(used[t.id], t.count) << t.id;
  return used;
}

}  // namespace tiling::test
