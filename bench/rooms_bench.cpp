// SPDX-License-Identifier: MIT
// Rooms that are not rectangles: the random fill of the reference and the fast engine
// on areas with parts not to be tiled, each beside the same area without them. Both
// engines search through the search command in turns of a tenth of the time, whole
// searches each; it prints placements per second and the time per covered pattern.
//
//   rooms_bench [--seconds=S] [--cap=C]
//
// --seconds: time each engine spends on each instance (2)
// --cap:     run-time limit of each search in seconds (2)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/format.h"
#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "suite.h"

namespace {

struct Room {
  const char* name;
  std::string file;  // a tile file, or empty for the tiles and area below
  std::vector<bench::TileSpec> tiles;
  int height = 0;
  int width = 0;
  std::vector<tiling::TExclusion> exclusions;
};

struct Tally {
  uint64_t placements = 0;
  uint64_t covers = 0;
  double seconds = 0;
};

class Contestant {
 public:
  Contestant(const Room& room, std::unique_ptr<tiling::FillEngine> (*make)(tiling::TileTable&), bool withExclusions) {
    if (!room.file.empty()) {
      const tiling::TileFileContent content = tiling::LoadTileFile(room.file);
      tiling::ApplyTileFile(content, table_);
      if (withExclusions) request_.exclusions = content.exclusions;
    } else {
      for (const bench::TileSpec& t : room.tiles) table_.AddTile(t.id, t.height, t.width, t.count);
      table_.SetAreaHeightText(std::to_string(room.height));
      table_.SetAreaWidthText(std::to_string(room.width));
      if (withExclusions) request_.exclusions = room.exclusions;
    }
    engine_ = make(table_);
  }
  void Run(double slice, int cap, Tally& tally) {
    const double start = bench::Seconds();
    while (bench::Seconds() - start < slice) {
      request_.seed = ++seed_;
      request_.maxSeconds = cap;
      const tiling::SearchResult r = tiling::Search(*engine_, host_, request_, view_);
      tally.placements += r.fill.placements;
      if (r.outcome == tiling::SearchOutcome::Covered) ++tally.covers;
    }
    tally.seconds += bench::Seconds() - start;
  }

 private:
  tiling::PlainTileTable table_;
  std::unique_ptr<tiling::FillEngine> engine_;
  bench::BenchHost host_;
  tiling::SearchRequest request_;
  tiling::TDrawFrame view_;
  uint64_t seed_ = 0;
};

std::string Rate(const Tally& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(t.placements) / t.seconds);
  return buf;
}

std::string PerCover(const Tally& t, int cap) {
  return bench::FormatTime(t.covers == 0 ? 1e300 : t.seconds / static_cast<double>(t.covers), cap);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = bench::Arg(argc, argv, "--seconds", 2.0);
  const int cap = std::max(1, static_cast<int>(bench::Arg(argc, argv, "--cap", 2)));
  const std::vector<Room> rooms = {
      {"l-shaped-room.til (480x360 less a corner and a pillar)", TILEAREA_ROOM_TIL, {}, 0, 0, {}},
      {"30x30 1x2 1x1, three holes",
       "",
       {{"D", 1, 2, 500}, {"S", 1, 1, 100}},
       30,
       30,
       {{4, 4, 6, 2}, {20, 10, 2, 8}, {0, 28, 30, 2}}},
      {"20x20 1x2 2x2, a 4x4 pillar", "", {{"D", 1, 2, 200}, {"Q", 2, 2, 100}}, 20, 20, {{8, 8, 4, 4}}},
  };
  std::printf("%.1f s per engine and instance, limit %d s.\n\n", seconds, cap);
  std::printf(
      "| Instance | Parts left free | Reference placements/s | Fast placements/s | Fast / reference | "
      "Reference time per cover | Fast time per cover |\n|---|---|---:|---:|---:|---:|---:|\n");
  for (const Room& room : rooms) {
    for (bool withExclusions : {true, false}) {
      Contestant reference(room, &tiling::MakeReferenceEngine, withExclusions);
      Contestant fast(room, &tiling::MakeFastEngine, withExclusions);
      Tally r, f;
      while (r.seconds < seconds || f.seconds < seconds) {
        if (r.seconds < seconds) reference.Run(seconds / 10, cap, r);
        if (f.seconds < seconds) fast.Run(seconds / 10, cap, f);
      }
      const double ratio =
          (static_cast<double>(f.placements) / f.seconds) / (static_cast<double>(r.placements) / r.seconds);
      std::printf("| %s | %s | %s | %s | %.1fx | %s | %s |\n", room.name, withExclusions ? "yes" : "no",
                  Rate(r).c_str(), Rate(f).c_str(), ratio, PerCover(r, cap).c_str(), PerCover(f, cap).c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
