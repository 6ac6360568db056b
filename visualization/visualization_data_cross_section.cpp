/*
 * Shows one cross section through the soil of a model. A section object is built from a points
 * record; a builder chosen by the section's kind draws it, while the hit plane and the first
 * camera direction are worked out from its geometry. The builder works on a reference to the
 * section, so the section has to exist first, and the builder is dropped before the section is
 * replaced, moved to another data model or destroyed. Loading makes a fresh section from the
 * stored record, whereas a project switch keeps the section and changes its data model. The trace
 * function near the end works on a bare section, without a view.
 */
#include "visualization/visualization_data_cross_section.h"

#include <stdexcept>

#include "model/definitions/contour_type_classes.h"
#include "plot/xml_helpers.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/translation.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

// The pointer form of dynamic_cast yields null both for a null project and for a project of
// another kind, so the two cases end in the same exception.
IModelViewProject& CrossSectionViewProjectOf(IVisualizationProject* project) {
  auto* modelProject = dynamic_cast<IModelViewProject*>(project);
  if (modelProject == nullptr) throw std::invalid_argument("A cross-section view needs the project of a model view");
  return *modelProject;
}

// The reference is borrowed from the project. Callers fetch it before they change anything, so a
// project without results raises while the view is still whole.
results::TDataModel& ResultDataModelOf(IVisualizationProject& project) {
  results::TDataModel* dataModel = project.ResultDataModel();
  if (dataModel == nullptr) throw std::invalid_argument("A cross-section view needs the project's result data model");
  return *dataModel;
}

// Skips, besides what the mesh filter hides, the soil elements the view
// hides. The view's entity visibility lives as long as the view data, and
// so as long as the section and its clone of this filter.
class TViewSoilElemFilter : public results::TSoilElemFilter {
 public:
  explicit TViewSoilElemFilter(const IEntityVisibility& visibility) : FVisibility(&visibility) {}
  // The clone points at the same visibility object instead of taking a snapshot, so an element
  // hidden later is skipped by existing clones as well.
  std::unique_ptr<results::TSoilElemFilter> Clone() const override {
    return std::make_unique<TViewSoilElemFilter>(*FVisibility);
  }
  // Either reason is enough to skip. The view can therefore hide more than the mesh filter does,
  // but it cannot bring back an element that is already filtered out.
  bool ShouldSkip(const model::TSoilElem& soilElem) const override {
    return soilElem.IsFiltered() || !FVisibility->IsVisible(soilElem);
  }

 private:
  // Borrowed and not null, as the constructor takes it from a reference.
  const IEntityVisibility* FVisibility;
};

// The returned factory holds the project by reference and the display manager as a plain pointer,
// so both must still exist when it is called; the section type is copied. A start report is looked
// up only when there is no display manager to take the state from.
TVisualizationData::TDisplayManagerFactory NewCrossSectionDisplayManager(IModelViewProject& project,
                                                                         const TDisplayManager* displayManager,
                                                                         model::TCrossSectionType sectionType) {
  return [&project, displayManager, sectionType]() -> std::unique_ptr<TDisplayManager> {
    const reports::TReportInformationList& catalogue = project.ReportCatalogue();
    const reports::TReportInformation* start = nullptr;
    if (displayManager == nullptr) {
      // A negative index means the catalogue lacks this report. The start report then stays null
      // and the display manager is made without one.
      const int index = catalogue.IndexOfID(kReportTotalDisplacementsID);
      start = index >= 0 ? catalogue.Items(index) : nullptr;
    }
    return std::make_unique<TDisplayManagerCrossSection>(start, displayManager, project.DisplayProjectData(), catalogue,
                                                         sectionType);
  };
}

// Relies on the ordinals running without a gap from the first kind to the last. With 1 to 5, the
// values 0, 6 and the -1 used for a missing entry are all refused. A kind added outside this range
// would save but not load.
bool IsSectionKind(int type) { return type >= model::cstHorizontal && type <= model::cst3DLine; }

}  // namespace

