#pragma once

#include "tools/tilefill.h"

namespace tilefill {

// Draws the pattern with the window's drawing code into a PNG or SVG file.
std::string ExportWithQt(const ExportRequest& request, int& argc, char** argv);

}  // namespace tilefill
