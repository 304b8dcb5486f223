#pragma once
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

#include "WorkerPool.h"

namespace tabulex::engine {

// Makes pieces 0..count-1 on the threads of a WorkerPool (the caller's
// included) and hands each to `consume` in piece order: the thread that
// makes the piece completing the order hands it over, with any made after it,
// while the others go on making the next ones. No thread is started, and the
// pieces live in a small ring of buffers (two per thread), so memory stays
// that of the ring whatever the count and the buffers' room is reused.
//
//   produce(piece, buffer, worker)   fill `buffer` with piece `piece`; `worker`
//                                    (below the pool's width) is the same for
//                                    pieces made one after another on one
//                                    thread, never for two made at once
//   consume(piece, buffer)           in piece order, never two at once
//
// What either throws reaches the caller once every thread has stopped (the
// first error seen wins); no piece is consumed after an error.
template <typename Buffer>
class OrderedPieces {
 public:
  explicit OrderedPieces(WorkerPool& pool) : pool_(pool), ring_(2 * static_cast<std::size_t>(pool.width())) {}

  // The ring's buffers, to set up before a run.
  std::vector<Buffer>& buffers() { return ring_; }

  template <typename Produce, typename Consume>
  void run(std::size_t count, Produce produce, Consume consume) {
    state_ = State(ring_.size(), count);
    pool_.run(pool_.width(), [&](std::size_t worker) { work(worker, produce, consume); });
    if (state_.error) std::rethrow_exception(state_.error);
  }

 private:
  struct State {
    State() = default;
    State(std::size_t ringSize, std::size_t pieces) : count(pieces), ready(ringSize, false) {}
    std::size_t count = 0;
    std::size_t next = 0;      // the next piece to make
    std::size_t consumed = 0;  // pieces handed over so far
    std::vector<bool> ready;
    bool consuming = false;  // a thread is handing pieces over
    bool failed = false;
    std::exception_ptr error;
  };

  std::size_t slot(std::size_t piece) const { return piece % ring_.size(); }

  // Runs `step` with `lock` released and takes it again; false when `step`
  // threw, which then stops the run.
  template <typename Step>
  bool unlocked(std::unique_lock<std::mutex>& lock, Step step) {
    lock.unlock();
    try {
      step();
    } catch (...) {
      lock.lock();
      if (!state_.failed) state_.error = std::current_exception();
      state_.failed = true;
      freed_.notify_all();
      return false;
    }
    lock.lock();
    return true;
  }

  template <typename Produce, typename Consume>
  void work(std::size_t worker, Produce& produce, Consume& consume) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // A piece's buffer is free once the piece a ring earlier is handed over.
      freed_.wait(lock, [&] {
        return state_.failed || state_.next >= state_.count || state_.next < state_.consumed + ring_.size();
      });
      if (state_.failed || state_.next >= state_.count) return;
      const std::size_t piece = state_.next++;
      if (!unlocked(lock, [&] { produce(piece, ring_[slot(piece)], worker); })) return;
      state_.ready[slot(piece)] = true;
      if (state_.consuming) continue;  // the thread handing over takes this one too
      state_.consuming = true;
      while (!state_.failed && state_.consumed < state_.count && state_.ready[slot(state_.consumed)]) {
        const std::size_t done = state_.consumed;
        if (!unlocked(lock, [&] { consume(done, ring_[slot(done)]); })) break;
        state_.ready[slot(done)] = false;
        ++state_.consumed;
        freed_.notify_all();
      }
      state_.consuming = false;
    }
  }

  WorkerPool& pool_;
  std::vector<Buffer> ring_;
  std::mutex mutex_;
  std::condition_variable freed_;  // a buffer is free again, or the run failed
  State state_;
};

}  // namespace tabulex::engine