// The section is made in the body because NewSection needs the project and the entity visibility
// of the finished base. CreateVisualization must follow it, as it returns without a builder while
// there is no section; SetHitPlane and AimCamera dereference the section unchecked.
TVisualizationDataCrossSection::TVisualizationDataCrossSection(IModelViewProject& project,
                                                               const TDisplayManager* displayManager,
                                                               int crossSectionNumber,
                                                               const results::TCrossSectionPoints& points)
    : TVisualizationDataModel(project, displayManager, nullptr,
                              NewCrossSectionDisplayManager(project, displayManager, points.CSType)) {
  FCrossSectionData = NewSection(crossSectionNumber, points, true);
  ConnectDisplayManager();
  CreateVisualization();
  SetHitPlane();
  AimCamera();
}

// Takes the same steps but makes no builder: during construction a virtual call reaches this
// class's CreateVisualization and not the subclass's, so it would produce the wrong one.
TVisualizationDataCrossSection::TVisualizationDataCrossSection(IModelViewProject& project,
                                                               const TDisplayManagerFactory& createDisplayManager,
                                                               int crossSectionNumber,
                                                               const results::TCrossSectionPoints& points)
    : TVisualizationDataModel(project, nullptr, nullptr, createDisplayManager) {
  FCrossSectionData = NewSection(crossSectionNumber, points, true);
  ConnectDisplayManager();
  SetHitPlane();
  AimCamera();
}

// The null second argument selects the display manager overload, since converting to a pointer
// ranks above constructing a factory object. The horizontal section is a placeholder that keeps
// FCrossSectionData non-null until LoadFromXML replaces it.
TVisualizationDataCrossSection::TVisualizationDataCrossSection(IVisualizationProject* project)
    : TVisualizationDataCrossSection(CrossSectionViewProjectOf(project), nullptr, 0,
                                     results::TCrossSectionPoints::CreateHorizontalCSPoints(0)) {}

// The section is a member of this class and dies before the base, which holds the builder. Without
// this reset the builder would outlive what it refers to.
TVisualizationDataCrossSection::~TVisualizationDataCrossSection() {
  // The builder refers to the section.
  SetVisualization(nullptr);
}

// Changes nothing in the view, so a caller can make the new section first and give up the old one
// only after this has succeeded.
std::unique_ptr<results::TBaseCrossSection> TVisualizationDataCrossSection::NewSection(
    int number, const results::TCrossSectionPoints& points, bool viewFilter) const {
  results::TDataModel& dataModel = ResultDataModelOf(ModelProject());
  // A local is enough here, because the section works with its own clone.
  const TViewSoilElemFilter filter(EntityVisibility());
  std::unique_ptr<results::TBaseCrossSection> section = results::TBaseCrossSection::CreateFromCSPoints(
      dataModel, number, points, results::csdmSoil, viewFilter ? &filter : nullptr);
  // Null means that the record's kind is unknown. LoadFromXML checks the kind beforehand, but
  // records handed to the constructors are first tested here.
  if (section == nullptr)
    throw EVisualizationError(runtime::Format(runtime::TranslateUiText("Invalid cross-section type (CSType) %d"),
                                              {static_cast<int>(points.CSType)}));
  return section;
}

// Ties the display state to the data model of the current project. It has to run again after a
// project switch, because both the callback and the diagonal come from that model.
void TVisualizationDataCrossSection::ConnectDisplayManager() {
  TDisplayManagerCrossSection& display = CrossSectionDisplayManager();
  results::TDataModel* dataModel = ModelProject().ResultDataModel();
  // Captures the data model pointer and not the view, so the callback does not follow a change of
  // project by itself. Without a data model it reports every contour type as absent.
  display.ContourPresent = [dataModel](model::TContourType contourType) {
    return dataModel != nullptr && dataModel->ResultData().IsContourTypePresent(contourType);
  };
  display.SetMeshDiagonal(dataModel != nullptr ? dataModel->MeshDiag() : 0);
  // Comes last, when the contour callback and the mesh diagonal are in place.
  display.SetPlotTypes();
}

// A cast to a reference throws std::bad_cast on a mismatch. A factory given to the protected
// constructor must therefore produce a TDisplayManagerCrossSection or a class derived from it.
TDisplayManagerCrossSection& TVisualizationDataCrossSection::CrossSectionDisplayManager() const {
  return dynamic_cast<TDisplayManagerCrossSection&>(DisplayManager());
}

// Null when there is no builder or when it is of another family, so callers have to test the
// result as EquivalentForces does.
TVisualizationCrossSectionBase* TVisualizationDataCrossSection::CrossSectionVisualization() const {
  return dynamic_cast<TVisualizationCrossSectionBase*>(Visualization());
}

