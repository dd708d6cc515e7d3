// SPDX-License-Identifier: MIT
// The files the program ships: beside the program in the build folder, or where
// installation puts them, relative to the program's folder.
#pragma once

#include <string>

namespace tilearea {

// `name` (which may hold a folder, "translations/x.qm") beside the program, or else
// in the installed folder `installedDir` (relative to the program's); the first of
// them when neither exists. Byte for byte, whatever the folders' names hold.
std::string ShippedFile(const std::string& name, const std::string& installedDir);

}  // namespace tilearea
