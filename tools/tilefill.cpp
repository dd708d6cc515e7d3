// SPDX-License-Identifier: MIT
#include "tools/tilefill.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <limits>
#include <new>
#include <optional>
#include <ostream>

#include "about/about.h"
#include "document/document.h"
#include "engine/convert.h"
#include "engine/errors.h"
#include "engine/search_command.h"
#include "engine/search_host.h"
#include "engine/stock_check.h"
#include "files/files.h"

namespace tilefill {

namespace {

constexpr const char* kUsage =
    "usage: tilefill [--seed N] [--max-seconds S] [--patterns K] [--format text|json]\n"
    "                [--jobs N] [--engine reference|fast] [--method random|exhaustive] [--count]\n"
    "                [--fallback] [--no-four-corners] [--max-joint N] [--apart size|type]\n"
    "                [--cut-edges end|centre] [--min-cut L] [--rewrite] [--png FILE]\n"
    "                [--svg FILE] [--ids] [--ticks] FILE.til\n"
    "       tilefill --help | --version\n"
    "  --seed N         seed of the random generator (default 1)\n"
    "  --max-seconds S  give up at a dead end after S seconds (default 30; with --count\n"
    "                   no limit unless given; below 0 the time is up at once)\n"
    "  --patterns K     search K times on the same engine state (default 1)\n"
    "  --format F       text (a drawing, default) or json (one object per search and line;\n"
    "                   Id bytes below 0x20 and from 0x7F up are written as \\u00XX)\n"
    "  --jobs N         the random fill on N threads at once (default 1); the first cover\n"
    "                   in the order fill, then thread wins, so a seed and N give one pattern\n"
    "  --engine E       fast (default) or reference: the same draws give the same patterns\n"
    "  --method M       random (default): the random fill with restarts; exhaustive: a\n"
    "                   search that backtracks and so finds a tiling or proves there is none\n"
    "  --fallback       the random fill for a second, then, if it has not covered the area,\n"
    "                   the exhaustive search for the rest of the time\n"
    "  --count          no pattern: print the number of tilings of the area with the tile\n"
    "                   set (tile types told apart by their row, placements by position\n"
    "                   and size)\n"
    "  --no-four-corners  no point where four tiles meet at their corners\n"
    "  --max-joint N    no straight joint line longer than N length units (N >= 1)\n"
    "  --cut-edges M    tile the whole area, cutting the tiles at its edges and round the\n"
    "                   excluded parts: the cells are the sides divided by the unit rounded\n"
    "                   up, the grid from the top-left corner (end: the right and bottom\n"
    "                   tiles cut) or centred (centre: both sides cut alike)\n"
    "  --min-cut L      with --cut-edges: no tile cut at the area's edge keeps a piece\n"
    "                   narrower than L length units across the cut (default 0: no limit)\n"
    "  --apart A        size: no two tiles of the same size (either way round) side by side,\n"
    "                   sharing a piece of an edge; type: no two of the same tile type\n"
    "  --rewrite        no search: print the tile set as a save would write it\n"
    "  --png FILE       also save the pattern as a PNG picture (with --patterns K > 1,\n"
    "                   one file per search: FILE-1.png, FILE-2.png, ...)\n"
    "  --svg FILE       the same as an SVG drawing\n"
    "  --ids, --ticks   on the picture, write the tile Ids / draw the tick marks\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and the licence and exit\n"
    "exit status: 0 every search covered the area (or the count is complete), 1 a search\n"
    "gave up or found that no tiling exists (or the count is incomplete), 2 an error (also\n"
    "when the output or a picture could not be written in full)\n";

// A write to the output that failed, with the system's error.
struct OutputFailure {
  // An errno value, which Run turns into words.
  int err;
};

// Flushes what the stream holds; a write that failed then or before raises
// OutputFailure. A failed stream writes nothing more, so errno still tells why.
void FlushOutput(std::ostream& out) {
  out.flush();
  // errno can still be 0 if the failure did not come from a system call; EIO then stands for it,
  // so that an error is named in any case.
  if (!out) throw OutputFailure{errno != 0 ? errno : EIO};
}

// The run's standard output. The patterns are written into one buffer, which goes
// out once it holds kFlushBytes, once what it holds has waited kFlushSeconds (looked
// at after each pattern and while a search runs, so a slow search shows each pattern
// soon after it is found), before each message on stderr, and at the end. A write
// that fails ends the run at the end of the search it came in.
class Output {
 public:
  // The buffer has room for what it sends at once from the start (it is written
  // only as far as it is used).
  explicit Output(std::ostream& out) : out_(out) { buffer_.Room(kFlushBytes + (size_t{16} << 10)); }
  OutBuffer& Buffer() { return buffer_; }

