// SPDX-License-Identifier: MIT
// Libraries in the place of tilefill's picture module that tilefill must refuse: one
// of another build (OTHER_BUILD), one with no picture module's entry at all.
#include "tools/picture_module.h"

#ifdef OTHER_BUILD
namespace {

std::string Write(const tilefill::ExportRequest&) { return "the module of another build was used"; }

const tilefill::PictureModule kModule{tilefill::kPictureInterface, "0.0.1-other", sizeof(tilefill::ExportRequest),
                                      sizeof(std::string), &Write};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tilefill::PictureModule* tilefill_picture_module() {
  return &kModule;
}
#else
extern "C" __attribute__((visibility("default"))) int tilefill_something_else() { return 1; }
#endif
