// SPDX-License-Identifier: MIT
// Loads tilefill's picture module when the first picture is asked for.
#pragma once

#include <string>

#include "tools/picture_module.h"
#include "tools/tilefill.h"

namespace tilefill {

class ModulePictures final : public PictureWriter {
 public:
  // The module is looked for beside the program's own file (as the build lays them
  // out), then in `fromProgram`, a folder named from the program's folder (as they
  // are installed).
  explicit ModulePictures(std::string fromProgram) : fromProgram_(std::move(fromProgram)) {}

  std::string Load() override;
  std::string Write(const ExportRequest& request) override;

 private:
  std::string fromProgram_;
  const PictureModule* module_ = nullptr;
};

// The program's own file as the system names it, byte for byte; empty when it
// cannot tell.
std::string ProgramFile();

}  // namespace tilefill
