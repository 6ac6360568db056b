/*
 * Keeps the force component of a structural-forces view in a change notifier and derives the scale
 * group and the stored view setting from it; the plot types are the same two diagrams for each
 * component. The constructors hand their base a report looked up by number, then clear the
 * plastic-point flags and set the plot types. Later changes go through SetContourType, also when a
 * view node is loaded, and GetScaleGroup follows on its next call. The cross-section kind swaps
 * its report with the component as well.
 */
#include "visualization/display_manager_structural_forces.h"

#include <cstdint>
#include <string>

#include "model/definitions/contour_type_tables.h"

namespace vrk::visualization {

namespace {

const reports::TReportInformation* StructuralForcesPlotReportOf(const reports::TReportInformationList& catalogue) {
  const int index = catalogue.IndexOfID(kStructuralForcesPlotReport);
  return index >= 0 ? catalogue.Items(index) : nullptr;
}

// The contour types of the Forces menus as the tables hold them: the
// coordinates first, which the menus skip.
constexpr std::array<model::TContourType, 8> kForces3DTable = {model::ctX,
                                                               model::ctY,
                                                               model::ctZ,
                                                               model::ctLinearStructureN,
                                                               model::ctPlaneStructureQ13,
                                                               model::ctPlaneStructureQ23,
                                                               model::ctLinearStructureM2,
                                                               model::ctLinearStructureM3};
constexpr std::array<model::TContourType, 5> kForces2DTable = {model::ctX, model::ctY, model::ct2DNx, model::ct2DQ,
                                                               model::ct2DM};

}  // namespace

// The base gets no display manager to copy from and false for validateReport, so the report is
// taken as found, or null when the catalogue lacks it. The notifier exists only once the base is
// built, so code run from the base constructor must not ask for the contour type.
TDisplayManagerStructuralForcesBase::TDisplayManagerStructuralForcesBase(
    const TDisplayManProjectData& projectData, const reports::TReportInformationList& catalogue,
    model::TContourType defaultType)
    : TDisplayManagerModel(
          StructuralForcesPlotReportOf(catalogue), nullptr, projectData, catalogue,
          reports::TFlagManager::Create<reports::TFlagManagerModel>(
              static_cast<std::uint8_t>(projectData.CallType),
              model::kProjectTypeNames[static_cast<std::size_t>(projectData.ProjectType)].starts_with("3D")),
          false),
      FContourChangeNotifier(std::make_unique<TContourTypeNotifier>(defaultType)) {
  // The diagrams show no stress points: no plastic points either.
  if (reports::TFlagManager* flags = FlagManager()) {
    // Must follow the base constructor, which may have set these flags for the call type. Both
    // ends of the flag range are included.
    const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
    for (int flag = reports::kFirstGeometryFlag; flag <= reports::kLastGeometryFlag; ++flag)
      if (plastic.Contains(flag) && flags->IsGeometryFlagSet(flag)) flags->RemoveGeometryFlag(flag);
  }
  SetPlotTypes();
}

TDisplayManagerStructuralForcesBase::~TDisplayManagerStructuralForcesBase() = default;

// The two tables do not mix: ctPlaneStructureQ13 with is3D true gives the shear-force group, but
// ct2DQ with is3D true gives sgUndefined, as it stands in the 2D table alone. GetScaleGroup takes
// sgUndefined as the sign to fall back.
model::TScaleGroup StructuralForcesScaleGroup(model::TContourType contourType, bool is3D) {
  using namespace model;
  if (is3D) {
    switch (contourType) {
      case ctLinearStructureN:
      case ctPlaneStructureN11:
      case ctPlaneStructureN22: return sgStructuralForcesNormalForce;
      case ctPlaneStructureQ12:
      case ctPlaneStructureQ23:
      case ctPlaneStructureQ13: return sgStructuralForcesShearForce;
      case ctLinearStructureM2:
      case ctLinearStructureM3:
      case ctPlaneStructureM11:
      case ctPlaneStructureM22:
      case ctPlaneStructureM12:
      case ctLinearStructureM1: return sgStructuralForcesBendingMoment;
      default: return sgUndefined;
    }
  }
  switch (contourType) {
    case ct2DNx: return sgStructuralForcesNormalForce;
    case ct2DQ: return sgStructuralForcesShearForce;
    case ct2DM: return sgStructuralForcesBendingMoment;
    default: return sgUndefined;
  }
}

// In 3D the eight table entries lose three coordinates, which leaves five; in 2D five entries lose
// two, which leaves three. Table order is menu order.
std::vector<model::TContourType> StructuralForcesMenuContourTypes(bool is3D) {
  std::vector<model::TContourType> result;
  // The coordinates are the components of ctXYZ.
  const auto add = [&result](model::TContourType type) {
    if (type != model::ctX && type != model::ctY && type != model::ctZ) result.push_back(type);
  };
  if (is3D)
    for (model::TContourType type : kForces3DTable) add(type);
  else
    for (model::TContourType type : kForces2DTable) add(type);
  return result;
}

// The qualified call in the fallback goes straight to TDisplayManager; an unqualified one would
// enter this override again without end.
model::TScaleGroup TDisplayManagerStructuralForcesBase::GetScaleGroup() const {
  const model::TScaleGroup group = StructuralForcesScaleGroup(GetContourType(), GetIs3D());
  return group != model::sgUndefined ? group : TDisplayManager::GetScaleGroup();
}

void TDisplayManagerStructuralForcesBase::SetPlotTypes() {
  ApplyPlotTypeSet({plot::ptDistribution, plot::ptDistributionOpen}, plot::ptDistribution);
}

// The node handle is passed by value but still writes into the caller's document. Each call
// appends another child while reading takes the first, so save into a node that has none yet.
void TDisplayManagerStructuralForcesBase::SaveForceTypeToXML(pugi::xml_node node) const {
  node.append_child("ForceType").text().set(static_cast<int>(GetContourType()));
}

// A missing child leaves ctNone, whereas a child that is there but empty raises.
model::TContourType ReadForceTypeFromXML(const pugi::xml_node& node) {
  int value = model::ctNone;
  if (node) {
    const pugi::xml_node child = node.child("ForceType");
    if (child) {
      const std::string text = child.text().as_string();
      std::size_t used = 0;
      bool ok = !text.empty();
      try {
        // std::stoi stops at the first character it cannot use and still succeeds, so the
        // characters used are compared with the length below: "12abc" gives 2 against 5 and is
        // refused. Text without a number, or a number too large for int, ends in the handler.
        if (ok) value = std::stoi(text, &used);
      } catch (const std::exception&) {
        ok = false;
      }
      if (!ok || used != text.size() || value < 0 || value >= static_cast<int>(model::kContourTypeCount))
        throw EDisplayManagerError("\"ForceType\" " + text + " is no force component");
    }
  }
  return static_cast<model::TContourType>(value);
}

void TDisplayManagerStructuralForcesBase::LoadForceTypeFromXML(const pugi::xml_node& node) {
  SetContourType(ReadForceTypeFromXML(node));
}

// ---- free cross sections ----

const std::array<model::TContourType, 8>& CrossSectionStructuralForcesContourTypes() {
  static constexpr std::array<model::TContourType, 8> types = {
      model::ctPlaneStructureN11, model::ctPlaneStructureN22, model::ctPlaneStructureQ12, model::ctPlaneStructureQ23,
      model::ctPlaneStructureQ13, model::ctPlaneStructureM11, model::ctPlaneStructureM22, model::ctPlaneStructureM12};
  return types;
}

// ctPlaneStructureN11 goes straight into the notifier, not through SetContourType, so the view
// holds the report of the catalogue lookup until a component is chosen.
TDisplayManagerCrossSectionStructuralForces::TDisplayManagerCrossSectionStructuralForces(
    const TDisplayManProjectData& projectData, const reports::TReportInformationList& catalogue)
    : TDisplayManagerCrossSection(StructuralForcesPlotReportOf(catalogue), nullptr, projectData, catalogue,
                                  model::cstFree),
      FContourChangeNotifier(std::make_unique<TContourTypeNotifier>(model::ctPlaneStructureN11)) {
  // The range follows the diagrams of the view, not the report opened with.
  SetMinMaxLocked(false);
  if (reports::TFlagManager* flags = FlagManager()) {
    const reports::TGeometryFlagSet plastic = PlasticPointGeometryFlags();
    for (int flag = reports::kFirstGeometryFlag; flag <= reports::kLastGeometryFlag; ++flag)
      if (plastic.Contains(flag) && flags->IsGeometryFlagSet(flag)) flags->RemoveGeometryFlag(flag);
  }
  SetPlotTypes();
}

TDisplayManagerCrossSectionStructuralForces::~TDisplayManagerCrossSectionStructuralForces() = default;

// Listeners run inside SetValue, before the search, so they still see the previous report. The
// search also runs when the value is unchanged, which lets choosing ctPlaneStructureN11 on a new
// view bring in its report.
void TDisplayManagerCrossSectionStructuralForces::SetContourType(model::TContourType value) {
  FContourChangeNotifier->SetValue(value);
  const reports::TReportInformationList& catalogue = Catalogue();
  for (int i = 0; i < catalogue.Count(); ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    // The first image report with a matching main contour type wins; without a match the report
    // and the plot types stay as they were.
    if (report->OutputType() != reports::otImage || report->GetMainContourType() != value) continue;
    auto copy = std::make_unique<reports::TReportInformation>();
    copy->Assign(*report);
    model::TCrossSectionSet modes;
    modes.Include(model::cstFree);
    copy->SetCrossSectionModeSet(modes);
    SetDisplayType(copy.get());
    SetPlotTypes();
    return;
  }
}

model::TScaleGroup TDisplayManagerCrossSectionStructuralForces::GetScaleGroup() const {
  const model::TScaleGroup group = StructuralForcesScaleGroup(GetContourType(), true);
  return group != model::sgUndefined ? group : TDisplayManager::GetScaleGroup();
}

void TDisplayManagerCrossSectionStructuralForces::SetPlotTypes() {
  ApplyPlotTypeSet({plot::ptDistribution, plot::ptDistributionOpen}, plot::ptDistribution);
}

void TDisplayManagerCrossSectionStructuralForces::SaveForceTypeToXML(pugi::xml_node node) const {
  node.append_child("ForceType").text().set(static_cast<int>(GetContourType()));
}

// A node without "ForceType" sends ctNone through SetContourType, so the component chosen before
// is replaced, not kept.
void TDisplayManagerCrossSectionStructuralForces::LoadForceTypeFromXML(const pugi::xml_node& node) {
  SetContourType(ReadForceTypeFromXML(node));
}

}  // namespace vrk::visualization
