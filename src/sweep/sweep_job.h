#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "sweep/sweep.h"

namespace lattirune {

// One sweep in the background: runSweep on a thread of its own, so that a
// window goes on while it runs. A "current" base is copied when the job
// starts, so the laboratory it names may change or go at once.
class SweepJob {
public:
    // Both are called on the job's thread: progress as runSweep reports it,
    // finished once with the result when the sweep has returned.
    using Progress = std::function<void(std::size_t finished, std::size_t total)>;
    using Finished = std::function<void(SweepResult result)>;
    // The rows finished so far, in request order, each time runs finish.
    using RowsSoFar = std::function<void(std::vector<SweepRow> rows)>;

    SweepJob();
    SweepJob(const SweepJob&) = delete;
    SweepJob& operator=(const SweepJob&) = delete;
    // Cancels and waits: nothing of the job runs after it is gone.
    ~SweepJob();

    // Runs request, which must pass checkSweep, on every core. A job still
    // running is waited for first.
    void start(SweepRequest request, Progress progress, Finished finished, RowsSoFar rowsSoFar = {});
    // The runs stop at their next tick; the finished ones are kept.
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Waits for the thread; after it running() is false.
    void wait();
    bool running() const { return m_thread.joinable(); }
    // The last request started, "current" naming the job's own copy.
    const SweepRequest& request() const { return m_request; }

    // Ready once the last start's sweep has returned and finished has been
    // called (at once before the first start); it outlives the job.
    std::shared_future<void> ended() const { return m_ended; }

private:
    SweepRequest m_request;
    std::unique_ptr<Lab> m_snapshot;  // what a "current" request runs
    std::atomic<bool> m_cancelled{false};
    std::shared_future<void> m_ended;
    std::thread m_thread;
};

}  // namespace lattirune