  // After each pattern; raises OutputFailure for a write that failed.
  void PatternDone() {
    const double now = CoarseSeconds();
    if (pendingSince_ < 0) pendingSince_ = now;
    if (buffer_.Size() >= kFlushBytes || now - pendingSince_ >= kFlushSeconds) Send();
    if (failure_ != 0) throw OutputFailure{failure_};
  }
  // While a search runs (where nothing may be thrown): what has waited goes out.
  void WhileSearching() {
    if (pendingSince_ >= 0 && CoarseSeconds() - pendingSince_ >= kFlushSeconds) Send();
  }
  // Sends what the buffer holds; a failed write then or before raises OutputFailure
  // where `raise`.
  void Flush(bool raise = true) {
    Send();
    if (raise && failure_ != 0) throw OutputFailure{failure_};
  }

 private:
  static constexpr size_t kFlushBytes = size_t{64} << 10;
  static constexpr double kFlushSeconds = 0.02;

  // A clock of a few milliseconds' grain that costs next to nothing to read.
  static double CoarseSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
  }

  void Send() {
    const std::string_view bytes = buffer_.View();
    if (failure_ == 0) {
      if (!bytes.empty()) out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out_.flush();
      // A failed stream writes nothing more, so errno still tells why.
      if (!out_) failure_ = errno != 0 ? errno : EIO;
    }
    buffer_.Clear();
    pendingSince_ = -1;
  }

  std::ostream& out_;
  OutBuffer buffer_;
  double pendingSince_ = -1;  // when what the buffer holds began to wait; -1: nothing
  int failure_ = 0;           // the error of a write that failed
};

class SteadyHost final : public tiling::SearchHost {
 public:
  SteadyHost(Output& out, std::ostream& err) : out_(out), err_(err) {}
  tiling::RandomSource& Rng() override { return rng_; }
  double Now() override { return tiling::SteadySeconds(); }
  bool WithinLimit(double start, int32_t maxRunSecs) override { return clock_.WithinLimit(start, maxRunSecs); }
  // Nothing stops a search of tilefill but its limit.
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }
  const std::atomic<bool>* StopFlag() override { return &stop_; }
  bool QuietDeadEnds() override { return true; }
  // No events: output that has waited goes out.
  void ProcessMessages() override { out_.WhileSearching(); }
  // A message box becomes a line on stderr, after the patterns before it; its CR
  // becomes a line break.
  void ShowMessage(const std::string& text) override {
    out_.Flush(false);
    std::string line = text;
    for (char& ch : line)
      if (ch == '\r') ch = '\n';
    err_ << line << '\n';
  }

 private:
  tiling::DefaultRandom rng_;
  tiling::DeadEndClock clock_;
  std::atomic<bool> stop_{false};
  Output& out_;
  std::ostream& err_;
};

struct Options {
  uint64_t seed = 1;
  int32_t jobs = 1;
  std::optional<int32_t> maxSeconds;  // not given: 30, and no limit for --count
  int64_t patterns = 1;
  bool json = false;
  bool rewrite = false;
  EngineKind engine = EngineKind::Fast;
  tiling::SearchMethod method = tiling::SearchMethod::RandomFill;
  bool count = false;
  bool fallback = false;
  tiling::LayingRules rules;
  tiling::TCutMode cutEdges = tiling::TCutMode::None;
  // An empty path means that no picture of this kind was asked for; ParseOptions and RunCommand
  // both test for that.
  std::string png;
  std::string svg;
  bool ids = false;
  bool ticks = false;
  std::string file;
};

