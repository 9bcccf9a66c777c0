// The yardstick of the refrun workload: the lattice update written as a
// straightforward loop and built at -O2, on the same ring, equation and
// sticks as bench/refrun.lrs. Prints the sum so the work cannot vanish.
//
//   lattirune_refrun_plain [TICKS]     (1000 steps a tick; default 2000)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int n = 199;
    const double b = 1.0 / 21, c = std::exp(-20.0);
    std::vector<double> y(n, 0.0), next(n);
    const int sites[] = {20, 60, 100, 140};
    const int heights[] = {225, 150, 100, 50};  // hundredths, as the stick inputs hold them
    for (int k = 0; k < 4; ++k) y[sites[k]] = heights[k] * 0.01;
    for (long step = 0; step < long(ticks) * 1000; ++step) {
        for (int i = 0; i < n; ++i) {
            const double left = y[(i + n - 1) % n], right = y[(i + 1) % n];
            next[i] = y[i] + ((0.0 + b * y[i]) + c) * (left - right);
        }
        for (int i = 0; i < n; ++i) y[i] = next[i] >= 0.0 ? next[i] : 0.0;
    }
    double sum = 0.0;
    for (double v : y) sum += v;
    std::printf("%.17g\n", sum);
    return 0;
}
