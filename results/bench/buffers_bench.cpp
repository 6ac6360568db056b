// One synthetic 3D step through the buffers: ~250 000 10-node tetrahedra of
// two materials (~10^6 stress points) with stresses, six pore-pressure
// buffers and node displacements. Times, as the best of several runs, the
// principal stresses at every stress point plus the smoothing information,
// extrapolation and smoothing of every buffer on all tasks; then numpy does
// the same work on the same data (the program's closed form of the
// principal stresses, vectorised; matmul with the tetrahedron's
// extrapolation matrix, bincount), timing only its computation as the
// best of as many runs as the C++ side, and the results are compared. Prints the times, their ratio, the load average
// and the bytes held by the buffers and the smoothing information against the raw data filled in.
//
// Environment: BUFFERS_BENCH_CUBES (cubes per side, default 35: 35 x 35 x 34
// cubes of six tetrahedra), BUFFERS_BENCH_REPEAT (default 5),
// BUFFERS_BENCH_TWO_CORES=1 (run the loops as two tasks; combine with
// taskset -c 0,1 to give the process two cores).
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

#include "bench_environment.h"
#include "principal_values.h"
#include "results/bench/numpy_bench_runner.h"
#include "results/buffers/node_smooth_information.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/stress_buffer.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/processor_info.h"
#include "runtime/task_controller.h"

