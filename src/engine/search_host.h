// What a search needs from its surroundings: the random generator, the clock, the
// chance to let pending window events run, the stop request, a repaint and a message
// box. The main window, tilefill and the tests each provide one.
#pragma once

#include <cstdint>
#include <string>

namespace tiling {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A whole number drawn uniformly from 0 to n - 1; n is at least 1.
  virtual uint64_t Random(uint64_t n) = 0;
  // Starts the sequence of draws again from `seed`.
  virtual void Seed(uint64_t seed) = 0;
};

// A small, fast generator (xoshiro256**) with multiply-shift reduction.
class DefaultRandom final : public RandomSource {
 public:
  explicit DefaultRandom(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) override;
  uint64_t Next();
  uint64_t Random(uint64_t n) override;

 private:
  uint64_t s_[4]{};
};

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  virtual RandomSource& Rng() = 0;
  // Seconds on a monotonic clock.
  virtual double Now() = 0;
  // Let pending window events run; called at every dead end (a host may skip the
  // work when it ran a moment ago).
  virtual void ProcessMessages() {}
  // The stop request (the main window's Tag): cleared when a search starts.
  virtual void ClearStopRequest() {}
  virtual bool StopRequested() { return false; }
  // The search has set itself up and may now be stopped ("Stop" enabled).
  virtual void SearchStarted() {}
  // Show the current, incomplete fill at once.
  virtual void Repaint() {}
  // A modal message box with an OK button.
  virtual void ShowMessage(const std::string& text) { (void)text; }
};

inline constexpr const char* kTileDidNotFitMessage = "System Error: Selected Tile didn't fit";
inline constexpr const char* kGaveUpMessage =
    "No complete tilings found in \rRetry or increase tile set and then retry";

}  // namespace tiling
