// SPDX-License-Identifier: MIT
#include "app/command_line.h"

namespace tilearea {

// Sorts the arguments in two passes: the first looks only for help and version, so a bad option
// ahead of --help raises no error; the second keeps one file name or stops at the first fault.
const char* const kCommandLineUsage =
    "usage: tilearea [FILE.til]\n"
    "       tilearea --help | --version\n"
    "  FILE.til      open this tile set in place of the sample; one that cannot be\n"
    "                read shows its message, and the window starts with an empty table\n"
    "  -h, --help    print this help and exit\n"
    "  --version     print the version and the licence and exit\n"
    "Qt's own options, such as -platform NAME and -style NAME, are taken as well.\n";

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") return {CommandLine::Action::Help, {}, {}};
    if (a == "--version") return {CommandLine::Action::Version, {}, {}};
  }
  CommandLine line;
  bool optionsEnded = false;
  bool haveFile = false;
  auto fail = [](std::string message) { return CommandLine{CommandLine::Action::Error, {}, std::move(message)}; };
  for (const std::string& a : args) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is one character long, so it passes this test and counts as a file name.
    if (!optionsEnded && a.size() > 1 && a[0] == '-') return fail("unknown option '" + a + "'");
    // An empty name has to be refused here, since an empty file in a Run result stands for the
    // sample.
    if (a.empty()) return fail("an empty file name");
    if (haveFile) return fail("only one tile file, please");
    line.file = a;
    haveFile = true;
  }
  return line;
}

}  // namespace tilearea
