/*
 * Turns a hit record into the rows of the hint box and decides whether a stress chart goes with
 * them. HintContentOf sorts the hit into one kind; the tree and the chart decision both start from
 * it, so they agree on what was hit. BuildHintTree then runs a short-lived builder, which opens a
 * title group, adds the rows of that kind and ends with the report's current values. Quantities
 * asked of the view pass through AddContourRow, which leaves out missing ones.
 */
#include "views/hint_info.h"

#include <cmath>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure.h"
#include "reports/report_information.h"
#include "reports/rich_text_conversions.h"
#include "runtime/translation.h"
#include "views/mousemodes/partial_geometry_mode.h"

namespace vrk::views {

// The returned reference stays valid while more siblings are added, because the vector holds
// pointers to the nodes. The builder relies on this when it keeps a group and goes on adding
// others.
THintInfoNode& THintInfoNode::Add(std::vector<std::string> texts, THintTextType type) {
  auto child = std::make_unique<THintInfoNode>();
  // Sized before the move below, after which the size of texts can no longer be relied on. Texts
  // and TextTypes must stay equally long.
  child->TextTypes.assign(texts.size(), type);
  child->Texts = std::move(texts);
  Children.push_back(std::move(child));
  return *Children.back();
}

// Looks at direct children only and compares the exact shown text, which for the builder's rows is
// the translated one. Nodes without texts are skipped, since they have no first text to compare.
const THintInfoNode* THintInfoNode::Find(const std::string& caption) const {
  for (const auto& child : Children)
    if (!child->Texts.empty() && child->Texts[0] == caption) return child.get();
  return nullptr;
}

bool IsHintSoilComponent(model::TModelComponentType kind) { return IsSoilSideComponent(kind); }

bool IsHintStructureComponent(model::TModelComponentType kind) {
  return IsSelectableStructureComponent(kind) || kind == model::esFixedNodeAnchor;
}

// A kind counts only together with its object, which lets the build methods use that pointer
// without a check. A node hit with a null node falls through the other tests to hcNone; material
// point number 0 means that there is none.
THintContent HintContentOf(const visualization::THitData& hit) {
  if (hit.ComponentType == model::esNode && hit.Node) return THintContent::hcNode;
  if (hit.ComponentType == model::esStressPoint && hit.StressPoint) return THintContent::hcStressPoint;
  if (IsHintSoilComponent(hit.ComponentType) && hit.SoilElem) return THintContent::hcSoil;
  if (IsHintStructureComponent(hit.ComponentType) && hit.Structure) return THintContent::hcStructure;
  if (hit.ComponentType == kMaterialPointComponent && hit.MaterialPoint != 0) return THintContent::hcMaterialPoint;
  return THintContent::hcNone;
}

// The material is asked for last, only when the kind of item and of call allow a chart; without a
// material getter there is no chart.
bool HintShowsChart(const THintBoxSource& source, const visualization::THitData& hit) {
  const THintContent content = HintContentOf(hit);
  if (content != THintContent::hcStressPoint && content != THintContent::hcSoil &&
      content != THintContent::hcMaterialPoint)
    return false;
  const int call = static_cast<int>(source.CallType);
  if (call != 5 && call != 10 && call != 11) return false;
  return source.HitMaterial && source.HitMaterial(hit).has_value();
}

namespace {

// Builds the rows of one tree for the hint box.
class THintTreeBuilder {
 public:
  // Keeps references to the source and the hit, so both must outlive the builder. The material is
  // fetched once here and stays empty without a getter.
  THintTreeBuilder(const THintBoxSource& source, const visualization::THitData& hit,
                   reports::TReportInformation* report, int stateParameterIndex)
      : FSource(source), FHit(hit), FReport(report), FStateParameterIndex(stateParameterIndex) {
    if (source.HitMaterial) FMaterial = source.HitMaterial(hit);
  }

  // Moves the finished tree out, so a builder serves for one call only.
  THintTree Build(THintContent content) {
    switch (content) {
      case THintContent::hcNode: BuildNode(); break;
      case THintContent::hcSoil: BuildSoil(); break;
      case THintContent::hcStressPoint: BuildStressPoint(); break;
      case THintContent::hcStructure: BuildStructure(); break;
      case THintContent::hcMaterialPoint: BuildMaterialPoint(); break;
      case THintContent::hcNone: break;
    }
    return std::move(FTree);
  }

