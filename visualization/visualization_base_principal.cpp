/*
 * Draws symbols at the stress points of soil elements, plastic points included, and the principal
 * directions of strain and stress. Directions take one of two paths: tensor components are summed
 * with weights over stress points or nodes, or ready directions and values of a single stress
 * point come from the data model. Both paths end in a short-lived TPrincipalDirections that writes
 * to FPrincipalDirectionsLines. Symbols go to FPlotData, either one at a time or placed first by a
 * const method and then added as a batch. The contour type and state parameter are read from
 * FDisplayManager anew in each step, so changing them during a drawing would mix quantities.
 */
#include <cmath>

#include "plot/plot_types.h"
#include "visualization/principal_directions.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

constexpr int kFlagStressPointNumbers = 19;
// Returned for a point outside the element. It is not zero, so a caller that compares with it
// exactly can tell it from a real result of 0.
constexpr double kOutsideElementValue = 1e-100;

// The symbol and colour slot of a plastic status; Drawn false for a status
// that has none.
struct TPlasticPointLook {
  bool Drawn = false;
  plot::TSymbol Symbol = plot::TSymbol::symPlasticPointRect;
  int Slot = 0;
};

// Statuses 1 to 5 share their look with 11 to 15, but 6 and 16 differ. Statuses 16, 17 and 18
// reuse the symbols of 5, 3 and 4 with colour slots of their own. Other values, such as 0, 7 or
// -1, come back with Drawn false.
TPlasticPointLook PlasticPointLook(int status) {
  using plot::TSymbol;
  switch (status) {
    case 1:
    case 11: return {true, TSymbol::symPlasticPointRect, 54};
    case 2:
    case 12: return {true, TSymbol::symPlasticPointRect, 55};
    case 3:
    case 13: return {true, TSymbol::symCap, 56};
    case 4:
    case 14: return {true, TSymbol::symCapHardening, 135};
    case 5:
    case 15: return {true, TSymbol::symHardening, 57};
    case 6: return {true, TSymbol::symLiquefaction, 146};
    case 16: return {true, TSymbol::symHardening, 143};
    case 17: return {true, TSymbol::symCap, 144};
    case 18: return {true, TSymbol::symCapHardening, 145};
    default: return {};
  }
}

// Adds weight x the six values into the fields of one tensor record, in
// the order xx, yy, zz, xy, yz, zx.
void AddStrain(results::TStrainRec& strain, const std::array<double, 6>& values, double weight) {
  // Adds to what is already there, so the record must start at zero, and several calls can build
  // up one tensor.
  strain.Exx += weight * values[0];
  strain.Eyy += weight * values[1];
  strain.Ezz += weight * values[2];
  strain.Gxy += weight * values[3];
  strain.Gyz += weight * values[4];
  strain.Gzx += weight * values[5];
}

void AddStress(results::TStressRec& stress, const std::array<double, 6>& values, double weight) {
  stress.Sxx += weight * values[0];
  stress.Syy += weight * values[1];
  stress.Szz += weight * values[2];
  stress.Sxy += weight * values[3];
  stress.Syz += weight * values[4];
  stress.Szx += weight * values[5];
}

// Sums the components of "contourType" read by "value" (one call per
// component) into the records, with "weight".
template <class TValue>
void AddPrincipalComponents(results::TStrainRec& strain, results::TStressRec& stress, double& p,
                            const TPrincipalComponents& components, double weight, const TValue& value) {
  // One buffer serves both tensors. Each branch overwrites all six values before using them, so no
  // strain value reaches the stress record.
  std::array<double, 6> values{};
  if (components.HasStrain) {
    for (int i = 0; i < 6; ++i) values[i] = value(components.Strain[i]);
    AddStrain(strain, values, weight);
  }
  if (components.HasStress) {
    for (int i = 0; i < 6; ++i) values[i] = value(components.Stress[i]);
    AddStress(stress, values, weight);
  }
  if (components.PorePressure != model::ctNone) p += weight * value(components.PorePressure);
}

}  // namespace

