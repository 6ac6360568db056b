/*
 * Turns the data of an opened project into trees of captioned rows. Each Build method creates a
 * root with its own column layout, adds a group per subject and fills it through small row
 * helpers, which also set the text types. The order of the texts in a row has to match the columns
 * of its root. The builders use the project's data model without a test, so it must exist before
 * they are called; ComputeElementSizes also accepts a project without one. The caller owns the
 * returned tree, which keeps a plain pointer to the project.
 */
#include "tables/info/project_info.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/phases/calculation_codes.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/phases/phase_data.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/text_utils.h"
#include "runtime/translation.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

std::string Eng(double value) { return runtime::FormatEngineeringNumber(value); }

// A group under the root: one translated text.
TTreeNodeInfo* AddGroup(TTreeNodeInfo& root, const char* caption) { return root.AddChild({Tr(caption)}); }

// A row of caption and value; "rich" makes the value ttGorvan.
TTreeNodeInfo* AddRow(TTreeNodeInfo& group, const char* caption, const std::string& value, bool rich = false) {
  // The caption is translated here, the value is taken as it comes. A value that contains mark-up
  // has to be passed with "rich", or the mark-up itself is shown as text.
  TTreeNodeInfo* row = group.AddChild({Tr(caption), value});
  if (rich) row->SetTextType(1, ttGorvan);
  return row;
}

// Changes ASCII letters only. The bytes of multi-byte UTF-8 characters lie outside a to z and pass
// through unchanged, so a path stays valid UTF-8.
std::string UpperText(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Cuts the last component off the home directory when the path contains the project's directory
// extension, compared without regard to ASCII case. With the extension ".abc", "C:/work/dam.abc/"
// becomes "C:/work/". A path without the extension, or a project with an empty extension, gives
// the directory unchanged.
std::string HomeDirectoryText(const ITableProject& project) {
  std::string directory = project.HomeProjectDirectoryName();
  const std::string extension = UpperText(project.ProjectDirectoryExtension());
  if (!extension.empty() && UpperText(directory).find(extension) != std::string::npos) {
    while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
    // The trailing separators are gone by now; otherwise the last separator found would be the end
    // of the path and no component would be cut. The "+ 1" keeps the separator in front of the
    // component, and a bare name without any separator gives an empty text.
    const std::size_t slash = directory.find_last_of("/\\");
    directory = slash == std::string::npos ? std::string() : directory.substr(0, slash + 1);
  }
  return directory;
}

void AddProjectGroup(TTreeNodeInfo& root, ITableProject& project) {
  TTreeNodeInfo* group = AddGroup(root, "Project");
  AddRow(*group, "Filename", project.HomeProjectName() + project.ProjectFileExtension());
  AddRow(*group, "Directory", HomeDirectoryText(project));
  AddRow(*group, "Title", project.Title());
}

// In 2D an analysis type other than the two tested gives no "Model" row at all. A node count that
// is not listed still gives an "Elements" row, with an empty value.
void AddGeneralGroup(TTreeNodeInfo& root, ITableProject& project, const model::TGenInfo& genInfo, bool is3D) {
  TTreeNodeInfo* group = AddGroup(root, "General");
  if (is3D)
    AddRow(*group, "Model", project.ProjectTypeName());
  else if (genInfo.AnalysisType == model::atPlaneStrain)
    AddRow(*group, "Model", Tr("Plane strain"));
  else if (genInfo.AnalysisType == model::atAxisymmetric)
    AddRow(*group, "Model", Tr("Axisymmetry"));
  std::string elements;
  const int nodes = genInfo.NrNodesPerElement;
  if (is3D) {
    if (nodes == 10) elements = Tr("10-Noded");
    if (nodes == 15) elements = Tr("15-Noded");
  } else {
    if (nodes == 3) elements = Tr("3-Noded");
    if (nodes == 6) elements = Tr("6-Noded");
    if (nodes == 15) elements = Tr("15-Noded");
  }
  AddRow(*group, "Elements", elements);
}

void AddCommentsGroup(TTreeNodeInfo& root, ITableProject& project) {
  TTreeNodeInfo* group = AddGroup(root, "Comments");
  // The row has to be a TCommentTreeNodeInfo: its second text is of type ttUser and is drawn by
  // the node itself, wrapped, and the node reports the height this takes.
  group->AddChild(std::make_unique<TCommentTreeNodeInfo>("", project.Comment()));
}

}  // namespace

