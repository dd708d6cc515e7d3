// SPDX-License-Identifier: MIT
#include <iostream>

#include "tools/tilefill.h"
#ifdef TILEFILL_PICTURES_FROM_PROGRAM
#include "tools/picture_loader.h"
#endif

// Hands the arguments to Run and returns its code, with a picture writer only if the build defines
// TILEFILL_PICTURES_FROM_PROGRAM.
int main(int argc, char** argv) {
  // Must precede any stream use; afterwards printf and std::cout output may interleave out of
  // order.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
#ifdef TILEFILL_PICTURES_FROM_PROGRAM
  tilefill::ModulePictures pictures(TILEFILL_PICTURES_FROM_PROGRAM);
  const int code = tilefill::Run(args, std::cout, std::cerr, &pictures);
#else
  const int code = tilefill::Run(args, std::cout, std::cerr);
#endif
  std::cout.flush();
  return code;
}
