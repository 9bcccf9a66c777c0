#include "bindings.h"

namespace lattirune::python {

void bindSweep(py::module_&) {}

}  // namespace lattirune::python
