// tilefill: loads a tile file and runs "Find pattern" on it from the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"

namespace tilefill {

enum class EngineKind { Reference, Fast };

// The one place that decides which engine the tool runs.
std::unique_ptr<tiling::FillEngine> MakeEngine(EngineKind kind, tiling::TileTable& table);

// A JSON string literal for bytes of no particular encoding: quotes, backslash and
// control characters are escaped, and every byte from 0x80 up is written as
// \u00XX (the byte read as Latin-1), so the output is plain ASCII and valid JSON.
std::string JsonString(std::string_view bytes);

// One search's result as one JSON object on one line (no line end). The outcome is
// "covered", "gave up", "stopped" or, for an exhausted search, "no tiling";
// "excluded" lists the cells the pattern's exclusions take in its area with `unit`,
// one rectangle of cells per exclusion that takes any, in the file's order.
std::string PatternJson(tiling::SearchOutcome outcome, const tiling::TSavedfig& pattern, int32_t unit);

// The pattern drawn as text for a person to read: the area's grid with each tile
// outlined and labelled with its Id and the excluded parts hatched with '/', then a
// line with the outcome and the tiles used of each type, counted from the pattern by
// the usage rule (engine/usage.h) as the window's usage grid counts them.
// The effort on the first line is the random fill's fills or the exhaustive search's
// states.
std::string PatternText(tiling::SearchMethod method, const tiling::SearchResult& result,
                        const tiling::FillEngine& engine, const tiling::TileTable& table);
// `effort` follows the area on the first line ("3 fills").
std::string PatternText(std::string_view outcome, std::string_view effort, const tiling::FillEngine& engine,
                        const tiling::TileTable& table);

// Writes a picture of a pattern (PNG, or SVG when `svg`); returns an error
// message, empty on success. The Qt build of the tool provides one.
struct ExportRequest {
  const tiling::TSavedfig* pattern = nullptr;
  int32_t unit = 1;
  std::string path;
  bool svg = false;
  bool ids = false;
  bool ticks = false;
};
using Exporter = std::function<std::string(const ExportRequest&)>;

// The whole program: arguments without the program name; returns the exit code. A
// write to `out` that fails (a full disk) ends the run with the reason on `err` and
// exit code 2, as a picture that cannot be written does.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Exporter& exporter = nullptr);

}  // namespace tilefill
