// SPDX-License-Identifier: MIT
#include "engine/worker_threads.h"

#include <algorithm>
#include <system_error>

#include "engine/search_host.h"

namespace tiling {

namespace {

// How long a thread that has finished a task watches for the next one: enough for a
// front end to take the pattern and ask again (tilefill writes one in microseconds).
constexpr double kWatchSeconds = 250e-6;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Watches `done` until it holds or `seconds` have gone by: whether it held. After the
// first looks it yields the processor between two: the system often puts a thread
// that was just started or woken on the processor of the thread that started or
// woke it, where a watcher that kept the processor would hold it up until the watch
// ends.
template <class Done>
bool Watch(double seconds, Done&& done) {
  if (seconds <= 0) return done();
  constexpr uint32_t kPauses = 32;  // some 1 to 2 us
  const double until = SteadySeconds() + seconds;
  for (uint32_t k = 1;; ++k) {
    if (done()) return true;
    if (k <= kPauses) {
      Pause();
      continue;
    }
    std::this_thread::yield();
    // Reading the clock costs some 25 ns, a yield some hundreds.
    if ((k & 7u) == 0 && SteadySeconds() > until) return done();
  }
}

}  // namespace

WorkerThreads::~WorkerThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_.store(true, std::memory_order_relaxed);
    // A new number with no thread to run it: watching threads see it and end.
    order_.store((Number(order_.load(std::memory_order_relaxed)) + 1) << kActiveBits, std::memory_order_release);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerThreads::Begin(size_t n, const Task& task) {
  if (n > kMostThreads) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  if (n == 0) return;
  // Whether the threads watch, set before new ones start so that they watch too.
  auto count = [this](size_t threads) {
    const unsigned processors = std::thread::hardware_concurrency();
    watch_.store(processors == 0 || threads < processors, std::memory_order_relaxed);
  };
  count(std::max(n, threads_.size()));
  task_ = &task;
  remaining_.store(n, std::memory_order_relaxed);
  bool sleeping = false;
  uint64_t before = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    before = Number(order_.load(std::memory_order_relaxed));
    order_.store((before + 1) << kActiveBits | n, std::memory_order_release);
    sleeping = sleepers_ > 0;
  }
  if (sleeping) wake_.notify_all();
  // New threads start on the task at once, while the next ones are being started.
  try {
    threads_.reserve(n);
    while (threads_.size() < n) {
      const size_t index = threads_.size();
      threads_.emplace_back([this, index, before] { Loop(index, before); });
    }
  } catch (...) {
    count(threads_.size());
    // The task runs on the threads there are: Wait waits for them alone.
    remaining_.fetch_sub(n - threads_.size(), std::memory_order_acq_rel);
    throw;
  }
}

bool WorkerThreads::Wait(std::chrono::microseconds timeout, std::chrono::microseconds watch) {
  auto ended = [this] { return remaining_.load(std::memory_order_acquire) == 0; };
  if (Watch(std::chrono::duration<double>(std::min(watch, timeout)).count(), ended)) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  callerWaits_ = true;
  const bool done = done_.wait_for(lock, timeout, ended);
  callerWaits_ = false;
  return done;
}

void WorkerThreads::Loop(size_t index, uint64_t seen) {
  for (;;) {
    uint64_t order = order_.load(std::memory_order_acquire);
    auto next = [&] {
      order = order_.load(std::memory_order_acquire);
      return Number(order) != seen;
    };
    if (!(watch_.load(std::memory_order_relaxed) && Watch(kWatchSeconds, next))) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleepers_;
      wake_.wait(lock, next);
      --sleepers_;
    }
    if (quit_.load(std::memory_order_relaxed)) return;
    seen = Number(order);
    if (index >= Active(order)) continue;
    (*task_)(index);
    const bool end = endAfterTask_.load(std::memory_order_relaxed);
    if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (callerWaits_) done_.notify_one();
    }
    if (end) return;
  }
}

}  // namespace tiling