TEquivalentForcesRec TVisualizationDataCrossSection::EquivalentForces() const {
  const TVisualizationCrossSectionBase* visualization = CrossSectionVisualization();
  return visualization != nullptr ? visualization->EquivalentForces() : TEquivalentForcesRec{};
}

// A call that arrives before the section exists has no effect. Each builder is bound to the
// section present at this moment, so a replaced section needs another call.
void TVisualizationDataCrossSection::CreateVisualization() {
  if (FCrossSectionData == nullptr) return;
  IModelViewProject& project = ModelProject();
  switch (FCrossSectionData->CrossSectionType()) {
    case model::cst2D:
      SetVisualization(std::make_unique<TVisualizationCrossSection2D>(DisplayManager(), project, &EntityVisibility(),
                                                                      *FCrossSectionData));
      break;
    case model::cst3DLine:
      SetVisualization(std::make_unique<TVisualizationCrossSection3DLine>(DisplayManager(), project,
                                                                          &EntityVisibility(), *FCrossSectionData));
      break;
    // The horizontal, vertical and free kinds are all planes and share one builder.
    default:
      SetVisualization(std::make_unique<TVisualizationCrossSection>(DisplayManager(), project, &EntityVisibility(),
                                                                    *FCrossSectionData));
      break;
  }
}

void TVisualizationDataCrossSection::DoReInitialize() {
  if (FCrossSectionData != nullptr) FCrossSectionData->InvalidateEvaluation();
}

std::string TVisualizationDataCrossSection::GetDescription() const {
  const std::string callType = ModelProject().CallTypeName();
  const std::string phaseStep = ModelProject().PhaseStepDescription();
  const std::string id = FCrossSectionData->IDText();
  const std::string title = DisplayManager().GetTitle();
  // There are two complete patterns because an empty phase step in the longer one would leave two
  // commas in a row.
  if (phaseStep.empty())
    return runtime::Format(runtime::TranslateUiText("%s, cross section %s-%s*, %s"), {callType, id, id, title});
  return runtime::Format(runtime::TranslateUiText("%s, cross section %s-%s*, %s, %s"),
                         {callType, id, id, phaseStep, title});
}

// The main contour type decides how the builder's single force value is read: as a discharge for
// flow and flux quantities, as a point force with a position for the rest.
TTitleTextArray TVisualizationDataCrossSection::DetermineTitleText() {
  TTitleTextArray lines = TVisualizationDataModel::DetermineTitleText();
  const TEquivalentForcesRec forces = EquivalentForces();
  if (!forces.Present) return lines;
  const model::TContourType main = DisplayManager().MainContourType();
  if (model::IsFlowOrFluxContourType(main)) {
    // Thermal and vapour fluxes are picked out first; whatever else passed the outer test gets the
    // plain discharge unit.
    const model::TUnitType unit = model::IsThermalFluxContourType(main)  ? model::utTotalDischargeHeatFlux
                                  : model::IsVapourFluxContourType(main) ? model::utTotalDischargeVapourFlux
                                                                         : model::utTotalDischarge;
    lines[3] = runtime::Format(runtime::TranslateUiText("Total discharge is %s %s"),
                               {reports::FloatToRichText(forces.Force, 4), Project().UnitTypeText(unit)});
    // Returning here keeps the force text below from overwriting the discharge line.
    return lines;
  }
  const TVrkPointRec& p = forces.ArmPos;
  // A position of 1, 2.5, -3 reads "(1.000, 2.500, -3.000)" in a 3D project and "(1.000, 2.500)"
  // in a 2D one.
  const std::string position =
      Is3D() ? runtime::Format("(%.3f, %.3f, %.3f)", {p.X, p.Y, p.Z}) : runtime::Format("(%.3f, %.3f)", {p.X, p.Y});
  lines[3] = runtime::Format(runtime::TranslateUiText("Equivalent force is %s %s at position %s %s"),
                             {reports::FloatToRichText(forces.Force, 4), Project().UnitTypeText(model::utPointForce),
                              position, Project().UnitTypeText(model::utDistance)});
  return lines;
}

