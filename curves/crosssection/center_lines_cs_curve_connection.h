#pragma once
// Cross-section curves along the centre lines of a structural-forces view:
// a force component along each centre line, one curve per chosen step.
// TCenterLinesCsCurvesConnectionData keeps copies of the view's centre
// lines, made when it is constructed, so that later changes in the view
// (lines added, deleted, radii changed) do not reach the curves, and
// evaluating the copies never changes the view's lines.
//
// Its factory, for each step in the order asked: moves the project to the
// step (the caller's "changeStep"), then per centre line makes one segment
// group, whose plane runs through point P1 of the first segment's primary
// cut with that cut's normal; every segment of the line gets the component,
// is evaluated anew for the step (invalidated without being cut again),
// and each polygon of its primary cut becomes one curve segment: per point
// its global position and its value 0, in order.
//
// The copies refer to the project of the view's lines, which must outlive
// the connection data and its clones. The factory runs on the main thread
// (the base's Factory); the base's threaded factory is not meant for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/crosssection/cs_curve_connection.h"
#include "results/centerlines/structural_forces.h"

namespace vrk::curves {

// Moves the project to "step" before its curves are evaluated; raises when
// the step cannot be shown.
using TCenterLinesStepChange = std::function<void(std::int32_t step)>;
// Wraps the factory (for example to keep the project at its step while it
// runs); empty: the factory as it is.
using TCenterLinesFactoryWrapper = std::function<TCrossSectionCurveDataFactory(TCrossSectionCurveDataFactory)>;

class TCenterLinesCsCurvesConnectionData final : public TCsCurvesConnectionData {
 public:
  // Clones every line of "centerLines", in order; "resultMenus" are the
  // identifiers of the view's result menus.
  TCenterLinesCsCurvesConnectionData(const results::TStructuralForcesCenterLinesList& centerLines,
                                     std::vector<std::string> resultMenus, TCenterLinesStepChange changeStep,
                                     const TCenterLinesFactoryWrapper& wrap = {});
  ~TCenterLinesCsCurvesConnectionData() override;

  // The copies, shared with the clones of this data.
  const results::TStructuralForcesCenterLinesList& CenterLines() const { return *FCenterLines; }
  std::unique_ptr<TCsCurvesConnectionData> Clone() const override;

 private:
  TCenterLinesCsCurvesConnectionData(std::shared_ptr<results::TStructuralForcesCenterLinesList> lines,
                                     std::vector<std::string> resultMenus, TCenterLinesStepChange changeStep,
                                     const TCenterLinesFactoryWrapper& wrap);
  TCenterLinesCsCurvesConnectionData(const TCenterLinesCsCurvesConnectionData& source) = default;

  std::shared_ptr<results::TStructuralForcesCenterLinesList> FCenterLines;
};

// The segment groups of "centerLines" for "contourType" at the project's
// current step: one group per line (see the header). The lines' segments
// take the component and are evaluated anew.
TCrossSectionCurveGroups CollectCenterLinesCurveGroups(results::TStructuralForcesCenterLinesList& centerLines,
                                                       model::TContourType contourType);

}  // namespace vrk::curves
