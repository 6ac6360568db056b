#pragma once
// What the hint box shows of the item under the cursor: a tree of rows,
// each with a caption, a value and a unit (plain text or rich-text
// mark-up), built from the hit record and the answers of the view
// (THintBoxSource). Group rows are the root's children (level 1), value
// rows theirs (level 2). Also the choice between showing the stress chart
// or not, and the strength tests the chart shares.
//
// Nothing here raises: missing values (NaN) and an absent value getter
// make no rows, and an item of no known kind gives no tree.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "views/mousemodes/stress_chart_curves.h"
#include "visualization/visualization_base.h"

namespace vrk::reports {
class TReportInformation;
}

namespace vrk::views {

enum class THintTextType : std::uint8_t { ttPlain, ttGorvan, ttUser };

struct THintInfoNode {
  std::vector<std::string> Texts;
  std::vector<THintTextType> TextTypes;
  std::vector<std::unique_ptr<THintInfoNode>> Children;

  THintInfoNode& Add(std::vector<std::string> texts, THintTextType type);
  // The first child whose caption is "caption", or null.
  const THintInfoNode* Find(const std::string& caption) const;
};

// The shown tree: the description (the tree's title) and the group rows.
struct THintTree {
  std::string Description;
  THintInfoNode Root;
};

// The hit item's material as the hint box uses it.
struct THintMaterial {
  // Soil model not linear elastic, Modified Cam-Clay, Hoek-Brown or jointed
  // rock.
  bool HasFrictionStrength = false;
  bool IsHoekBrown = false;
  bool IsUndrainedC = false;
  double SinPhi = 0;
  THoekBrownMaterial HoekBrown;
};

// What the hint box asks of its view and project.
struct THintBoxSource {
  bool Is3D = true;
  model::TCallType CallType = model::TCallType::CalculationResults;
  model::TCalculationType CalculationType = model::calUndefined;
  // The display symbols of the distance and stress units.
  std::string DistanceUnit;
  std::string StressUnit;
  // The reached strength-reduction sum (the Mohr-Coulomb line is divided by
  // it).
  double SumMsf = 1;
  // The value of a quantity at the hit item, NaN when there is none.
  std::function<double(model::TContourType type, int index)> GetContourResults;
  // Name and unit type of a user-defined state parameter.
  model::TGetStateParamInfoFunction StateParamInfo;
  // The unit text of a unit type.
  std::function<std::string(model::TUnitType unitType)> UnitText;
  // The material of the hit item (its soil element's, or for a material
  // point its cluster's); none without one.
  std::function<std::optional<THintMaterial>(const visualization::THitData& hit)> HitMaterial;
  // The initial position of a material point.
  std::function<geometry::TVrkPointRec(std::uint64_t materialPoint)> MaterialPointInitialPosition;
};

// The material-point component kind of the hit record.
inline constexpr model::TModelComponentType kMaterialPointComponent = static_cast<model::TModelComponentType>(39);

enum class THintContent : std::uint8_t { hcNone, hcNode, hcStressPoint, hcSoil, hcStructure, hcMaterialPoint };

// Which tree the hit item gets (the first that matches).
THintContent HintContentOf(const visualization::THitData& hit);
bool IsHintSoilComponent(model::TModelComponentType kind);
bool IsHintStructureComponent(model::TModelComponentType kind);

// Builds the tree of the hit item; an empty tree (no root children) for
// hcNone. "report" may be null: then no "Current value" group.
THintTree BuildHintTree(const THintBoxSource& source, const visualization::THitData& hit,
                        reports::TReportInformation* report, int stateParameterIndex);

// The stress chart is shown for stress points, soil elements and material
// points with a material, in results views (kinds of call 5, 10 and 11).
bool HintShowsChart(const THintBoxSource& source, const visualization::THitData& hit);

}  // namespace vrk::views
