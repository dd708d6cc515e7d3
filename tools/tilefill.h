// tilefill: loads a tile file and runs "Find pattern" on it from the command line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fill_engine.h"
#include "tiletable.h"

namespace tilefill {

enum class EngineKind { Reference, Fast };

// The one place that decides which engine the tool runs.
std::unique_ptr<tiling::FillEngine> MakeEngine(EngineKind kind, tiling::TileTable& table);

// A JSON string literal for bytes of no particular encoding: quotes, backslash and
// control characters are escaped, and every byte from 0x80 up is written as
// \u00XX (the byte read as Latin-1), so the output is plain ASCII and valid JSON.
std::string JsonString(std::string_view bytes);

// One search's result as one JSON object on one line (no line end).
std::string PatternJson(tiling::SearchOutcome outcome, const tiling::TSavedfig& pattern, int32_t unit);

// The pattern drawn as text for a person to read: the area's grid with each tile
// outlined and labelled with its Id, then a line with the outcome and the tiles used.
std::string PatternText(tiling::SearchOutcome outcome, const tiling::FillEngine& engine,
                        const tiling::TileTable& table);

// The whole program: arguments without the program name; returns the exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tilefill
