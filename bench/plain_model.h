// The plain model of the random fill, the speed yardstick of the engine suite: the
// grid scanned cell by cell, the fit and supply tables scanned in full, the free cell
// searched from the top-left corner. It is the shared yardstick's model as it stands,
// put in a namespace so that engine_suite can run it beside the engines, built with
// the same flags. Its random draws are its own (a 64-bit Mersenne twister), so only
// its speed counts. plain_fill.cpp runs it from the command line.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

// The model is kept as the yardstick has it, its implicit conversions included.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"

namespace plain {
using namespace std;
struct Row {
  string id, h, w, c, col;
};
struct Tile {
  string id;
  int H, W, C;
};
static mt19937_64 rng(12345);
static int rnd(int n) { return (int)(rng() % (uint64_t)n); }

struct Literal {
  vector<Row> table;
  int areaW, areaH;
  int Grid[31][31]{};
  int Supply[21][21]{};
  int Fit[21][21]{};
  Tile Tiles[17];
  int TileCount = 0, StartCol = 0, StartRow = 0, FreeCol = 0, FreeRow = 0, Cols = 0, Rows = 0, Unit = 0;
  long placements = 0, fills = 0;
  int unitsize() {
    int g = 0;
    for (auto& r : table) {
      g = gcd(g, stoi(r.h));
      g = gcd(g, stoi(r.w));
    }
    return g;
  }
  void ResetFill() {
    Unit = unitsize();
    Cols = areaW / Unit;
    Rows = areaH / Unit;
    for (int c = 1; c <= Cols; c++)
      for (int r = 1; r <= Rows; r++) Grid[r][c] = 0;
    StartCol = StartRow = 0;
  }
  void LoadSupply() {
    for (auto& a : Supply)
      for (int& x : a) x = 0;
    for (auto& a : Fit)
      for (int& x : a) x = 0;
    Unit = unitsize();
    int k = 0;
    for (auto& r : table) {
      k++;
      Tiles[k] = {r.id, stoi(r.h) / Unit, stoi(r.w) / Unit, stoi(r.c)};
      (void)strtol(r.col.c_str(), 0, 16);
      Supply[Tiles[k].H][Tiles[k].W] += Tiles[k].C;
      if (Tiles[k].H != Tiles[k].W) Supply[Tiles[k].W][Tiles[k].H] += Tiles[k].C;
    }
    TileCount = k;
  }
  bool TileFits(int c, int r) {
    for (int y = StartRow + 1; y <= StartRow + r; y++)
      for (int x = StartCol + 1; x <= StartCol + c; x++) {
        if (x > Cols || y > Rows) return false;
        if (Grid[y][x]) return false;
      }
    return true;
  }
  void PlaceTile(int c, int r) {
    for (int y = StartRow + 1; y <= StartRow + r; y++)
      for (int x = StartCol + 1; x <= StartCol + c; x++) Grid[y][x] = 1;
    placements++;
    int sc = Cols, sr = Rows;
    bool f = false;
    for (int y = 1; y <= Rows && !f; y++)
      for (int x = 1; x <= Cols; x++) {
        if (!Grid[y][x] || (x == Cols && y == Rows)) {
          sc = x;
          sr = y;
          f = true;
          break;
        }
      }
    StartCol = sc - 1;
    StartRow = sr - 1;
    FreeCol = sc;
    FreeRow = sr;
  }
  bool TryPlace(const Tile& t) {
    int c, r;
    if (rnd(2) == 0) {
      c = t.W;
      r = t.H;
    } else {
      c = t.H;
      r = t.W;
    }
    if (TileFits(c, r)) {
      PlaceTile(c, r);
      return true;
    }
    if (t.H != t.W && TileFits(r, c)) {
      PlaceTile(r, c);
      return true;
    }
    return false;
  }
  // returns true if covered
  bool run(double seconds) {
    LoadSupply();
    ResetFill();
    bool done = false, endf = false;
    auto t0 = chrono::steady_clock::now();
    bool ok = false;
    while (!done) {
      bool placed = false;
      int chosen = 0;
      for (;;) {
        int wl = 20;
        for (int i = 1; i <= 20; i++) {
          int y = StartRow + i;
          if (y > Rows || Grid[y][StartCol + 1]) break;
          int run = 0;
          for (int x = StartCol + 1; x <= Cols && !Grid[y][x]; x++) run++;
          wl = min(wl, run);
          for (int k = 1; k <= wl; k++) Fit[i][k] = 1;
        }
        vector<pair<int, int>> cand;
        for (int c = 1; c <= 20; c++)
          for (int r = 1; r <= 20; r++) {
            if (Fit[r][c] > 0 && Supply[r][c] > 0) cand.push_back({c, r});
            Fit[r][c] = 0;
          }
        if (cand.empty()) break;
        auto [c, r] = cand[rnd(cand.size())];
        int tot = 0;
        vector<pair<int, int>> m;
        for (int t = 1; t <= TileCount; t++)
          if ((Tiles[t].H == c && Tiles[t].W == r) || (Tiles[t].H == r && Tiles[t].W == c)) {
            tot += Tiles[t].C;
            m.push_back({t, tot});
          }
        if (m.empty()) continue;
        int v = rnd(tot) + 1;
        for (auto& e : m)
          if (e.second >= v) {
            chosen = e.first;
            break;
          }
        placed = TryPlace(Tiles[chosen]);
        if (placed) break;
      }
      auto dead = [&]() {
        fills++;
        double el = chrono::duration<double>(chrono::steady_clock::now() - t0).count();
        if (el <= seconds) {
          ResetFill();
          endf = false;
          LoadSupply();
        } else
          done = true;
      };
      if (!placed && (FreeCol < Cols || FreeRow < Rows)) dead();
      if (placed) {
        auto& t = Tiles[chosen];
        t.C--;
        Supply[t.H][t.W]--;
        if (t.H != t.W) Supply[t.W][t.H]--;
      }
      if (endf) {
        int n = 0;
        for (int y = 1; y <= Rows; y++)
          for (int x = 1; x <= Cols; x++) n += Grid[y][x];
        if (n == Cols * Rows) {
          done = true;
          ok = true;
        } else
          dead();
      }
      if (FreeCol >= Cols && FreeRow >= Rows) endf = true;
    }
    return ok;
  }
};

}  // namespace plain

#pragma GCC diagnostic pop
