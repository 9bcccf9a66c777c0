// Module-level functions on box-ball rows of any length, outside any
// laboratory: the packed step and the one-pass soliton content.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "bindings.h"
#include "model/box_ball_carrier.h"
#include "model/packed_box_ball.h"
#include "model/soliton_count.h"

namespace lattirune::python {

namespace {

// Calls use(data, count) with the elements of a 1-D array in their own type
// (no copy unless the array is not contiguous). Bool and integer arrays, and
// floating-point ones when floats is true.
template <typename T, typename Use>
void withTyped(const py::array& array, Use& use) {
    // The c_style flag asks for contiguous elements, so a slice such as a[::2] is copied first and
    // use can walk a plain pointer. The typed array owns or shares that memory just until this
    // function returns, so use must not keep the pointer.
    const auto typed = py::array_t<T, py::array::c_style>::ensure(array);
    if (!typed) throw py::error_already_set();
    use(typed.data(), std::size_t(typed.size()));
}

// Turns a dtype known at run time into a type known at compile time: use is a generic callable,
// compiled once for each element type below, and one of those versions runs. The name and what
// texts serve the error messages alone. Since floats is a run-time flag, use must compile for
// float and double even where the caller refuses them.
template <typename Use>
void withElements(const py::handle& object, const char* name, const char* what, bool floats, Use&& use) {
    // Lists and other sequences are converted here too, so the checks below see an array whatever
    // the caller passed.
    const py::array array = py::array::ensure(object);
    if (!array)
        throw py::type_error(std::string(name) + " must be " + what + ", not " +
                             std::string(py::str(object.get_type().attr("__name__"))));
    // A bare number converts to an array of 0 dimensions, so it is refused here along with tables
    // of rows.
    if (array.ndim() != 1)
        throw py::value_error(std::string(name) + " must be a 1-D array of " + what + ", got " +
                              std::to_string(array.ndim()) + " dimensions");
    // Kind and item size are compared instead of named dtypes, so platform integer types of equal
    // width share a branch. Byte order plays no part in the choice; withTyped converts to the
    // native type.
    const char kind = array.dtype().kind();
    const auto size = array.dtype().itemsize();
    // An empty list becomes an array of floats, which holds no wrong value.
    if (array.size() == 0) return withTyped<std::uint8_t>(py::array_t<std::uint8_t>(0), use);
    if (kind == 'b') return withTyped<bool>(array, use);
    if (kind == 'u' && size == 1) return withTyped<std::uint8_t>(array, use);
    if (kind == 'u' && size == 2) return withTyped<std::uint16_t>(array, use);
    if (kind == 'u' && size == 4) return withTyped<std::uint32_t>(array, use);
    if (kind == 'u' && size == 8) return withTyped<std::uint64_t>(array, use);
    if (kind == 'i' && size == 1) return withTyped<std::int8_t>(array, use);
    if (kind == 'i' && size == 2) return withTyped<std::int16_t>(array, use);
    if (kind == 'i' && size == 4) return withTyped<std::int32_t>(array, use);
    if (kind == 'i' && size == 8) return withTyped<std::int64_t>(array, use);
    // Half-precision floats have kind 'f' but size 2, so they match neither line and end in the
    // type error, as do strings and objects.
    if (floats && kind == 'f' && size == 4) return withTyped<float>(array, use);
    if (floats && kind == 'f' && size == 8) return withTyped<double>(array, use);
    throw py::type_error(std::string(name) + " must be " + what + ", not an array of dtype " +
                         std::string(py::str(array.dtype())));
}

constexpr const char* kCells = "0 and 1";

// Runs over the whole row before a caller converts a cell to a bit or a run, because a later test
// of != 0 would take 2 or 0.5 for a ball. NaN equals neither 0 nor 1, so it is refused as well.
template <typename T>
void checkCells(const T* cells, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
        if (cells[i] != T(0) && cells[i] != T(1))
            throw py::value_error(std::string(name) + " must hold only 0 and 1; " + name + "[" +
                                  std::to_string(i) + "] is " + std::string(py::str(py::cast(cells[i]))));
    }
}

// Copies the row into C++ memory, one bit per box, so the stepping can go on without touching a
// Python object.
PackedRow packedRowArgument(const py::handle& row) {
    PackedRow packed;
    withElements(row, "row", kCells, true, [&](const auto* cells, std::size_t count) {
        checkCells(cells, count, "row");
        packed.boxes = count;
        // The division rounds up: 64 boxes take one word, 65 take two, an empty row none. Box 65
        // lands in word 1 at bit 1. Starting from zeroed words matters because the loop sets bits
        // with |=, and it leaves the bits past the last box at 0.
        packed.words.assign((count + 63) / 64, 0);
        for (std::size_t i = 0; i < count; ++i)
            packed.words[i / 64] |= std::uint64_t(cells[i] != 0 ? 1 : 0) << (i % 64);
    });
    return packed;
}

// The row's runs fed to the counter as they are read.
void countRow(const py::handle& row, SolitonCounter& counter) {
    withElements(row, "row", kCells, true, [&](const auto* cells, std::size_t count) {
        checkCells(cells, count, "row");
        std::size_t i = 0;
        // Each pass takes one maximal run of equal cells, so the row 1 1 0 1 gives addBalls(2),
        // addEmpties(1), addBalls(1). An empty row makes no call at all.
        while (i < count) {
            const bool ball = cells[i] != 0;
            // Starting one past i gives every run a length of at least 1, which also guarantees
            // that the outer loop advances.
            std::size_t end = i + 1;
            while (end < count && (cells[end] != 0) == ball) ++end;
            if (ball)
                counter.addBalls(std::int64_t(end - i));
            else
                counter.addEmpties(std::int64_t(end - i));
            i = end;
        }
    });
}

// The test on signedness is made at compile time, so for bool and the unsigned types no comparison
// with 0 is compiled.
template <typename T>
bool negative(T value) {
    if constexpr (std::is_signed_v<T>)
        return value < 0;
    else
        return false;
}

// Brings integer arrays of any width to int64 in two stages: first each element by itself, so the
// message can name its index, then the list as a whole.
std::vector<std::int64_t> runsArgument(const py::handle& object) {
    std::vector<std::int64_t> runs;
    withElements(object, "runs", "integers", false, [&](const auto* values, std::size_t count) {
        runs.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto value = values[i];
            // The sign is tested in the element's own type, before the cast to unsigned. The
            // second test concerns uint64 arrays: an element of 2^63 is not negative, yet would
            // not fit in the int64 vector.
            if (negative(value) ||
                std::uint64_t(value) > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                throw py::value_error("runs must be 0 or more; runs[" + std::to_string(i) + "] is " +
                                      std::string(py::str(py::cast(value))));
            runs.push_back(std::int64_t(value));
        }
    });
    // An empty text means that the runs are accepted; otherwise the text becomes the reason in the
    // ValueError.
    const std::string problem = RunLengthsProblem(runs);
    if (!problem.empty()) throw py::value_error("runs: " + problem);
    return runs;
}

// Builds the int from two 64-bit halves, since py::int_ is given at most 64 bits at a time. For
// 2^64 + 5 the high half is 1 and the low half 5, and (1 << 64) | 5 restores the value.
py::object pythonInt(unsigned __int128 value) {
    const py::int_ low(std::uint64_t(value & ~std::uint64_t{0}));
    const std::uint64_t high = std::uint64_t(value >> 64);
    if (high == 0) return low;
    return py::int_(high).attr("__lshift__")(64).attr("__or__")(low);
}

// Maps None to the engine's unbounded value and refuses anything that is not a Python int. A bool
// passes the type test, being a subclass of int, so True means a capacity of 1.
std::int64_t capacityArgument(const py::object& capacity) {
    if (capacity.is_none()) return kUnboundedCapacity;
    if (!py::isinstance<py::int_>(capacity))
        throw py::type_error("capacity must be an int or None, not " +
                             std::string(py::str(capacity.get_type().attr("__name__"))));
    int overflow = 0;
    // On overflow this call raises nothing: it returns -1 and gives the direction in the flag. The
    // flag therefore has to be read before the value, or 2**70 would be refused as if it were -1.
    const long long value = PyLong_AsLongLongAndOverflow(capacity.ptr(), &overflow);
    // A capacity beyond 64 bits holds every ball of any row: it is unbounded.
    if (overflow > 0) return kUnboundedCapacity;
    if (overflow < 0 || value < 1)
        throw py::value_error("capacity must be at least 1 (or None for no bound), got " +
                              std::string(py::str(capacity)));
    return std::int64_t(value);
}

constexpr const char* kStepDoc = R"(The box-ball row after `steps` steps, as a new uint8 array.

row       1-D array of 0 (empty box) and 1 (ball), of any length
steps     number of steps, 0 or more
capacity  the carrier's capacity (at least 1); None for the plain box-ball
          step, in which every ball moves to the first empty box on its
          right, leftmost ball first
periodic  False: the open row; balls that the carrier takes past the last
          box leave the row, as in the laboratory. True: the row closed
          into a ring, which needs fewer balls than half the boxes.

The row is stepped a bit per box, 64 boxes at a time, with the same result
as the laboratory's step. Raises ValueError for a row that is not 0 and 1 or
not 1-D, a capacity below 1, negative steps or a ring with too many balls.)";