TElementSizes ComputeElementSizes(ITableProject& project) {
  double sum = 0;
  long long count = 0;
  // The extremes start at the infinities so that the first length replaces both, without a special
  // case for the first edge.
  TElementSizes sizes{std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()};
  if (results::TDataModel* dataModel = project.DataModel())
    for (const model::TSoilElem* element : dataModel->SoilElementList()) {
      if (element == nullptr) continue;
      for (double length : element->CreateEdgeLengthsList()) {
        sum += length;
        ++count;
        sizes.Maximum = std::max(sizes.Maximum, length);
        sizes.Minimum = std::min(sizes.Minimum, length);
      }
    }
  // Without a data model or without edges this is 0.0 / 0, which gives NaN. Edges of 1, 2 and 6
  // give 9 / 3 = 3.
  sizes.Average = sum / static_cast<double>(count);
  return sizes;
}

// ---- roots ----

TProjectRootTreeNodeInfo::TProjectRootTreeNodeInfo(const std::string& description, ITableProject* project)
    : TRootTreeNodeInfo(description, project) {
  // Columns() answers these fixed widths, while ColumnWidths below fits the value column to the
  // window.
  FColumns = {200, 350};
}

std::vector<int> TProjectRootTreeNodeInfo::ColumnWidths(int clientWidth) const {
  // A client width of 800 gives 200 and 600. At 400 the value column stops at 250, so the columns
  // together are 450 wide and exceed the window.
  return {200, std::max(250, clientWidth - 200)};
}

TCalcInfoRootTreeNodeInfo::TCalcInfoRootTreeNodeInfo(const std::string& description, ITableProject* project)
    : TRootTreeNodeInfo(description, project) {
  FColumns = {200, 125, 75, 125, 75};
}

std::vector<int> TCalcInfoRootTreeNodeInfo::ColumnWidths(int clientWidth) const {
  // The 500 is the sum of the four fixed columns, 150 + 100 + 150 + 100, and must change with
  // them. A client width of 1000 leaves 500 for the captions; at 600 they keep 200 and the columns
  // together take 700.
  return {std::max(200, clientWidth - 500), 150, 100, 150, 100};
}

TAreaVolumeRootTreeNodeInfo::TAreaVolumeRootTreeNodeInfo(const std::string& description, ITableProject* project)
    : TRootTreeNodeInfo(description, project) {
  // This root does not override ColumnWidths, so the window gets these widths too, whatever its
  // client width.
  FColumns = {300, 100, 50};
}

// ---- general information ----

std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::Build(ITableProject& project) {
  auto root = std::make_unique<TProjectRootTreeNodeInfo>(Tr("General information"), &project);
  results::TDataModel& dataModel = *project.DataModel();
  const model::TGenInfo& genInfo = dataModel.GenInfo();
  const bool is3D = dataModel.Is3D();
  AddProjectGroup(*root, project);
  AddGeneralGroup(*root, project, genInfo, is3D);

  TTreeNodeInfo* acceleration = AddGroup(*root, "Acceleration");
  if (is3D) {
    // Gives "1.0 G (-Z direction)" with the last word translated. The 3D tree has this one fixed
    // text in place of the gravity angle and the two accelerations that 2D reads from the general
    // data.
    AddRow(*acceleration, "Gravity", runtime::Format("1.0 G (-%s %s)", {"Z", Tr("direction")}), true);
  } else {
    AddRow(*acceleration, "Gravity angle", Eng(genInfo.GravityAngle) + genInfo.UnitTypeToString(model::utAngle), true);
    AddRow(*acceleration, "x-acceleration", Eng(genInfo.AccelerationX) + " G", true);
    AddRow(*acceleration, "y-acceleration", Eng(genInfo.AccelerationY) + " G", true);
  }
  AddRow(*acceleration, "Earth gravity", Eng(genInfo.Gravity) + " " + genInfo.UnitTypeToString(model::utAcceleration),
         true);

  TTreeNodeInfo* mesh = AddGroup(*root, "Mesh");
  // In 3D the elements are counted from the list itself, null entries included if there are any;
  // in 2D the number stored with the general data is shown.
  const int elements = is3D ? dataModel.SoilElementList().Count() : genInfo.NrSoilElements;
  AddRow(*mesh, "Nr of soil elements", std::to_string(elements));
  AddRow(*mesh, "Nr of nodes", std::to_string(genInfo.NrNodes));
  // Walks the edges of the elements once for the three rows below. Without edges those rows show
  // what the number formatter makes of NaN and the infinities.
  const TElementSizes sizes = ComputeElementSizes(project);
  const std::string length = " " + genInfo.UnitTypeToString(model::utDistance);
  AddRow(*mesh, "Average element size", Eng(sizes.Average) + length);
  AddRow(*mesh, "Maximum element size", Eng(sizes.Maximum) + length);
  AddRow(*mesh, "Minimum element size", Eng(sizes.Minimum) + length);

  AddCommentsGroup(*root, project);
  return root;
}