 private:
  // The translated title is both the tree's description and the first group row; the returned
  // group takes the item's identifying rows.
  THintInfoNode& Start(const char* title) {
    FTree.Description = runtime::TranslateUiText(title);
    return FTree.Root.Add({FTree.Description}, THintTextType::ttPlain);
  }

  static void AddNumberRow(THintInfoNode& group, const char* caption, long long number) {
    group.Add({runtime::TranslateUiText(caption), std::to_string(number)}, THintTextType::ttPlain);
  }

  // In 2D only X and Y get a row. The suffix is joined to the axis before translation, so the
  // whole caption, such as "X (Original position)", is the text to translate.
  void AddCoordinateRows(THintInfoNode& group, const geometry::TVrkPointRec& p, const std::string& suffix) {
    const double values[3] = {p.X, p.Y, p.Z};
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < (FSource.Is3D ? 3 : 2); ++i)
      group.Add({runtime::TranslateUiText(std::string(axes[i]) + suffix), reports::FloatToRichText(values[i], 4),
                 FSource.DistanceUnit},
                THintTextType::ttGorvan);
  }

  bool HasFrictionStrength() const { return FMaterial && FMaterial->HasFrictionStrength; }

  // Adds at most one row. Cohesion is left out for a material without friction strength, and a
  // missing getter counts as NaN, which gives no row. The index is also what selects the name and
  // unit of a state parameter.
  void AddContourRow(THintInfoNode& group, model::TContourType type, int index, const std::string& caption = {}) {
    if (type == model::ctC && !HasFrictionStrength()) return;
    const double value = FSource.GetContourResults ? FSource.GetContourResults(type, index) : std::nan("");
    if (std::isnan(value)) return;
    std::string text;
    model::TUnitType unitType = model::utUndefined;
    if (type == model::ctStateParameter) {
      model::TStateParameterRec info;
      if (FSource.StateParamInfo) FSource.StateParamInfo(index, info, unitType);
      text = info.Name;
    } else {
      text = model::ContourTypeCaptions()[type];
      unitType = model::ContourTypeUnitTypes()[type];
    }
    // A given caption replaces the text only; the unit still follows from the quantity.
    if (!caption.empty()) text = caption;
    const std::string unit = FSource.UnitText ? FSource.UnitText(unitType) : std::string();
    group.Add({text, reports::FloatToRichText(value, 4), unit}, THintTextType::ttGorvan);
  }

  void AddCurrentValueGroup() {
    if (!FReport) return;
    THintInfoNode& group = FTree.Root.Add({runtime::TranslateUiText("Current value")}, THintTextType::ttPlain);
    for (int i = 0; i < FReport->ScalarCount(); ++i)
      AddContourRow(group, FReport->GetScalarContour(i), FStateParameterIndex);
    // The heading is added before it is known whether any value exists. If all were missing it is
    // removed again, which works because it is still the root's last child; "group" must not be
    // used after this.
    if (group.Children.empty()) FTree.Root.Children.pop_back();
  }

  // An undrained material gets other captions for stiffness and cohesion; an empty caption keeps
  // the standard one. The cohesion row still needs friction strength.
  void AddPointValueRows(THintInfoNode& group) {
    const bool undrained = FMaterial && FMaterial->IsUndrainedC;
    AddContourRow(group, model::ctE, 0, undrained ? "E_u#" : "");
    AddContourRow(group, model::ctC, 0, undrained ? "s_u#" : "");
    AddContourRow(group, model::ctSigmaEffective1, 0);
    AddContourRow(group, model::ctSigmaEffective2, 0);
    AddContourRow(group, model::ctSigmaEffective3, 0);
  }

  void BuildNode() {
    THintInfoNode& title = Start("Node data");
    AddNumberRow(title, "Node number", FHit.Node->ID());
    AddCoordinateRows(title, FHit.Node->Coord(), "");
    const model::TCalculationType calc = FSource.CalculationType;
    // These calculation types get no displacement group at all, whatever the getter would answer.
    if (calc != model::calUndefined && calc != model::calInitial && calc != model::calUpdatedMesh) {
      THintInfoNode& group = FTree.Root.Add({runtime::TranslateUiText("Displacements")}, THintTextType::ttPlain);
      AddContourRow(group, model::ctUx, 0);
      AddContourRow(group, model::ctUy, 0);
      if (FSource.Is3D) AddContourRow(group, model::ctUz, 0);
      AddContourRow(group, model::ctUtot, 0);
    }
    AddCurrentValueGroup();
  }

