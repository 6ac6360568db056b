/*
 * Gathers one value per curve point and step into a two-level result set, then hands it out either
 * as named values objects or as one reduced number per point. The two CreateCurveResults overloads
 * differ in where a point's curve data come from and whether they are prepared first; both fill
 * the set through CurveResultsFrom. The order of the given points is kept throughout, so the nth
 * entry of a list made from the set belongs to the nth point. A missing value travels as NaN
 * instead of being left out.
 */
#include "curves/data/curve_point_results.h"

#include <cmath>
#include <limits>

#include "commands/values_list.h"
#include "curves/data/curve_data_container.h"
#include "curves/data/curve_points.h"
#include "curves/data/data_for_curves.h"
#include "objectmodel/object_manager.h"
#include "visualization/result_type_names.h"

namespace vrk::curves {

commands::TVrkValues* TCurvePointResults::CreateVrkValues() {
  std::vector<double> values;
  for (const auto& [step, value] : FStepResults) {
    values.push_back(value);
    // The flag is raised only here, so HasNaNResults stays false until the values object has been
    // made, even when a NaN was added earlier.
    if (std::isnan(value)) FNaNResults = true;
  }
  return commands::TVrkValuesList::GetInstance(FObjectManager).CreateValues(std::move(values));
}

double TCurvePointResults::ReduceResult(const commands::TOperation& operation) const {
  std::vector<double> values;
  for (const auto& [step, value] : FStepResults) values.push_back(value);
  // The operation sees the bare values without their step numbers, NaN included: steps 3 and 7
  // with 1.5 and NaN are passed as {1.5, NaN}.
  const std::vector<double> reduced = operation.Apply(values);
  return reduced.empty() ? std::numeric_limits<double>::quiet_NaN() : reduced.front();
}

void TCurvePointSetResults::AddCurvePointResults(TCurvePoint* point, std::unique_ptr<TCurvePointResults> results) {
  FCurvePointSetResults.emplace_back(point, std::move(results));
}

std::vector<double> TCurvePointSetResults::CreateReducedResultsList(const commands::TOperation& operation) const {
  std::vector<double> reduced;
  for (const auto& entry : FCurvePointSetResults) reduced.push_back(entry.second->ReduceResult(operation));
  return reduced;
}

std::vector<commands::TVrkValues*> TCurvePointSetResults::CreateVrkValuesList() const {
  std::vector<commands::TVrkValues*> list;
  for (const auto& [point, results] : FCurvePointSetResults) {
    commands::TVrkValues* values = results->CreateVrkValues();
    const std::string base = visualization::GetCleanContourCode(FContourType) + "_" + point->GetName();
    // Without an object registry the plain base name is used, so two points of the same name then
    // give values objects of the same name.
    if (objectmodel::TVrkObjectManager* manager = values->ObjectManager();
        manager != nullptr && manager->ObjectRegistry() != nullptr)
      values->SetName(manager->ObjectRegistry()->GetUniqueName(base, -1));
    else
      values->SetName(base);
    list.push_back(values);
  }
  return list;
}

namespace {

template <class TDataOf>
std::unique_ptr<TCurvePointSetResults> CurveResultsFrom(const TDataOf& dataOf, const std::vector<TCurvePoint*>& points,
                                                        const std::vector<std::int32_t>& steps,
                                                        model::TContourType contourType) {
  auto set = std::make_unique<TCurvePointSetResults>(contourType);
  for (TCurvePoint* point : points) {
    auto results = std::make_unique<TCurvePointResults>(point->ObjectManager());
    for (std::int32_t step : steps) {
      // A point without a position gets NaN for each step and its curve data are not looked up.
      // Every point thus has one entry per step: 2 points and 3 steps give 6 values.
      const double value = point->NodeStressPoint() != nullptr ? dataOf(*point).CurvesData().GetResultData(
                                                                     *point->NodeStressPoint(), step, contourType, 0)
                                                               : std::numeric_limits<double>::quiet_NaN();
      results->AddStepResult(step, value);
    }
    set->AddCurvePointResults(point, std::move(results));
  }
  return set;
}

}  // namespace

std::unique_ptr<TCurvePointSetResults> CreateCurveResults(TDataForCurves& dataForCurves,
                                                          const std::vector<TCurvePoint*>& points,
                                                          const std::vector<std::int32_t>& steps,
                                                          model::TContourType contourType) {
  // The return type is spelled out because a deduced one would drop the reference and ask for a
  // copy of the curve data.
  return CurveResultsFrom([&](const TCurvePoint&) -> TDataForCurves& { return dataForCurves; }, points, steps,
                          contourType);
}

std::unique_ptr<TCurvePointSetResults> CreateCurveResults(const TCurveDataContainer& container,
                                                          const std::vector<TCurvePoint*>& points,
                                                          const std::vector<std::int32_t>& steps,
                                                          model::TContourType contourType) {
  // Each source first gets the point's values of the quantity (those chosen
  // after the calculation are mined from the saved steps), as for a chart.
  for (const TCurvePoint* point : points) {
    // Points without a position are skipped here as in the reading below, so their origin needs no
    // curve data.
    if (point->NodeStressPoint() != nullptr)
      container.GetDataForCurves(point->Origin()).PrepareCurveValues(*point->NodeStressPoint(), contourType);
  }
  return CurveResultsFrom(
      [&](const TCurvePoint& point) -> TDataForCurves& { return container.GetDataForCurves(point.Origin()); }, points,
      steps, contourType);
}

}  // namespace vrk::curves