// Shares the group helpers with Build, so these groups read the same in the report and in the
// window. It does not call ComputeElementSizes and so avoids the walk over the mesh.
std::unique_ptr<TRootTreeNodeInfo> TProjectInfoBuilder::BuildForReport(ITableProject& project) {
  auto root = std::make_unique<TProjectRootTreeNodeInfo>(Tr("General information"), &project);
  results::TDataModel& dataModel = *project.DataModel();
  AddProjectGroup(*root, project);
  AddGeneralGroup(*root, project, dataModel.GenInfo(), dataModel.Is3D());
  AddCommentsGroup(*root, project);
  TTreeNodeInfo* software = AddGroup(*root, "GORVAN Software");
  AddRow(*software, "GORVAN Version", project.Version());
  return root;
}

// ---- calculation information ----

namespace {

// A five-text row: caption, label and increment, label and total; the two
// labels rich.
void AddPairRow(TTreeNodeInfo& group, const char* caption, const std::string& label1, const std::string& value1,
                const std::string& label2, const std::string& value2) {
  // The positions follow the five columns of TCalcInfoRootTreeNodeInfo. The labels at 1 and 3 may
  // hold mark-up and are rich; the values at 2 and 4 stay plain.
  TTreeNodeInfo* row = group.AddChild({Tr(caption), label1, value1, label2, value2});
  row->SetTextType(1, ttGorvan);
  row->SetTextType(3, ttGorvan);
}

// A two-text row with both texts rich.
void AddRichRow(TTreeNodeInfo& group, const std::string& caption, const std::string& value) {
  // The caption is not translated here, unlike in AddRow: symbols such as "F_X#" are passed as
  // they are, and a caption made of words must go through Tr first.
  TTreeNodeInfo* row = group.AddChild({caption, value});
  row->SetTextType(0, ttGorvan);
  row->SetTextType(1, ttGorvan);
}

}  // namespace

