#pragma once
// The binding of the mesher library, a shared library loaded at run time
// that measures the quality (SICN) of 10-node tetrahedra and 6-node
// triangles: 1 for the regular element, 0 for a flat one, negative for an
// inverted one.
//
// The library is "libvrkmesher.so" in the folder "mesher" beside the
// executable, or the file the command-line key "BRINMODLL" names. A
// geometry-kernel library is loaded first only when the key "OCCWrapperDLL"
// names one; the program's own mesher needs none. Relative paths are taken
// from the executable's folder, never from the working directory, so a
// project folder cannot plant a library. Both are loaded once, on the first
// quality request, and freed when the model library's unit finalises.
// Loading is serialised; the quality functions may be called from any
// thread once loaded.

#include <array>
#include <span>
#include <string>

#include "geometry/point.h"

namespace vrk::model {

constexpr const char* kMesherLibraryKey = "BRINMODLL";
constexpr const char* kGeometryKernelKey = "OCCWrapperDLL";
constexpr const char* kMesherSubFolder = "mesher";
constexpr const char* kMesherFileName = "libvrkmesher.so";
constexpr const char* kGeometryKernelSubFolder = "mesher/occ";
constexpr const char* kGeometryKernelFileName = "libTKernel.so";

// The absolute path of a library: the value of "key" when the command line
// holds it ("fileName" for an empty value), otherwise "subFolder/fileName";
// a relative path is taken from the executable's folder joined with
// "subFolder" for a key's bare value. A key's value is logged.
std::string ResolveLibraryPath(const std::string& key, const std::string& subFolder, const std::string& fileName);

// Loads the library at ResolveLibraryPath (or returns the handle of the one
// already loaded from there). Raises EModelError "Cannot load the library
// %s" with the path when it cannot be loaded.
void* LoadLibraryFromSubfolder(const std::string& key, const std::string& subFolder, const std::string& fileName);

// Loads the libraries and resolves the mesher's five functions by name,
// unless already done. Entries the library lacks stay empty.
void LoadMesherLibrary();
// Frees the mesher library, then the geometry kernel; the next request loads
// them again.
void UnloadMesherLibrary();

// The quality of a 10-node tetrahedron: X, Y, Z of its nodes in the mesher's
// order (the element's local order with positions 8 and 9 swapped). -1 when
// the library lacks the function.
double MesherSICNQualityOf10NodedTet(const std::array<double, 30>& coordinates);
// The same for a 6-node triangle, nodes in shape-data order.
double MesherSICNQualityOf6NodedTriangle(const std::array<double, 18>& coordinates);
// The quality of a 10-node tetrahedron from its node positions in the
// element's local order (the mesher's order is formed here).
double MesherSICNQualityOfTetra(std::span<const geometry::TVrkPointRec, 10> localNodes);

}  // namespace vrk::model