namespace vrk::results {
namespace {

const char* const kNumpyScript = R"PY(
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
sp = take(e * 4).astype(np.int64).reshape(e, 4)
nodes = take(e * 10).astype(np.int64).reshape(e, 10)
inv_det = take(e)
material = take(e).astype(np.int64)
m = take(40).reshape(10, 4)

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
    np.concatenate([[best], eig.ravel(), smooth_stress[:, 0], smooth_pore[5]]).astype('<f8').tofile(out)
)PY";

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_BufferStep(benchmark::State& state) {
  const bool twoCores = EnvInt("BUFFERS_BENCH_TWO_CORES", 0) == 1;
  if (twoCores) {
    runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "PRETEND_2_CPUS"; });
  }
  runtime::MeasureProcessorCounts();
  const int cubes = EnvInt("BUFFERS_BENCH_CUBES", 35);
  const int repeat = std::max(1, EnvInt("BUFFERS_BENCH_REPEAT", 5));

  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    testing::TTestMesh mesh;
    mesh.BuildTetrahedra(cubes, cubes, cubes - 1, 1.0);
    const int nrElements = mesh.Elements.Count();
    const int nrStressPoints = mesh.StressPoints.Count();
    const int nrNodes = mesh.Nodes.Count();
    std::printf("mesh: %d tetrahedra, %d stress points, %d nodes (built in %.1f s); %d tasks\n", nrElements,
                nrStressPoints, nrNodes, Seconds(start), runtime::LogicalProcessorCount());

    // The raw data a loader fills in.
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> normal(-1000, 50), shear(-200, 200), pressure(-300, 10);
    TBufStressData stress;
    stress.PrepareStressPointFilling(nrStressPoints);
    std::vector<TBufNodeSPValueData> pore(6);
    for (TBufNodeSPValueData& p : pore) {
      p.PrepareFilling(nrStressPoints, 0);
      p.SetHasValueInStressPoints(true);
    }
    for (int id = 1; id <= nrStressPoints; ++id) {
      stress.SetStress(id, normal(random), normal(random), normal(random), shear(random), shear(random), shear(random));
      for (TBufNodeSPValueData& p : pore) p.SetStressPointValue(id, pressure(random));
    }
    TBufNodeVectorData displacements;
    displacements.PrepareNodeFilling(nrNodes);
    for (const model::TNode& n : mesh.Nodes)
      displacements.SetVector(n.ID(), 1e-3 * n.Coord().X * n.Coord().Y, -2e-3 * n.Coord().Z, 1e-3 * n.Coord().X);
    const double rawBytes = (12.0 * nrStressPoints + 3.0 * nrNodes) * sizeof(double);

    // C++: principal stresses, smoothing information, extrapolation and
    // smoothing of every buffer.
    std::vector<TBufNodeSPValueData*> porePointers;
    for (TBufNodeSPValueData& p : pore) porePointers.push_back(&p);
    std::vector<TPrincipal> principal(static_cast<std::size_t>(nrStressPoints) + 1);
    TNodeSmoothInformation info;
    double best = 1e300, bestPrincipal = 0, bestBuild = 0, bestBuildOnly = 0, bestStress = 0, bestPore = 0;
    for (int r = 0; r < repeat; ++r) {
      start = std::chrono::steady_clock::now();
      runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(
          "principal stresses", runtime::TSimpleLoopProcReference([&](int first, int last) {
            for (int id = first + 1; id <= last + 1; ++id) {
              TPrincipal& p = principal[static_cast<std::size_t>(id)];
              stress.StressPointStress(id).DeterminePrincipalStresses(p.S1, p.S2, p.S3);
            }
          }),
          nrStressPoints, 4096);
      const double tPrincipal = Seconds(start);
      auto lap = std::chrono::steady_clock::now();
      info.Clear();
      info.Build(mesh.Nodes, mesh.Elements, 2);
      const double tBuildOnly = Seconds(lap);
      info.GetSmoothGather(mesh.Elements, false);
      const double tBuild = Seconds(lap);
      lap = std::chrono::steady_clock::now();
      // Every node, as the numpy reference smooths them (a view asks for
      // those it draws only).
      stress.SmoothNodeData(info, mesh.Elements);
      stress.SmoothRemainingNodes();
      const double tStress = Seconds(lap);
      lap = std::chrono::steady_clock::now();
      TBufNodeSPValueData::SmoothNodeData(porePointers, info, mesh.Elements);
      for (TBufNodeSPValueData* p : porePointers) p->SmoothRemainingNodes();
      info.ReleaseSmoothGathers();
      const double tPore = Seconds(lap);
      const double total = Seconds(start);
      if (total < best) {
        best = total;
        bestPrincipal = tPrincipal;
        bestBuild = tBuild;
        bestBuildOnly = tBuildOnly;
        bestStress = tStress;
        bestPore = tPore;
      }
    }
    std::printf(
        "C++ best of %d: %.3f s (principal stresses %.3f, smoothing information %.3f (build %.3f), "
        "stresses %.3f, six pore pressures %.3f)\n",
        repeat, best, bestPrincipal, bestBuild, bestBuildOnly, bestStress, bestPore);

    std::size_t heldBytes = stress.MemoryBytes() + displacements.MemoryBytes() + info.MemoryBytes();
    for (const TBufNodeSPValueData& p : pore) heldBytes += p.MemoryBytes();
    std::printf("memory: buffers and smoothing information %.1f MB, raw data %.1f MB, ratio %.2f\n", heldBytes / 1e6,
                rawBytes / 1e6, heldBytes / rawBytes);

    // numpy on the same data.
    const model::TExtrapolationMatrix matrix = model::CreateExtrapolationMatrix(model::set3DTetra10Nodes);
    std::vector<double> input{double(nrElements), double(nrStressPoints), double(nrNodes + 1), 2.0};
    input.reserve(input.size() + 12ULL * nrStressPoints + 17ULL * nrElements + 40);
    for (int id = 1; id <= nrStressPoints; ++id) {
      const TStressRec& s = stress.StressPointStress(id);
      input.insert(input.end(), {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx});
    }
    for (const TBufNodeSPValueData& p : pore)
      for (int id = 1; id <= nrStressPoints; ++id) input.push_back(p.StressPointValue(id));
    for (const model::TSoilElem* e : mesh.Elements)
      for (int k = 0; k < 4; ++k) input.push_back(e->GetStressPoint(k)->ID() - 1);
    for (const model::TSoilElem* e : mesh.Elements)
      for (const model::TNode* n : e->Nodes()) input.push_back(n->ID());
    for (const model::TSoilElem* e : mesh.Elements) input.push_back(1 / e->Det());
    for (const model::TSoilElem* e : mesh.Elements) input.push_back(e->MaterialID());
    for (int r = 0; r < 10; ++r)
      for (int k = 0; k < 4; ++k) input.push_back(matrix[r][k]);
    const auto numpyResult = bench::RunNumpyBenchScript(kNumpyScript, input, repeat);
    if (!numpyResult) {
      state.SkipWithError("numpy run failed");
    } else {
      const std::vector<double>& numpy = *numpyResult;
      const double numpySeconds = numpy[0];
      // numpy's ufuncs, matmul and bincount run on one thread; the C++
      // side on the tasks printed above.
      std::printf("numpy (1 thread) best of %d: %.3f s; C++ on %d tasks; numpy / C++ = %.1f\n", repeat, numpySeconds,
                  runtime::LogicalProcessorCount(), numpySeconds / best);
      // Agreement: eigenvalues within 1e-12 |S| where the gaps are wide, and
      // the smoothed values of Sxx and the last pore pressure at every node.
      const double* eig = &numpy[1];
      const std::size_t keys = static_cast<std::size_t>(nrNodes + 1) * 2;
      const double* sxx = eig + 3ULL * nrStressPoints;
      const double* lastPore = sxx + keys;
      double worstEig = 0, worstSmooth = 0;
      for (int id = 1; id <= nrStressPoints; ++id) {
        const TStressRec& s = stress.StressPointStress(id);
        const double norm = std::sqrt(s.Sxx * s.Sxx + s.Syy * s.Syy + s.Szz * s.Szz +
                                      2 * (s.Sxy * s.Sxy + s.Syz * s.Syz + s.Szx * s.Szx));
        const double* w = eig + 3ULL * (id - 1);
        if (w[1] - w[0] < 1e-3 * norm || w[2] - w[1] < 1e-3 * norm) continue;
        const TPrincipal& p = principal[static_cast<std::size_t>(id)];
        worstEig = std::max(
            {worstEig, std::fabs(p.S1 - w[0]) / norm, std::fabs(p.S2 - w[1]) / norm, std::fabs(p.S3 - w[2]) / norm});
      }
      for (const model::TSoilElem* e : mesh.Elements)
        for (const model::TNode* n : e->Nodes()) {
          const std::size_t key = static_cast<std::size_t>(n->ID()) * 2 + (e->MaterialID() - 1);
          const double a = stress.NodeStress(n->ID(), *e, true).Sxx, b = pore[5].NodeValue(n->ID(), *e, true);
          worstSmooth = std::max({worstSmooth, std::fabs(a - sxx[key]) / std::max(1.0, std::fabs(sxx[key])),
                                  std::fabs(b - lastPore[key]) / std::max(1.0, std::fabs(lastPore[key]))});
        }
      std::printf("agreement: eigenvalues %.2e |S|, smoothed values %.2e (relative)\n", worstEig, worstSmooth);
      state.counters["numpy_over_cpp"] = numpySeconds / best;
    }
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    state.counters["cpp_seconds"] = best;
    state.counters["memory_ratio"] = heldBytes / rawBytes;
  }
}
BENCHMARK(BM_BufferStep)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vrk::results
