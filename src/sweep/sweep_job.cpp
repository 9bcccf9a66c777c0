/*
 * Runs one sweep at a time on a background thread. start waits out the earlier thread, moves the
 * request into the job, copies a current laboratory and only then launches the new thread.
 * Cancelling just raises a flag, which the thread passes on to runSweep as the answer of its
 * progress callback.
 */
#include "sweep/sweep_job.h"

#include "lab/lab.h"

namespace lattirune {

SweepJob::SweepJob() {
    // Nothing started: nothing to wait for.
    std::promise<void> none;
    none.set_value();
    m_ended = none.get_future().share();
}

SweepJob::~SweepJob() {
    cancel();
    wait();
}

void SweepJob::start(SweepRequest request, Progress progress, Finished finished, RowsSoFar rowsSoFar) {
    wait();
    m_request = std::move(request);
    if (m_request.base.kind == SweepBaseKind::Current && m_request.base.snapshot) {
        // The new copy is made before the old one is released, so a request naming the job's own
        // earlier copy still works.
        m_snapshot = std::make_unique<Lab>(*m_request.base.snapshot);
        m_request.base.snapshot = m_snapshot.get();
    }
    // Cleared only after the wait, so the earlier sweep still sees its cancellation.
    m_cancelled = false;
    std::promise<void> ended;
    m_ended = ended.get_future().share();
    // The thread reads m_request and m_snapshot, which change only after it
    // has been waited for.
    m_thread = std::thread([this, progress = std::move(progress), finished = std::move(finished),
                            rowsSoFar = std::move(rowsSoFar), ended = std::move(ended)]() mutable {
        SweepRowsSoFar rows;
        if (rowsSoFar) rows = [&rowsSoFar](const std::vector<SweepRow>& so) { rowsSoFar(so); };
        SweepResult result = runSweep(
            m_request, 0,
            [&](std::size_t done, std::size_t total) {
                if (progress) progress(done, total);
                return !m_cancelled.load();
            },
            rows);
        if (finished) finished(std::move(result));
        ended.set_value();
    });
}

void SweepJob::wait() {
    // Must not be reached from the callbacks: they run on the very thread being joined.
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace lattirune