// Thrown while the options are parsed and caught in RunCommand, which prints the message, then the
// usage, and returns 2.
struct UsageError {
  std::string message;
};

// Reads a whole number that must fill the entire text and lie from min to max. from_chars skips no
// blanks and takes no plus sign, and stops at the first other character, so "12x" fails because
// ptr is not at the end. A number too large for T fails through ec, and "300" for --jobs parses
// but is refused as above 256.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text, T min, T max) {
  T value{};
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || ptr != last || value < min || value > max)
    throw UsageError{option + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not '" + text + "'"};
  return value;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  bool haveFile = false;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (!optionsEnded && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        optionsEnded = true;
      } else if (a == "--seed") {
        o.seed = ParseNumber<uint64_t>(a, value(), 0, std::numeric_limits<uint64_t>::max());
      } else if (a == "--jobs") {
        o.jobs = ParseNumber<int32_t>(a, value(), 1, 256);
      } else if (a == "--max-seconds") {
        // Any limit the search takes; what a negative one means is the search's rule.
        o.maxSeconds =
            ParseNumber<int32_t>(a, value(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      } else if (a == "--patterns") {
        o.patterns = ParseNumber<int64_t>(a, value(), 1, 1000000);
      } else if (a == "--format") {
        const std::string& f = value();
        if (f == "json")
          o.json = true;
        else if (f == "text")
          o.json = false;
        else
          throw UsageError{"--format wants text or json, not '" + f + "'"};
      } else if (a == "--engine") {
        const std::string& e = value();
        if (e == "reference")
          o.engine = EngineKind::Reference;
        else if (e == "fast")
          o.engine = EngineKind::Fast;
        else
          throw UsageError{"--engine wants reference or fast, not '" + e + "'"};
      } else if (a == "--method") {
        const std::string& m = value();
        if (m == "random")
          o.method = tiling::SearchMethod::RandomFill;
        else if (m == "exhaustive")
          o.method = tiling::SearchMethod::Exhaustive;
        else
          throw UsageError{"--method wants random or exhaustive, not '" + m + "'"};
      } else if (a == "--count") {
        o.count = true;
      } else if (a == "--fallback") {
        o.fallback = true;
      } else if (a == "--no-four-corners") {
        o.rules.avoidFourCorners = true;
      } else if (a == "--max-joint") {
        o.rules.maxJointLength = ParseNumber<int64_t>(a, value(), 1, std::numeric_limits<int32_t>::max());
      } else if (a == "--cut-edges") {
        const std::string& m = value();
        if (m == "end")
          o.cutEdges = tiling::TCutMode::End;
        else if (m == "centre")
          o.cutEdges = tiling::TCutMode::Centre;
        else
          throw UsageError{"--cut-edges wants end or centre, not '" + m + "'"};
      } else if (a == "--min-cut") {
        o.rules.minCut = ParseNumber<int64_t>(a, value(), 0, std::numeric_limits<int32_t>::max());
      } else if (a == "--apart") {
        const std::string& what = value();
        if (what == "size")
          o.rules.apartSizes = true;
        else if (what == "type")
          o.rules.apartTypes = true;
        else
          throw UsageError{"--apart wants size or type, not '" + what + "'"};
      } else if (a == "--rewrite") {
        o.rewrite = true;
      } else if (a == "--png") {
        o.png = value();
      } else if (a == "--svg") {
        o.svg = value();
      } else if (a == "--ids") {
        o.ids = true;
      } else if (a == "--ticks") {
        o.ticks = true;
      } else {
        throw UsageError{"unknown option '" + a + "'"};
      }
      continue;
    }
    if (haveFile) throw UsageError{"only one tile file, please"};
    o.file = a;
    haveFile = true;
  }
  if (!haveFile) throw UsageError{"no tile file given"};
  if (o.count && (o.patterns != 1 || !o.png.empty() || !o.svg.empty() || o.rewrite))
    throw UsageError{"--count makes no pattern: it goes with neither --patterns, --png, --svg nor --rewrite"};
  if (o.rewrite && (o.patterns != 1 || !o.png.empty() || !o.svg.empty()))
    throw UsageError{"--rewrite searches nothing: it goes with neither --patterns, --png nor --svg"};
  if (o.fallback && (o.count || o.method != tiling::SearchMethod::RandomFill))
    throw UsageError{"--fallback goes on from the random fill: it goes with neither --method exhaustive nor --count"};
  return o;
}

