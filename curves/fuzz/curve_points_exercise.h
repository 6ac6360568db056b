#pragma once
// Reads bytes as both curve-point files of a project over a mesh of ten
// nodes and ten stress points: as the post-calculation points (XML, read
// by the point list) and as the pre-calculation points (text, whose
// skipped lines are named). Every problem must end as a skipped point or a
// list not read cleanly, never as an exception; anything else (a crash, a
// sanitizer report, an unbounded allocation) is a fault of the readers.
// Answers whether a list not read cleanly names why, as the user is told,
// and whether the pre-calculation points, read once more under a bound of
// kSmallBound bytes (so that lists over the bound come from small inputs),
// give no point and say why when the file is larger. Shared by the fuzz
// target and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "curves/data/curve_point_files.h"
#include "model/mesh/curve_points.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"

namespace vrk::curves::fuzz {

inline bool ExerciseCurvePointFiles(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  objectmodel::TUniqueIDRegister identities;
  objectmodel::TVrkObjectManager manager{&identities};
  model::TPhaseDataList phases;
  results::TDataModel dataModel{&phases, &manager};
  for (int id = 1; id <= 10; ++id) {
    dataModel.Nodes().AddNode(id, id, 2 * id, 0);
    dataModel.StressPoints().Add(id, id + 0.5, 0, 0);
  }
  model::TNodeStressPointList post(&dataModel.Nodes(), &dataModel.StressPoints(), &dataModel.StructureList());
  post.Load(scratchFile, nullptr);
  const bool told = post.ReadCleanly() || !post.ReadProblem().empty();
  model::TNodeStressPointList pre(&dataModel.Nodes(), &dataModel.StressPoints(), &dataModel.StructureList());
  const std::vector<std::string> skipped = ReadPreCalcPointsFile(pre, scratchFile, dataModel, nullptr);
  (void)skipped;
  constexpr std::size_t kSmallBound = 4096;
  model::TNodeStressPointList bounded(&dataModel.Nodes(), &dataModel.StressPoints(), &dataModel.StructureList());
  const std::vector<std::string> over = ReadPreCalcPointsFile(bounded, scratchFile, dataModel, nullptr, kSmallBound);
  const bool bound = size <= kSmallBound ? over == skipped : over.size() == 1 && bounded.Count() == 0;
  return told && bound;
}

}  // namespace vrk::curves::fuzz