  void BuildSoil() {
    THintInfoNode& title = Start("Soil data");
    AddNumberRow(title, "Soil element number", FHit.SoilElem->GlobalID().AsOneBasedIndex());
    AddCoordinateRows(title, FHit.Location, "");
    AddCurrentValueGroup();
  }

  void BuildStressPoint() {
    THintInfoNode& title = Start("Stress point data");
    AddNumberRow(title, "Stress point number", FHit.StressPoint->ID());
    // HintContentOf asks only for the stress point, so the soil element can be null here.
    if (FHit.SoilElem) AddNumberRow(title, "Soil element number", FHit.SoilElem->GlobalID().AsOneBasedIndex());
    AddCoordinateRows(title, FHit.StressPoint->Coord(), "");
    THintInfoNode& values = FTree.Root.Add({runtime::TranslateUiText("Stress point values")}, THintTextType::ttPlain);
    AddPointValueRows(values);
    AddCurrentValueGroup();
  }

  void BuildStructure() {
    THintInfoNode& title = Start("Structure data");
    const model::TStructureType type = FHit.Structure->StructureType();
    title.Add({runtime::TranslateUiText("Structure type"), model::StructureTypeCaptions()[type]},
              THintTextType::ttPlain);
    AddNumberRow(title, "Structure number", FHit.Structure->ID());
    AddCoordinateRows(title, FHit.Location, "");
    AddCurrentValueGroup();
  }

  void BuildMaterialPoint() {
    THintInfoNode& title = Start("MPM point data");
    AddNumberRow(title, "MPM point number", static_cast<long long>(FHit.MaterialPoint));
    // Without a getter the current location stands in for the initial one, and the displacements
    // below come out as 0.
    const geometry::TVrkPointRec initial =
        FSource.MaterialPointInitialPosition ? FSource.MaterialPointInitialPosition(FHit.MaterialPoint) : FHit.Location;
    AddCoordinateRows(title, initial, " (Original position)");
    AddCoordinateRows(title, FHit.Location, " (Current position)");
    THintInfoNode& moved = FTree.Root.Add({runtime::TranslateUiText("MPM point displacement")}, THintTextType::ttPlain);
    const geometry::TVrkPointRec d = FHit.Location - initial;
    const double parts[3] = {d.X, d.Y, d.Z};
    const model::TContourType types[3] = {model::ctUx, model::ctUy, model::ctUz};
    const int axes = FSource.Is3D ? 3 : 2;
    double sum = 0;
    // For a 2D move from (1, 2) to (4, 6) the rows are 3 and 4, the sum is 25 and the total below
    // is 5. A Z part would not count in 2D.
    for (int i = 0; i < axes; ++i) {
      sum += parts[i] * parts[i];
      moved.Add({model::ContourTypeCaptions()[types[i]], reports::FloatToRichText(parts[i], 4), FSource.DistanceUnit},
                THintTextType::ttGorvan);
    }
    moved.Add({model::ContourTypeCaptions()[model::ctUtot], reports::FloatToRichText(std::sqrt(sum), 4),
               FSource.DistanceUnit},
              THintTextType::ttGorvan);
    THintInfoNode& values = FTree.Root.Add({runtime::TranslateUiText("MPM point values")}, THintTextType::ttPlain);
    AddPointValueRows(values);
    AddCurrentValueGroup();
  }

  const THintBoxSource& FSource;
  const visualization::THitData& FHit;
  reports::TReportInformation* FReport;
  int FStateParameterIndex;
  std::optional<THintMaterial> FMaterial;
  THintTree FTree;
};

}  // namespace

THintTree BuildHintTree(const THintBoxSource& source, const visualization::THitData& hit,
                        reports::TReportInformation* report, int stateParameterIndex) {
  return THintTreeBuilder(source, hit, report, stateParameterIndex).Build(HintContentOf(hit));
}

}  // namespace vrk::views
