// Step files that lack what their kind of step writes, made from copies of
// the reference projects: each step change to one is refused with a
// message naming the step, its file and what it lacks, the project stays on
// the step it showed with that step's values (never zeros), and the sound
// steps still open with theirs. A result group asked for on a step that
// lacks its blocks is told and then not there to show. The 3D extremes
// follow the step's activity. The point support and anchor of a 3D step
// hold the nodes the step names, none for a number that names no node.
// Damaged working files are told at opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/output_project_manager.h"
#include "app/table_project.h"
#include "app/tests/opened_project_support.h"
#include "app/visualization_project.h"
#include "curves/data/curve_points.h"
#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "files/virtual_block.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "model/structures/structure_forces.h"
#include "plot/color_table.h"
#include "plot/plot_annotations.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/centerlines/center_line_helper.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_data.h"
#include "runtime/message_box.h"
#include "tables/engine/table_manager.h"
#include "tables/results/structure_tables.h"
#include "views/plot_result_type.h"
#include "views/stored_views.h"
#include "views/view_factory.h"
#include "visualization/display_manager.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::app::damaged_steps_test {
namespace {

namespace fs = std::filesystem;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// Cartesian effective stress, its yy component: the soil stresses of a
// step.
constexpr int kReportCartesianStress = 94;

const reports::TReportInformation* Report(int id) {
  const reports::TReportInformationList& list = reports::OutputReportInfoManager()->ReportInformationList();
  const int index = list.IndexOfID(id);
  return index >= 0 ? list.Items(index) : nullptr;
}

// The step file without its block.
void RemoveBlock(const fs::path& file, const std::string& name, files::TBlockType type) {
  files::TBinaryFile blocks(file.string(), true);
  ASSERT_NE(blocks.GetByName(name, type), nullptr) << name;
  blocks.Delete(name, type);
  blocks.SaveAsBinary(file.string());
}

// The step file with its block but no value in it.
void EmptyBlock(const fs::path& file, const std::string& name, files::TBlockType type) {
  files::TBinaryFile blocks(file.string(), true);
  ASSERT_NE(blocks.GetByName(name, type), nullptr) << name;
  blocks.GetOrCreateDataBlock(name, type, true);
  ASSERT_EQ(blocks.GetByName(name, type)->Count(), 0) << name;
  blocks.SaveAsBinary(file.string());
}

// The block's header renamed to the end block: the file ends there.
void RenameToEnd(const fs::path& file, const std::string& fullName) {
  std::string bytes = files::testing::ReadFileBytes(file);
  const std::size_t at = bytes.find("$$" + fullName + "##");
  ASSERT_NE(at, std::string::npos) << fullName;
  bytes.replace(at + 2, 7, "ENDOFFI");
  files::testing::WriteFileBytes(file, bytes);
}

// The step number of the file's header made unreadable ("0003" to "00?3").
void BlurHeaderStep(const fs::path& file, const std::string& number) {
  std::string bytes = files::testing::ReadFileBytes(file);
  const std::size_t at = bytes.find(number);
  ASSERT_NE(at, std::string::npos) << number;
  ASSERT_LT(at, 80u);
  bytes[at + number.size() - 2] = '?';
  files::testing::WriteFileBytes(file, bytes);
}

// The file's header, the first 80 bytes of a binary block file or the
// second line of its text form, made of "fill" only.
void BlankHeader(const fs::path& file, char fill) {
  std::string bytes = files::testing::ReadFileBytes(file);
  const std::size_t banner = bytes.find("BINARY FILE");
  if (banner == std::string::npos) {
    ASSERT_GE(bytes.size(), 80u);
    bytes.replace(0, 80, std::string(80, fill));
  } else {
    const std::size_t line = bytes.find('\n', banner) + 1;
    const std::size_t end = bytes.find('\r', line);
    ASSERT_NE(end, std::string::npos);
    bytes.replace(line, end - line, std::string(80, fill));
  }
  files::testing::WriteFileBytes(file, bytes);
}

// The step file in the text form.
void SaveAsText(const fs::path& file) {
  files::TBinaryFile blocks(file.string(), true);
  blocks.SaveAsText(file.string(), false);
}

void CopyOver(const fs::path& from, const fs::path& to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Step 1's results as step 2's file (in the text form when "asText"), under
// a header of "fill".
std::function<void(const TFootingCopy&)> StepOneUnderABlankHeader(char fill, bool asText = false) {
  return [fill, asText](const TFootingCopy& c) {
    CopyOver(c.Data("data.001"), c.Data("data.002"));
    if (asText) SaveAsText(c.Data("data.002"));
    BlankHeader(c.Data("data.002"), fill);
  };
}
const char* const kNamesNoStep = "Step 2 of phase 1: data.002 names no step in its header";

void PutFolder(const fs::path& file) {
  fs::remove(file);
  fs::create_directory(file);
}

// Value "index" of an integer block of the step file set to "value".
void SetStepInteger(const fs::path& file, const std::string& name, int index, std::int32_t value) {
  files::TBinaryFile blocks(file.string(), true);
  ASSERT_NE(blocks.GetByName(name, files::btInteger), nullptr) << name;
  blocks.SetIntValue(name, index, value);
  blocks.SaveAsBinary(file.string());
}

// One 6-node water load triangle on nodes 1 to 5 and "lastNode", with its
// pressures.
void PutWaterLoad(const fs::path& file, std::int32_t lastNode) {
  files::TBinaryFile blocks(file.string(), true);
  auto& nodes = dynamic_cast<files::TIntegerBlock&>(blocks.GetOrCreateDataBlock("FSEWPRC", files::btInteger, true));
  for (const std::int32_t value : {-1, 1, 2, 3, 4, 5, lastNode, 0}) nodes.Add(value);
  auto& pressures = dynamic_cast<files::TDoubleBlock&>(blocks.GetOrCreateDataBlock("FSEWPRS", files::btDouble, true));
  for (int k = 0; k < 18; ++k) pressures.Add(-10.0);
  blocks.SaveAsBinary(file.string());
}

// A double block of the step file with one value less.
void CutDoubleBlock(const fs::path& file, const std::string& name) {
  files::TBinaryFile blocks(file.string(), true);
  auto* block = dynamic_cast<files::TDoubleBlock*>(blocks.GetByName(name, files::btDouble));
  ASSERT_NE(block, nullptr) << name;
  ASSERT_GT(block->Count(), 0) << name;
  block->Delete(block->Count() - 1);
  blocks.SaveAsBinary(file.string());
}

struct TProject {
  const char* Folder;
  const char* ProjectFile;
  int LastStep;
};
const TProject kFooting2D{"footing2d", "footing2d.v2dx", 4};
const TProject kFooting3D{"footing3d", "footing3d.v3d", 4};
const TProject kWall2D{"wall2d", "wall2d.v2dx", 3};
const TProject kWall3D{"wall3d", "wall3d.v3d", 4};
const TProject kFooting2DText{"footing2d-15text", "footing2d.v2dx", 4};

// ---- a point support and a node-to-node anchor on the 3D footing ----

// Nodes of the footing's grid: ID = 1 + i + 11 (j + 11 k) at x = i, y = j,
// z = -5 + 0.5 k.
constexpr std::int32_t kSupportNode = 1271;  // (5, 5, 0)
constexpr std::int32_t kAnchorTop = 1235;    // (2, 2, 0)
constexpr std::int32_t kAnchorFoot = 751;    // (2, 2, -2)

// The nodes a step file names for the point support and the anchor's ends.
struct TStepNodes {
  std::int32_t Support;
  std::int32_t Top;
  std::int32_t Foot;
};

void PutInts(files::TBinaryFile& file, const std::string& name, std::initializer_list<std::int32_t> values) {
  auto& block = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
  for (const std::int32_t value : values) block.Add(value);
}

void PutDoubles(files::TBinaryFile& file, const std::string& name, std::initializer_list<double> values) {
  auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
  for (const double value : values) block.Add(value);
}

// The spring force of the point support and the force along the anchor
// that step "step" writes.
double SpringForceOfStep(int step) { return 10.0 * step; }
double AnchorForceOfStep(int step) { return -5.0 * step - 1; }

// A copy of the 3D footing with a point support on kSupportNode and an
// anchor from kAnchorTop to kAnchorFoot in its mesh, active in every step,
// each step file binding them to the nodes "nodesOf" gives it.
void AddSupportAndAnchor(const TFootingCopy& c, const std::function<TStepNodes(int)>& nodesOf) {
  {
    files::TBinaryFile mesh(c.Data("data.zms").string(), true);
    PutInts(mesh, "FSSUP1C", {kSupportNode});
    PutInts(mesh, "FSSUP1N", {1});
    PutInts(mesh, "FSANCHC", {kAnchorTop, kAnchorFoot});
    mesh.SaveAsBinary(c.Data("data.zms").string());
  }
  for (int step = 0; step <= kFooting3D.LastStep; ++step) {
    const std::string name = "data.00" + std::to_string(step);
    files::TBinaryFile file(c.Data(name).string(), true);
    const TStepNodes nodes = nodesOf(step);
    PutInts(file, "FSSUP1S", {1});
    PutInts(file, "FSSUP1C", {nodes.Support});
    PutDoubles(file, "FSSUP1F", {SpringForceOfStep(step)});
    PutInts(file, "FSANCHS", {1});
    PutInts(file, "FSANCHC", {nodes.Top, nodes.Foot});
    PutDoubles(file, "LINEFOR", {AnchorForceOfStep(step)});
    file.SaveAsBinary(c.Data(name).string());
  }
}

// The largest vertical displacement of any node of the shown step.
double LargestSettlement(TOutputProjectManager& project) {
  const results::TBufNodeVectorData& displacements = project.Data().ResultData().GetVectorContourBuffer(model::ctUtot);
  const model::TNodeList& nodes = project.Data().Nodes();
  const bool is3D = project.Data().Is3D();
  double largest = 0;
  for (int i = 0; i < nodes.Count(); ++i) {
    const geometry::TVrkPointRec u = displacements.GetVector(nodes[i].ID());
    largest = std::max(largest, std::fabs(is3D ? u.Z : u.Y));
  }
  return largest;
}

// The node IDs of a structure's nodes (0 for one that is not set).
std::vector<std::int32_t> NodeIDs(const model::TStructure& structure) {
  std::vector<std::int32_t> ids;
  for (const model::TNode* node : structure.Nodes()) ids.push_back(node != nullptr ? node->ID() : 0);
  return ids;
}

// The nodes of every structure of the shown step, in list order.
std::vector<std::vector<std::int32_t>> StructureNodes(TOutputProjectManager& project) {
  std::vector<std::vector<std::int32_t>> nodes;
  for (const model::TStructure* structure : project.Data().StructureList()) nodes.push_back(NodeIDs(*structure));
  return nodes;
}

// The largest axial force, moment, membrane force or interface stress at
// any structure node of the shown step; 0 without structures.
double LargestStructureForce(TOutputProjectManager& project) {
  using F = model::TStructureForces;
  double largest = 0;
  for (const model::TStructure* structure : project.Data().StructureList())
    for (const F& record : structure->Forces())
      for (const F::TResultType type : {F::rtN, F::rtMxx, F::rtNxx, F::rtTrn})
        largest = std::max(largest, std::fabs(record.GetResult(type)));
  return largest;
}

struct TDamagedStep {
  const char* Name;
  TProject Project;
  int Step;
  int Phase;
  std::function<void(const TFootingCopy&)> Damage;
  std::string Message;
  // The view the project is opened with; stresses are read for it.
  int Report = views::kReportTotalDisplacements;
  // The damage is the phase's: every step of it is refused.
  bool WholePhase = false;
};

std::vector<TDamagedStep> DamageTable() {
  using files::btDouble;
  return {
      {"2D step without UTOT___", kFooting2D, 2, 1,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.002"), "UTOT___", btDouble); },
       "Step 2 of phase 1: data.002 holds no total displacements (DISPE0T or UTOT___)"},
      {"2D step without DISPE0T", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.003"), "DISPE0T", btDouble); },
       "Step 3 of phase 2: data.003 holds no total displacements (DISPE0T or UTOT___)"},
      {"2D step of the wall without UTOT___", kWall2D, 2, 2,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.002"), "UTOT___", btDouble); },
       "Step 2 of phase 2: data.002 holds no total displacements (DISPE0T or UTOT___)"},
      {"3D step without UTOT___", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.003"), "UTOT___", btDouble); },
       "Step 3 of phase 2: data.003 holds no total displacements (UTOT___)"},
      {"3D step without one stress component", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.003"), "SIG_YY0", btDouble); },
       "Step 3 of phase 2: data.003 holds no stresses (SIG_YY0)", kReportCartesianStress},
      {"2D step without stresses", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { RemoveBlock(c.Data("data.003"), "SOILSTP", btDouble); },
       "Step 3 of phase 2: data.003 holds no stresses (SOILSTP)", kReportCartesianStress},
      {"3D step ended by a renamed block", kFooting3D, 2, 1,
       [](const TFootingCopy& c) { RenameToEnd(c.Data("data.002"), "UTOT___R"); },
       "Step 2 of phase 1: data.002 holds no total displacements (UTOT___)"},
      {"2D step ended by a renamed block", kFooting2D, 2, 1,
       [](const TFootingCopy& c) { RenameToEnd(c.Data("data.002"), "UTOT___R"); },
       "Step 2 of phase 1: data.002 holds no total displacements (DISPE0T or UTOT___)"},
      // A block that is there without values is a missing block.
      {"2D step with an empty DISPE0T", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "DISPE0T", btDouble); },
       "Step 3 of phase 2: data.003 holds no total displacements (DISPE0T or UTOT___)"},
      {"2D step with an empty UTOT___", kFooting2D, 2, 1,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "UTOT___", btDouble); },
       "Step 2 of phase 1: data.002 holds no total displacements (UTOT___)"},
      {"2D step with empty stresses", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "SOILSTP", btDouble); },
       "Step 3 of phase 2: data.003 holds no stresses (SOILSTP)", kReportCartesianStress},
      {"2D step with an empty load file number", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "LXXFILE", files::btInteger); },
       "Step 3 of phase 2: data.003 holds no load file number (LXXFILE)"},
      {"3D step with an empty UTOT___", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "UTOT___", btDouble); },
       "Step 3 of phase 2: data.003 holds no total displacements (UTOT___)"},
      {"3D step with an empty stress component", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "SIG_XX0", btDouble); },
       "Step 3 of phase 2: data.003 holds no stresses (SIG_XX0)", kReportCartesianStress},
      {"3D water file in place of a step file", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { CopyOver(c.Data("data.w02"), c.Data("data.003")); },
       "Step 3 of phase 2: data.003 holds no total displacements (UTOT___)"},
      {"2D water file in place of a step file", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { CopyOver(c.Data("data.w02"), c.Data("data.003")); },
       "Step 3 of phase 2: data.003 holds no load file number (LXXFILE)"},
      {"2D folder in place of a step file", kFooting2D, 3, 2,
       [](const TFootingCopy& c) { PutFolder(c.Data("data.003")); }, "Step 3 of phase 2: data.003 is no file"},
      {"3D folder in place of a step file", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { PutFolder(c.Data("data.003")); }, "Could not read "},
      {"2D step file holding another step", kFooting2D, 2, 1,
       [](const TFootingCopy& c) { CopyOver(c.Data("data.003"), c.Data("data.002")); },
       "Step 2 of phase 1: data.002 holds the results of step 3"},
      {"2D step file holding another step under a header without its number", kFooting2D, 2, 1,
       [](const TFootingCopy& c) {
         CopyOver(c.Data("data.003"), c.Data("data.002"));
         BlurHeaderStep(c.Data("data.002"), "step 0003");
       },
       "Step 2 of phase 1: data.002 names no step in its header"},
      {"3D step file holding another step under a header without its number", kFooting3D, 2, 1,
       [](const TFootingCopy& c) {
         CopyOver(c.Data("data.003"), c.Data("data.002"));
         BlurHeaderStep(c.Data("data.002"), "s0003");
       },
       "Step 2 of phase 1: data.002 names no step in its header"},
      // A header cut to its padding, or overwritten with blanks, names no
      // step: the file could hold any step's results (here step 1's).
      {"2D step file of another step under a header of blanks", kFooting2D, 2, 1, StepOneUnderABlankHeader(' '),
       kNamesNoStep},
      {"2D step file of another step under a header of padding", kFooting2D, 2, 1, StepOneUnderABlankHeader('\x1A'),
       kNamesNoStep},
      {"3D step file of another step under a header of blanks", kFooting3D, 2, 1, StepOneUnderABlankHeader(' '),
       kNamesNoStep},
      {"3D step file of another step under a header of padding", kFooting3D, 2, 1, StepOneUnderABlankHeader('\x1A'),
       kNamesNoStep},
      {"2D text-form step file of another step under a blank header", kFooting2DText, 2, 1,
       StepOneUnderABlankHeader(' '), kNamesNoStep},
      {"3D text-form step file of another step under a blank header", kFooting3D, 2, 1,
       StepOneUnderABlankHeader('\x1A', true), kNamesNoStep},
      {"3D step file holding another step", kFooting3D, 2, 1,
       [](const TFootingCopy& c) { CopyOver(c.Data("data.003"), c.Data("data.002")); },
       "Step 2 of phase 1: data.002 holds the results of step 3"},
      // The wall's anchor node a negative number, which names no node by
      // any rule: the step before holds its anchor as it was.
      {"2D anchor on a negative node number", kWall2D, 1, 1,
       [](const TFootingCopy& c) { SetStepInteger(c.Data("data.001"), "FIXANCH", 0, -689); },
       "Invalid node number -689 in XXX.FIXANCHI"},
      {"2D anchor force envelope one value short", kWall2D, 2, 2,
       [](const TFootingCopy& c) { CutDoubleBlock(c.Data("data.002"), "ANFORMX"); }, "Wrong size of XXX.ANFORMXR"},
      {"2D plate forces one value short", kWall2D, 1, 1,
       [](const TFootingCopy& c) { CutDoubleBlock(c.Data("data.001"), "BEAMFST"); }, "Wrong size of XXX.BEAMFSTR"},
      // A point support or an anchor end on a negative node number, which
      // names no node by any rule: the step before holds them as they were.
      {"3D point support on a negative node number", kFooting3D, 3, 2,
       [](const TFootingCopy& c) {
         AddSupportAndAnchor(c, [](int) { return TStepNodes{kSupportNode, kAnchorTop, kAnchorFoot}; });
         SetStepInteger(c.Data("data.003"), "FSSUP1C", 0, -kSupportNode);
       },
       "Step 3 of phase 2: data.003 names the negative node number -1271 in XXX.FSSUP1CI"},
      {"3D anchor end on a negative node number", kFooting3D, 2, 1,
       [](const TFootingCopy& c) {
         AddSupportAndAnchor(c, [](int) { return TStepNodes{kSupportNode, kAnchorTop, kAnchorFoot}; });
         SetStepInteger(c.Data("data.002"), "FSANCHC", 1, -kAnchorFoot);
       },
       "Step 2 of phase 1: data.002 names the negative node number -751 in XXX.FSANCHCI"},
      // Structure results the step holds without a value: told as a block
      // the step lacks, never shown as zero forces.
      {"2D anchor forces empty", kWall2D, 2, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "ANCHRFO", btDouble); },
       "Step 2 of phase 2: data.002 holds no fixed-end anchor forces (ANCHRFO)"},
      {"2D anchor force envelopes empty", kWall2D, 2, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "ANFORMX", btDouble); },
       "Step 2 of phase 2: data.002 holds no fixed-end anchor force envelopes (ANFORMX)"},
      {"2D plate forces empty", kWall2D, 1, 1,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.001"), "BEAMFST", btDouble); },
       "Step 1 of phase 1: data.001 holds no plate forces (BEAMFST)"},
      {"2D plate rotations empty", kWall2D, 1, 1,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.001"), "ROTTOT_", btDouble); },
       "Step 1 of phase 1: data.001 holds no plate rotations (ROTTOT_)"},
      {"2D geogrid forces empty", kWall2D, 2, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "GEOTEXF", btDouble); },
       "Step 2 of phase 2: data.002 holds no geogrid forces (GEOTEXF)"},
      {"2D interface stresses empty", kWall2D, 2, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "INTSTPR", btDouble); },
       "Step 2 of phase 2: data.002 holds no interface stresses (INTSTPR)"},
      {"3D plate forces empty", kWall3D, 3, 2,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.003"), "FSPLATF", btDouble); },
       "Step 3 of phase 2: data.003 holds no plate forces (FSPLATF)"},
      {"3D plate stress point forces empty", kWall3D, 2, 1,
       [](const TFootingCopy& c) { EmptyBlock(c.Data("data.002"), "BMFOR__", btDouble); },
       "Step 2 of phase 1: data.002 holds no plate stress point forces (BMFOR__)"},
      {"3D plate forces one value short", kWall3D, 3, 2,
       [](const TFootingCopy& c) { CutDoubleBlock(c.Data("data.003"), "FSPLATF"); }, "Wrong size of XXX.FSPLATFR"},
      // A water load the step builds on a node the mesh lacks.
      {"3D water load on a node the mesh lacks", kFooting3D, 3, 2,
       [](const TFootingCopy& c) { PutWaterLoad(c.Data("data.003"), 1000000); },
       "Node 5 of structure 1 of type 12 is not set"},
      // The entity tree of the step's phase, which the views build on.
      {"2D entity file of the step's phase cut", kFooting2D, 2, 1,
       [](const TFootingCopy& c) {
         const std::string text = files::testing::ReadFileBytes(c.Data("data.e01"));
         files::testing::WriteFileBytes(c.Data("data.e01"), text.substr(0, 200));
       },
       "The entities of phase 1 could not be read from", views::kReportTotalDisplacements, true},
  };
}

