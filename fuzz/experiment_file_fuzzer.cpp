// Feeds arbitrary bytes to the experiment reader. It must never crash, hang
// or read out of bounds, and whatever it accepts must write back to a text
// that it reads again to the same text: a file the laboratory opened is one
// it can save and open again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/experiment_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lattirune::ExperimentReadResult read = lattirune::readExperiment(text);
    if (!read.experiment) {
        if (read.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = lattirune::writeExperiment(*read.experiment);
    const lattirune::ExperimentReadResult again = lattirune::readExperiment(written);
    if (!again.experiment || lattirune::writeExperiment(*again.experiment) != written) std::abort();
    return 0;
}
