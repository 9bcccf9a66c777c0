#include "model/box_ball.h"

#include <algorithm>
#include <vector>

namespace lattirune {

void BoxBallStep(ModelState& state) {
    const int n = siteCount(state);
    std::uint8_t* cells = state.cells;

    // The balls of the step are those present at its start, leftmost first.
    // Rows within kSiteCapacity keep them on the stack; a longer row's come
    // from the heap.
    std::int32_t localBalls[kSiteCapacity];
    std::vector<std::int32_t> longBalls(n > kSiteCapacity ? std::size_t(n) : 0);
    std::int32_t* const balls = n > kSiteCapacity ? longBalls.data() : localBalls;
    int ballCount = 0;
    for (int p = 0; p < n; ++p)
        if (cells[p] != 0) balls[ballCount++] = p;

    // Each ball goes to the first empty box on its right in the row as it is
    // now. Searching resumes after the box where the previous ball landed:
    // that ball found every box between its start and its landing box full,
    // and the only box emptied since lies left of the current ball. So the
    // walk over the row is linear, and lands every ball where a search from
    // p+1 would.
    int searchFrom = 0;
    for (int b = 0; b < ballCount; ++b) {
        const int p = balls[b];
        cells[p] = 0;
        int q = std::max(p + 1, searchFrom);
        while (q < n && cells[q] != 0) ++q;
        if (q >= n) {
            // No empty box up to the end: this ball and, since every box to
            // the right stays full, all later ones leave the row.
            for (int rest = b + 1; rest < ballCount; ++rest) cells[balls[rest]] = 0;
            return;
        }
        cells[q] = 1;
        searchFrom = q + 1;
    }
}

int countBalls(const ModelState& state) {
    const int n = siteCount(state);
    int count = 0;
    for (int p = 0; p < n; ++p) count += state.cells[p] != 0 ? 1 : 0;
    return count;
}

}  // namespace lattirune
