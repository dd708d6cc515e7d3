// SPDX-License-Identifier: MIT
// The fast engine against the reference engine: both run the same scripted
// scenarios (random tables, host edits during the search, stop requests, nested
// searches, a driven clock) and every call they make to the host and the generator,
// every error and everything the engine shows must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/errors.h"
#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "support/engine_support.h"

namespace tiling {
namespace {

using test::EngineFactory;
using test::SteppingHost;

// The part of the grid a scenario's areas reach, rows and columns from 1: their
// cells, and what the search reads around them.
int gridExtent = 40;

// Everything an engine and its table show, as text.
std::string Snapshot(const FillEngine& e, const PlainTileTable& t) {
  std::ostringstream o;
  o << "U" << e.UnitSize() << " C" << e.Cols() << " R" << e.Rows() << " S" << e.StartCol() << "," << e.StartRow()
    << " F" << e.FreeCol() << "," << e.FreeRow() << " T" << e.TileCount();
  const SearchStats& s = e.Stats();
  o << " st" << s.placements << "/" << s.fills << "/" << s.bestCovered << "/" << s.areaCells << "\n grid ";
  // The grid where the areas reach, cells outside the area included: they keep what
  // earlier fills left.
  const int extent = gridExtent;
  for (int r = 1; r <= extent; ++r) {
    for (int from = 1; from <= extent; from += 64) {
      uint64_t bits = 0;
      for (int c = from; c < from + 64 && c <= extent; ++c) bits |= (e.Covered(r, c) ? uint64_t{1} : 0u) << (c - from);
      o << bits << (from + 64 <= extent ? ',' : ' ');
    }
  }
  // Every size not listed holds no tile.
  o << "\n supply";
  std::vector<SupplyTable::Entry> sizes = e.SupplySizes();
  std::sort(sizes.begin(), sizes.end(), [](const auto& x, const auto& y) {
    return std::pair{x.a, x.b} < std::pair{y.a, y.b};
  });
  for (const SupplyTable::Entry& z : sizes) {
    EXPECT_EQ(e.Supply(z.a, z.b), z.tiles);
    if (z.tiles != 0) o << ' ' << z.a << 'x' << z.b << '=' << z.tiles;
  }
  // The tile types up to the last one any load wrote.
  o << "\n tiles";
  int last = kMaxTileTypes;
  while (last > 0 && e.Tiles()[last] == TTileType{}) --last;
  for (int k = 1; k <= last; ++k) {
    const TTileType& tt = e.Tiles()[k];
    o << " [" << tt.Id << ' ' << tt.Height << ' ' << tt.Width << ' ' << tt.Count << ' ' << tt.Color << ']';
  }
  const TSavedfig& p = e.Pattern();
  o << "\n pattern " << p.Count() << " " << p.AreaW << "x" << p.AreaH << " excluded";
  for (const TExclusion& x : p.Exclusions) o << ' ' << x.Left << ',' << x.Top << ',' << x.Width << ',' << x.Height;
  o << ":";
  for (const TPlacedTile& pt : p.Placements)
    o << ' ' << pt.Col << ',' << pt.Row << ',' << pt.W << ',' << pt.H << ',' << pt.Id << ',' << pt.Color;
  o << "\n table rev" << t.Revision() << " h'" << t.AreaHeightText() << "' w'" << t.AreaWidthText() << "' steps "
    << t.HeightStep() << "," << t.WidthStep() << " rows";
  for (const auto& row : t.Rows())
    o << " [" << row[0] << '|' << row[1] << '|' << row[2] << '|' << row[3] << '|' << row[4] << ']';
  o << "\n";
  return o.str();
}

// The generator, recording each call with its n and its result.
class RecordingRandom final : public RandomSource {
 public:
  RecordingRandom(uint64_t seed, std::string& log) : rng_(seed), log_(log) {}
  uint64_t Random(uint64_t n) override {
    const uint64_t v = rng_.Random(n);
    log_ += 'r';
    log_ += std::to_string(n);
    log_ += ':';
    log_ += std::to_string(v);
    log_ += ' ';
    return v;
  }

  void Seed(uint64_t seed) override { rng_.Seed(seed); }