// The stored form of a model view of "report" reopened as the stored views
// are: its view data made and read from the element, then drawn.
std::unique_ptr<views::TStoredView> ReopenStoredView(visualization::IVisualizationProject& project, int report,
                                                     int step, int phase) {
  pugi::xml_document document;
  pugi::xml_node element = document.append_child("StoredView");
  element.append_attribute("Step") = step;
  element.append_attribute("Phase") = phase;
  pugi::xml_node data = element.append_child("VisualizationData");
  data.append_attribute("ID") = visualization::kModelViewKind;
  data.append_child("DisplayManager").append_child("DisplayType").text().set(report);
  auto stored = std::make_unique<views::TStoredView>();
  stored->LoadFromXML(element, &project);
  auto* view = dynamic_cast<visualization::TVisualizationDataModel*>(stored->VisualizationDataBase());
  EXPECT_NE(view, nullptr);
  if (view == nullptr) return stored;
  view->Initialize();
  view->Visualization()->DrawPlot();
  return stored;
}

std::string RangeLineOf(const views::TStoredView& stored) {
  auto* view = dynamic_cast<visualization::TVisualizationDataModel*>(stored.VisualizationDataBase());
  return view == nullptr ? std::string() : view->DetermineTitleText()[1];
}

class DamagedSteps : public ::testing::Test {
 protected:
  DamagedSteps() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
    visualization::RegisterModelViewKind();
  }
  ~DamagedSteps() override {
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }
};

