// The synthetic 3D step of buffers_bench.cpp once more, through the result
// store as a load runs it: ~250 000 10-node tetrahedra of two materials
// (~10^6 stress points). Times, as the best of several runs, preparing the
// groups (stresses, excess and steady pore pressures, total displacements),
// interpolating the node displacements to the stress points, the principal
// stresses at every stress point, and the extrapolation (smoothing
// information, stresses, the six pore-pressure buffers); the filling in
// between is not timed. numpy then does the same work on the same data
// (matmul of the stacked element arrays for the interpolation and
// extrapolation, the fastest of numpy's ways to these products; the
// program's closed form of the principal stresses vectorised; bincount),
// timing only its
// computation as the best of as many runs as the C++ side, and the results
// are compared. Prints both ratios: numpy time over C++ time, and the bytes
// the store holds over the raw data filled in.
//
// Environment: STORE_BENCH_CUBES (cubes per side, default 35),
// STORE_BENCH_REPEAT (default 5), STORE_BENCH_LANES (2: the two-wide paths
// that processors without AVX2 take, also where the processor has it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/mesh/soil_stress_point_table.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/buffers/wide_lanes.h"
#include "results/store/result_data.h"
#include "results/tensors/principal_values.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/store_test_project.h"
#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::results {
namespace {

// Arguments: the input file, the output file and the number of runs. take() cuts the input in
// sequence, so its calls must match the order and lengths in which BM_StoreStep appends to its
// input vector. Smoothed sums are kept per node and material under the key node * nmat + material
// - 1. The output is the best time, the interpolated vectors, the principal values, the first
// smoothed stress component and the last smoothed pore pressure; BM_StoreStep finds them by these
// same lengths.
const char* const kStoreNumpyScript = R"PY(
import sys, time
import numpy as np

data = np.fromfile(sys.argv[1], dtype='<f8')
out = sys.argv[2]
e, nsp, nn, nmat = (int(v) for v in data[:4])
pos = 4
def take(count):
    global pos
    a = data[pos:pos + count]
    pos += count
    return a
stress = take(nsp * 6).reshape(nsp, 6)
pore = take(6 * nsp).reshape(6, nsp)
u = take(nn * 3).reshape(nn, 3)
sp = take(e * 4).astype(np.int64).reshape(e, 4)
nodes = take(e * 10).astype(np.int64).reshape(e, 10)
inv_det = take(e)
material = take(e).astype(np.int64)
m = take(40).reshape(10, 4)
shape = take(40).reshape(4, 10)

# The principal stresses in closed form (invariants and the Lode angle), as
# the program computes them, vectorised; ascending like eigvalsh.
def principal(s):
    a, b, c, d, e, f = (s[:, k] for k in range(6))
    p = (a + b + c) / 3.0
    h = ((a - b) ** 2 + (b - c) ** 2 + (c - a) ** 2 + 6.0 * (d * d + e * e + f * f)) / 3.0
    r = np.sqrt(h)
    as_, bs, cs = a - p, b - p, c - p
    j3 = as_ * bs * cs - as_ * e * e - bs * f * f - cs * d * d + 2.0 * d * e * f
    o = r * np.sqrt(2.0 / 3.0)
    r3 = r * r * r
    with np.errstate(all='ignore'):
        s3 = np.clip(-np.sqrt(54.0) * j3 / r3, -1.0, 1.0)
    theta = np.where(np.abs(j3) > np.abs(r3) * 1e-10, np.arcsin(s3) / 3.0, 0.0)
    out = np.stack([p + o * np.sin(theta - 2.0943951023931953), p + o * np.sin(theta),
                    p + o * np.sin(theta + 2.0943951023931953)], axis=1)
    small = ~(r > 1e-10)
    out[small] = s[small, :3]
    return out

best = None
for repeat in range(int(sys.argv[3])):
    t0 = time.perf_counter()
    u_sp = np.matmul(shape, u[nodes])
    eig = principal(stress)
    key = (nodes * nmat + (material[:, None] - 1)).ravel()
    w = np.repeat(inv_det, 10)
    weight = np.bincount(key, weights=w, minlength=nn * nmat)
    en_stress = np.matmul(m, stress[sp])
    smooth_stress = np.stack([np.bincount(key, weights=w * en_stress[:, :, c].ravel(), minlength=nn * nmat)
                              for c in range(6)], axis=1) / weight[:, None]
    en_pore = np.matmul(pore[:, sp], m.T)
    smooth_pore = np.stack([np.bincount(key, weights=w * en_pore[b].ravel(), minlength=nn * nmat)
                            for b in range(6)]) / weight
    elapsed = time.perf_counter() - t0
    best = elapsed if best is None else min(best, elapsed)
with np.errstate(all='ignore'):
    np.concatenate([[best], u_sp.ravel(), eig.ravel(), smooth_stress[:, 0], smooth_pore[5]]).astype('<f8').tofile(out)
)PY";

