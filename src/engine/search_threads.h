// SPDX-License-Identifier: MIT
// The threads that the random fill on several threads runs on
// (FillEngine::RunSearchOnThreads). They are started at the first search that needs
// them and kept, each with an engine and a copy of the tile table, until their owner
// goes: the window, a tilefill run, a benchmark. So a search on threads costs about
// what the same search costs on one thread plus waking the threads, and an engine's
// conversions of a table that did not change carry over from one search to the next.
//
// A search command hands them to the engine through SearchRequest::threads; a search
// without them starts threads of its own for that search alone, as does a search
// started while the owner's threads are at work (from an event that a search lets
// run, or on another thread). The threads take nothing from the engine but its kind,
// its tile table, its laying rules and its exclusions, copied at each search's start:
// one set of threads serves any engine, one search at a time.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tiletable.h"
#include "engine/worker_threads.h"

namespace tiling {

class FillEngine;

class SearchThreads {
 public:
  SearchThreads();
  SearchThreads(const SearchThreads&) = delete;
  SearchThreads& operator=(const SearchThreads&) = delete;
  // No search may be running on them.
  ~SearchThreads();

  // The threads started so far: the most that one search on them has asked for.
  size_t Started() const { return threads_.Size(); }

 private:
  friend class FillEngine;
  struct Worker;  // a thread's engine, table and host

  // The tile table as the search found it, which every thread's copy takes on.
  std::vector<std::array<std::string, kTileColumns>> rows_;  // rows 1..
  int64_t areaHeight_ = 0;
  int64_t areaWidth_ = 0;
  std::atomic<bool> busy_{false};  // a search is running on them
  std::vector<std::unique_ptr<Worker>> workers_;
  // Last, so that the threads end before what they work on goes.
  WorkerThreads threads_;
};

}  // namespace tiling