std::unique_ptr<TRootTreeNodeInfo> TCalcInfoBuilder::Build(ITableProject& project) {
  auto root = std::make_unique<TCalcInfoRootTreeNodeInfo>(Tr("Calculation information"), &project);
  results::TDataModel& dataModel = *project.DataModel();
  const model::TCalcInfo& calc = dataModel.CalcInfo();
  const model::TReached& reached = dataModel.Reached();
  const model::TGenInfo& genInfo = dataModel.GenInfo();
  const bool is3D = dataModel.Is3D();

  TTreeNodeInfo* stepInfo = AddGroup(*root, "Step info");
  const model::TPhaseDataList* phases = project.PhaseList();
  // Without a phase list, or when the list has no such phase, the row below still appears, with an
  // empty value.
  const model::TPhaseData* phase = phases != nullptr ? phases->GetPhase(dataModel.Phase()) : nullptr;
  AddRow(*stepInfo, "Phase", phase != nullptr ? phase->Description() : std::string());
  // The total is never shown smaller than the current step: step 12 with a stored count of 10
  // reads "12 of 12". A count of zero or less reads "Initial".
  if (dataModel.NStep() > 0)
    AddRow(*stepInfo, "Step",
           runtime::Format(Tr("%d of %d"), {dataModel.Step(), std::max(dataModel.Step(), dataModel.NStep())}));
  else
    AddRow(*stepInfo, "Step", Tr("Initial"));
  if (!is3D) {
    static const char* kModes[] = {"Classical mode", "Advanced mode", "Flow mode"};
    const int mode = calc.CalcMode2D();
    // The range test keeps the index inside the array; a mode without a name gives no row. The
    // solver row below follows the same rule.
    if (mode >= 0 && mode <= 2) AddRow(*stepInfo, "Calulation mode", Tr(kModes[mode]));
  }
  AddRow(*stepInfo, "Step type", model::CalculationCodeToText(calc.CalculationTypeFromPhase()), true);
  if (dataModel.Phase() != 0) AddRow(*stepInfo, "Updated mesh", Tr(calc.UpdatedMesh ? "True" : "False"));
  if (calc.CalculationTypeFromPhase() != 7) {
    static const char* kSolvers[] = {"Classic", "Pardiso", "Tarvel"};
    const int solver = calc.SolverType;
    // The solver names are shown untranslated, unlike the calculation modes above.
    if (solver >= 0 && solver <= 2) AddRow(*stepInfo, "Solver type", kSolvers[solver]);
  }
  AddRow(*stepInfo, "Kernel type", Tr(calc.Is64Bits ? "64 bit" : "32 bit"));
  AddRow(*stepInfo, "Extrapolation factor", Eng(reached.ExtraPol));
  AddRow(*stepInfo, "Relative stiffness", Eng(reached.RelStiff));

  if (calc.HasDesignApproachInfo) {
    TTreeNodeInfo* design = AddGroup(*root, "Design approach");
    AddRow(*design, "Index", std::to_string(calc.DesignApproachIndex));
    AddRow(*design, "Name", calc.DesignApproachName);
  }

  TTreeNodeInfo* multipliers = AddGroup(*root, "Multipliers");
  // Soil weight has no increment. The two empty texts hold its place, so that label and total land
  // in the same columns as in the rows below.
  AddPairRow(*multipliers, "Soil weight", "", "", "\xCE\xA3M_Weight#", Eng(reached.SumMWeight));
  AddPairRow(*multipliers, "Strength reduction factor", "M_sf#", Eng(reached.MSf), "\xCE\xA3M_sf#",
             Eng(reached.SumMSf));
  AddPairRow(*multipliers, "Time", Tr("Increment"), Eng(calc.MTime), Tr("End time"), Eng(reached.SumMTime));
  if (project.ProjectType() == model::pt2DKindB)
    AddPairRow(*multipliers, "Dynamic time", Tr("Increment"), Eng(calc.MDynTime), Tr("End time"),
               Eng(reached.SumMDynTime));

  TTreeNodeInfo* staged = AddGroup(*root, "Staged construction");
  AddPairRow(*staged, "Active proportion total area", "M_Area#", Eng(reached.MArea), "\xCE\xA3M_Area#",
             Eng(reached.SumMArea));
  AddPairRow(*staged, "Active proportion of stage", "M_Stage#", Eng(reached.MStage), "\xCE\xA3M_Stage#",
             Eng(reached.SumMStage));

  TTreeNodeInfo* forces = AddGroup(*root, "Forces");
  const std::string pointForce = " " + genInfo.UnitTypeToString(model::utPointForce);
  AddRichRow(*forces, "F_X#", Eng(reached.ForceX) + pointForce);
  AddRichRow(*forces, "F_Y#", Eng(reached.ForceY) + pointForce);
  if (is3D) AddRichRow(*forces, "F_Z#", Eng(reached.ForceZ) + pointForce);

  TTreeNodeInfo* consolidation = AddGroup(*root, "Consolidation");
  // The unit is put together from the force and length units as force per squared length. Its
  // exponent is mark-up, so the value has to be rich as well as the caption.
  AddRichRow(*consolidation, Tr("Realised P_Excess,Max#"),
             Eng(reached.PPMax) + " " + genInfo.UnitTypeToString(model::utForce) + "/" +
                 genInfo.UnitTypeToString(model::utDistance) + "^2#");

  // Components up to 1e-12 in size count as zero, so rounding noise does not bring up the group.
  // One larger component is enough for it, and the others then get their rows even when they are
  // zero.
  if (std::fabs(reached.PseudoStaticAccelerationX) > 1e-12 || std::fabs(reached.PseudoStaticAccelerationY) > 1e-12 ||
      std::fabs(reached.PseudoStaticAccelerationZ) > 1e-12) {
    TTreeNodeInfo* pseudo = AddGroup(*root, "Pseudo-static acceleration");
    const std::string unit = " " + genInfo.UnitTypeToString(model::utAccelerationInG);
    AddRichRow(*pseudo, "X", Eng(reached.PseudoStaticAccelerationX) + unit);
    AddRichRow(*pseudo, "Y", Eng(reached.PseudoStaticAccelerationY) + unit);
    if (is3D) AddRichRow(*pseudo, "Z", Eng(reached.PseudoStaticAccelerationZ) + unit);
  }
  return root;
}