// The views of a step change: one, built again as the main window does.
class TOneView final : public IOutputViewList {
 public:
  explicit TOneView(std::function<void()> reinitialize) : FReinitialize(std::move(reinitialize)) {}
  void ReInitializeViews() override { FReinitialize(); }
  void CloseAllViews() override {}

 private:
  std::function<void()> FReinitialize;
};

// The opened project of a copy with a view of "report", drawn.
struct TOpened {
  TOpened(const TFootingCopy& copy, int report) {
    Project = copy.Open(CallType(10), -1);
    Adapter = std::make_unique<TOutputVisualizationProject>(*Project);
    View = std::make_unique<visualization::TVisualizationDataModel>(*Adapter, nullptr, Report(report));
    View->Initialize();
    View->Visualization()->DrawPlot();
    Project->AttachViewList(std::make_unique<TOneView>([this] {
      View->ReInitialize();
      View->Visualization()->DrawPlot();
    }));
  }
  ~TOpened() {
    Project->AttachViewList(nullptr);
    View.reset();
    Adapter.reset();
    Project.reset();
  }
  std::string RangeLine() { return View->DetermineTitleText()[1]; }

  std::unique_ptr<TOutputProjectManager> Project;
  std::unique_ptr<TOutputVisualizationProject> Adapter;
  std::unique_ptr<visualization::TVisualizationDataModel> View;
};