// Adds the tensor of each stress point, times the same weight, to records the caller has zeroed.
// With four points, a weight of 0.25 and xx values of 10, 20, 30 and 40, the xx sum is the mean,
// 25.
void TVisualizationBase::SumStressPointTensor(results::TStrainRec& strain, results::TStressRec& stress, double& p,
                                              model::TContourType contourType, const model::TSoilElem& soilElem,
                                              double weight) {
  const TPrincipalComponents components = GetPrincipalComponents(contourType);
  const std::int32_t parameter = FDisplayManager.StateParameterIndex();
  for (int i = 0; i < soilElem.NrStressPoints(); ++i) {
    const model::TStressPoint* stressPoint = soilElem.GetStressPoint(i);
    if (stressPoint == nullptr) continue;
    AddPrincipalComponents(strain, stress, p, components, weight, [&](model::TContourType component) {
      return FDataModel->GetSoilStressPointContourTypeData(component, soilElem, *stressPoint, parameter);
    });
  }
}

// Makes the same kind of sum over the nodes, but weighs each node by its own shape value, which
// gives the tensor at the point the shape values were computed for.
void TVisualizationBase::InterpolateTensorAt(results::TStrainRec& strain, results::TStressRec& stress, double& p,
                                             model::TContourType contourType, const model::TSoilElem& soilElem,
                                             const model::TShapeArray& shapeValues) {
  const TPrincipalComponents components = GetPrincipalComponents(contourType);
  const std::int32_t parameter = FDisplayManager.StateParameterIndex();
  const bool smoothed = FDisplayManager.UseSmoothing();
  const model::TSoilElemNodes nodes = soilElem.Nodes();
  // Stops at the shorter of the two lists, so neither is read past its end.
  for (std::size_t i = 0; i < nodes.size() && i < shapeValues.size(); ++i) {
    if (nodes[i] == nullptr) continue;
    AddPrincipalComponents(strain, stress, p, components, shapeValues[i], [&](model::TContourType component) {
      return FDataModel->GetSoilNodeContourTypeData(component, soilElem, *nodes[i], parameter, smoothed);
    });
  }
}

// Interpolates the main contour quantity at a point from the node values. If two nodes have shape
// values 0.25 and 0.75 and data 100 and 200, and the other shape values are 0, the result is 25 +
// 150 = 175.
double TVisualizationBase::InterpolateNodeValues(const TVrkPointRec& point, model::TSoilElem& soilElem) {
  double xi = 0, eta = 0, zeta = 0;
  if (!soilElem.GetPointFactors(point, xi, eta, zeta, false, false)) return kOutsideElementValue;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  const model::TContourType contourType = FDisplayManager.MainContourType();
  const std::int32_t parameter = FDisplayManager.StateParameterIndex();
  const bool smoothed = FDisplayManager.UseSmoothing();
  const model::TSoilElemNodes nodes = soilElem.Nodes();
  double value = 0;
  for (std::size_t i = 0; i < nodes.size() && i < shape.size(); ++i) {
    if (nodes[i] == nullptr) continue;
    value += shape[i] * FDataModel->GetSoilNodeContourTypeData(contourType, soilElem, *nodes[i], parameter, smoothed);
  }
  return value;
}

// Takes the finished sum, because principal directions belong to the whole tensor and cannot be
// added up from its parts. Without line storage nothing is drawn.
void TVisualizationBase::DrawSummedPrincipalDirections(const TVrkPointRec& point, const results::TStrainRec& strain,
                                                       const results::TStressRec& stress, double p) {
  if (FPrincipalDirectionsLines == nullptr) return;
  TPrincipalDirections(FDisplayManager, FProjectManager->ColorManager(), *FPrincipalDirectionsLines,
                       FDataModel->MeshDiag(), FProjectManager->Is3D())
      .DrawPrincipalDirections(point, strain, stress, p);
}

void TVisualizationBase::DrawElementCenterPrincipalDirections(const model::TSoilElem& soilElem) {
  const int count = soilElem.NrStressPoints();
  if (count <= 0) return;
  const double weight = 1.0 / count;
  TVrkPointRec centre;
  for (int i = 0; i < count; ++i) {
    // Builds the mean position with the same weight as the tensor: coordinates 0, 2, 4 and 6 with
    // weight 0.25 give 3. The sum relies on a default-constructed centre being zero.
    if (const model::TStressPoint* stressPoint = soilElem.GetStressPoint(i))
      centre = centre + weight * GetSoilStressPointPosition(&soilElem, *stressPoint);
  }
  results::TStrainRec strain{};
  results::TStressRec stress{};
  double p = 0;
  SumStressPointTensor(strain, stress, p, FDisplayManager.MainContourType(), soilElem, weight);
  DrawSummedPrincipalDirections(centre, strain, stress, p);
}