constexpr const char* kContentDoc = R"(The soliton content of an open row: the lengths of its solitons.

Give the row either as row, a 1-D array of 0 and 1, or as runs, the run
lengths of balls and empty boxes, alternating and starting with balls (a
row that starts with an empty box starts with a 0 run). The row is read as
an infinite one, empty beyond both ends. Returns the lengths in ascending
order as an int64 array (what "print solitons" prints), or with
sum_of_squares=True their sum of squares as an int.

Counted in one pass over the runs (bracket matching), in time and memory
linear in their number; it agrees with the 10-elimination.)";

}  // namespace

// Both functions follow the same order: Python arguments become C++ values while the GIL is held,
// the engine works on those, and Python results are built with the GIL held again.
void bindBigRows(py::module_& module) {
    module.def(
        "box_ball_step",
        [](const py::object& row, long long steps, const py::object& capacity, bool periodic) {
            PackedRow packed = packedRowArgument(row);
            if (steps < 0) throw py::value_error("steps must be 0 or more, got " + std::to_string(steps));
            const std::int64_t bound = capacityArgument(capacity);
            std::string refusal;
            {
                // Inside this block just C++ values may be touched. The refusal text is declared
                // outside it, so the exception is thrown after the closing brace has taken the GIL
                // back.
                py::gil_scoped_release released;
                if (periodic)
                    refusal = PackedRingSteps(packed, bound, steps);
                else
                    PackedRowSteps(packed, bound, steps);
            }
            if (!refusal.empty()) throw py::value_error("row: " + refusal);
            // The result is a new array with one byte per box, filled in place by UnpackRow; the
            // caller's row is left alone because the steps worked on the packed copy.
            py::array_t<std::uint8_t> stepped(static_cast<py::ssize_t>(packed.boxes));
            UnpackRow(packed, std::span(stepped.mutable_data(), packed.boxes));
            return stepped;
        },
        py::arg("row"), py::arg("steps") = 1, py::arg("capacity") = py::none(), py::arg("periodic") = false,
        kStepDoc);

    module.def(
        "soliton_content",
        [](const py::object& row, const py::object& runs, bool sumOfSquares) -> py::object {
            // The two tests are equal when both arguments are None and when both are given, so one
            // comparison refuses both cases.
            if (row.is_none() == runs.is_none())
                throw py::value_error("give either row or runs, not both or neither");
            std::vector<std::int64_t> lengths;
            if (!runs.is_none()) {
                // The runs are copied out of Python first, so the count can go on without the GIL.
                // The release ends with this branch, before the result is built below.
                const std::vector<std::int64_t> given = runsArgument(runs);
                py::gil_scoped_release released;
                lengths = SolitonContentOfRuns(given);
            } else {
                // This branch keeps the GIL, because countRow reads the array's memory directly
                // and may build an error text from Python objects.
                SolitonCounter counter;
                countRow(row, counter);
                lengths = counter.finish();
                // The result is promised in ascending order, so the counter's lengths are sorted
                // here.
                SortLengths(lengths);
            }
            // The sum is taken in 128 bits because a single soliton of length 2^32 already has the
            // square 2^64, one more than 64 bits can hold.
            if (sumOfSquares) return pythonInt(SumOfSquares(lengths));
            return copyToArray(lengths.data(), lengths.size());
        },
        py::arg("row") = py::none(), py::arg("runs") = py::none(), py::arg("sum_of_squares") = false,
        kContentDoc);
}

}  // namespace lattirune::python