// Called by the constructors only; LoadFromXML places the hit plane again but does not aim. A plot
// world of another camera type is left as it is.
void TVisualizationDataCrossSection::AimCamera() {
  auto* camera = dynamic_cast<plot::TPlotWorldGimbleLock*>(&PlotWorld());
  if (camera == nullptr) return;
  const results::TBaseCrossSection& s = *FCrossSectionData;
  switch (s.CrossSectionType()) {
    // Looks down with a tilt of about 27 degrees towards +Y. Looking straight down would be
    // parallel to the Z axis, which leaves no defined direction for the screen's right.
    case model::cstHorizontal: camera->SetLookDirection({0, 0.5, -1}); break;
    case model::cstVertical:
    case model::cstFree: {
      // Facing the plane, from a little above, from the side where the
      // section runs from its first point to the right (A on the left, A*
      // on the right): the screen's right is the look direction x up.
      TVrkPointRec look = (-1.0) * s.Normal();
      // A section with a practically zero normal has no side to face, so the camera keeps its
      // direction.
      if (look.GetVectorLength() <= 1e-10) break;
      const TVrkPointRec right = TVrkPointRec::Cross(look, TVrkPointRec{0, 0, 1});
      // With P1 (0,0,0), P2 (10,0,0) and normal (0,1,0), look starts as (0,-1,0) and right is
      // (-1,0,0). The dot product is -10, so look turns to (0,1,0), and the tilt makes it
      // (0,1,-0.35).
      if (TVrkPointRec::Dot(right, s.P2() - s.P1()) < 0) look = (-1.0) * look;
      camera->SetLookDirection(look + TVrkPointRec{0, 0, -0.35});
      break;
    }
    default: break;
  }
}

// The plane is set from the section's present geometry and does not follow the section, so this
// has to be called again once the section is replaced.
void TVisualizationDataCrossSection::SetHitPlane() {
  plot::THitPlane& plane = PlotData().HitPlane();
  const results::TBaseCrossSection& s = *FCrossSectionData;
  switch (s.CrossSectionType()) {
    case model::cstHorizontal: plane.SetZPlane(s.HeightValue()); break;
    // The third point only has to lie in the plane and off the line P1-P2. Straight below P1 meets
    // this as long as P1 and P2 differ horizontally: P1 at (0,0,5) gives (0,0,-95).
    case model::cstVertical: plane.SetPoints(s.P1(), s.P2(), s.P1() - TVrkPointRec{0, 0, 100}); break;
    case model::cstFree: plane.SetPoints(s.P1(), s.P2(), s.P3()); break;
    // For a line through a 2D model, picking uses the XY plane of the whole model and not the
    // section itself.
    case model::cst2D: plane.SetPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); break;
    // A 3D line spans no plane, so the hit plane keeps its previous setting.
    default: break;
  }
}

void TVisualizationDataCrossSection::CrossSectionToPlotData(plot::TPlotData& plotData) const {
  AddCrossSectionTrace(*FCrossSectionData, Project().ColorManager().GetColor(kSlotCrossSection), plotData);
}

// Both the soil and the structures cross-section views draw their trace through this function, so
// a change here shows for both.
void AddCrossSectionTrace(const results::TBaseCrossSection& s, plot::TColorValue color, plot::TPlotData& plotData) {
  const int number = s.CrossSectionNumber();
  switch (s.CrossSectionType()) {
    case model::cstHorizontal:
    case model::cstVertical:
    case model::cstFree: {
      const std::unique_ptr<geometry::TPoly> polygon = s.GetCrossSectionPlane();
      // A plane section that yields no polygon adds nothing to the plot, and this is not an error.
      if (polygon == nullptr) return;
      std::vector<TVrkPointRec> points;
      for (int i = 0; i < polygon->Count(); ++i) points.push_back(polygon->Item(i).AsRec());
      plotData.AddCrossSectionPlane(points, number, color, plot::TPenStyle::psDot, plot::layerCrossSection);
      break;
    }
    case model::cst2D:
      plotData.AddCrossSectionLine(s.P1(), s.P2(), number, color, plot::TPenStyle::psDot, plot::layerCrossSection);
      break;
    case model::cst3DLine: {
      // The unit vector points from P2 to P1, so adding it at P1 and subtracting it at P2
      // lengthens both ends. For P1 (0,0,0), P2 (10,0,0) and a mesh diagonal of 40, e is 2 and the
      // line runs from (-2,0,0) to (12,0,0).
      const TVrkPointRec u = (s.P1() - s.P2()).Normalized();
      const double e = 0.05 * s.DataModel().MeshDiag();
      plotData.AddCrossSectionLine(s.P1() + e * u, s.P2() - e * u, number, color, plot::TPenStyle::psDot,
                                   plot::layerCrossSection);
      break;
    }
    default: break;
  }
}

