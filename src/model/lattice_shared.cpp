#include "model/lattice_shared.h"

#if defined(__EMSCRIPTEN__)

namespace lattirune {

// The browser's WebAssembly runs on one thread: a long ring is stepped whole.
int stepThreadCount(int, int) { return 1; }

void runLatticeStepsShared(const KernelJob& job, LatticeKernel kernel, int) { kernel(job); }

}  // namespace lattirune

#else

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cfenv>
#include <thread>
#include <vector>

namespace lattirune {

namespace {

constexpr int kShortestStretch = 16384;

// Stretch boundaries fall on multiples of eight sites, so that every stretch
// but the last starts on the same 64-byte boundary the whole row does.
int stretchStart(int n, int threads, int t) {
    if (t >= threads) return n;
    const long long start = static_cast<long long>(n) * t / threads;
    return static_cast<int>(start / 8 * 8);
}

}  // namespace

int stepThreadCount(int n, int requested) {
    if (n < kParallelRing) return 1;
    int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::min(threads, n / kShortestStretch);
    return std::max(threads, 1);
}

void runLatticeStepsShared(const KernelJob& job, LatticeKernel kernel, int threads) {
    const int n = job.siteCount;
    double* const rows[2] = {job.rows[0], job.rows[1]};
    rows[0][-1] = rows[0][n - 1];
    rows[0][n] = rows[0][0];

    // After each step the last thread to arrive fills the seam of the row
    // just written, the one the next step reads. Copies raise no flags.
    int stepsDone = 0;
    auto seam = [&]() noexcept {
        ++stepsDone;
        double* out = rows[stepsDone % 2];
        out[-1] = out[n - 1];
        out[n] = out[0];
    };
    std::barrier sync(threads, seam);
    std::atomic<int> raised{0};

    auto work = [&](int t) {
        const bool helper = t > 0;
        if (helper) std::feclearexcept(FE_ALL_EXCEPT);
        const int lo = stretchStart(n, threads, t);
        const int hi = stretchStart(n, threads, t + 1);
        KernelJob part = job;
        part.siteCount = hi - lo;
        part.steps = 1;
        part.wholeRing = false;
        for (int step = 0; step < job.steps; ++step) {
            part.rows[0] = rows[step % 2] + lo;
            part.rows[1] = rows[(step + 1) % 2] + lo;
            kernel(part);
            sync.arrive_and_wait();
        }
        if (helper) raised.fetch_or(std::fetestexcept(FE_ALL_EXCEPT));
    };

    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(threads - 1));
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work, t);
    work(0);
    helpers.clear();  // joins
    if (const int flags = raised.load(); flags != 0) std::feraiseexcept(flags);
}

}  // namespace lattirune

#endif
