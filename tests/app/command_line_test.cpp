// SPDX-License-Identifier: MIT
// tilearea's command line as ParseCommandLine reads it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tilearea::CommandLine;
using Action = CommandLine::Action;

// Each case is a whole argument list with the action, file and error text it must give. All three
// fields are compared every time, so a Help or Version case also pins that no file name is kept:
// "a.til", "b.til", "--help" must leave both file and error empty.
TEST(CommandLine, ReadsOneFileHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string file;
    std::string error;
  };
  // The first "--" ends the options, and what follows is a file name whatever it looks like. So
  // "a.til", "--", "--version" counts two files and is an error, and in "--", "a.til", "--" the
  // second "--" is itself the second file.
  const Case cases[] = {
      {{}, Action::Run, "", ""},
      {{"patio.til"}, Action::Run, "patio.til", ""},
      {{"/tmp/a b.til"}, Action::Run, "/tmp/a b.til", ""},
      {{"-"}, Action::Run, "-", ""},  // a file named "-", as tilefill takes it
      {{"--", "-odd.til"}, Action::Run, "-odd.til", ""},
      {{"--", "--help"}, Action::Run, "--help", ""},
      {{"--help"}, Action::Help, "", ""},
      {{"-h"}, Action::Help, "", ""},
      {{"--version"}, Action::Version, "", ""},
      // Help and version win over what else is wrong; the first of them counts.
      {{"a.til", "b.til", "--help"}, Action::Help, "", ""},
      {{"-x", "--version"}, Action::Version, "", ""},
      {{"--version", "--help"}, Action::Version, "", ""},
      {{"a.til", "--", "--version"}, Action::Error, "", "only one tile file, please"},
      {{"-x"}, Action::Error, "", "unknown option '-x'"},
      {{"--file=a.til"}, Action::Error, "", "unknown option '--file=a.til'"},
      {{"a.til", "b.til"}, Action::Error, "", "only one tile file, please"},
      {{"--", "a.til", "--"}, Action::Error, "", "only one tile file, please"},
      {{""}, Action::Error, "", "an empty file name"},
  };
  for (const Case& c : cases) {
    // Brackets keep the arguments apart in a failure's text: one empty argument shows as "[]", no
    // arguments as nothing.
    std::string shown;
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const CommandLine line = tilearea::ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.file, c.file) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

}  // namespace
