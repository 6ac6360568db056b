#include "results/buffers/node_vector_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

std::size_t Checked(long long size) {
  if (size < 0 || size > 0x7fffffffLL)
    throw runtime::EMathError("node vector buffer size " + std::to_string(size) + " overflows");
  return static_cast<std::size_t>(size);
}

std::size_t Index(const std::vector<double>& array, std::int32_t id, const char* what) {
  const long long at = 3LL * id;
  if (id < 0 || static_cast<std::size_t>(at) + 2 >= array.size())
    throw runtime::EIndexOutOfBounds(std::string(what) + " " + std::to_string(id) + " out of range");
  return static_cast<std::size_t>(at);
}

// Runs "perElement"(element, shape functions) for every unfiltered element,
// in parallel over positions.
template <class F>
void ForUnfilteredElements(const model::TSoilElemList& soilElems, const char* name, F&& perElement) {
  const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(soilElems.Items(0)->SoilElemType());
  auto range = [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      model::TSoilElem* element = soilElems.Items(pos);
      if (element == nullptr || element->IsFiltered()) continue;
      if (element->Nodes().size() > static_cast<std::size_t>(model::kMaxShapeNodes))
        throw runtime::EIndexOutOfBounds("element with " + std::to_string(element->Nodes().size()) + " nodes");
      perElement(*element, shapeFunctions);
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress(name, runtime::TSimpleLoopProcReference(range),
                                                              soilElems.Count(), buffer_detail::MinItemsPerTask());
}

}  // namespace

void TBufNodeVectorData::PrepareNodeFilling(int nrNodes) {
  const std::size_t size = Checked(3 * (static_cast<long long>(nrNodes) + 1));
  if (nrNodes < 0) Checked(-1);
  if (FNodeBuffer.size() != size) FNodeBuffer.resize(size, 0.0);
}

void TBufNodeVectorData::ZeroValues() { std::fill(FNodeBuffer.begin(), FNodeBuffer.end(), 0.0); }

void TBufNodeVectorData::SetVector(std::int32_t nodeID, double x, double y, double z) {
  const std::size_t at = Index(FNodeBuffer, nodeID, "node");
  FNodeBuffer[at] = x;
  FNodeBuffer[at + 1] = y;
  FNodeBuffer[at + 2] = z;
}

geometry::TVrkPointRec TBufNodeVectorData::GetVector(std::int32_t nodeID) const {
  const std::size_t at = Index(FNodeBuffer, nodeID, "node");
  return {FNodeBuffer[at], FNodeBuffer[at + 1], FNodeBuffer[at + 2]};
}

geometry::TVrkPointRec TBufNodeVectorData::GetStressPointVector(std::int32_t stressPointID) const {
  const std::size_t at = Index(FStressPointBuffer, stressPointID, "stress point");
  return {FStressPointBuffer[at], FStressPointBuffer[at + 1], FStressPointBuffer[at + 2]};
}

void TBufNodeVectorData::InterpolateStressPoints(const model::TSoilElemList& soilElems) {
  if (soilElems.Count() == 0) return;
  const long long perElement = soilElems.Items(0)->NrStressPoints();
  FStressPointBuffer.resize(Checked(3 * (perElement * soilElems.Count()) + 3), 0.0);
  ForUnfilteredElements(soilElems, "Interpolating node vectors",
                        [&](model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions) {
                          std::array<geometry::TVrkPointRec, model::kMaxShapeNodes> vectors;
                          const auto& nodes = element.Nodes();
                          for (std::size_t i = 0; i < nodes.size(); ++i)
                            vectors[i] = nodes[i] == nullptr ? geometry::TVrkPointRec{0, 0, 0} : GetVector(nodes[i]->ID());
                          for (int k = 0; k < element.NrStressPoints(); ++k) {
                            const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
                            geometry::TVrkPointRec v{0, 0, 0};
                            for (std::size_t i = 0; i < nodes.size(); ++i)
                              if (!(std::fabs(row[i]) < 1e-10)) v = v + row[i] * vectors[i];
                            const model::TStressPoint* sp = element.GetStressPoint(k);
                            if (sp == nullptr) throw runtime::EIndexOutOfBounds("missing stress point of an element");
                            const std::size_t at = Index(FStressPointBuffer, sp->ID(), "stress point");
                            FStressPointBuffer[at] = v.X;
                            FStressPointBuffer[at + 1] = v.Y;
                            FStressPointBuffer[at + 2] = v.Z;
                          }
                        });
}

void TBufNodeVectorData::InterpolateUpdatedCoord(const model::TSoilElemList& soilElems) {
  if (soilElems.Count() == 0) return;
  ForUnfilteredElements(soilElems, "Interpolating updated coordinates",
                        [&](model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions) {
                          const auto& nodes = element.Nodes();
                          for (int k = 0; k < element.NrStressPoints(); ++k) {
                            const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
                            geometry::TVrkPointRec c{0, 0, 0};
                            for (std::size_t i = 0; i < nodes.size(); ++i)
                              if (nodes[i] != nullptr && !(std::fabs(row[i]) < 1e-10))
                                c = c + row[i] * nodes[i]->UpdatedCoord();
                            model::TStressPoint* sp = element.GetStressPoint(k);
                            if (sp == nullptr) throw runtime::EIndexOutOfBounds("missing stress point of an element");
                            sp->SetUpdatedCoord(c);
                          }
                        });
}

void TBufNodeVectorData::ConvertValues(double factor) {
  if (std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12)) return;
  for (double& v : FNodeBuffer) v *= factor;
  for (double& v : FStressPointBuffer) v *= factor;
}

void TBufNodeVectorData::Clear() {
  FNodeBuffer = decltype(FNodeBuffer)();
  FStressPointBuffer = decltype(FStressPointBuffer)();
}

}  // namespace vrk::results
