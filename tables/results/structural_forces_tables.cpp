/*
 * Builds the tables of structural forces along centre lines through volume elements, for 2D
 * projects, 3D projects and 3D cross sections. Build first has every force quantity evaluated on
 * the segments' cuts, gathers the results in a list of cloned cut elements, and then hands that
 * list to a table constructor that lays out the columns. The quantity lists at the top link both
 * halves: a quantity's position in ForceTypes() is its value slot, and the value columns follow
 * the same order. The three concrete classes differ in quantity list, title and cross-section
 * flag, while the base class holds the shared state and its XML form.
 */
#include "tables/results/structural_forces_tables.h"

#include <array>
#include <cstddef>
#include <limits>

#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/gen_info.h"
#include "plot/visibility_manager.h"
#include "reports/report_registration.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "visualization/structural_forces_texts.h"

namespace vrk::tables {

namespace {

using model::TContourType;

// The 2D and 3D quantity tables begin with the coordinates.
constexpr std::array<TContourType, 5> kForces2DTable = {model::ctX, model::ctY, model::ct2DNx, model::ct2DQ,
                                                        model::ct2DM};
// Three coordinates lead here instead of two, so the first force stands at position 3.
constexpr std::array<TContourType, 8> kForces3DTable = {model::ctX,
                                                        model::ctY,
                                                        model::ctZ,
                                                        model::ctLinearStructureN,
                                                        model::ctPlaneStructureQ13,
                                                        model::ctPlaneStructureQ23,
                                                        model::ctLinearStructureM2,
                                                        model::ctLinearStructureM3};
// No coordinates lead this list, so ForceTypes() returns it whole. CreateColumns loops over it as
// well, which keeps slots and columns in step when the order changes.
constexpr std::array<TContourType, 8> kForces3DCrossSection = {
    model::ctPlaneStructureN11, model::ctPlaneStructureN22, model::ctPlaneStructureQ12, model::ctPlaneStructureQ23,
    model::ctPlaneStructureQ13, model::ctPlaneStructureM11, model::ctPlaneStructureM22, model::ctPlaneStructureM12};

// Dropping the two coordinates makes ct2DNx slot 0, ct2DQ slot 1 and ct2DM slot 2. The offset must
// change with the number of leading coordinates.
constexpr std::span<const TContourType> kForces2D = std::span<const TContourType>(kForces2DTable).subspan(2);
constexpr std::span<const TContourType> kForces3D = std::span<const TContourType>(kForces3DTable).subspan(3);

// The value slot "index" of the point; slots not yet filled before it are
// NaN.
void SetSlot(results::TCrossSectionSoilElemPoint& point, int index, double value) {
  while (point.ValueCount() < index) point.SetValue(point.ValueCount(), std::numeric_limits<double>::quiet_NaN());
  // With one value present and index 2, the loop has put NaN in slot 1 before the value goes to
  // slot 2. An index below ValueCount() skips the loop and overwrites the slot.
  point.SetValue(index, value);
}

}  // namespace

// ---- constructor ----

TTableConstructorSoilStructure::TTableConstructorSoilStructure(ITableProject& project, bool is3DCrossSection)
    : TTableConstructorCrossSection(project), FIs3DCrossSection(is3DCrossSection) {}

void TTableConstructorSoilStructure::SetCaption() { FTableManager->SetCaption(Tr("Structural forces in volumes")); }

void TTableConstructorSoilStructure::CreateColumns() {
  AddPointColumn(csiDescription, Tr("Soil element"), {});
  AddPointColumn(csiMaterial, Tr("Material"), {});
  AddPointColumn(csiCluster, Tr("Cluster"), {});
  AddPointColumn(csiNumber, Tr("Local number"), {});
  const std::string lengthUnit = FDataModel->GetUnit(model::ctX);
  AddPointColumn(csiX, model::ContourTypeColumnHeaders()[model::ctX], lengthUnit);
  AddPointColumn(csiY, model::ContourTypeColumnHeaders()[model::ctY], lengthUnit);
  // The Z column depends on the same test as the force columns below, so a table with 2D forces
  // has no Z.
  if (!Only2DColumns()) AddPointColumn(csiZ, model::ContourTypeColumnHeaders()[model::ctZ], lengthUnit);
  const model::TGenInfo& info = FDataModel->GenInfo();
  const std::string force = info.UnitTypeToString(model::utPointForce);
  const auto& captions = model::ContourTypeCaptions();
  // Only2DColumns() is tested first, so the cross-section flag matters only when it is false.
  if (Only2DColumns()) {
    AddPointColumn(csiV1, captions[model::ct2DNx], force);
    AddPointColumn(csiV2, captions[model::ct2DQ], force);
    AddPointColumn(csiV3, captions[model::ct2DM], info.UnitTypeToString(model::utPlaneMoment));
  } else if (FIs3DCrossSection) {
    // Counting up from csiV1 needs eight consecutive enumerators there, one for each quantity of
    // the list.
    for (std::size_t k = 0; k < kForces3DCrossSection.size(); ++k)
      AddPointColumn(static_cast<TCrossSectionPointPropIndex>(csiV1 + k), captions[kForces3DCrossSection[k]],
                     FDataModel->GetUnit(kForces3DCrossSection[k]));
  } else {
    // These five columns are written out by hand and must keep the order of kForces3D:
    // ctLinearStructureM2 is slot 3 and therefore stands under csiV4.
    const std::string moment = info.UnitTypeToString(model::utLinearMoment);
    AddPointColumn(csiV1, captions[model::ctLinearStructureN], force);
    AddPointColumn(csiV2, captions[model::ctPlaneStructureQ13], force);
    AddPointColumn(csiV3, captions[model::ctPlaneStructureQ23], force);
    AddPointColumn(csiV4, captions[model::ctLinearStructureM2], moment);
    AddPointColumn(csiV5, captions[model::ctLinearStructureM3], moment);
  }
}

// ---- table data ----

TTableDataStructuralForces::TTableDataStructuralForces(ITableProject& project,
                                                       const plot::TVisibilityManager* visibility,
                                                       const results::TStructuralForcesCenterLinesList* centerLines,
                                                       bool is3DCrossSection)
    : TTableDataBase(project),
      FVisibilityManager(visibility != nullptr ? visibility->Clone() : nullptr),
      FCenterLines(centerLines != nullptr ? centerLines->Clone()
                                          : std::make_unique<results::TStructuralForcesCenterLinesList>()),
      FIs3DCrossSection(is3DCrossSection) {
  if (reports::ReportCalculatedResultsTable != nullptr) SetTableType(*reports::ReportCalculatedResultsTable);
  SetDisplayType(model::tdElementNodes);
  SetElementType(static_cast<model::TModelComponentType>(4));
}

// Defined here because the header only forward-declares TVisibilityManager, and unique_ptr needs
// the complete type to delete it.
TTableDataStructuralForces::~TTableDataStructuralForces() = default;

// The base constructor sets its own display and element type, so a clone needs these values put
// back afterwards. Collected cut elements are not copied: a clone has none until its own Build.
void TTableDataStructuralForces::CopySettingsTo(TTableDataStructuralForces& clone) const {
  clone.SetSmoothed(Smoothed());
  clone.SetDisplayType(DisplayType());
  clone.SetElementType(ElementType());
}

const reports::TReportInformation* TTableDataStructuralForces::GetTableReport(
    const reports::TReportInformation& report) const {
  // The result is the address of the caller's object and is valid only as long as that object
  // lives.
  return &report;
}

void TTableDataStructuralForces::CalcForceTypes() {
  // The cut elements are collected anew at every fill: after a step change
  // or a move of the lines the cuts can meet other elements, whose values
  // would otherwise land in the rows of the elements cut before.
  FPreviousCrossSectionSoilElems = std::move(FCrossSectionSoilElems);
  // A moved-from list is not certain to be empty, and CalcSingleForceType compares its index with
  // Count() to decide when to add a copy, so the count must start at 0.
  FCrossSectionSoilElems.Clear();
  const int count = static_cast<int>(ForceTypes().size());
  // The ascending order lets the pass for slot 0 create the copies and the later passes fill the
  // following slots.
  for (int k = 0; k < count; ++k) CalcSingleForceType(k);
}

// The index must lie within ForceTypes(); it is the same number as the value slot that receives
// the result.
void TTableDataStructuralForces::SetSegmentForceType(results::TStructuralForcesSegment& segment, int valueIndex) {
  segment.SampleEvaluator().SetContourType(ForceTypes()[static_cast<std::size_t>(valueIndex)]);
}

void TTableDataStructuralForces::CalcSingleForceType(int valueIndex) {
  // The index runs on across segments. With 3 cuts in the first segment and 2 in the second, they
  // take 0 to 2 and 3 to 4, and each further quantity reaches the same copies as long as the walk
  // order is unchanged.
  int elementIndex = 0;
  FCenterLines->WalkSegments([&](results::TStructuralForcesSegment& segment) {
    SetSegmentForceType(segment, valueIndex);
    // The evaluator has just been given another quantity, so the segment is invalidated before its
    // cross section is asked for; otherwise values of the preceding quantity could be read.
    segment.Invalidate(false);
    for (const auto& cut : segment.GetCrossSection().CrossSectionSoilElemList()) {
      // True for each cut of the first pass, while later passes find the copy already there. A
      // later pass that meets more cuts than before appends them, and SetSlot marks their missing
      // slots.
      if (elementIndex == FCrossSectionSoilElems.Count()) FCrossSectionSoilElems.Add(cut->Clone());
      results::TCrossSectionSoilElem& collected = FCrossSectionSoilElems[elementIndex];
      // The smaller count keeps both point accesses in range if the cut and its copy differ in
      // number of points.
      const int points = std::min(cut->NrPoints(), collected.NrPoints());
      // The evaluator holds one quantity at a time, so the value is taken from slot 0 of the cut
      // and stored in the slot of its quantity.
      for (int i = 0; i < points; ++i) SetSlot(collected.GetPoint(i), valueIndex, cut->GetPoint(i).GetValue(0));
      ++elementIndex;
    }
  });
}

std::string TTableDataStructuralForces::GetCaption() const {
  const std::string callType = model::CallTypeCaptions()[static_cast<int>(FProject.CallType())];
  std::string caption = runtime::Format("%s, %s", {callType, GetForcesTitle()});
  const std::string phaseStep = FProject.PhaseStepDescription();
  // The phase part is joined in a second step, so an empty description leaves no trailing comma.
  if (!phaseStep.empty()) caption = runtime::Format("%s, %s", {caption, phaseStep});
  return caption;
}

std::unique_ptr<TTableConstructorReport> TTableDataStructuralForces::Build(TTableManager& manager,
                                                                           const TTableProgress& progress) {
  // Without a data model there is nothing to evaluate: the manager is emptied and the caller gets
  // null instead of a constructor.
  if (FDataModel == nullptr) {
    manager.Reset();
    return nullptr;
  }
  // The result data for the quantities must be prepared before CalcForceTypes evaluates them. A
  // project without structural forces skips this step.
  if (results::IStructuralForcesProject* forces = FProject.StructuralForcesProject())
    forces->PrepareResultData(ForceTypes());
  CalcForceTypes();
  auto constructor = std::make_unique<TTableConstructorSoilStructure>(FProject, FIs3DCrossSection);
  PrepareFill(manager, *constructor, progress);
  // The constructor receives the address of the member list, not a copy, so the list has to be
  // filled before Construct and must stay in place while it is read.
  constructor->SetCrossSectionSoilElemList(&FCrossSectionSoilElems);
  constructor->SetTableType(TableType().GetMainContourType());
  constructor->SetStateParameterIndex(StateParameterIndex());
  constructor->Construct(manager, nullptr, nullptr);
  FinishFill(manager, GetCaption());
  return constructor;
}

void TTableDataStructuralForces::SaveToXML(pugi::xml_node root) const {
  root.append_child("TableType").text().set(TableType().ID());
  // Stored as the number of the enumerator, which LoadFromXML casts back, so renumbering the
  // enumeration would change the meaning of stored tables.
  root.append_child("DisplayType").text().set(static_cast<int>(DisplayType()));
  if (FVisibilityManager != nullptr) FVisibilityManager->SaveToXML(root);
  FCenterLines->SaveToXML(root);
}

void TTableDataStructuralForces::LoadFromXML(const pugi::xml_node& root) {
  if (const pugi::xml_node type = root.child("TableType")) {
    const reports::TReportInformation* report = FindReportByID(type.text().as_int());
    // Thrown before the visibility state and the centre lines are touched. A missing TableType
    // element is no error and leaves the current report.
    if (report == nullptr) throw runtime::ERuntimeError("Unable to find TableType");
    SetTableType(*report);
  }
  if (const pugi::xml_node display = root.child("DisplayType"))
    SetDisplayType(static_cast<model::TTableDataType>(display.text().as_int()));
  if (FVisibilityManager != nullptr) FVisibilityManager->LoadFromXML(root);
  if (results::IStructuralForcesProject* forces = FProject.StructuralForcesProject()) {
    // The stored lines replace the present ones, and the elements cut from the old lines go with
    // them. Without a structural forces project both stay as they were.
    FCenterLines->Clear();
    FCrossSectionSoilElems.Clear();
    FCenterLines->LoadFromXML(root, nullptr, forces, Smoothed());
  }
}

// ---- kinds ----

TTableDataStructuralForces2D::TTableDataStructuralForces2D(ITableProject& project,
                                                           const plot::TVisibilityManager* visibility,
                                                           const results::TStructuralForcesCenterLinesList* centerLines)
    : TTableDataStructuralForces(project, visibility, centerLines, false) {}

// The span refers to a constant with static storage, so callers may keep it beyond the life of
// this object.
std::span<const model::TContourType> TTableDataStructuralForces2D::ForceTypes() const { return kForces2D; }

std::string TTableDataStructuralForces2D::GetForcesTitle() const {
  return Tr(visualization::kStructuralForces2DKindText);
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataStructuralForces2D::Clone() const {
  // The constructor clones the visibility state and the centre lines, so changes to either object
  // do not reach the other.
  auto clone = std::make_unique<TTableDataStructuralForces2D>(FProject, VisibilityManager(), &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

TTableDataStructuralForces3D::TTableDataStructuralForces3D(ITableProject& project,
                                                           const plot::TVisibilityManager* visibility,
                                                           const results::TStructuralForcesCenterLinesList* centerLines)
    : TTableDataStructuralForces(project, visibility, centerLines, false) {}

std::span<const model::TContourType> TTableDataStructuralForces3D::ForceTypes() const { return kForces3D; }

std::string TTableDataStructuralForces3D::GetForcesTitle() const {
  return Tr(visualization::kStructuralForces3DKindText);
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataStructuralForces3D::Clone() const {
  auto clone = std::make_unique<TTableDataStructuralForces3D>(FProject, VisibilityManager(), &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

TTableDataStructuralForces3DCrossSection::TTableDataStructuralForces3DCrossSection(
    ITableProject& project, const plot::TVisibilityManager* visibility,
    const results::TStructuralForcesCenterLinesList* centerLines)
    : TTableDataStructuralForces(project, visibility, centerLines, true) {}

std::span<const model::TContourType> TTableDataStructuralForces3DCrossSection::ForceTypes() const {
  return kForces3DCrossSection;
}

std::string TTableDataStructuralForces3DCrossSection::GetForcesTitle() const {
  // The cross section uses the same title text as the 2D table.
  return Tr(visualization::kStructuralForces2DKindText);
}

std::unique_ptr<visualization::TVisualizationDataBase> TTableDataStructuralForces3DCrossSection::Clone() const {
  auto clone =
      std::make_unique<TTableDataStructuralForces3DCrossSection>(FProject, VisibilityManager(), &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

}  // namespace vrk::tables