 private:
  DefaultRandom rng_;
  std::string& log_;
};

// Random text for the tile table and the area.
class TableMaker {
 public:
  explicit TableMaker(DefaultRandom& r) : r_(r) {}

  bool Chance(int percent) { return static_cast<int>(r_.Random(100)) < percent; }
  int64_t Pick(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(r_.Random(static_cast<uint64_t>(hi - lo + 1)));
  }

  std::string Side(int64_t unit) {
    if (Chance(3)) return Junk();
    if (Chance(2)) return "0";
    if (Chance(2)) return std::to_string(Pick(21, 25) * unit);
    if (Chance(1)) return std::to_string(-Pick(1, 3) * unit);
    return std::to_string(Pick(1, 5) * unit);
  }
  std::string Count() {
    if (Chance(3)) return Junk();
    if (Chance(4)) return "0";
    if (Chance(3)) return std::to_string(2147483647 - Pick(0, 3));
    if (Chance(2)) return std::to_string(-Pick(1, 5));
    return std::to_string(Pick(1, 12));
  }
  std::string Junk() {
    static const char* const kJunk[] = {"", "x", " 7", "+3", "$A", "1.5", "0x4", "-", "99999999999"};
    return kJunk[r_.Random(sizeof kJunk / sizeof kJunk[0])];
  }
  std::string Id() {
    static const char* const kIds[] = {"A", "B2", "Tile", "LongIdentifier", "", "q"};
    return kIds[r_.Random(6)];
  }
  std::string Color() {
    static const char* const kColors[] = {"008080", "ff0000", "red", "#12", "FFFFFFFF", ""};
    return kColors[r_.Random(6)];
  }
  std::string Area(int64_t unit) {
    if (Chance(2)) return Junk();
    if (Chance(2)) return std::to_string(Pick(31, 33) * unit);
    if (Chance(2)) return "-" + std::to_string(Pick(1, 4) * unit);
    if (Chance(2)) return "0";
    if (Chance(1)) return Chance(50) ? "2000000000" : "-2000000000";
    if (Chance(3)) return "00" + std::to_string(Pick(1, 6) * unit);
    return std::to_string(Pick(1, 7) * unit + (Chance(10) ? Pick(0, unit) : 0));
  }

  PlainTileTable::Row TileRow(int64_t unit) {
    PlainTileTable::Row row{Id(), Side(unit), Side(unit), Count(), Color()};
    if (Chance(20)) row[2] = row[1];  // square
    return row;
  }

  void Fill(PlainTileTable& t) {
    const int64_t unit = Chance(60) ? 1 : Pick(2, 3);
    int rows = static_cast<int>(Pick(1, 4));
    if (Chance(4)) rows = 0;
    if (Chance(4)) rows = static_cast<int>(Pick(16, 18));
    if (Chance(5)) {
      // Many sizes: up to 32 candidates at one cell.
      rows = 16;
      for (int k = 0; k < rows; ++k)
        t.AddRow({Id(), std::to_string(Pick(1, 6) * unit), std::to_string(Pick(1, 6) * unit),
                  std::to_string(Pick(0, 40)), Color()});
      t.SetAreaHeightText(std::to_string(Pick(6, 14) * unit));
      t.SetAreaWidthText(std::to_string(Pick(6, 14) * unit));
      return;
    }
    for (int k = 0; k < rows; ++k) t.AddRow(TileRow(unit));
    t.SetAreaHeightText(Area(unit));
    t.SetAreaWidthText(Area(unit));
  }

  // One edit of the kind the tile table buttons and the area edits make.
  void Edit(PlainTileTable& t) {
    const int tileRows = t.RowCount() - 1;
    switch (r_.Random(6)) {
      case 0:
        if (tileRows > 0) t.SetCell(kColCount, static_cast<int>(Pick(1, tileRows)), Count());
        break;
      case 1:
        if (tileRows > 0)
          t.SetCell(static_cast<int>(Pick(kColHeight, kColWidth)), static_cast<int>(Pick(1, tileRows)), Side(1));
        break;
      case 2:
        t.SetAreaHeightText(Area(1));
        break;
      case 3:
        t.SetAreaWidthText(Area(1));
        break;
      case 4:
        t.AddRow(TileRow(1));
        break;
      default:
        if (tileRows > 0) t.RemoveRow(static_cast<int>(Pick(1, tileRows)));
        break;
    }
  }

