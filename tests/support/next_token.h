// SPDX-License-Identifier: MIT
// The field splitting of a tile file's line done the plain way, on a copy of the line
// that each call shortens: the reference FieldReader is checked against, call for call.
#pragma once

#include <string>

namespace testsupport {

// Takes the next field off the front of `line` and hands it back in `token`. A line
// that does not end in a comma gets one; blanks and tabs in front of the field are
// skipped; a comma there gives an empty field; otherwise the field runs up to the
// next blank, tab or comma, which goes with it. An empty line stays empty and gives
// empty fields.
inline void NextToken(std::string& line, std::string& token) {
  const auto blankOrTab = [](char ch) { return ch == ' ' || ch == '\t'; };
  token.clear();
  if (line.empty()) return;
  if (line.back() != ',') line.push_back(',');
  // The line ends with a comma, so both scans below stop inside it.
  size_t p = 0;
  while (blankOrTab(line[p])) ++p;
  if (line[p] == ',') {
    line.erase(0, p + 1);
    return;
  }
  line.erase(0, p);
  size_t q = 0;
  while (!blankOrTab(line[q]) && line[q] != ',') ++q;
  token.assign(line, 0, q);
  line.erase(0, q + 1);
}

// Whether what NextToken left of a line still holds a field that is not empty.
inline bool HoldsAField(const std::string& rest) { return rest.find_first_not_of(" \t,") != std::string::npos; }

}  // namespace testsupport
