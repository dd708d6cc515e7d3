// SPDX-License-Identifier: MIT
// tilefill's pictures come from a module of their own, a shared library that draws
// them with the window's Qt code: tilefill loads it, and with it Qt, only when a
// picture is asked for. This is what the two agree on.
#pragma once

#include <cstddef>
#include <string>

#include "tools/tilefill.h"

namespace tilefill {

// One more whenever PictureModule or ExportRequest changes.
inline constexpr int kPictureInterface = 1;

// The module's file, beside the program in the build and in the installed library
// folder's tilearea/ (the build says where that lies from the program's folder).
inline constexpr const char* kPictureModuleFile = "tilefill-pictures.so";
// The function the module exports; it returns the module's one PictureModule.
inline constexpr const char* kPictureModuleEntry = "tilefill_picture_module";

struct PictureModule {
  int interface = 0;              // kPictureInterface as the module was built with it
  const char* version = nullptr;  // the project's version, the same
  // The sizes of what crosses between them, as the module sees them.
  size_t requestSize = 0;
  size_t stringSize = 0;
  // Writes a picture of request.pattern; returns an error message, empty on success.
  std::string (*write)(const ExportRequest& request) = nullptr;
};

using PictureModuleEntry = const PictureModule* (*)();

}  // namespace tilefill
