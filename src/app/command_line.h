// SPDX-License-Identifier: MIT
// tilearea's command line: at most one tile file, --help and --version. Plain C++:
// main() reads it before Qt starts, so that --help and --version need no display,
// and again once Qt has taken its own options (-platform, -style...) out.
#pragma once

#include <string>
#include <vector>

namespace tilearea {

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string file;   // Run: the tile set to open in place of the sample; empty: the sample
  std::string error;  // Error: what is wrong, one line
};

// What --help prints, and a command line in error after its message.
extern const char* const kCommandLineUsage;

// The arguments after the program's name. --help (or -h) and --version anywhere
// before a "--" win over everything else, the first of them named; after "--" every
// argument is a file, even one that starts with a dash.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace tilearea
