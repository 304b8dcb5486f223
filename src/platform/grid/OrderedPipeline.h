#pragma once
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tabulex {

// Makes pieces 0..count-1 on worker threads and hands them to the calling
// thread in order, while the workers go on with the next ones: a file is
// written while its later rows are formatted. Each worker fills a buffer of
// its own from a small ring (two per worker), so memory stays that of the
// ring whatever the count, and a buffer's room is reused from piece to piece.
//
//   produce(piece, buffer)   on a worker: fill `buffer` with piece `piece`
//   consume(piece, buffer)   on the calling thread, in piece order
//
// What either throws reaches the caller after every worker has stopped (the
// first error seen wins); no piece is consumed after an error.
template <typename Buffer>
class OrderedPipeline {
 public:
  explicit OrderedPipeline(int workers) : workers_(std::max(1, workers)), ring_(static_cast<std::size_t>(2 * workers_)) {}

  template <typename Produce, typename Consume>
  void run(int count, Produce produce, Consume consume) {
    state_ = State(ring_.size());
    state_.count = count;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers_));
    try {
      // A single piece is made here: no thread pays for itself.
      const int spawn = count > 1 ? std::min(workers_, count) : 0;
      for (int w = 0; w < spawn; ++w) threads.emplace_back([&] { work(produce); });
    } catch (const std::system_error&) {
      // No thread to be had: this one makes what no worker takes.
    }
    for (int piece = 0; piece < count; ++piece) {
      Buffer* buffer = nullptr;
      if (threads.empty()) {
        buffer = &ring_[0];
        if (!guarded([&] { produce(piece, *buffer); })) break;
      } else {
        std::unique_lock lock(mutex_);
        made_.wait(lock, [&] { return state_.failed || state_.ready[slot(piece)]; });
        if (state_.failed) break;
        buffer = &ring_[slot(piece)];
      }
      if (!guarded([&] { consume(piece, *buffer); })) break;
      std::lock_guard lock(mutex_);
      state_.ready[slot(piece)] = false;
      state_.consumed = piece + 1;
      freed_.notify_all();
    }
    for (auto& t : threads) t.join();
    if (state_.error) std::rethrow_exception(state_.error);
  }

 private:
  struct State {
    State() = default;
    explicit State(std::size_t ringSize) : ready(ringSize, false) {}
    int count = 0;
    int next = 0;      // the next piece a worker takes
    int consumed = 0;  // pieces handed over so far
    std::vector<bool> ready;
    bool failed = false;
    std::exception_ptr error;
  };

  std::size_t slot(int piece) const { return static_cast<std::size_t>(piece) % ring_.size(); }

  // Runs `step`; an exception it throws stops the pipeline.
  template <typename Step>
  bool guarded(Step step) {
    try {
      step();
      return true;
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!state_.failed) state_.error = std::current_exception();
      state_.failed = true;
      made_.notify_all();
      freed_.notify_all();
      return false;
    }
  }

  template <typename Produce>
  void work(Produce& produce) {
    const int ringSize = static_cast<int>(ring_.size());
    for (;;) {
      int piece = 0;
      {
        std::unique_lock lock(mutex_);
        // A piece's slot is free once the piece a ring earlier is handed over.
        freed_.wait(lock, [&] { return state_.failed || state_.next >= state_.count || state_.next < state_.consumed + ringSize; });
        if (state_.failed || state_.next >= state_.count) return;
        piece = state_.next++;
      }
      if (!guarded([&] { produce(piece, ring_[slot(piece)]); })) return;
      std::lock_guard lock(mutex_);
      state_.ready[slot(piece)] = true;
      made_.notify_one();
    }
  }

  const int workers_;
  std::vector<Buffer> ring_;
  std::mutex mutex_;
  std::condition_variable made_;   // a piece is ready
  std::condition_variable freed_;  // a slot is free again
  State state_;
};

}  // namespace tabulex
