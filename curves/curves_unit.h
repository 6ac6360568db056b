#pragma once
// The unit of the curves library: the spectra, the curve points and their
// files, the curve data of a project (read from the kernel's curve files or
// mined from the saved steps), curves and charts with their chart file, and
// the joining of cross-section curves. It initialises the libraries below it
// and registers the curve classes and captions.

#include "runtime/unit.h"

namespace vrk::curves {

runtime::TUnit& LibraryUnit();

}  // namespace vrk::curves
