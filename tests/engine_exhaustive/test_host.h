// A search host for the tests: a seeded generator, a clock that either follows the
// real monotonic clock or advances by a fixed step at every reading, a stop request
// that can be raised after some number of message rounds, and the messages shown.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/model.h"
#include "engine/search_host.h"
#include "engine/tiletable.h"

namespace tiling::testing {

class TestHost : public SearchHost {
 public:
  explicit TestHost(uint64_t seed = 1) : rng(seed) {}

  RandomSource& Rng() override { return rng; }
  double Now() override {
    if (tick > 0) return clock += tick;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  void ProcessMessages() override {
    ++processed;
    if (stopAfter > 0 && processed >= stopAfter) stop = true;
  }
  void ClearStopRequest() override {
    stop = false;
    ++cleared;
  }
  bool StopRequested() override { return stop; }
  void SearchStarted() override { ++started; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  DefaultRandom rng;
  double tick = 0;  // > 0: every reading of the clock advances it by this much
  double clock = 0;
  int processed = 0;
  int stopAfter = 0;  // > 0: the stop request is raised at that message round
  bool stop = false;
  int cleared = 0;
  int started = 0;
  std::vector<std::string> messages;
};

struct TileRow {
  std::string id;
  int64_t height;
  int64_t width;
  int64_t count;
};

// A table with the given tiles (lengths in grid units, unit 1 unless the sides share a
// factor) and an area of `height` x `width` length units.
inline PlainTileTable MakeTable(int64_t height, int64_t width, const std::vector<TileRow>& tiles) {
  PlainTileTable table;
  int color = 1;
  for (const TileRow& t : tiles) {
    table.AddTile(t.id, t.height, t.width, t.count, std::to_string(100000 + color));
    ++color;
  }
  table.SetAreaHeight(height);
  table.SetAreaWidth(width);
  return table;
}

}  // namespace tiling::testing