// How a count was made, for a person: the method and its figures.
std::string CountFigures(const tiling::TilingCount& count, const tiling::ExhaustiveStats& states) {
  std::string line = "counted by ";
  switch (count.method) {
    case tiling::CountMethod::Frontier:
      line += "the frontier";
      break;
    case tiling::CountMethod::Product:
      line += "Kasteleyn's product";
      break;
    case tiling::CountMethod::Determinant:
      line += "Kasteleyn's determinant";
      break;
    case tiling::CountMethod::Search:
      line += "the search";
      break;
  }
  if (!count.complete) line += " (cut short)";
  std::string figures;
  if (count.method == tiling::CountMethod::Frontier || count.method == tiling::CountMethod::Search)
    figures = std::to_string(states.nodes) + (states.nodes == 1 ? " state" : " states");
  if (count.primes > 0)
    figures += (figures.empty() ? "" : ", ") + std::string("modulo ") + std::to_string(count.primes) +
               (count.primes == 1 ? " prime" : " primes");
  return figures.empty() ? line : line + ": " + figures;
}

// The same with the count as one JSON object on one line (the count a string of
// digits, as it may have any number of them).
std::string CountJson(const tiling::TilingCount& count, const tiling::ExhaustiveStats& states) {
  return "{\"count\":\"" + count.ToString() + "\",\"complete\":" + (count.complete ? "true" : "false") +
         ",\"method\":\"" + tiling::CountMethodName(count.method) + "\",\"states\":" + std::to_string(states.nodes) +
         ",\"primes\":" + std::to_string(count.primes) + "}";
}

// FILE for one search, FILE-k.ext (before the extension) for search k of several.
std::string NumberedPath(const std::string& path, int64_t k, int64_t of) {
  // A single search keeps the path exactly as typed.
  if (of <= 1) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory, not to an extension. So "out/plan.png" for
  // search 2 becomes "out/plan-2.png", while "out.d/plan" gets the number at its end,
  // "out.d/plan-2".
  const size_t at = (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? path.size() : dot;
  return path.substr(0, at) + "-" + std::to_string(k) + path.substr(at);
}

}  // namespace

// Chooses the engine that fills the area with the tiles of the table. A kind that matches no case
// gets the fast engine, so there is no path without a return. RunCommand declares the table before
// the engine, which makes the engine go first when both are destroyed.
std::unique_ptr<tiling::FillEngine> MakeEngine(EngineKind kind, tiling::TileTable& table) {
  switch (kind) {
    case EngineKind::Reference:
      return tiling::MakeReferenceEngine(table);
    case EngineKind::Fast:
      break;
  }
  return tiling::MakeFastEngine(table);
}