 private:
  DefaultRandom& r_;
};

// Random laying rules, at least one of them set: lengths below the grid unit, huge
// ones and negative ones (no limit) among them.
LayingRules RandomRules(TableMaker& m) {
  LayingRules rules;
  rules.avoidFourCorners = m.Chance(50);
  if (m.Chance(60)) {
    if (m.Chance(5))
      rules.maxJointLength = 4000000000000LL;
    else if (m.Chance(5))
      rules.maxJointLength = -m.Pick(1, 3);
    else
      rules.maxJointLength = m.Pick(1, 8);
  }
  // Tiles kept apart, by size or by type (which the random tables' sizes of several
  // types tell apart).
  if (m.Chance(25))
    rules.apartSizes = true;
  else if (m.Chance(35))
    rules.apartTypes = true;
  if (!rules.Active()) rules.avoidFourCorners = true;
  return rules;
}

// Random parts not to be tiled, in length units: one to three rectangles, some
// partly or wholly outside the area, now and then one of no size.
std::vector<TExclusion> RandomExclusions(TableMaker& m) {
  std::vector<TExclusion> list(static_cast<size_t>(m.Pick(1, 3)));
  for (TExclusion& e : list) {
    e.Left = static_cast<int32_t>(m.Pick(-3, 16));
    e.Top = static_cast<int32_t>(m.Pick(-3, 16));
    e.Width = static_cast<int32_t>(m.Chance(5) ? m.Pick(-1, 0) : m.Pick(1, 8));
    e.Height = static_cast<int32_t>(m.Chance(5) ? m.Pick(-1, 0) : m.Pick(1, 8));
  }
  return list;
}

// How a host hands out its stop request and its dead ends (SearchHost::StopFlag and
// QuietDeadEnds): the fast engine then fills without calling it between placements,
// or between dead ends, and must still agree with the reference in everything the
// host sees.
enum class HostKind {
  Calls,          // StopRequested() at every pass, and it may do anything there
  StopFlag,       // a stop flag; the dead ends' calls may do anything
  QuietDeadEnds,  // a stop flag, and the dead ends' calls leave engine and table alone
};

// A host that records every call and, driven by its own seeded script, edits the
// table, requests a stop, moves the clock and starts searches of its own, each where
// its kind allows it. Its generator records every draw, or with `recordDraws` false
// it is a plain DefaultRandom (which the fast engine copies into its inner loop).
class ScriptHost final : public SearchHost {
 public:
  ScriptHost(uint64_t seed, PlainTileTable& table, std::string& log, HostKind kind = HostKind::Calls,
             bool recordDraws = true)
      : rng_(seed, log),
        plainRng_(seed),
        script_(seed ^ 0x5DEECE66DULL),
        maker_(script_),
        table_(table),
        log_(log),
        kind_(kind),
        recordDraws_(recordDraws) {}

  void SetEngine(FillEngine* e) { engine_ = e; }
  TableMaker& Maker() { return maker_; }
  DefaultRandom& Script() { return script_; }