TEST_F(DamagedSteps, EachIsRefusedWithItsMessageAndTheShownStepKeepsItsValues) {
  for (const TDamagedStep& damaged : DamageTable()) {
    SCOPED_TRACE(damaged.Name);
    TFootingCopy copy(damaged.Project.Folder, damaged.Project.ProjectFile);
    damaged.Damage(copy);
    TOpened opened(copy, damaged.Report);
    TOutputProjectManager& project = *opened.Project;
    const int shownStep = project.GetStep();
    const int shownPhase = project.GetPhase();
    ASSERT_NE(shownStep, damaged.Step);
    const std::string before = opened.RangeLine();
    ASSERT_EQ(before.rfind("Maximum value = ", 0), 0u) << before;
    const double shownDisplacement = LargestSettlement(project);
    ASSERT_GT(shownDisplacement, 0);
    const std::vector<std::vector<std::int32_t>> shownNodes = StructureNodes(project);
    const double shownForce = LargestStructureForce(project);
    if (project.Data().StructureList().Count() > 0) {
      ASSERT_GT(shownForce, 0);
    }

    copy.Boxes.Clear();
    EXPECT_EQ(project.SetStep(damaged.Step), ceDataModelError);
    ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Data model status");
    EXPECT_NE(copy.Boxes.Entries()[0].Text.find(damaged.Message), std::string::npos) << copy.Boxes.Entries()[0].Text;

    // The project stays where it was, with the values of its step, also in
    // a view of it reopened from the stored views.
    EXPECT_EQ(project.GetStep(), shownStep);
    EXPECT_EQ(project.GetPhase(), shownPhase);
    EXPECT_FALSE(project.HoldsNoStep());
    EXPECT_EQ(LargestSettlement(project), shownDisplacement);
    EXPECT_EQ(StructureNodes(project), shownNodes);
    EXPECT_EQ(LargestStructureForce(project), shownForce);
    opened.View->Visualization()->DrawPlot();
    EXPECT_EQ(opened.RangeLine(), before);
    EXPECT_EQ(RangeLineOf(*ReopenStoredView(*opened.Adapter, damaged.Report, shownStep, shownPhase)), before);

    // Every sound step still opens and shows its values, and the way back
    // to the step shown first gives its values again.
    for (const int step : {1, damaged.Project.LastStep - 1, shownStep}) {
      if (step == damaged.Step || step == project.GetStep()) continue;
      if (damaged.WholePhase && project.PhaseList()->GetPhaseOfStep(step) != nullptr &&
          project.PhaseList()->GetPhaseOfStep(step)->ID() == damaged.Phase)
        continue;
      copy.Boxes.Clear();
      ASSERT_EQ(project.SetStep(step), ceNone) << step;
      EXPECT_TRUE(copy.Boxes.Entries().empty());
      opened.View->Visualization()->DrawPlot();
      EXPECT_EQ(opened.RangeLine().rfind("Maximum value = ", 0), 0u) << opened.RangeLine();
      EXPECT_GT(LargestSettlement(project), 0) << step;
    }
    EXPECT_EQ(project.GetStep(), shownStep);
    EXPECT_EQ(LargestSettlement(project), shownDisplacement);
    EXPECT_EQ(StructureNodes(project), shownNodes);
    EXPECT_EQ(LargestStructureForce(project), shownForce);
    EXPECT_EQ(opened.RangeLine(), before);
  }
}