namespace {

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PictureWriter* pictures) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
    if (a == "--version") {
      out << tilearea::about::VersionText("tilefill");
      return 0;
    }
  }
  Options options;
  try {
    options = ParseOptions(args);
  } catch (const UsageError& e) {
    err << "tilefill: " << e.message << '\n' << kUsage;
    return 2;
  }
  if (!options.png.empty() || !options.svg.empty()) {
    const std::string problem =
        pictures != nullptr ? pictures->Load() : "this build cannot write pictures (it was built without Qt)";
    if (!problem.empty()) {
      err << "tilefill: " << problem << '\n';
      return 2;
    }
  }

  bool allCovered = true;
  Output output(out);
  try {
    // A fresh document (area 1 x 1) takes the file only once it read in full.
    tiling::TileSetDocument document;
    // A save of the file that a kill cut short is finished first, and said.
    for (const std::string& note : document.Open(options.file)) err << note << '\n';
    if (options.rewrite) {
      out << document.Content();
      return 0;
    }
    tiling::PlainTileTable& table = document.table;
    std::unique_ptr<tiling::FillEngine> engine = MakeEngine(options.engine, table);
    SteadyHost host(output, err);
    tiling::SearchRequest request;
    request.method = options.count ? tiling::SearchMethod::Count : options.method;
    request.rules = options.rules;
    request.exclusions = document.exclusions;
    request.cutEdges = options.cutEdges;
    request.maxSeconds = options.count ? options.maxSeconds : options.maxSeconds.value_or(30);
    request.seed = options.seed;
    request.jobs = options.jobs;
    // The threads of --jobs, started at the first search and kept for every pattern.
    tiling::SearchThreads threads;
    request.threads = &threads;
    request.fallback = options.fallback;
    tiling::TDrawFrame view;
    if (options.count) {
      // The number alone on the output (with --format json an object with the
      // figures); the method and its figures on the error stream.
      const tiling::SearchResult result = tiling::Search(*engine, host, request, view);
      const tiling::TilingCount& count = result.count;
      if (options.json) {
        out << CountJson(count, result.states) << '\n';
      } else if (count.complete) {
        out << count.ToString() << '\n';
      } else {
        out << "at least " << count.ToString() << " (incomplete: the time limit passed)\n";
      }
      if (!options.json) err << CountFigures(count, result.states) << '\n';
      return count.complete ? 0 : 1;
    }
    // A smallest cut piece that no tile can keep at an edge: said, and nothing searched.
    if (const std::optional<std::string> why =
            tiling::MinCutCannotBeKept(table, request.exclusions, request.cutEdges, request.rules.minCut)) {
      err << *why << '\n';
      return 1;
    }
    PatternWriter writer;
    OutBuffer& buffer = output.Buffer();
    for (int64_t k = 0; k < options.patterns; ++k) {
      // Searches after the first draw on from where the one before left the generator.
      if (k > 0) request.seed.reset();
      const tiling::SearchResult result = tiling::Search(*engine, host, request, view);
      if (result.outcome != tiling::SearchOutcome::Covered) allCovered = false;
      if (options.json) {
        writer.Json(buffer, result.outcome, result.pattern, result.unitSize);
        buffer.Append('\n');
      } else {
        if (options.patterns > 1) {
          buffer.Append(k > 0 ? "\npattern " : "pattern ");
          buffer.AppendInt(k + 1);
          buffer.Append(", ");
        }
        writer.Text(buffer, result.fellBack ? tiling::SearchMethod::Exhaustive : request.method, result, *engine,
                    table);
      }
      output.PatternDone();
      for (const auto& [path, svg] : {std::pair{options.png, false}, std::pair{options.svg, true}}) {
        if (path.empty()) continue;
        ExportRequest picture{&result.pattern, result.unitSize, NumberedPath(path, k + 1, options.patterns), svg,
                              options.ids,     options.ticks};
        const std::string problem = pictures->Write(picture);
        if (!problem.empty()) throw tiling::Error(picture.path + ": " + problem);
      }
    }
    output.Flush();
  } catch (const tiling::Error& e) {
    output.Flush();
    err << tiling::VisibleMessage(e.Message()) << '\n';
    return 2;
  } catch (const std::bad_alloc&) {
    output.Flush();
    err << "Out of memory\n";
    return 2;
  }
  return allCovered ? 0 : 1;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PictureWriter* pictures) {
  try {
    const int code = RunCommand(args, out, err, pictures);
    FlushOutput(out);
    return code;
  } catch (const OutputFailure& failure) {
    err << "tilefill: cannot write the output: " << tiling::FileErrorMessage(failure.err, std::string()) << '\n';
    return 2;
  }
}

}  // namespace tilefill