  RandomSource& Rng() override {
    if (recordDraws_) return rng_;
    return plainRng_;
  }
  const std::atomic<bool>* StopFlag() override { return kind_ == HostKind::Calls ? nullptr : &stop_; }
  bool QuietDeadEnds() override { return kind_ == HostKind::QuietDeadEnds; }
  double Now() override {
    now_ += step_;
    log_ += "now ";
    return now_;
  }
  void ProcessMessages() override {
    log_ += "\nprocess ";
    if (kind_ == HostKind::QuietDeadEnds) {
      // Only what touches neither the engine nor the table.
      if (maker_.Chance(3)) stop_ = true;
      if (maker_.Chance(3)) now_ += 100.0;
      return;
    }
    log_ += Snapshot(*engine_, table_);
    if (maker_.Chance(editPercent_)) maker_.Edit(table_);
    if (maker_.Chance(3)) stop_ = true;
    if (maker_.Chance(3)) now_ += 100.0;
    if (ruleChanges_ && maker_.Chance(5)) {
      // Taken up at the next ResetFill; now and then all rules off again.
      engine_->SetLayingRules(maker_.Chance(20) ? LayingRules{} : RandomRules(maker_));
      log_ += "rules ";
    }
    if (exclusionChanges_ && maker_.Chance(5)) {
      // The same: now and then none again.
      engine_->SetExclusions(maker_.Chance(20) ? std::vector<TExclusion>{} : RandomExclusions(maker_));
      log_ += "exclusions ";
    }
    if (depth_ == 0 && maker_.Chance(2)) Nested("nested");
  }
  void ClearStopRequest() override {
    log_ += "clear ";
    stop_ = false;
  }
  bool StopRequested() override {
    // An engine that keeps failing at one cell would never return: stop it, so that
    // the logs show where the engines part.
    if (++stopChecks_ > 2000000 && !stop_) {
      log_ += "runaway ";
      stop_ = true;
    }
    // With a stop flag this reads the flag and nothing else.
    if (kind_ != HostKind::Calls) return stop_;
    log_ += stop_ ? "S1 " : "S0 ";
    // A hostile host: a search of its own, possibly failing, between two passes.
    if (hostile_ && depth_ == 0 && maker_.Chance(5)) Hostile();
    return stop_;
  }
  void SearchStarted() override { log_ += "started "; }
  void Repaint() override {
    log_ += "\nrepaint ";
    log_ += Snapshot(*engine_, table_);
  }
  void ShowMessage(const std::string& text) override {
    log_ += "\nmessage '" + text + "' ";
    log_ += Snapshot(*engine_, table_);
  }

  void SetStep(double s) { step_ = s; }
  void SetEditPercent(int p) { editPercent_ = p; }
  void SetHostile(bool h) { hostile_ = h; }
  void SetRuleChanges(bool on) { ruleChanges_ = on; }
  void SetExclusionChanges(bool on) { exclusionChanges_ = on; }

  // Set-up calls between two passes that may fail halfway and leave a grid or a
  // supply that no fill makes; the search must go on from there all the same.
  void Hostile() {
    ++depth_;
    log_ += "\nhostile ";
    const int tileRows = table_.RowCount() - 1;
    try {
      switch (script_.Random(5)) {
        case 0: {
          const std::string old = table_.AreaWidthText();
          table_.SetAreaWidthText(maker_.Chance(50) ? "35" : "-2");
          try {
            engine_->ResetFill();
          } catch (const Error& e) {
            log_ += std::string("error '") + e.what() + "' ";
          }
          if (maker_.Chance(50)) table_.SetAreaWidthText(old);
          break;
        }
        case 1:
          if (tileRows > 0) {
            const int row = static_cast<int>(maker_.Pick(1, tileRows));
            const std::string old = table_.Cell(kColCount, row);
            table_.SetCell(kColCount, row, "bad");
            try {
              engine_->LoadSupply();
            } catch (const Error& e) {
              log_ += std::string("error '") + e.what() + "' ";
            }
            if (maker_.Chance(70)) table_.SetCell(kColCount, row, old);
          }
          break;
        case 2:
          maker_.Edit(table_);
          engine_->ResetFill();
          break;
        case 3:
          maker_.Edit(table_);
          engine_->LoadSupply();
          break;
        default:
          --depth_;
          Nested("hostile search");
          ++depth_;
          break;
      }
    } catch (const Error& e) {
      log_ += std::string("error '") + e.what() + "' ";
    }
    --depth_;
  }

  // Runs a search on the engine as the window's command would, catching its error.
  void Nested(const char* what) {
    ++depth_;
    log_ += "\n";
    log_ += what;
    log_ += " {";
    try {
      TDrawFrame frame;
      SearchRequest request;
      request.maxSeconds = 1;
      request.exclusions = engine_->Exclusions();
      request.panelWidth = 400;
      request.panelHeight = 300;
      const SearchOutcome o = Search(*engine_, *this, request, frame).outcome;
      log_ += "outcome " + std::to_string(static_cast<int>(o));
    } catch (const Error& e) {
      log_ += std::string("error '") + e.what() + "'";
    }
    log_ += "} ";
    --depth_;
  }

