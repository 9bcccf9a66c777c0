// The runs of a sweep on a pool of threads. Each run owns its laboratory and
// its row's slot, so the threads share only the index of the next run, the
// cancel flag and the count of finished runs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "sweep/sweep_internal.h"

namespace lattirune {

namespace {

constexpr std::chrono::milliseconds kProgressPeriod{250};

struct Pool {
    Pool(const SweepRequest& r, std::size_t runs) : request(r), total(runs), rows(runs) {}

    const SweepRequest& request;
    std::size_t total;
    std::vector<std::optional<SweepRow>> rows;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> cancel{false};

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t finished = 0;  // runs done or abandoned, under mutex
    unsigned working = 0;      // threads still taking runs, under mutex
    std::exception_ptr failure;

    void work() {
        try {
            for (;;) {
                if (cancel.load(std::memory_order_relaxed)) break;
                const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
                if (i >= total) break;
                // First parameter outer, second inner.
                const std::size_t inner = request.second ? request.second->values.size() : 1;
                const double value = request.first.values[i / inner];
                const double value2 = request.second ? request.second->values[i % inner] : 0.0;
                std::optional<SweepRow> row = sweep_detail::runPoint(request, value, value2, &cancel);
                const std::lock_guard lock(mutex);
                rows[i] = std::move(row);
                ++finished;
                changed.notify_one();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
            cancel = true;
        }
        const std::lock_guard lock(mutex);
        --working;
        changed.notify_one();
    }
};

}  // namespace

namespace {

// The rows finished so far, in request order; the pool's mutex is held.
std::vector<SweepRow> finishedRows(const Pool& pool) {
    std::vector<SweepRow> rows;
    for (const std::optional<SweepRow>& row : pool.rows) {
        if (row) rows.push_back(*row);
    }
    return rows;
}

}  // namespace

SweepResult runSweep(const SweepRequest& request, unsigned jobs, const SweepProgress& progress,
                     const SweepRowsSoFar& rowsSoFar) {
    SweepResult result;
    if (auto problem = checkSweep(request)) {
        result.error = *problem;
        return result;
    }
    Pool pool(request, sweep_detail::runCount(request));

    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(jobs, pool.total));
    if (progress && !progress(0, pool.total)) pool.cancel = true;

    pool.working = threads;
    std::vector<std::thread> workers;
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back([&pool] { pool.work(); });

    // Progress is reported here, on the caller's thread, never on a worker's.
    std::size_t reported = 0;
    for (;;) {
        std::unique_lock lock(pool.mutex);
        const bool changed = pool.changed.wait_for(
            lock, kProgressPeriod, [&] { return pool.finished != reported || pool.working == 0; });
        const std::size_t finished = pool.finished;
        const bool done = pool.working == 0;
        // The rows that the count includes, no more and no fewer.
        std::vector<SweepRow> rows;
        if (rowsSoFar && finished != reported) rows = finishedRows(pool);
        lock.unlock();
        // Also while nothing finishes, so that the caller can show the time
        // going by and cancel a long run.
        if (finished != reported || !changed) {
            if (rowsSoFar && finished != reported) rowsSoFar(rows);
            reported = finished;
            if (progress && !pool.cancel && !progress(finished, pool.total)) pool.cancel = true;
        }
        if (done) break;
    }
    for (std::thread& worker : workers) worker.join();
    if (pool.failure) std::rethrow_exception(pool.failure);

    for (std::optional<SweepRow>& row : pool.rows) {
        if (row) result.rows.push_back(std::move(*row));
    }
    // A cancel that came after the last run changed nothing.
    result.cancelled = result.rows.size() < pool.total;
    return result;
}

}  // namespace lattirune
