/*
 * Samples a force component along private copies of centre lines and returns the points as segment
 * groups, per requested step. The lines are cloned once on construction, then shared by the
 * object, its clones and the factory's closure. Each factory call changes those shared copies
 * (component and evaluated values), so two calls must not overlap.
 */
#include "curves/crosssection/center_lines_cs_curve_connection.h"

#include "geometry/vector_geometry.h"

namespace vrk::curves {

TCrossSectionCurveGroups CollectCenterLinesCurveGroups(results::TStructuralForcesCenterLinesList& centerLines,
                                                       model::TContourType contourType) {
  TCrossSectionCurveGroups groups;
  for (int i = 0; i < centerLines.Count(); ++i) {
    results::TStructuralForcesCenterLine& line = *centerLines.Item(i);
    for (const auto& segment : line.Segments()) segment->SampleEvaluator().SetContourType(contourType);
    // A line without segments keeps this zero plane and still adds an empty group, so here group i
    // belongs to line i. OrderCrossSectionCurveGroups drops such groups before it uses their
    // planes.
    geometry::TVector4d plane{0, 0, 0, 0};
    if (!line.Segments().empty()) {
      const results::TBaseCrossSection& first = line.Segments().front()->GetCrossSection();
      plane = geometry::PlaneFromPointAndNormal(first.P1().AsVector3d(), first.Normal().AsVector3d());
    }
    TCrossSectionCurveSegmentGroup& group = groups.emplace_back(plane);
    for (const auto& segment : line.Segments()) {
      // Must come before the cut is read below, or the points would still hold the values of the
      // step evaluated before.
      segment->Invalidate(false);
      for (const auto& polygon : segment->GetCrossSection().CrossSectionSoilElemList().Items()) {
        TCrossSectionCurveSegment& curve = group.Segments.emplace_back();
        for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
          // Angle and distance are left alone here; joining and ordering the groups fills them in.
          TCrossSectionCurvePoint sample;
          sample.Position = point.Coord();
          sample.Value = point.GetValue(0);
          curve.push_back(sample);
        }
      }
    }
  }
  return groups;
}

namespace {

std::shared_ptr<results::TStructuralForcesCenterLinesList> CloneCenterLines(
    const results::TStructuralForcesCenterLinesList& centerLines) {
  auto clones = std::make_shared<results::TStructuralForcesCenterLinesList>();
  for (int i = 0; i < centerLines.Count(); ++i) clones->Add(centerLines.Item(i)->Clone().release());
  return clones;
}

TCrossSectionCurveDataFactory CenterLinesCurveDataFactory(
    std::shared_ptr<results::TStructuralForcesCenterLinesList> lines, TCenterLinesStepChange changeStep) {
  // The closure shares ownership of the lines, so a copy of the factory still works after the
  // connection data is destroyed.
  return [lines = std::move(lines), changeStep = std::move(changeStep)](const std::vector<std::int32_t>& steps,
                                                                        model::TContourType contourType) {
    TCrossSectionCurveStepGroups result;
    for (const std::int32_t step : steps) {
      // The move to the step has to precede the collection, which reads the project's current
      // step. If it throws, the steps already collected are lost with it.
      if (changeStep) changeStep(step);
      result.push_back(CollectCenterLinesCurveGroups(*lines, contourType));
    }
    return result;
  };
}

}  // namespace

TCenterLinesCsCurvesConnectionData::TCenterLinesCsCurvesConnectionData(
    const results::TStructuralForcesCenterLinesList& centerLines, std::vector<std::string> resultMenus,
    TCenterLinesStepChange changeStep, const TCenterLinesFactoryWrapper& wrap)
    : TCenterLinesCsCurvesConnectionData(CloneCenterLines(centerLines), std::move(resultMenus), std::move(changeStep),
                                         wrap) {}

// The base is initialised before the member, so the factory copies the pointer first and only then
// is it moved into FCenterLines. Moving it in the base initialiser would leave the member null.
TCenterLinesCsCurvesConnectionData::TCenterLinesCsCurvesConnectionData(
    std::shared_ptr<results::TStructuralForcesCenterLinesList> lines, std::vector<std::string> resultMenus,
    TCenterLinesStepChange changeStep, const TCenterLinesFactoryWrapper& wrap)
    : TCsCurvesConnectionData(wrap ? wrap(CenterLinesCurveDataFactory(lines, std::move(changeStep)))
                                   : CenterLinesCurveDataFactory(lines, std::move(changeStep))),
      FCenterLines(std::move(lines)) {
  ResultMenus = std::move(resultMenus);
}

TCenterLinesCsCurvesConnectionData::~TCenterLinesCsCurvesConnectionData() = default;

std::unique_ptr<TCsCurvesConnectionData> TCenterLinesCsCurvesConnectionData::Clone() const {
  // Plain new, because make_unique cannot reach the private copy constructor.
  return std::unique_ptr<TCsCurvesConnectionData>(new TCenterLinesCsCurvesConnectionData(*this));
}

}  // namespace vrk::curves
