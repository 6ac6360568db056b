#pragma once
// Small structure kinds of the tests' own (the data model's kinds come
// later): a 6-node surface over any 6-node shape data and a plain line.

#include <initializer_list>
#include <memory>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure.h"

namespace vrk::model::testing {

class TTestSurface6 : public TStructure {
 public:
  TTestSurface6(std::int32_t no, const TShapeData& shapeData, TStructureType type = fsPlate)
      : TStructure(no, type), FShapeData(shapeData) {
    SetNrNodes(6);
  }
  const TShapeData* ShapeData() const override { return &FShapeData; }
  bool GetPointFactors(const geometry::TVrkPointRec& p, double& xi, double& eta, double& zeta) const override {
    return CalcPointFactors(p, xi, eta, zeta);
  }
  bool GetDeformedPointFactors(std::span<const geometry::TVrkPointRec> positions, const geometry::TVrkPointRec& p,
                               double& xi, double& eta, double& zeta) const override {
    return CalcPointFactorsInCoords(positions, p, xi, eta, zeta);
  }
  TShapeArray GetShapeArray(double xi, double eta, double) const override { return GetTriangle6ShapeArray(xi, eta); }

 private:
  const TShapeData& FShapeData;
};

class TTestLine : public TLinearStructure {
 public:
  TTestLine(std::int32_t no, int nrNodes, TStructureType type = fsBeam) : TLinearStructure(no, nrNodes, type) {}
};

class TTestLine2D : public T2DLinearStructure {
 public:
  TTestLine2D(std::int32_t no, int nrNodes, TStructureType type = fsPlate2D) : T2DLinearStructure(no, nrNodes, type) {}
};

// Adds nodes at the given positions to "nodes" and sets them, in order, as
// the structure's nodes.
inline void SetNodes(TStructure& s, TNodeList& nodes, std::initializer_list<geometry::TVrkPointRec> points) {
  s.SetNrNodes(static_cast<int>(points.size()));
  int i = 0;
  for (const geometry::TVrkPointRec& p : points) s.SetNode(i++, &nodes.Add(p.X, p.Y, p.Z));
}

}  // namespace vrk::model::testing