// The wall's fixed-end anchor: the force along it at a step of load factor
// f is f times this (tension positive), at wall node 689.
constexpr double kAnchorForceAtFullLoad = 67.10142563327953;
constexpr int kAnchorNode = 689;

const model::TStructure& WallAnchor(TOutputProjectManager& project) {
  const model::TStructureList& anchors = project.Data().GetStructureTypeList(model::fsFixedAnchor);
  EXPECT_EQ(anchors.Count(), 1);
  return *anchors.Items(0);
}

void ExpectAnchorAtItsNode(TOutputProjectManager& project, double loadFactor) {
  const model::TStructure& anchor = WallAnchor(project);
  ASSERT_EQ(anchor.NodeCount(), 1);
  ASSERT_NE(anchor.FirstNode(), nullptr);
  EXPECT_EQ(anchor.FirstNode()->ID(), kAnchorNode);
  ASSERT_EQ(anchor.Forces().Count(), 1);
  EXPECT_NEAR(anchor.Forces()[0].GetResult(model::TStructureForces::rtN), loadFactor * kAnchorForceAtFullLoad, 1e-9);
}

// Step 1 of the wall names its anchor's node -689. Opened at step 3, the
// change to it is refused naming the block, and the project shows step 3
// again with its values: its anchor, its deformed mesh, and a stored view
// of the deformed mesh reopened after the refusal; step 2 and step 3 open
// after it as before.
TEST_F(DamagedSteps, ARefusedStepGivesTheStepBeforeBackWithItsValuesAndStoredViews) {
  TFootingCopy copy(kWall2D.Folder, kWall2D.ProjectFile);
  SetStepInteger(copy.Data("data.001"), "FIXANCH", 0, -kAnchorNode);
  TOpened opened(copy, views::kReportDeformedMesh);
  TOutputProjectManager& project = *opened.Project;
  ASSERT_EQ(project.GetStep(), 3);
  ExpectAnchorAtItsNode(project, 1.0);
  const std::string before = opened.RangeLine();
  ASSERT_NE(before.find("Maximum value = "), std::string::npos) << before;
  const double settlement = LargestSettlement(project);

  copy.Boxes.Clear();
  copy.Boxes.DefaultAnswer = runtime::IDYES;
  EXPECT_EQ(project.SetPhase(1), ceDataModelError);
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
  EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Data model status");
  EXPECT_NE(copy.Boxes.Entries()[0].Text.find("Invalid node number -689 in XXX.FIXANCHI"), std::string::npos)
      << copy.Boxes.Entries()[0].Text;

  EXPECT_FALSE(project.HoldsNoStep());
  EXPECT_EQ(project.GetStep(), 3);
  EXPECT_EQ(project.GetPhase(), 2);
  ExpectAnchorAtItsNode(project, 1.0);
  EXPECT_EQ(LargestSettlement(project), settlement);
  opened.View->Visualization()->DrawPlot();
  EXPECT_EQ(opened.RangeLine(), before);
  const std::unique_ptr<views::TStoredView> stored =
      ReopenStoredView(*opened.Adapter, views::kReportDeformedMesh, 3, 2);
  EXPECT_EQ(RangeLineOf(*stored), before);

  copy.Boxes.Clear();
  ASSERT_EQ(project.SetStep(2), ceNone);
  ExpectAnchorAtItsNode(project, 0.5);
  ASSERT_EQ(project.SetStep(3), ceNone);
  ExpectAnchorAtItsNode(project, 1.0);
  EXPECT_EQ(opened.RangeLine(), before);
  EXPECT_TRUE(copy.Boxes.Entries().empty());
}

// Step 1 of the wall names node 0 or a number above the node count for its
// anchor (the anchor is inactive in phase 1): the step opens with the
// anchor kept without a node, which no view, force or table meets; step 3
// gives it its node and force again.
TEST_F(DamagedSteps, AnAnchorTheStepNamesNoNodeForIsKeptWithoutOne) {
  constexpr int kReportFixedAnchorTable = 550;
  for (const std::int32_t none : {0, 692, 100000}) {
    SCOPED_TRACE(none);
    TFootingCopy copy(kWall2D.Folder, kWall2D.ProjectFile);
    SetStepInteger(copy.Data("data.001"), "FIXANCH", 0, none);
    TOpened opened(copy, views::kReportDeformedMesh);
    TOutputProjectManager& project = *opened.Project;
    const std::string before = opened.RangeLine();
    ASSERT_EQ(project.SetPhase(1), ceNone);
    EXPECT_TRUE(copy.Boxes.Entries().empty());
    ASSERT_EQ(project.GetStep(), 1);
    const model::TStructure& anchor = WallAnchor(project);
    EXPECT_EQ(anchor.NodeCount(), 0);
    EXPECT_EQ(anchor.FirstNode(), nullptr);
    EXPECT_EQ(anchor.Forces().Count(), 0);
    for (const model::TStructure* structure : project.Data().StructureList())
      for (const model::TNode* node : structure->Nodes()) ASSERT_NE(node, nullptr) << structure->ID();
    // The views of the step, the anchor's own among them, draw without it.
    opened.View->Visualization()->DrawPlot();
    EXPECT_EQ(opened.RangeLine().rfind("Maximum value = ", 0), 0u) << opened.RangeLine();
    for (const int report : {views::kReportTotalDisplacements, kReportFixedAnchorTable}) {
      if (Report(report) == nullptr) continue;
      visualization::TVisualizationDataModel view(*opened.Adapter, nullptr, Report(report));
      ASSERT_NO_THROW({
        view.Initialize();
        view.Visualization()->DrawPlot();
      });
    }

    ASSERT_EQ(project.SetPhase(2), ceNone);
    ASSERT_EQ(project.GetStep(), 3);
    ExpectAnchorAtItsNode(project, 1.0);
    EXPECT_EQ(opened.RangeLine(), before);
    EXPECT_TRUE(copy.Boxes.Entries().empty());
  }
}