void TVisualizationBase::DrawStressPointDirectionAt(const TVrkPointRec& pos, model::TSoilElem& soilElem) {
  double xi = 0, eta = 0, zeta = 0;
  // A position outside the element draws nothing; inside it, this call fills the local coordinates
  // that GetShapeArray needs below.
  if (!soilElem.GetPointFactors(pos, xi, eta, zeta, false, false)) return;
  results::TStrainRec strain{};
  results::TStressRec stress{};
  double p = 0;
  InterpolateTensorAt(strain, stress, p, FDisplayManager.MainContourType(), soilElem,
                      soilElem.GetShapeArray(xi, eta, zeta));
  DrawSummedPrincipalDirections(pos, strain, stress, p);
}

void TVisualizationBase::DrawStressPointPrincipalDirections(const model::TSoilElem& soilElem,
                                                            const model::TStressPoint& stressPoint) {
  // Directions are tested with PassesFilter, while the plain symbols are tested with IsVisible, so
  // the two may show different points.
  if (FVisibilityManager != nullptr && !FVisibilityManager->PassesFilter(stressPoint)) return;
  const TVrkPointRec position = GetSoilStressPointPosition(&soilElem, stressPoint);
  const model::TContourType contourType = FDisplayManager.MainContourType();
  const std::int32_t parameter = FDisplayManager.StateParameterIndex();
  const model::TTensor directions =
      FDataModel->GetSoilStressPointContourTypeTensor(contourType, soilElem, stressPoint, parameter);
  const TVrkPointRec values =
      FDataModel->GetSoilStressPointContourTypeVector(contourType, soilElem, stressPoint, parameter);
  // Each direction goes with the component of the same rank: T1 with X, T2 with Y, T3 with Z.
  // Mixing them up would give a line the value of another direction.
  DrawPrincipalDirection(position, directions.T1, values.X);
  DrawPrincipalDirection(position, directions.T2, values.Y);
  DrawPrincipalDirection(position, directions.T3, values.Z);
}

void TVisualizationBase::DrawPrincipalDirection(const TVrkPointRec& point, const TVrkPointRec& direction,
                                                double value) {
  if (FPrincipalDirectionsLines == nullptr) return;
  TPrincipalDirections(FDisplayManager, FProjectManager->ColorManager(), *FPrincipalDirectionsLines,
                       FDataModel->MeshDiag(), FProjectManager->Is3D())
      .DrawPrincipalDirection(point, direction, value);
}

void TVisualizationBase::DrawStressPoint(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint,
                                         plot::TColorValue stressPointColor) {
  const TVrkPointRec position = GetSoilStressPointPosition(&soilElem, stressPoint);
  const reports::TReportInformation* report = FDisplayManager.DisplayType();
  // This branch leaves before the IsVisible test below; what appears is then decided by status in
  // DrawPlasticPointStatus.
  if (report != nullptr && report->HasPlasticPoints()) {
    DrawPlasticPoint(soilElem, stressPoint, position, stressPointColor, plot::layerGeo);
    return;
  }
  if (FVisibilityManager != nullptr && !FVisibilityManager->IsVisible(stressPoint)) return;
  plot::TSymbolReference reference;
  // The reference holds the address of the stress point and not a copy, so the point must stay in
  // place for as long as the reference is used.
  reference.StressPoint = &stressPoint;
  reference.ID = stressPoint.ID();
  FPlotData->AddStressPoint(position, reference, 0.8, stressPointColor, true,
                            IsGeometryFlagSet(kFlagStressPointNumbers));
}

// Plastic points are ruled out because they choose symbol and colour by status and add to
// FPlotData themselves, which PlaceStressPoint does not cover. A deformed mesh rules it out too.
bool TVisualizationBase::CanPlaceStressPointsOnAnyThread() const {
  const reports::TReportInformation* report = FDisplayManager.DisplayType();
  return (report == nullptr || !report->HasPlasticPoints()) && !FDisplayManager.IsDeformedMesh();
}

