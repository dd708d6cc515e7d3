/*
 * Hands the command line to Run and returns its exit code, adding picture export only in Qt
 * builds.
 */
#include <iostream>

#include "tools/tilefill.h"
#ifdef TILEFILL_WITH_QT
#include "tools/tilefill_export.h"
#endif

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  tilefill::Exporter exporter;
#ifdef TILEFILL_WITH_QT
  // Captured by reference because QGuiApplication keeps referring to argc after its constructor
  // returns.
  exporter = [&](const tilefill::ExportRequest& r) { return tilefill::ExportWithQt(r, argc, argv); };
#endif
  const int code = tilefill::Run(args, std::cout, std::cerr, exporter);
  std::cout.flush();
  return code;
}
