// SPDX-License-Identifier: MIT
// tilefill's output put together in one buffer: the patterns as JSON or as a drawing
// in text, written field by field with std::to_chars and fixed pieces of text, with
// no string of its own for any field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cut_edges.h"
#include "engine/fill_engine.h"
#include "engine/model.h"
#include "engine/search_command.h"
#include "engine/tiletable.h"

namespace tilefill {

// A growing buffer of bytes. Room(n) makes space for n more bytes and gives where
// they go; Commit(end) takes the bytes up to `end`. The small writers below put
// their bytes at a pointer and return the pointer past them.
class OutBuffer {
 public:
  OutBuffer() = default;
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  char* Room(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return data_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }

  void Append(std::string_view bytes) {
    char* at = Room(bytes.size());
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  void Append(char ch) {
    *Room(1) = ch;
    ++size_;
  }
  void AppendInt(int64_t value);

  std::string_view View() const { return {data_.get(), size_}; }
  size_t Size() const { return size_; }
  void Clear() { size_ = 0; }

 private:
  void Grow(size_t n);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The longest a whole number of 64 bits is written: a sign and 19 digits.
constexpr size_t kMaxIntChars = 20;

// "00" to "99", two characters each.
inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `value` in decimal at `at` (kMaxIntChars of room) and returns its end.
char* PutLongInt(char* at, int64_t value);

// The same for the numbers of a pattern: cells, sizes and counts mostly below 100,
// colours of up to eight digits.
inline char* PutInt(char* at, int64_t value) {
  if (value < 0 || value >= 100000000) return PutLongInt(at, value);
  auto v = static_cast<uint32_t>(value);
  if (v < 10) {
    *at = static_cast<char>('0' + v);
    return at + 1;
  }
  if (v < 100) {
    std::memcpy(at, kTwoDigits + 2 * v, 2);
    return at + 2;
  }
  const size_t digits = v < 1000 ? 3 : v < 10000 ? 4 : v < 100000 ? 5 : v < 1000000 ? 6 : v < 10000000 ? 7 : 8;
  char* end = at + digits;
  char* p = end;
  while (v >= 100) {
    const uint32_t q = v / 100;
    p -= 2;
    std::memcpy(p, kTwoDigits + 2 * (v - 100 * q), 2);
    v = q;
  }
  if (v >= 10)
    std::memcpy(p - 2, kTwoDigits + 2 * v, 2);
  else
    p[-1] = static_cast<char>('0' + v);
  return end;
}

// The longest JsonString writes for `bytes` bytes: two quotes and six for each byte.
constexpr size_t JsonStringRoom(size_t bytes) { return 2 + 6 * bytes; }
// Writes JsonString(bytes) at `at` (JsonStringRoom(bytes.size()) of room).
char* PutEscapedJsonString(char* at, std::string_view bytes);
inline char* PutJsonString(char* at, std::string_view bytes) {
  // Most Ids are printable ASCII with neither a quote nor a backslash.
  char* p = at;
  *p++ = '"';
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') return PutEscapedJsonString(at, bytes);
    *p++ = ch;
  }
  *p++ = '"';
  return p;
}

// A JSON string literal for bytes of no particular encoding: quotes, backslash and
// control characters are escaped, and every byte from 0x80 up is written as
// \u00XX (the byte read as Latin-1), so the output is plain ASCII and valid JSON.
std::string JsonString(std::string_view bytes);

// The name of a search's outcome in tilefill's output.
const char* OutcomeName(tiling::SearchOutcome outcome);

// Writes the patterns of one run. It keeps the grids of the text drawing from one
// pattern to the next, so a run of many patterns allocates them once.
class PatternWriter {
 public:
  // One search's result as one JSON object on one line (no line end). The outcome is
  // "covered", "gave up", "stopped" or, for an exhausted search, "no tiling";
  // "excluded" lists the cells the pattern's exclusions take in its area with `unit`,
  // one rectangle of cells per exclusion that takes any, in the file's order. A
  // pattern cut at the edges adds "offset":[x,y], "cutTiles" and "waste" after
  // "unit" and "cut":true|false to every placement, and "excluded" lists the cells it
  // leaves free (FloorMap::FreeCells).
  void Json(OutBuffer& out, tiling::SearchOutcome outcome, const tiling::TSavedfig& pattern, int32_t unit);

  // The pattern drawn as text for a person to read: the area's grid with each tile
  // outlined and labelled with its Id and the excluded parts hatched with '/', then a
  // line with the outcome and the tiles used of each type, counted from the pattern
  // by the usage rule (engine/usage.h) as the window's usage grid counts them. The
  // effort on the first line is the random fill's fills or the exhaustive search's
  // states. A pattern cut at the edges hatches the cells it leaves free, marks each
  // cut tile with '~' after its Id, counts the whole and cut tiles of each type and
  // ends with a line on the grid, the cut tiles and the area cut off.
  void Text(OutBuffer& out, tiling::SearchMethod method, const tiling::SearchResult& result,
            const tiling::FillEngine& engine, const tiling::TileTable& table);

 private:
  std::vector<int> owner_;
  std::vector<char> canvas_;
  tiling::CutFigures figures_;  // of the pattern being written, when it is cut
};

}  // namespace tilefill