// Works out a symbol without adding anything to FPlotData, so placing can be kept apart from
// adding. On false the symbol is left unchanged and holds nothing for this point.
bool TVisualizationBase::PlaceStressPoint(const model::TSoilElem* soilElem, const model::TStressPoint& stressPoint,
                                          plot::TStressPointSymbol& symbol) const {
  if (FVisibilityManager != nullptr && !FVisibilityManager->IsVisible(stressPoint)) return false;
  symbol = {GetSoilStressPointPosition(soilElem, stressPoint), &stressPoint, stressPoint.ID()};
  return true;
}

void TVisualizationBase::AddStressPointSymbols(int count, const std::function<plot::TStressPointSymbol(int)>& symbolAt,
                                               plot::TColorValue stressPointColor) {
  // Uses the same size and number flag as DrawStressPoint, so batched and single symbols look
  // alike; change the two together.
  FPlotData->AddStressPoints(count, symbolAt, 0.8, stressPointColor, true, IsGeometryFlagSet(kFlagStressPointNumbers));
}

void TVisualizationBase::DrawPlasticPoint(const model::TSoilElem& soilElem, const model::TStressPoint& stressPoint,
                                          const TVrkPointRec& p, plot::TColorValue color, plot::TPlotRecLayer layer) {
  const model::TContourType contourType = FDisplayManager.MainContourType();
  // The status itself, or a plastic-point history quantity.
  const double value = FDataModel->GetSoilStressPointContourTypeData(contourType, soilElem, stressPoint,
                                                                     FDisplayManager.StateParameterIndex());
  DrawPlasticPointStatus(stressPoint, value, p, color, layer);
}

void TVisualizationBase::DrawPlasticPointStatus(const model::TStressPoint& stressPoint, double value,
                                                const TVrkPointRec& p, plot::TColorValue color,
                                                plot::TPlotRecLayer layer) {
  const model::TContourType contourType = FDisplayManager.MainContourType();
  // Truncating a value outside the integers is undefined; such a status
  // names no kind of point.
  if (!std::isfinite(value) || std::abs(value) > 1e6) return;
  // The fraction is dropped towards zero, so 2.9 becomes 2 and -0.5 becomes 0.
  const int status = static_cast<int>(std::trunc(value));
  // For the plastic status itself, each status, 0 included, is switched by a geometry flag. For
  // other quantities no such flag is consulted and 0 means there is nothing to draw, so the status
  // 0 branch below is reached only for ctPlasticPoint.
  if (contourType == model::ctPlasticPoint) {
    if (!IsGeometryFlagSet(plot::PlasticPointTypeToGeometryFlag(status))) return;
  } else if (status == 0) {
    return;
  }
  const bool text = IsGeometryFlagSet(kFlagStressPointNumbers);
  plot::TSymbolReference reference;
  reference.StressPoint = &stressPoint;
  reference.ID = stressPoint.ID();
  // Status 0 is drawn as an ordinary stress point in the colour passed in; the other statuses
  // ignore that colour, take one from their slot and go to the given layer.
  if (status == 0) {
    FPlotData->AddStressPoint(p, reference, 1.0, color, true, text);
    return;
  }
  const TPlasticPointLook look = PlasticPointLook(status);
  if (!look.Drawn) return;
  FPlotData->AddSymbol(p, look.Symbol, reference, 1.0, SlotColor(look.Slot), true, text, layer, nullptr, false);
}

void TVisualizationBase::DetermineMinMaxStressPointValues(const model::TSoilElem& soilElem,
                                                          const model::TStressPoint& stressPoint, double& minValue,
                                                          double& maxValue, std::int32_t& minStressPoint,
                                                          std::int32_t& maxStressPoint) {
  const double value = FDataModel->GetSoilStressPointContourTypeData(
      FDisplayManager.MainContourType(), soilElem, stressPoint, FDisplayManager.StateParameterIndex());
  // The qualifier is needed, as inside the class the bare name finds this member and not the free
  // function. The extremes and their point IDs live with the caller, so one set can be carried
  // through many calls.
  visualization::DetermineMinMaxStressPointValues(value, stressPoint.ID(), minValue, maxValue, minStressPoint,
                                                  maxStressPoint);
}

}  // namespace vrk::visualization