TEST_F(DamagedSteps, AGroupWhoseBlocksTheShownStepLacksIsToldAndNotThereToShow) {
  // Step 3 of the 3D footing lacks one stress component. Shown with its
  // displacements, it opens; a view of its stresses then tells what is
  // missing and shows no values instead of zeros.
  TFootingCopy copy(kFooting3D.Folder, kFooting3D.ProjectFile);
  RemoveBlock(copy.Data("data.003"), "SIG_YY0", files::btDouble);
  TOpened opened(copy, views::kReportTotalDisplacements);
  TOutputProjectManager& project = *opened.Project;
  ASSERT_EQ(project.SetStep(3), ceNone);
  ASSERT_TRUE(copy.Boxes.Entries().empty());

  copy.Boxes.Clear();
  visualization::TVisualizationDataModel stresses(*opened.Adapter, nullptr, Report(kReportCartesianStress));
  stresses.Initialize();
  stresses.Visualization()->DrawPlot();
  stresses.Visualization()->DrawPlot();
  ASSERT_EQ(copy.Boxes.Entries().size(), 1u) << "told once, not at every drawing";
  EXPECT_NE(copy.Boxes.Entries()[0].Text.find("Step 3 of phase 2: data.003 holds no stresses (SIG_YY0)"),
            std::string::npos)
      << copy.Boxes.Entries()[0].Text;
  EXPECT_FALSE(project.Data().ResultData().IsContourTypePresent(model::ctSigyyE));
  const std::string range = stresses.DetermineTitleText()[1];
  EXPECT_EQ(range.find("Uniform value of"), std::string::npos) << range;
  EXPECT_EQ(range.find("Maximum value"), std::string::npos) << range;

  // Another step has them again.
  copy.Boxes.Clear();
  ASSERT_EQ(project.SetStep(4), ceNone);
  stresses.ReInitialize();
  stresses.Visualization()->DrawPlot();
  EXPECT_TRUE(copy.Boxes.Entries().empty());
  EXPECT_TRUE(project.Data().ResultData().IsContourTypePresent(model::ctSigyyE));
  EXPECT_EQ(stresses.DetermineTitleText()[1].rfind("Maximum value = ", 0), 0u) << stresses.DetermineTitleText()[1];
}

