// Feeds arbitrary bytes to the state-file reader. Besides the sanitizers'
// checks it holds the reader to its promises: a rejected file leaves every
// byte of the model as it was, and an accepted one is exactly what the
// writer would produce for the loaded state.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model_state.h"
#include "storage/state_file.h"

namespace {

using lattirune::ModelState;

// The model is large; one instance carries over from input to input, so
// accepted files also vary the state that later inputs are decoded into.
ModelState& model() {
    static ModelState* state = new ModelState();
    return *state;
}

unsigned char* before() {
    static unsigned char* raw = new unsigned char[sizeof(ModelState)];
    return raw;
}

[[noreturn]] void fail(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ModelState& state = model();
    std::memcpy(before(), &state, sizeof(ModelState));

    const auto result = lattirune::DecodeState({data, size}, state);
    if (!result) {
        if (result.reason.empty()) fail("a rejected file came without a reason");
        if (std::memcmp(before(), &state, sizeof(ModelState)) != 0) fail("a rejected file changed the model");
        return 0;
    }
    if (!result.reason.empty()) fail("an accepted file came with a reason");
    if (state.pointCount < 1 || state.pointCount > lattirune::kSiteCapacity) fail("point count out of range");

    // The writer stores the second stepsPerTick copy in both places.
    const std::size_t used = lattirune::kStateHeaderSize + 8 * static_cast<std::size_t>(state.pointCount);
    if (used > size) fail("accepted a file shorter than its point count needs");
    std::vector<std::uint8_t> expected(data, data + used);
    std::memcpy(expected.data() + 4, data + 25, 4);
    if (lattirune::EncodeState(state) != expected) fail("re-encoding differs from the accepted file");
    return 0;
}