 private:
  RecordingRandom rng_;
  DefaultRandom plainRng_;
  DefaultRandom script_;
  TableMaker maker_;
  PlainTileTable& table_;
  std::string& log_;
  FillEngine* engine_ = nullptr;
  double now_ = 1000.0;
  double step_ = 0.25;
  int editPercent_ = 10;
  HostKind kind_;
  bool recordDraws_;
  std::atomic<bool> stop_{false};
  bool hostile_ = false;
  bool ruleChanges_ = false;
  bool exclusionChanges_ = false;
  int depth_ = 0;
  int64_t stopChecks_ = 0;
};

// Runs one scenario on a fresh engine: a random table, then a few searches and
// set-up calls in a row, the host editing the table in between. With `rules`, the
// engine starts with random laying rules and the host changes them now and then; with
// `exclusions` the same for parts of the area not to be tiled. A host with a stop
// flag has a plain generator for every second seed.
std::string RunScenario(uint64_t seed, EngineFactory make, bool rules, HostKind kind, bool exclusions) {
  std::string log;
  PlainTileTable table;
  ScriptHost host(seed, table, log, kind, kind == HostKind::Calls || seed % 2 == 1);
  TableMaker& maker = host.Maker();
  maker.Fill(table);
  auto engine = make(table);
  host.SetEngine(engine.get());
  if (rules) {
    engine->SetLayingRules(RandomRules(maker));
    host.SetRuleChanges(true);
  }
  if (exclusions) {
    engine->SetExclusions(RandomExclusions(maker));
    host.SetExclusionChanges(true);
  }
  host.SetStep(0.05 * static_cast<double>(maker.Pick(1, 10)));
  host.SetEditPercent(static_cast<int>(maker.Pick(0, 30)));
  host.SetHostile(maker.Chance(30));

  const int searches = static_cast<int>(maker.Pick(1, 3));
  for (int i = 0; i < searches; ++i) {
    log += "\n== step " + std::to_string(i) + " ";
    try {
      switch (host.Script().Random(6)) {
        case 0:
          log += "unit " + std::to_string(engine->ComputeUnitSize());
          break;
        case 1:
          engine->LoadSupply();
          engine->ResetFill();
          log += "setup";
          break;
        case 2: {
          TDrawFrame frame;
          SearchRequest request;
          request.maxSeconds = static_cast<int32_t>(maker.Pick(0, 2));
          request.exclusions = engine->Exclusions();
          request.panelWidth = 400;
          request.panelHeight = 300;
          const auto o = Search(*engine, host, request, frame).outcome;
          log += "find " + std::to_string(static_cast<int>(o)) + " frame " + std::to_string(frame.CellW) + "," +
                 std::to_string(frame.CellH);
          break;
        }
        default: {
          const auto o = engine->RunSearch(host, static_cast<int32_t>(maker.Pick(0, 3)));
          log += "search " + std::to_string(static_cast<int>(o));
          break;
        }
      }
    } catch (const Error& e) {
      log += std::string("error '") + e.what() + "'";
    }
    log += "\n" + Snapshot(*engine, table);
    if (maker.Chance(50)) maker.Edit(table);
  }
  return log;
}

// Where two logs part, with a little context.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const size_t from = i > 300 ? i - 300 : 0;
  return "at " + std::to_string(i) + "\nreference: ..." + a.substr(from, 600) + "\nfast:      ..." +
         b.substr(from, 600);
}

// Thousands of scenarios on both engines, plain and with laying rules (a block that
// breaks one counts as not fitting in both engines alike, through every kind of set-up
// failure and nested search). The scenarios must reach both covered areas and failing
// tables to mean much.
struct ScenarioSet {
  const char* name;
  HostKind host;
  bool rules;
  bool exclusions;
  uint64_t seeds;
  int minCovered;
  int minFailed;
  bool everyDrawFits;  // a consistent fill never draws a size that then does not fit
};

class Scenarios : public ::testing::TestWithParam<ScenarioSet> {};

// Both builds of the fast engine's inner loop.
const test::NamedFactory kFastBuilds[] = {{"best build", &MakeFastEngine}, {"baseline build", &MakeFastEngineBaseline}};

TEST_P(Scenarios, FastAgreesWithReference) {
  const ScenarioSet& set = GetParam();
  int covered = 0;
  int failed = 0;
  for (uint64_t seed = 1; seed <= set.seeds; ++seed) {
    const std::string ref = RunScenario(seed, &MakeReferenceEngine, set.rules, set.host, set.exclusions);
    for (const test::NamedFactory& build : kFastBuilds) {
      const std::string fast = RunScenario(seed, build.make, set.rules, set.host, set.exclusions);
      ASSERT_EQ(ref.size(), fast.size()) << build.name << " seed " << seed << " " << FirstDifference(ref, fast);
      ASSERT_TRUE(ref == fast) << build.name << " seed " << seed << " " << FirstDifference(ref, fast);
    }
    if (ref.find("search 0") != std::string::npos || ref.find("find 0") != std::string::npos) ++covered;
    if (ref.find("error '") != std::string::npos) ++failed;
    if (set.everyDrawFits) {
      EXPECT_EQ(ref.find(kTileDidNotFitMessage), std::string::npos) << "seed " << seed;
    }
  }
  EXPECT_GT(covered, set.minCovered);
  EXPECT_GT(failed, set.minFailed);
}

INSTANTIATE_TEST_SUITE_P(
    FastEngineDifferential, Scenarios,
    ::testing::Values(
        ScenarioSet{"Plain", HostKind::Calls, false, false, 4000, 400, 400, false},
        ScenarioSet{"UnderLayingRules", HostKind::Calls, true, false, 3000, 300, 300, true},
        ScenarioSet{"StopFlag", HostKind::StopFlag, false, false, 2000, 200, 200, false},
        ScenarioSet{"StopFlagUnderLayingRules", HostKind::StopFlag, true, false, 1000, 100, 100, true},
        ScenarioSet{"QuietDeadEnds", HostKind::QuietDeadEnds, false, false, 3000, 300, 300, false},
        ScenarioSet{"QuietDeadEndsUnderLayingRules", HostKind::QuietDeadEnds, true, false, 1000, 100, 100, true},
        // Parts of the area not to be tiled: the fit read row by row, the start cell
        // after them, the restarts through the search's own set-up.
        ScenarioSet{"WithExclusions", HostKind::Calls, false, true, 3000, 300, 300, false},
        ScenarioSet{"WithExclusionsUnderLayingRules", HostKind::Calls, true, true, 1000, 100, 100, true},
        ScenarioSet{"WithExclusionsStopFlag", HostKind::StopFlag, false, true, 1000, 100, 100, false},
        ScenarioSet{"WithExclusionsQuietDeadEnds", HostKind::QuietDeadEnds, false, true, 1000, 100, 100, false}),
    [](const auto& param) { return std::string(param.param.name); });

class BothEngines : public ::testing::TestWithParam<test::NamedFactory> {};

// With one 1 x 2 tile a 2 x 2 area always ends in a dead end; a second tile added
// during the search takes effect at the next restart.
TEST_P(BothEngines, EditDuringSearchReachesNextRestart) {
  PlainTileTable table;
  table.AddTile("A", 1, 2, 1);
  table.SetAreaHeightText("2");
  table.SetAreaWidthText("2");
  auto engine = GetParam().make(table);
  SteppingHost host(7);
  host.tick = 0.001;
  host.onProcessMessages = [&](int round) {
    if (round == 3) table.SetCell(kColCount, 1, "2");
  };
  EXPECT_EQ(engine->RunSearch(host, 30), SearchOutcome::Covered);
  EXPECT_EQ(host.processed, 3);
  EXPECT_EQ(engine->Pattern().Count(), 2);
  EXPECT_EQ(engine->Tiles()[1].Count, 0);
  EXPECT_EQ(engine->Supply(1, 2), 0);
}

// The unit computation rewrites the area texts in normal form and sets the steps;
// repeated at the same revision it must leave the table exactly as the first did.
TEST_P(BothEngines, RepeatedSetUpLeavesTableAsFirstOne) {
  PlainTileTable table;
  table.AddTile("A", 4, 6, 3);
  table.SetAreaHeightText("007");
  table.SetAreaWidthText(" 9");
  auto engine = GetParam().make(table);
  EXPECT_EQ(engine->ComputeUnitSize(), 2);
  EXPECT_EQ(table.AreaHeightText(), "7");
  EXPECT_EQ(table.AreaWidthText(), "9");
  const uint64_t rev = table.Revision();
  table.SetHeightStep(2);
  engine->LoadSupply();
  engine->ResetFill();
  engine->ResetFill();
  EXPECT_EQ(table.Revision(), rev);
  EXPECT_EQ(table.HeightStep(), 2);
  EXPECT_EQ(table.WidthStep(), 2);
  EXPECT_EQ(engine->Cols(), 4);
  EXPECT_EQ(engine->Rows(), 3);
  EXPECT_EQ(engine->Supply(2, 3), 3);
  // A new text is normalised again.
  table.SetAreaWidthText("012");
  engine->ResetFill();
  EXPECT_EQ(table.AreaWidthText(), "12");
  EXPECT_EQ(engine->Cols(), 6);
}

// Counts near the 32-bit edge: the supply sums them without overflow and the
// weighted draw takes their full range.
TEST_P(BothEngines, HugeCountsSumWithoutOverflow) {
  PlainTileTable table;
  table.AddTile("A", 1, 2, 2147483647);
  table.AddTile("B", 2, 1, 2147483647);
  table.AddTile("C", 1, 2, 2147483646);
  table.SetAreaHeightText("4");
  table.SetAreaWidthText("4");
  auto engine = GetParam().make(table);
  SteppingHost host(3);
  host.tick = 0.001;
  EXPECT_EQ(engine->RunSearch(host, 30), SearchOutcome::Covered);
  EXPECT_EQ(engine->Pattern().Count(), 8);
  EXPECT_EQ(engine->Supply(1, 2), 3LL * 2147483647 - 1 - 8);
  EXPECT_EQ(engine->Supply(2, 1), engine->Supply(1, 2));
}

// A command run between two passes leaves an area of 2000000000 x -2000000000
// cells behind (its set-up failed), just after the fill reached the last cell. The
// next dead end gives up on time, and the completion check then compares the count
// of covered cells with the area's cells: a product that does not fit in 32 bits.
TEST_P(BothEngines, CompletionCheckOnHugeAreaLeftByFailedSetUp) {
  PlainTileTable table;
  table.AddTile("A", 1, 1, 5);
  auto engine = GetParam().make(table);
  struct Host final : SearchHost {
    DefaultRandom rng{5};
    PlainTileTable* table = nullptr;
    FillEngine* engine = nullptr;
    double now = 0;
    int messages = 0;
    int repaints = 0;
    bool broken = false;
    RandomSource& Rng() override { return rng; }
    double Now() override { return now; }
    bool StopRequested() override {
      if (!broken) {
        broken = true;
        table->SetAreaWidthText("2000000000");
        table->SetAreaHeightText("-2000000000");
        EXPECT_THROW(engine->ResetFill(), Error);
        now = 100;
      }
      return false;
    }
    void Repaint() override { ++repaints; }
    void ShowMessage(const std::string& text) override {
      EXPECT_EQ(text, kGaveUpMessage);
      ++messages;
    }
  } host;
  host.table = &table;
  host.engine = engine.get();
  EXPECT_EQ(engine->RunSearch(host, 30), SearchOutcome::GaveUp);
  EXPECT_EQ(engine->Cols(), 2000000000);
  EXPECT_EQ(engine->Rows(), -2000000000);
  // The first dead end gave up; the completion check found the area incomplete and
  // handled a second one.
  EXPECT_EQ(host.messages, 2);
  EXPECT_EQ(host.repaints, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, BothEngines, ::testing::ValuesIn(test::EngineFactories()), test::FactoryName);

// The larger suite instances, run side by side over several seeds and compared.
struct Instance {
  const char* name;
  int height;
  int width;
  std::vector<std::array<int, 3>> tiles;  // height, width, count
  int32_t maxRunSecs;
  std::vector<TExclusion> exclusions = {};  // in length units (unit 1 unless the tiles say otherwise)
};

class LargeInstances : public ::testing::TestWithParam<Instance> {};

// Each instance plainly with its own limit over 20 seeds, and under laying rules (no
// four-corner joint, joints of at most 4 cells, or both) with a limit of 1 s over 6;
// plainly also with a host whose dead ends are quiet and whose generator is plain, as
// the benchmarks' and tilefill's.
TEST_P(LargeInstances, SameDrawsSameResults) {
  const Instance& in = GetParam();
  struct Run {
    const char* what;
    uint64_t seeds;
    bool rules;
    HostKind host;
    bool recordDraws;
  };
  const Run runs[] = {{"plain", 20, false, HostKind::Calls, true},
                      {"under rules", 6, true, HostKind::Calls, true},
                      {"quiet dead ends", 20, false, HostKind::QuietDeadEnds, false},
                      {"stop flag under rules", 6, true, HostKind::StopFlag, true}};
  const LayingRules kRules[] = {{true, 0}, {false, 4}, {true, 4}};
  const EngineFactory makers[] = {&MakeReferenceEngine, &MakeFastEngine, &MakeFastEngineBaseline};
  gridExtent = std::max({40, in.width + 2, in.height + 2});
  for (const Run& run : runs) {
    for (uint64_t seed = 1; seed <= run.seeds; ++seed) {
      const LayingRules rules = run.rules ? kRules[seed % 3] : LayingRules{};
      std::string logs[3];
      for (int k = 0; k < 3; ++k) {
        PlainTileTable table;
        for (const auto& t : in.tiles)
          table.AddTile("T" + std::to_string(t[0]) + "x" + std::to_string(t[1]), t[0], t[1], t[2]);
        table.SetAreaHeightText(std::to_string(in.height));
        table.SetAreaWidthText(std::to_string(in.width));
        ScriptHost host(seed, table, logs[k], run.host, run.recordDraws);
        auto engine = makers[k](table);
        engine->SetLayingRules(rules);
        engine->SetExclusions(in.exclusions);
        host.SetEngine(engine.get());
        host.SetEditPercent(0);
        host.SetStep(0.05);
        const auto o = engine->RunSearch(host, run.rules ? 1 : in.maxRunSecs);
        logs[k] += "outcome " + std::to_string(static_cast<int>(o)) + "\n" + Snapshot(*engine, table);
      }
      for (int k = 1; k < 3; ++k)
        ASSERT_TRUE(logs[0] == logs[k]) << in.name << " " << run.what << " seed " << seed << " build " << k << " "
                                        << FirstDifference(logs[0], logs[k]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Suite, LargeInstances,
    ::testing::Values(Instance{"dominoes_trominoes", 30, 30, {{1, 2, 450}, {2, 2, 225}, {1, 3, 300}}, 5},
                      Instance{"dominoes", 12, 12, {{1, 2, 72}}, 5},
                      Instance{"rare", 20, 20, {{4, 5, 20}, {2, 3, 67}}, 2},
                      Instance{"big", 30, 30, {{2, 3, 150}, {3, 5, 60}}, 2},
                      // Past the inner loop's 31 columns, 32 sizes and 32 tile types:
                      // rows of three planes, sides past 20 cells, 40 sizes, 36 types.
                      Instance{"wide", 12, 150, {{1, 2, 500}, {2, 2, 200}, {1, 3, 300}}, 2},
                      Instance{"wide_holes",
                               20,
                               100,
                               {{1, 2, 600}, {2, 2, 200}, {1, 1, 40}},
                               2,
                               {{3, 2, 5, 4}, {60, 0, 8, 3}, {95, 15, 5, 5}, {62, 10, 3, 9}}},
                      Instance{"long_sides", 60, 70, {{3, 25, 30}, {30, 2, 40}, {2, 2, 400}, {1, 1, 60}}, 2},
                      Instance{"many_sizes", 40, 45,
                               [] {
                                 std::vector<std::array<int, 3>> list;
                                 for (int h = 1; h <= 4; ++h)
                                   for (int w = h; w <= h + 9; ++w) list.push_back({h, w, 12});
                                 return list;
                               }(),
                               2},
                      Instance{"many_types", 24, 24,
                               [] {
                                 std::vector<std::array<int, 3>> list;
                                 for (int k = 0; k < 36; ++k) list.push_back({1 + k % 2, 2, 3 + k % 5});
                                 return list;
                               }(),
                               2}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tiling