// A quantity the shown step lacks, or that a model opened without a step
// (its generated mesh) has none of, answers "No results" in every view
// made of it: a fresh view, a view switched to it through its result menu
// (which had the range of the displacements before), and the views derived
// from it (the principal stresses of the lacking stresses). Never a range
// of +-10^99, never a failed data query.
TEST_F(DamagedSteps, AQuantityNotThereSaysNoResultsInEveryViewOfIt) {
  constexpr int kReportEffectivePrincipalStresses = 244;
  struct TCase {
    const char* Name;
    TProject Project;
    model::TCallType CallType;
    int Step;  // -1: as opened
    const char* Block;
    std::vector<int> Reports;
  };
  const std::vector<TCase> cases = {
      {"3D step without SIG_XX0",
       kFooting3D,
       CallType(10),
       3,
       "SIG_XX0",
       {kReportEffectivePrincipalStresses, kReportCartesianStress}},
      {"2D step without SOILSTP",
       kFooting2D,
       CallType(10),
       3,
       "SOILSTP",
       {kReportEffectivePrincipalStresses, kReportCartesianStress}},
      {"2D generated mesh",
       kFooting2D,
       model::TCallType::GeneratedMesh,
       -1,
       nullptr,
       {views::kReportTotalDisplacements, kReportEffectivePrincipalStresses}},
      {"3D generated mesh",
       kFooting3D,
       model::TCallType::GeneratedMesh,
       -1,
       nullptr,
       {views::kReportTotalDisplacements, kReportEffectivePrincipalStresses}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFootingCopy copy(c.Project.Folder, c.Project.ProjectFile);
    if (c.Block != nullptr) RemoveBlock(copy.Data("data.003"), c.Block, files::btDouble);
    std::unique_ptr<TOutputProjectManager> project = copy.NewProject(c.CallType);
    ASSERT_TRUE(project->InitializeProject(c.CallType == model::TCallType::GeneratedMesh ? 0 : -1))
        << (copy.Boxes.Entries().empty() ? "" : copy.Boxes.Entries()[0].Text);
    TOutputVisualizationProject adapter(*project);
    if (c.Step >= 0) {
      ASSERT_EQ(project->SetStep(c.Step), ceNone);
    }
    for (const int report : c.Reports) {
      SCOPED_TRACE(report);
      visualization::TVisualizationDataModel fresh(adapter, nullptr, Report(report));
      ASSERT_NO_THROW({
        fresh.Initialize();
        fresh.Visualization()->DrawPlot();
      });
      EXPECT_EQ(fresh.DetermineTitleText()[1], "No results");
      // A view that showed values first (the mesh of a generated mesh).
      const int before = c.CallType == model::TCallType::GeneratedMesh ? views::kReportConnectivityPlot
                                                                       : views::kReportTotalDisplacements;
      visualization::TVisualizationDataModel switched(adapter, nullptr, Report(before));
      switched.Initialize();
      switched.Visualization()->DrawPlot();
      ASSERT_NO_THROW({
        views::ShowReport(switched, *Report(report), 0, true);
        switched.Visualization()->DrawPlot();
      });
      EXPECT_EQ(switched.DetermineTitleText()[1], "No results");
      EXPECT_FALSE(switched.DisplayManager().LegendData().HasValidRange(true));
    }
    for (const auto& box : copy.Boxes.Entries())
      EXPECT_EQ(box.Text.find("Data-query failed"), std::string::npos) << box.Text;
  }
}

// The top cluster of the 3D footing inactive at its last step: the title's
// maximum is that of what the view draws, the nodes of the active
// elements, not of the nodes only the inactive ones have.
TEST_F(DamagedSteps, TheExtremesOfA3DStepFollowItsActivity) {
  TFootingCopy copy(kFooting3D.Folder, kFooting3D.ProjectFile);
  {
    files::TBinaryFile step(copy.Data("data.004").string(), true);
    // Elements 1 to 300 are cluster 1, the top 2 m.
    for (int e = 0; e < 300; ++e) step.SetIntValue("FSSOILS", e, -1);
    step.SaveAsBinary(copy.Data("data.004").string());
  }
  TOpened opened(copy, views::kReportDeformedMesh);
  TOutputProjectManager& project = *opened.Project;
  ASSERT_EQ(project.GetStep(), 4);
  const results::TBufNodeVectorData& u = project.Data().ResultData().GetVectorContourBuffer(model::ctUtot);
  const auto length = [&u](const model::TNode& node) {
    const geometry::TVrkPointRec v = u.GetVector(node.ID());
    return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  };
  double active = 0, everywhere = 0;
  std::set<std::int32_t> activeNodes;
  for (const model::TSoilElem* element : project.Data().SoilElementList()) {
    for (const model::TNode* node : element->Nodes()) {
      if (node->SoilMiddleNode()) continue;
      everywhere = std::max(everywhere, length(*node));
      if (!element->IsActive()) continue;
      activeNodes.insert(node->ID());
      active = std::max(active, length(*node));
    }
  }
  ASSERT_LT(active, everywhere);
  const visualization::TDisplayManager& display = opened.View->DisplayManager();
  EXPECT_DOUBLE_EQ(display.MaxDisplayedValue(), active);
  EXPECT_EQ(activeNodes.count(display.MeshPointNumberMaxValue()), 1u) << display.MeshPointNumberMaxValue();
  EXPECT_NE(opened.RangeLine().find("at Node " + std::to_string(display.MeshPointNumberMaxValue()) + ")"),
            std::string::npos)
      << opened.RangeLine();
}

// The working files a user's changes are kept in, each damaged after a
// session wrote it: told at opening with its file, never written without a
// change, and kept beside the new one as ".unread" when one is written.
TEST_F(DamagedSteps, DamagedWorkingFilesAreToldAtOpeningAndKept) {
  const auto addLabel = [](TOutputProjectManager& project) {
    auto label = std::make_unique<plot::TLabelAnnotation>();
    label->SetPosition(std::make_unique<plot::TStaticAnnotationPoint>(geometry::TVrkPointRec{4, 5, 0}));
    project.GlobalPlotAnnotations().Add(std::move(label));
  };
  int nextNode = 100;
  const auto addPoint = [&nextNode](TOutputProjectManager& project) {
    project.CurvePoints()->PostCalc().AddIfNotExists(model::TPointVariant(project.Data().Nodes().Get(nextNode++)));
  };
  const auto addLine = [](TOutputProjectManager& project) {
    results::TObservableCenterLines& lines = project.CenterLines()->CenterLines();
    lines.Add(results::TCenterLineHelper::PointsToCenterLine({{4, 4.5, 0}, {16, 4.5, 0}}, lines.GetObjectManager(),
                                                             results::TCenterLineType::cltManual, false, 0)
                  .release());
  };
  struct TCase {
    const char* Name;
    std::function<std::string(TOutputProjectManager&)> FileOf;
    std::function<void(TOutputProjectManager&)> Change;
    std::function<std::string(const std::string&)> Damage;
    const char* Caption;
    std::string Problem;
  };
  const std::vector<TCase> cases = {
      {"annotations with bytes after their end", [](TOutputProjectManager& p) { return p.ProjectDir().ANT(); },
       addLabel, [](const std::string& bytes) { return bytes + "<Annotation>lost</Annotation>"; }, "Plot annotations",
       "it holds an element <Annotation> after the plot annotations"},
      {"annotations holding another element", [](TOutputProjectManager& p) { return p.ProjectDir().ANT(); }, addLabel,
       [](const std::string& bytes) {
         std::string damaged = bytes;
         damaged.insert(damaged.find("<Annotation"), "<Note>the user's own</Note>");
         return damaged;
       },
       "Plot annotations", "it holds an element <Note> among the plot annotations, which is not read"},
      {"curve points in an empty file", [](TOutputProjectManager& p) { return p.ProjectDir().NSL(); }, addPoint,
       [](const std::string&) { return std::string(); }, "Curve points",
       "the file could not be read completely: it is empty"},
      {"annotations over the size bound", [](TOutputProjectManager& p) { return p.ProjectDir().ANT(); }, addLabel,
       [](const std::string& bytes) { return bytes + std::string((std::size_t{32} << 20) + 1 - bytes.size(), ' '); },
       "Plot annotations", "it holds 33554433 bytes; at most 33554432 are read"},
      {"curve points over the size bound", [](TOutputProjectManager& p) { return p.ProjectDir().NSL(); }, addPoint,
       [](const std::string& bytes) { return bytes + std::string((std::size_t{32} << 20) + 1 - bytes.size(), ' '); },
       "Curve points", "the file could not be read completely: it holds 33554433 bytes; at most 33554432 are read"},
      {"annotations with text after their end", [](TOutputProjectManager& p) { return p.ProjectDir().ANT(); }, addLabel,
       [](const std::string& bytes) { return bytes + "more of the user's file"; }, "Plot annotations",
       "it holds bytes after the end of the plot annotations"},
      {"curve points with text after their end", [](TOutputProjectManager& p) { return p.ProjectDir().NSL(); },
       addPoint, [](const std::string& bytes) { return bytes + "more of the user's file"; }, "Curve points",
       "the file could not be read completely"},
      {"centre lines cut short", [](TOutputProjectManager& p) { return p.ProjectDir().CenterLinesToRead(".vrkml"); },
       addLine, [](const std::string& bytes) { return bytes.substr(0, bytes.size() * 6 / 10); }, "Center lines", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFootingCopy copy;
    std::string file;
    {
      std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
      c.Change(*project);
    }
    {
      std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(10));
      file = c.FileOf(*project);
    }
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::string damaged = c.Damage(files::testing::ReadFileBytes(file));
    files::testing::WriteFileBytes(file, damaged);
    copy.Boxes.Clear();
    copy.Open(CallType(10), -1).reset();
    ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(copy.Boxes.Entries()[0].Caption, c.Caption);
    EXPECT_NE(copy.Boxes.Entries()[0].Text.find(file + ": " + c.Problem), std::string::npos)
        << copy.Boxes.Entries()[0].Text;
    EXPECT_EQ(files::testing::ReadFileBytes(file), damaged);
    EXPECT_FALSE(fs::exists(file + ".unread"));

    {
      std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
      c.Change(*project);
    }
    ASSERT_TRUE(fs::exists(file + ".unread"));
    EXPECT_EQ(files::testing::ReadFileBytes(file + ".unread"), damaged);
    EXPECT_NE(files::testing::ReadFileBytes(file), damaged);
  }
}

// The intermediate results of a running calculation: a project they cannot
// be shown of is told, with the file that could not be read.
TEST_F(DamagedSteps, IntermediateResultsSayWhatTheyCouldNotRead) {
  {
    // Without the kernel's file of its first step, which names the phase.
    TFootingCopy copy;
    EXPECT_FALSE(copy.NewProject(model::TCallType::PreviewIntermediateResults)->InitializeProject(-1));
    ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(copy.Boxes.Entries()[0].Text,
              "The phase being calculated could not be read from " + copy.Data("data.001.cxx").string());
  }
  {
    // A damaged project information file.
    TFootingCopy copy;
    files::TBinaryFile curves;
    curves.SetIntValue("GENERAL", 0, 2);
    curves.SetIntValue("GENERAL", 1, 0);
    curves.SaveAsBinary(copy.Data("data.001.cxx").string());
    files::testing::WriteFileBytes(copy.Data("data.opi"), "[General]\nbroken");
    files::testing::WriteFileBytes(copy.ProjectFile(), "[General]\nbroken");
    EXPECT_FALSE(copy.NewProject(model::TCallType::PreviewIntermediateResults)->InitializeProject(-1));
    ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
    EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Error");
    EXPECT_FALSE(copy.Boxes.Entries()[0].Text.empty());
  }
}

const model::TStructure& OnlyStructure(TOutputProjectManager& project, model::TStructureType type) {
  const model::TStructureList& list = project.Data().GetStructureTypeList(type);
  EXPECT_EQ(list.Count(), 1);
  return *list.Items(0);
}

tables::TColumn* ColumnOf(tables::TTableManager& manager, const std::string& header) {
  for (int c = 0; c < manager.ColumnList().Count(); ++c)
    if (manager.ColumnList().Items(c)->Header() == header) return manager.ColumnList().Items(c);
  return nullptr;
}

// The rows of the project's table of a structure kind: the node of each
// row and the value of the column of "contourType".
std::vector<std::pair<std::int32_t, double>> TableRows(TOutputTableProject& tables, int report,
                                                       model::TModelComponentType component,
                                                       const model::TStructure& structure,
                                                       model::TContourType contourType) {
  const std::vector<std::int32_t> shown{structure.GlobalID()};
  tables::TTableDataStructures table(tables, Report(report), {component}, &shown);
  tables::TTableManager manager;
  table.Fill(manager, nullptr);
  tables::TColumn* node = ColumnOf(manager, "Node");
  tables::TColumn* value = ColumnOf(manager, model::ContourTypeColumnHeaders()[contourType]);
  std::vector<std::pair<std::int32_t, double>> rows;
  if (manager.AllRowCount() > 0 && (node == nullptr || value == nullptr)) {
    ADD_FAILURE() << "no column of the node or the value in table " << report;
    return rows;
  }
  for (int r = 0; r < manager.AllRowCount(); ++r)
    rows.emplace_back(node->ColumnDataAdaptor()->AsInteger(node->GetItems(r)), value->GetAsDouble(r));
  return rows;
}

// The 3D footing with a point support and an anchor whose step files name
// their nodes, some none (0, or a number above the node count of 1331):
// at every step, visited in an order of their own, the support and the
// anchor hold the nodes their step names and no other (never a node of the
// step shown before), the tables of both list those nodes with the step's
// forces, and the model view and a structures view of them draw; a step
// that names a node again gives it back.
TEST_F(DamagedSteps, A3DSupportAndAnchorHoldTheNodesTheirStepNames) {
  constexpr int kReportSpringForces = 355;
  constexpr int kReportNodeToNodeAnchors = 493;
  const std::map<int, TStepNodes> named = {
      {0, {kSupportNode, kAnchorTop, kAnchorFoot}},
      {1, {kSupportNode, kAnchorTop, kAnchorFoot}},
      {2, {0, 0, kAnchorFoot}},
      {3, {kSupportNode + 1, kAnchorTop, 1332}},
      {4, {100000, kAnchorTop + 1, kAnchorFoot + 1}},
  };
  TFootingCopy copy(kFooting3D.Folder, kFooting3D.ProjectFile);
  AddSupportAndAnchor(copy, [&named](int step) { return named.at(step); });
  TOpened opened(copy, views::kReportTotalDisplacements);
  TOutputProjectManager& project = *opened.Project;
  TOutputTableProject tables(project, *opened.Adapter);
  const auto expected = [](std::initializer_list<std::int32_t> ids) {
    std::vector<std::int32_t> named;
    for (const std::int32_t id : ids)
      if (id >= 1 && id <= 1331) named.push_back(id);
    return named;
  };
  for (const int step : {4, 2, 1, 3, 2, 0, 4}) {
    SCOPED_TRACE(step);
    ASSERT_EQ(project.SetStep(step), ceNone);
    EXPECT_TRUE(copy.Boxes.Entries().empty());
    ASSERT_EQ(project.GetStep(), step);
    const TStepNodes& nodes = named.at(step);
    for (const model::TStructure* structure : project.Data().StructureList())
      for (const model::TNode* node : structure->Nodes()) ASSERT_NE(node, nullptr) << structure->ID();

    const model::TStructure& support = OnlyStructure(project, model::fsPointSupport);
    const std::vector<std::int32_t> supportNodes = expected({nodes.Support});
    EXPECT_EQ(NodeIDs(support), supportNodes);
    EXPECT_EQ(support.Forces().Count(), support.NodeCount());
    EXPECT_EQ(support.PSForce(), SpringForceOfStep(step));
    std::vector<std::pair<std::int32_t, double>> rows;
    for (const std::int32_t id : supportNodes) rows.emplace_back(id, SpringForceOfStep(step));
    EXPECT_EQ(TableRows(tables, kReportSpringForces, model::esPointSupport, support, model::ctSpringForce), rows);

    const model::TStructure& anchor = OnlyStructure(project, model::fsNodeToNodeAnchor);
    const std::vector<std::int32_t> anchorNodes = expected({nodes.Top, nodes.Foot});
    EXPECT_EQ(NodeIDs(anchor), anchorNodes);
    ASSERT_EQ(anchor.Forces().Count(), anchor.NodeCount());
    rows.clear();
    for (int j = 0; j < anchor.NodeCount(); ++j) {
      EXPECT_EQ(anchor.Forces()[j].NodeID(), anchorNodes[j]);
      EXPECT_EQ(anchor.Forces()[j].GetResult(model::TStructureForces::rtN), AnchorForceOfStep(step));
      rows.emplace_back(anchorNodes[j], AnchorForceOfStep(step));
    }
    EXPECT_EQ(TableRows(tables, kReportNodeToNodeAnchors, model::esNodeToNodeAnchor, anchor, model::ct3DAnchorForce),
              rows);

    // The views of the step draw what the structures have.
    EXPECT_NE(opened.RangeLine(), "No results");
    const std::vector<std::int32_t> both{support.GlobalID(), anchor.GlobalID()};
    visualization::TVisualizationDataStructures view(*opened.Adapter, nullptr,
                                                     {model::esPointSupport, model::esNodeToNodeAnchor}, &both);
    ASSERT_NO_THROW({
      view.Initialize();
      view.Visualization()->DrawPlot();
    });
  }
}

}  // namespace
}  // namespace vrk::app::damaged_steps_test