// The node names must match those in LoadFromXML. The kind is written as its ordinal, so
// renumbering the enumeration would change the meaning of views already stored. All three points
// are written, also for lines, which are drawn from two.
void TVisualizationDataCrossSection::SaveToXML(pugi::xml_node root) const {
  TVisualizationDataModel::SaveToXML(root);
  const results::TCrossSectionPoints points = FCrossSectionData->GetCSPoints();
  pugi::xml_node node = root.append_child("CSPoints");
  node.append_child("CSType").text().set(static_cast<int>(points.CSType));
  plot::WritePointToXML(points.P1, node, "Point1");
  plot::WritePointToXML(points.P2, node, "Point2");
  plot::WritePointToXML(points.P3, node, "Point3");
  node.append_child("IsInfinite").text().set(points.IsInfinite);
}

// The base part is read first. An invalid kind raises before the section or the builder is touched
// here, so the view still holds its earlier section.
void TVisualizationDataCrossSection::LoadFromXML(const pugi::xml_node& root) {
  TVisualizationDataModel::LoadFromXML(root);
  const pugi::xml_node node = root.child("CSPoints");
  if (!node) return;
  const pugi::xml_node type = node.child("CSType");
  // A missing or empty CSType gives -1 and text that is not a number gives 0; both fall outside
  // the accepted range.
  const int kind = type ? type.text().as_int(-1) : -1;
  if (!IsSectionKind(kind))
    throw EVisualizationError(runtime::Format(
        runtime::TranslateUiText("The stored cross-section view has no valid cross-section type (CSType \"%s\")"),
        {std::string(type ? type.text().as_string() : "")}));
  results::TCrossSectionPoints points;
  points.CSType = static_cast<model::TCrossSectionType>(kind);
  points.P1 = plot::ReadPointFromXML(node, "Point1");
  points.P2 = plot::ReadPointFromXML(node, "Point2");
  points.P3 = plot::ReadPointFromXML(node, "Point3");
  const pugi::xml_node infinite = node.child("IsInfinite");
  // A record without this entry loads as a finite section.
  points.IsInfinite = infinite ? infinite.text().as_bool() : false;
  std::unique_ptr<results::TBaseCrossSection> section = NewSection(0, points, false);
  // The new section exists by now, so nothing is lost if making it failed. The old builder goes
  // first because the assignment below deletes the section it refers to.
  SetVisualization(nullptr);
  FCrossSectionData = std::move(section);
  FCrossSectionData->SetCrossSectionNumber(0);
  CreateVisualization();
  SetHitPlane();
}

// The new data model is fetched first, so a project without one raises while the view is
// unchanged. The display manager is connected last, because ConnectDisplayManager asks the view
// for its project and must get the new one. The pointer must not be null.
void TVisualizationDataCrossSection::SwitchProjectManager(IVisualizationProject* projectManager) {
  results::TDataModel& dataModel = ResultDataModelOf(*projectManager);
  SetVisualization(nullptr);
  FCrossSectionData->SwitchDataModel(dataModel);
  TVisualizationDataModel::SwitchProjectManager(projectManager);
  ConnectDisplayManager();
}

// The copy builds its own section from the points record, so the two views share the project but
// not the section. The section number is carried over.
std::unique_ptr<TVisualizationData> TVisualizationDataCrossSection::CreateCopy() const {
  return std::make_unique<TVisualizationDataCrossSection>(
      ModelProject(), &DisplayManager(), FCrossSectionData->CrossSectionNumber(), FCrossSectionData->GetCSPoints());
}

std::unique_ptr<TVisualizationDataBase> TVisualizationDataCrossSection::Clone() const {
  return TVisualizationDataModel::Clone();
}

void RegisterCrossSectionViewKind() {
  TVisualizationDataManager::Register<TVisualizationDataCrossSection>(kCrossSectionViewKind);
}

}  // namespace vrk::visualization