double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The fallback applies only when the variable is unset; text that atoi can't read as a number
// gives 0.
int EnvironmentInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::atoi(value) : fallback;
}

// Builds mesh and raw data once, then repeats the store's work on them with its own clock, and
// finally hands the same data to numpy and compares results. The comparison reads the store as the
// last repeat left it, which is valid because every repeat fills in the same values.
void BM_StoreStep(benchmark::State& state) {
  runtime::MeasureProcessorCounts();
  const int cubes = EnvironmentInt("STORE_BENCH_CUBES", 35);
  // At least one run, or the best time would keep its starting value of 1e300.
  const int repeat = std::max(1, EnvironmentInt("STORE_BENCH_REPEAT", 5));
  const bool twoWide = EnvironmentInt("STORE_BENCH_LANES", 4) == 2;
  // The returned choice is kept and handed back to ChooseLanes at the end, so the setting made
  // here doesn't outlast the benchmark.
  const TLaneChoice lanes = ChooseLanes(twoWide ? TLaneChoice::Two : TLaneChoice::Processor);

  for (auto _ : state) {
    testing::TTestMesh mesh;
    // Six tetrahedra a cube: the default 35 x 35 x 34 cubes give 249 900 elements and, at four
    // each, 999 600 stress points.
    mesh.BuildTetrahedra(cubes, cubes, cubes - 1, 1.0);
    const int nrElements = mesh.Elements.Count();
    const int nrStressPoints = mesh.StressPoints.Count();
    const int nrNodes = mesh.Nodes.Count();
    std::printf("mesh: %d tetrahedra, %d stress points, %d nodes; %d tasks; %s\n", nrElements, nrStressPoints, nrNodes,
                runtime::LogicalProcessorCount(), WideLanesChosen() ? "four doubles wide" : "two doubles wide");

    testing::TStoreTestProject project;
    project.SoilElements = nrElements;
    project.StressPointsPerElement = 4;
    project.Nodes = nrNodes;
    project.NodesPerElement = 10;
    TResultData store(project, nullptr, false);
    // Made once for the mesh, as the data model makes it: whether every
    // element's stress points lie in their places, which a load tells the
    // store.
    model::TSoilStressPointTable stressPointTable;
    stressPointTable.Build(mesh.Elements, mesh.StressPoints);

    // The raw data a loader fills in.
    std::mt19937_64 random(2026);
    // The generator above has a fixed seed, so each start of the program works on the same
    // numbers.
    std::uniform_real_distribution<double> normal(-1000, 50), shear(-200, 200), pressure(-300, 10);
    // IDs start at 1, so the six values of a point begin at 6 * id and the first six entries stay
    // unused. 6ULL keeps the index arithmetic out of int.
    std::vector<double> rawStress(6ULL * (nrStressPoints + 1)), rawPore(6ULL * (nrStressPoints + 1));
    for (int id = 1; id <= nrStressPoints; ++id) {
      for (int c = 0; c < 6; ++c) rawStress[6ULL * id + c] = c < 3 ? normal(random) : shear(random);
      for (int b = 0; b < 6; ++b) rawPore[6ULL * id + b] = pressure(random);
    }
    // Twelve doubles a stress point (six stresses, six pore pressures) and three a node; the
    // unused leading entries are not counted.
    const double rawBytes = (12.0 * nrStressPoints + 3.0 * nrNodes) * sizeof(double);
    const TResultGroupSet groups{rgStresses, rgExcessPorePressure, rgSteadyPorePressure, rgTotalDisplacements};
    // The position in this array is the column of rawPore that fills the buffer. The steady
    // pressure must stay last, since the script returns only its smoothed row 5 and the comparison
    // checks that row against PSteadyWithSuction.
    TBufNodeSPValueData* const pore[6] = {&store.PExcess(),         &store.PExcessPhaseMin(),
                                          &store.PExcessPhaseMax(), &store.PExcessTotalMin(),
                                          &store.PExcessTotalMax(), &store.PSteadyWithSuction()};
    struct TPrincipal {
      double S1, S2, S3;
    };
    // PrincipalValuesOfTensors is given a plain pointer to double and fills record after record
    // through it, so padding in the struct would shift the results.
    static_assert(sizeof(TPrincipal) == 3 * sizeof(double));
    // One entry more than there are points, so that the stress point ID is the index.
    std::vector<TPrincipal> principal(static_cast<std::size_t>(nrStressPoints) + 1);

    // The part times belong to the run with the smallest total, not each to its own fastest run,
    // so they add up to the printed best.
    double best = 1e300, bestPrepare = 0, bestInterpolate = 0, bestPrincipal = 0, bestExtrapolate = 0,
           bestRemaining = 0;
    for (int r = 0; r < repeat; ++r) {
      // Reset comes before the clock starts, so clearing the previous run's results is not counted
      // as preparation.
      store.Reset();
      auto start = std::chrono::steady_clock::now();
      store.SetLoadedResultGroups(groups);
      const double tPrepare = SecondsSince(start);
      for (int id = 1; id <= nrStressPoints; ++id) {
        const double* s = &rawStress[6ULL * id];
        store.StressData().SetStress(id, s[0], s[1], s[2], s[3], s[4], s[5]);
        for (int b = 0; b < 6; ++b) pore[b]->SetStressPointValue(id, rawPore[6ULL * id + b]);
      }
      // Set once the loop above has given every stress point its value.
      for (TBufNodeSPValueData* p : pore) p->SetHasValueInStressPoints(true);
      // A displacement field that varies over the mesh, with a product term in X: a node at (2, 3,
      // 4) gets (0.006, -0.008, 0.002).
      for (const model::TNode& n : mesh.Nodes)
        store.GetVectorContourBuffer(model::ctUtot)
            .SetVector(n.ID(), 1e-3 * n.Coord().X * n.Coord().Y, -2e-3 * n.Coord().Z, 1e-3 * n.Coord().X);
      // The clock starts anew here, which leaves the filling above out of the total.
      start = std::chrono::steady_clock::now();
      // The number of stress points per element (4) when the table fits this mesh and the points
      // lie in their places, otherwise 0. Fits is only asked of lists that the table was built
      // from, and the check counts towards the interpolation time.
      const int byPlace = stressPointTable.Fits(mesh.Elements, mesh.StressPoints) &&
                                  stressPointTable.PointsByPlace(project.StressPointsPerElement)
                              ? project.StressPointsPerElement
                              : 0;
      store.InterpolateData({rgTotalDisplacements}, mesh.Nodes, mesh.Elements, byPlace);
      const double tInterpolate = SecondsSince(start);
      auto lap = std::chrono::steady_clock::now();
      // The loop's items count from 0 with an inclusive last, the IDs from 1: items 0 to 4095 are
      // the points 1 to 4096. Each task writes only the entries of principal for its own IDs, so
      // no locking is needed.
      runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
          "principal stresses", runtime::TSimpleLoopProcReference([&](int first, int last) {
            // The records of IDs first + 1 to last + 1, next to each other.
            const TStressRec& from = store.StressData().StressPointStress(first + 1);
            static_cast<void>(store.StressData().StressPointStress(last + 1));
            // The stride is the record size in doubles. It carries the call from one tensor to the
            // next, so it relies on the records being contiguous and Sxx being followed by the
            // other components.
            PrincipalValuesOfTensors(&from.Sxx, sizeof(TStressRec) / sizeof(double),
                                     static_cast<std::size_t>(last - first + 1),
                                     &principal[static_cast<std::size_t>(first) + 1].S1);
          }),
          nrStressPoints, 4096);
      const double tPrincipal = SecondsSince(lap);
      lap = std::chrono::steady_clock::now();
      store.ExtrapolateData(groups, mesh.Nodes, mesh.Elements, {}, 0, byPlace);
      const double tOnRequest = SecondsSince(lap);
      // Every node, as the numpy reference smooths them (a view works out
      // only those it asks for).
      store.SmoothRemainingNodes();
      // lap was not restarted after ExtrapolateData, so this time covers both the extrapolation
      // and the smoothing of the remaining nodes; the difference below is the latter alone.
      const double tExtrapolate = SecondsSince(lap);
      const double tRemaining = tExtrapolate - tOnRequest;
      const double total = tPrepare + tInterpolate + tPrincipal + tExtrapolate;
      if (total < best) {
        best = total;
        bestPrepare = tPrepare;
        bestInterpolate = tInterpolate;
        bestPrincipal = tPrincipal;
        bestExtrapolate = tExtrapolate;
        bestRemaining = tRemaining;
      }
    }
    std::printf(
        "C++ best of %d: %.3f s (prepare %.3f, interpolate %.3f, principal stresses %.3f, extrapolate %.3f, of which "
        "every node's smoothed values %.3f)\n",
        repeat, best, bestPrepare, bestInterpolate, bestPrincipal, bestExtrapolate, bestRemaining);
    // Taken after the last run, when every node has been smoothed, so the smoothed values of all
    // nodes are part of the ratio.
    const double heldBytes = static_cast<double>(store.MemoryBytes());
    std::printf("memory: store %.1f MB, raw data %.1f MB, ratio %.2f\n", heldBytes / 1e6, rawBytes / 1e6,
                heldBytes / rawBytes);
    double poreBytes = 0;
    for (const TBufNodeSPValueData* p : pore) poreBytes += static_cast<double>(p->MemoryBytes());
    const double stressBytes = static_cast<double>(store.StressData().MemoryBytes());
    const double displacementBytes = static_cast<double>(store.GetVectorContourBuffer(model::ctUtot).MemoryBytes());
    const double smoothingBytes = static_cast<double>(store.NodeSmoothInformation().MemoryBytes());
    std::printf(
        "  stresses %.1f MB, pore pressures %.1f MB, displacements %.1f MB, smoothing information %.1f MB, "
        "other %.1f MB\n",
        stressBytes / 1e6, poreBytes / 1e6, displacementBytes / 1e6, smoothingBytes / 1e6,
        (heldBytes - stressBytes - poreBytes - displacementBytes - smoothingBytes) / 1e6);

    // numpy on the same data.
    const model::TExtrapolationMatrix matrix = model::CreateExtrapolationMatrix(model::set3DTetra10Nodes);
    const model::TVrkShapeFunctions& shapes = model::TVrkShapeFunctions::Of(model::set3DTetra10Nodes);
    // The header the script reads first. Node arrays get one row more than there are nodes, so
    // that node IDs can index them unchanged; 2.0 is the number of materials.
    std::vector<double> input{double(nrElements), double(nrStressPoints), double(nrNodes + 1), 2.0};
    // Skips the unused first record, so row 0 in numpy is stress point 1.
    input.insert(input.end(), rawStress.begin() + 6, rawStress.end());
    // rawPore keeps the six pressures of a point together, while the script expects one whole row
    // per pressure; hence the pressure is the outer loop.
    for (int b = 0; b < 6; ++b)
      for (int id = 1; id <= nrStressPoints; ++id) input.push_back(rawPore[6ULL * id + b]);
    // Must hold three doubles for each of nrNodes + 1 rows, including the one for ID 0; any other
    // length would shift everything the script takes after it.
    const std::vector<double>& nodeVectors = store.GetVectorContourBuffer(model::ctUtot).NodeBuffer();
    input.insert(input.end(), nodeVectors.begin(), nodeVectors.end());
    // Less 1 to match the stress rows, which begin with point 1. The node IDs below are not
    // shifted, because the node rows include one for ID 0.
    for (const model::TSoilElem* e : mesh.Elements)
      for (int k = 0; k < 4; ++k) input.push_back(e->GetStressPoint(k)->ID() - 1);
    for (const model::TSoilElem* e : mesh.Elements)
      for (const model::TNode* n : e->Nodes()) input.push_back(n->ID());
    // The weight of an element in the smoothing: one with half the determinant counts twice as
    // much at a shared node.
    for (const model::TSoilElem* e : mesh.Elements) input.push_back(1 / e->Det());
    // Material IDs count from 1; the script subtracts 1 when it forms its keys.
    for (const model::TSoilElem* e : mesh.Elements) input.push_back(e->MaterialID());
    // Ten nodes by four stress points, row by row, as the script reshapes it. The shape functions
    // that follow go the other way round, four points by ten nodes.
    for (int r = 0; r < 10; ++r)
      for (int k = 0; k < 4; ++k) input.push_back(matrix[r][k]);
    // GetStressPointShapeFunction counts stress points from 1, unlike GetStressPoint above.
    for (int k = 0; k < 4; ++k)
      for (int n = 0; n < 10; ++n)
        input.push_back(shapes.GetStressPointShapeFunction(k + 1)[static_cast<std::size_t>(n)]);
    const auto numpyResult = bench::RunNumpyBenchScript(kStoreNumpyScript, input, repeat);
    if (!numpyResult) {
      state.SkipWithError("numpy run failed");
    } else {
      const std::vector<double>& numpy = *numpyResult;
      const double numpySeconds = numpy[0];
      // numpy's ufuncs, matmul and bincount run on one thread; the C++
      // side on the tasks printed above.
      std::printf("numpy (1 thread) best of %d: %.3f s; C++ on %d tasks; numpy / C++ = %.2f\n", repeat, numpySeconds,
                  runtime::LogicalProcessorCount(), numpySeconds / best);
      // Entry 0 is the time, and the blocks follow without gaps. With 999 600 points the vectors
      // start at 1, the principal values at 2 998 801 and the smoothed stresses at 5 997 601.
      const double* uSP = &numpy[1];
      const double* eig = uSP + 3ULL * nrStressPoints;
      // Equal to the script's nn * nmat, the length of each smoothed block.
      const std::size_t keys = static_cast<std::size_t>(nrNodes + 1) * 2;
      const double* sxx = eig + 3ULL * nrStressPoints;
      const double* lastPore = sxx + keys;
      double worstU = 0, worstEig = 0, worstSmooth = 0;
      for (int id = 1; id <= nrStressPoints; ++id) {
        const geometry::TVrkPointRec u = store.GetVectorContourBuffer(model::ctUtot).GetStressPointVector(id);
        const double* w = uSP + 3ULL * (id - 1);
        worstU = std::max({worstU, std::fabs(u.X - w[0]), std::fabs(u.Y - w[1]), std::fabs(u.Z - w[2])});
        const double* s = &rawStress[6ULL * id];
        // The norm of the full symmetric tensor; each shear component stands in it twice, hence
        // the factor 2.
        const double norm =
            std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2] + 2 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]));
        const double* e = eig + 3ULL * (id - 1);
        // Leaves out points where two principal values are closer than a thousandth of the norm:
        // there the arcsine works near -1 or 1 and magnifies rounding. The test relies on numpy's
        // ascending order. The displacement check above has already been made for the point.
        if (e[1] - e[0] < 1e-3 * norm || e[2] - e[1] < 1e-3 * norm) continue;
        const TPrincipal& p = principal[static_cast<std::size_t>(id)];
        worstEig = std::max(
            {worstEig, std::fabs(p.S1 - e[0]) / norm, std::fabs(p.S2 - e[1]) / norm, std::fabs(p.S3 - e[2]) / norm});
      }
      // Going through the elements visits only pairs of node and material that occur in the mesh.
      // For other keys numpy divides 0 by 0, and those entries must not enter the comparison. A
      // shared node is checked repeatedly, which doesn't change a maximum.
      for (const model::TSoilElem* e : mesh.Elements)
        for (const model::TNode* n : e->Nodes()) {
          // The script's key with two materials: node 5 in material 2 gives 11.
          const std::size_t key = static_cast<std::size_t>(n->ID()) * 2 + (e->MaterialID() - 1);
          const double a = store.StressData().NodeStress(n->ID(), *e, true).Sxx;
          const double b = store.PSteadyWithSuction().NodeValue(n->ID(), *e, true);
          // Relative to numpy's value where that exceeds 1 in size, absolute below, so that values
          // near 0 don't blow up the error.
          worstSmooth = std::max({worstSmooth, std::fabs(a - sxx[key]) / std::max(1.0, std::fabs(sxx[key])),
                                  std::fabs(b - lastPore[key]) / std::max(1.0, std::fabs(lastPore[key]))});
        }
      std::printf("agreement: interpolated displacements %.2e, eigenvalues %.2e |S|, smoothed values %.2e\n", worstU,
                  worstEig, worstSmooth);
      state.counters["numpy_over_cpp"] = numpySeconds / best;
    }
    double load[3] = {0, 0, 0};
    // getloadavg returns how many averages it obtained; fewer than three are not printed. A high
    // load helps to explain poor times.
    if (getloadavg(load, 3) == 3) std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    state.counters["cpp_seconds"] = best;
    state.counters["memory_ratio"] = heldBytes / rawBytes;
  }
  ChooseLanes(lanes);
}
// One iteration, as the function repeats the work itself. The time the library reports also
// includes making the mesh and running numpy, so the counters and printed lines are the figures to
// compare.
BENCHMARK(BM_StoreStep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vrk::results