// ---- area and volume information ----

namespace {

// Rewrites the exponent of the formatted number as mark-up, so a text from here belongs in a
// ttGorvan cell; AddValueRow sets that type.
std::string RichNumber(double value) { return reports::ExponentToRichText(Eng(value)); }

// A row of caption, value and unit; "richCaption" makes all three rich,
// else only value and unit.
void AddValueRow(TTreeNodeInfo& group, const std::string& caption, double value, const std::string& unit,
                 bool richCaption) {
  // The caller passes the caption already translated. "richCaption" is for captions with mark-up,
  // such as "Min_x#"; plain ones such as the cluster names are drawn as they are.
  TTreeNodeInfo* row = group.AddChild({caption, RichNumber(value), unit});
  if (richCaption) row->SetTextType(0, ttGorvan);
  row->SetTextType(1, ttGorvan);
  row->SetTextType(2, ttGorvan);
}

}  // namespace

std::unique_ptr<TRootTreeNodeInfo> TAreaVolumeInfoBuilder::Build(ITableProject& project) {
  results::TDataModel& dataModel = *project.DataModel();
  const model::TGenInfo& genInfo = dataModel.GenInfo();
  const bool is3D = dataModel.Is3D();
  auto root =
      std::make_unique<TAreaVolumeRootTreeNodeInfo>(Tr(is3D ? "Volume information" : "Area information"), &project);
  const geometry::TBox& bounds = dataModel.GeometryBounds();
  const std::string length = genInfo.UnitTypeToString(model::utDistance);
  TTreeNodeInfo* boundsGroup = AddGroup(*root, "Bounds");
  AddValueRow(*boundsGroup, Tr("Min_x#"), bounds.MinX(), length, true);
  AddValueRow(*boundsGroup, Tr("Min_y#"), bounds.MinY(), length, true);
  if (is3D) AddValueRow(*boundsGroup, Tr("Min_z#"), bounds.MinZ(), length, true);
  AddValueRow(*boundsGroup, Tr("Max_x#"), bounds.MaxX(), length, true);
  AddValueRow(*boundsGroup, Tr("Max_y#"), bounds.MaxY(), length, true);
  if (is3D) AddValueRow(*boundsGroup, Tr("Max_z#"), bounds.MaxZ(), length, true);

  // 2D: half the determinant of every active element shown (on the updated
  // mesh when the phase uses it); 3D: the stored volume of every element
  // shown, active or not.
  const bool updatedMesh = dataModel.CalcInfo().UpdatedMesh;
  // Sums the area or volume of one cluster, or of all elements when "cluster" is null. Every call
  // walks the whole element list, so the tree costs one walk for the total and one more for each
  // cluster.
  auto measure = [&](const model::TCluster* cluster) {
    double sum = 0;
    for (const model::TSoilElem* element : dataModel.SoilElementList()) {
      // Filtered elements are left out of the total as well as the cluster rows, so the figures
      // follow what is shown and not the whole mesh.
      if (element == nullptr || element->IsFiltered()) continue;
      if (cluster != nullptr && element->Cluster() != cluster) continue;
      if (is3D)
        sum += element->Det();
      else if (element->IsActive())
        sum += element->GetDet(updatedMesh) / 2;
    }
    return sum;
  };
  const std::string unit = genInfo.UnitTypeToString(is3D ? model::utVolume : model::utArea);
  TTreeNodeInfo* total = AddGroup(*root, is3D ? "Total volume" : "Total area");
  // The total is measured on its own and not added up from the clusters. An element that belongs
  // to none of the listed clusters counts here but in no row below.
  AddValueRow(*total, Tr("Total"), measure(nullptr), unit, false);
  TTreeNodeInfo* perCluster = AddGroup(*root, is3D ? "Volume per cluster" : "Area per cluster");
  for (const auto& cluster : dataModel.Clusters())
    AddValueRow(*perCluster, runtime::Format(Tr("Cluster %d"), {cluster->No()}), measure(cluster.get()), unit, false);
  return root;
}

}  // namespace vrk::tables
