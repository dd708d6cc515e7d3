// SPDX-License-Identifier: MIT
// tilefill: loads a tile file and runs "Find pattern" on it from the command line.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fill_engine.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"
#include "tools/pattern_output.h"

namespace tilefill {

enum class EngineKind { Reference, Fast };

// The one place that decides which engine the tool runs.
std::unique_ptr<tiling::FillEngine> MakeEngine(EngineKind kind, tiling::TileTable& table);

// A picture of a pattern to write: PNG, or SVG when `svg`.
struct ExportRequest {
  const tiling::TSavedfig* pattern = nullptr;
  int32_t unit = 1;
  std::string path;
  bool svg = false;
  bool ids = false;
  bool ticks = false;
};

// What writes tilefill's pictures. The Qt build of the tool has one
// (tools/picture_loader.h); without one a picture asked for is an error.
class PictureWriter {
 public:
  virtual ~PictureWriter() = default;
  // Gets ready to write pictures, before the first search; returns why it cannot,
  // empty when it can.
  virtual std::string Load() = 0;
  // Writes the picture; returns an error message, empty on success.
  virtual std::string Write(const ExportRequest& request) = 0;
};

// The whole program: arguments without the program name; returns the exit code. A
// write to `out` that fails (a full disk) ends the run with the reason on `err` and
// exit code 2, as a picture that cannot be written does. The output goes out in
// large pieces, and before each message on `err`, so that both come in their order.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, PictureWriter* pictures = nullptr);

}  // namespace tilefill
