// SPDX-License-Identifier: MIT
// How the windows show what failed: the text of an error, and the second line a
// "Range check error" gets when it comes from a limit the user met by what they
// typed into the tile table or the area.
#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "engine/model.h"
#include "engine/tiletable.h"

namespace tilearea {

// The text a failure shows: the whole message of the program's own errors (a NUL as
// \0), "Out of memory" for an allocation that failed.
QString ErrorText(const std::exception& e);

// A text as the window shows it: a NUL, which would end it in a box or a label, as \0.
QString Visible(QString text);

// Runs f, which reads `table` and its area (its tiles cut at the edges as `cut` says);
// a "Range check error" that comes from one of their limits gets a second line saying
// which, and what was found.
void ExplainingLimits(const tiling::TileTable& table, tiling::TCutMode cut, const std::function<void()>& f);

}  // namespace tilearea
