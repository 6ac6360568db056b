#pragma once
// The writer of samples/wall3d: the calculated footing of samples/footing3d
// with a wall of two six-node plates in the plane y = 5 (x 3..7, z -3..0,
// on the soil's own nodes), installed in phase 1: inactive in the initial
// phase (step 0, forces 0), active from step 1 on with forces that are a
// field linear in x and z times a factor of the step. Each step and load
// file tells the plates' activity as a calculation does (block FSPLATS,
// the plates' material set, negative while inactive). The data folder also
// holds the project's cylinder definitions (data.centerlines, two soil
// volumes along a vertical axis), which the piles view imports. The files
// are made from those of footing3d alone and written byte for byte the
// same at every run (no dates, no folders of the machine), so that the
// committed sample can be checked against what this writer makes.
//
// To write the sample anew after a change here, run the test program
// build/test/results/results_tests with --gtest_also_run_disabled_tests
// and --gtest_filter=Wall3DSample.DISABLED_WriteTheSampleIntoTheRepository.

#include <array>
#include <filesystem>

namespace vrk::results::wall3d_sample {

// The wall's triangles (corners in outline order) and its local axes: 1
// along x, 2 up, 3 against y.
inline constexpr std::array<std::array<std::array<double, 3>, 3>, 2> kWallTriangles{{
    {{{3, 5, -3}, {7, 5, -3}, {7, 5, 0}}},
    {{{3, 5, -3}, {7, 5, 0}, {3, 5, 0}}},
}};

// The phase the wall is installed in; its first saved step is step 1.
inline constexpr int kWallPhase = 1;
inline constexpr int kFirstWallStep = 1;

// The wall's material set (FSPLATS holds it, negative while inactive).
inline constexpr int kWallMaterialSet = 1;

// Whether the wall is active at a saved step (0 to 4).
inline bool WallActive(int step) { return step >= kFirstWallStep; }

// The factor of the wall's forces at a saved step (0 to 4): (step + 1) / 5
// while the wall is active, 0 before.
inline double StepFactor(int step) { return WallActive(step) ? (step + 1) / 5.0 : 0.0; }

// The wall's forces at (x, z) of step "step" in the order of the step
// file's node records: N1, N2, Q12, Q13, Q23 (kN/m), M11, M22, M12 (kNm/m).
// None (zeros) while the wall is inactive.
inline std::array<double, 8> WallForces(double x, double z, int step) {
  if (!WallActive(step)) return {};
  const double f = StepFactor(step);
  return {f * 5 * z,         f * 2 * (x - 5),     f * (x - 5), f * (3 + z),
          f * 0.5 * (x - 5), f * (5 + x + 4 * z), f * (x - 3), f * 0.2 * (x + z)};
}

// Writes the sample into "target" (a folder that need not exist; what lies
// there is replaced) from the footing project in "footing3d" (the folder
// samples/footing3d). Raises on a file that cannot be read or written.
void WriteWallSample(const std::filesystem::path& footing3d, const std::filesystem::path& target);

}  // namespace vrk::results::wall3d_sample
