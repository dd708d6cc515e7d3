// SPDX-License-Identifier: MIT
// What the windows say of tiles cut at the edges and of the strips whole cells leave
// bare, in the user's language (tilefill says the same in English through the
// engine's cut_edges.h).
#pragma once

#include <QString>
#include <cstdint>

#include "engine/cut_edges.h"

namespace tilearea {

// The share `part` is of `whole` with one decimal in the user's way of writing it
// ("7.2%", German "7,2 %"); 0 for a whole below 1.
QString CutShareText(int64_t part, int64_t whole);

// The end of a status line of a covered search that cut tiles at the edges: "39 tiles
// cut, 24375 of their area cut off (14.2% of the tiles used)".
QString CutFiguresText(const tiling::CutFigures& figures);

// What the status line says of a bare strip: "10 length units of the height are not
// tiled; Options › Cut tiles at the edges covers them"; empty when there is none.
QString BareStripText(const tiling::BareStrip& strip);

}  // namespace tilearea
