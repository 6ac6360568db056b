// The information tables and model tables built over hand-set parts of the
// reference projects: safety information (a participating cluster without
// elements adds nothing), connections in 2D and 3D, rigid-body
// configurations and results (one row per name, sorted by the installed
// collation), input nodes, structures per phase, moving loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/phases/gen_info.h"
#include "model/structures/rigid_body.h"
#include "model/structures/safety_data.h"
#include "model/structures/structure_connection.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "tables/info/info_tables.h"
#include "tables/model/load_tables.h"
#include "tables/model/model_tables.h"
#include "tables/model/rigid_body_rows.h"
#include "tables/tests/footing_project.h"

namespace vrk::tables {
namespace {

using testing::TFootingProject;

// Opened by the active-structures test alone; the other tests here work on the footing.
const results::data_loader_testing::TProjectFiles kInfoWall2D{"wall2d", "wall2d.v2dx", "wall2d.v2dxdat", false};

// The texts of one column (by header) of a prepared sub-table, in display
// order.
std::vector<std::string> InfoColumnTexts(TTabelDataModel& table, int subTable, const std::string& header) {
  // Prepared before the row count is read, since the rows and their order are taken from the
  // manager afterwards. A header that no column carries gives an empty result, and two columns
  // with the same header would have their texts appended one after the other.
  table.PrepareTable(subTable);
  TTableManager& manager = table.TableManager(subTable);
  std::vector<std::string> texts;
  for (int c = 0; c < manager.ColumnList().Count(); ++c) {
    TColumn* column = manager.GetMappedColumn(c);
    if (column->Header() != header) continue;
    for (int r = 0; r < manager.GetRowCount(); ++r) {
      // The formatter is set by display column and display row, but the text is asked by the
      // mapped row index. Mixing up the two numberings would go unnoticed until a table is sorted.
      manager.SetColumnFormatterValue(c, r);
      texts.push_back(column->GetAsString(manager.GetMappedRowIndex(r)));
    }
  }
  return texts;
}

// Reads the column list in its own order and prepares no rows, so it can be called before
// PrepareTable.
std::vector<std::string> InfoHeaders(TTabelDataModel& table, int subTable) {
  std::vector<std::string> headers;
  TTableManager& manager = table.TableManager(subTable);
  for (int c = 0; c < manager.ColumnList().Count(); ++c) headers.push_back(manager.ColumnList().Items(c)->Header());
  return headers;
}

// The sub-table captioned "caption"; -1 when there is none.
int SubTableOf(const TTabelDataModel& table, const std::string& caption) {
  // The first match wins. Callers check the result against 0 before using it as an index, because
  // TableManager is then called with it.
  for (int i = 0; i < table.NrTabels(); ++i)
    if (table.TableManager(i).Caption() == caption) return i;
  return -1;
}

// The first texts of the children of a node.
std::vector<std::string> ChildCaptions(const TTreeNodeInfo& node) {
  // Each child needs at least one text, as front() on an empty list is undefined.
  std::vector<std::string> captions;
  for (int i = 0; i < node.ChildCount(); ++i) captions.push_back(node.GetChild(i)->Strings().front());
  return captions;
}

// ---- safety ----

TEST(InfoTablesTest, SafetyInformationListsTheParticipatingSoilOnceEachAndSkipsEmptyClusters) {
  TFootingProject project(2, 1);
  results::TDataModel& dataModel = *project.DataModel();
  model::TClusterList& clusters = dataModel.Clusters();
  ASSERT_EQ(clusters.Count(), 2);
  // A third cluster without elements takes part too.
  clusters.Add(std::make_unique<model::TCluster>(3, nullptr));
  ASSERT_EQ(clusters.Items(2).SoilElemList().Count(), 0);
  // Items counts from 0 while the cases below name clusters by number from 1: the sand is Items(0)
  // and cluster 1, the clay is Items(1) and cluster 2.
  const model::TSoilElem* sand = clusters.Items(0).SoilElemList().Items(0);
  const model::TSoilElem* clay = clusters.Items(1).SoilElemList().Items(0);

  struct TCase {
    const char* Name;
    std::vector<std::int32_t> Clusters;
    std::vector<const model::TSoilElem*> FirstElements;
  };
  // The first case names the clusters as 2, 3, 1 but expects sand before clay, so the order must
  // come from the model and not from the selection. Cluster 3 has no element, so it never appears
  // among the expected first elements.
  const TCase cases[] = {
      {"both layers and the empty cluster", {2, 3, 1}, {sand, clay}},
      {"the clay", {2}, {clay}},
      {"only the empty cluster", {3}, {}},
  };
  model::TModel* entities = project.EntityModel();
  ASSERT_NE(entities, nullptr);
  for (const TCase& c : cases) {
    // The safety data belongs to the project, which all cases share, so the previous selection is
    // cleared before the next one is set. The builder is made after that, once per case.
    dataModel.SafetyData().Reset();
    dataModel.SafetyData().Initialize(clusters, c.Clusters, {});
    TSafetyDataInfoBuilder builder(project);
    // The entities named are the first parents of each cluster's first
    // element, in model order.
    std::vector<std::string> expected;
    // The expected captions are looked up through the entity registry, so the test does not depend
    // on the wording of the descriptions. The parent count is checked first because GetParent(0)
    // needs a parent to return.
    for (const model::TSoilElem* first : c.FirstElements) {
      const model::TEntity* entity = entities->EntityRegistry().GetInternalEntity(*first);
      ASSERT_NE(entity, nullptr);
      ASSERT_GT(entity->ParentsCount(), 0);
      expected.push_back(entity->GetParent(0)->GetDescription());
    }
    // Three clusters give two entities in the first case, and the empty cluster alone gives none.
    EXPECT_EQ(builder.GetParticipatingEntities(model::fsSoil).size(), c.FirstElements.size()) << c.Name;
    const auto root = builder.Build();
    EXPECT_EQ(root->Description(), "Safety information");
    // With nothing to list, the tree must have no group at all, not a "Soil" header without rows.
    if (expected.empty()) {
      EXPECT_EQ(root->ChildCount(), 0) << c.Name;
      continue;
    }
    // One group: its header row carries the group caption and holds the
    // entities.
    ASSERT_EQ(root->ChildCount(), 1) << c.Name;
    const TTreeNodeInfo& group = *root->GetChild(0);
    EXPECT_EQ(group.Strings().front(), "Soil") << c.Name;
    EXPECT_EQ(ChildCaptions(group), expected) << c.Name;
  }
  // No structure of the footing takes part.
  TSafetyDataInfoBuilder builder(project);
  // The selection of the last case is still in force here; the third argument of Initialize was
  // empty in each case.
  EXPECT_TRUE(builder.GetParticipatingEntities(model::fsPlate2D).empty());
}

// ---- connections ----

TEST(InfoTablesTest, ConnectionsInformationIn2DAnd3D) {
  for (const bool is3D : {false, true}) {
    TFootingProject project(2, 1,
                            is3D ? results::data_loader_testing::kFooting3D : results::data_loader_testing::kFooting2D);
    results::TDataModel& dataModel = *project.DataModel();
    model::TNode* node = dataModel.Nodes().Get(1);
    ASSERT_NE(node, nullptr);
    // Hands the connection to the structure list and returns its pair for filling in afterwards.
    // Moving the unique_ptr passes on the ownership but leaves the connection at its address, so
    // the pointer taken before the move still refers to the listed object. Without a pair the
    // result is null, and the one call that asks for none ignores it.
    const auto add = [&](std::uint8_t type, bool withPair) -> model::TConnectionNodePair* {
      // The 3D branch is converted to the base pointer explicitly, since unique_ptrs to the two
      // derived types have no common type for the conditional operator; the 2D branch then
      // converts by itself.
      std::unique_ptr<model::TStructureConnection> connection =
          is3D ? std::unique_ptr<model::TStructureConnection>(std::make_unique<model::TStructureConnection3D>(type))
               : std::make_unique<model::TStructureConnection2D>(type);
      model::TConnectionNodePair* pair = withPair ? &connection->AddNodePair(node, node) : nullptr;
      dataModel.StructureList().Add(std::move(connection));
      return pair;
    };
    // A plate-plate connection first, then a beam-plate one, and one with
    // no node pairs, which is left out.
    model::TConnectionNodePair& platePlate = *add(model::TStructureConnection::kPlatePlate, true);
    // The freedom codes can be read off the texts expected below: 0 is Fixed, 1 Free, 2 Elastic
    // and 3 Elastoplastic. In 2D the first component is shown, so this pair reads "Free" and the
    // beam-plate one, with 2, "Elastic".
    platePlate.RotationFreedom = {1, 0, 0};
    platePlate.TranslationFreedom = {0, 2, 3};
    model::TConnectionNodePair& beamPlate = *add(model::TStructureConnection::kBeamPlate, true);
    beamPlate.RotationFreedom = {2, 1, 0};
    beamPlate.RotationStiffness = {1500, 0, 0};
    beamPlate.RotationMaximalMoment = {25, 0, 0};
    beamPlate.ActualBendingMoment = {-12.5, 0, 0};
    beamPlate.CustomTotalRotation = {0.25, 0, 0};
    add(model::TStructureConnection::kBeamPlate, false);
    // Run once after the last Add and before a builder reads the model, as in the other tests here
    // that add structures.
    dataModel.FillStructureTypeList();

    const std::unique_ptr<TRootTreeNodeInfo> root =
        is3D ? TConnectionsInfoBuilder3D(project).Build() : TConnectionsInfoBuilder2D(project).Build();
    EXPECT_EQ(root->Description(), "Connections information");
    // The beam-plate group first, whatever the model's order; each with
    // its header row and one row per connection, numbered from 1.
    ASSERT_EQ(ChildCaptions(*root), (std::vector<std::string>{"Beam-plate connections", "Plate-plate connections"}))
        << is3D;
    const TTreeNodeInfo& beams = *root->GetChild(0);
    const TTreeNodeInfo& plates = *root->GetChild(1);
    // Two beam-plate connections were added, but the one without node pairs takes up no row and no
    // number.
    ASSERT_EQ(ChildCaptions(beams), std::vector<std::string>{"Connection 1"}) << is3D;
    ASSERT_EQ(ChildCaptions(plates), std::vector<std::string>{"Connection 1"}) << is3D;
    const TTreeNodeInfo& beam = *beams.GetChild(0);
    const TTreeNodeInfo& plate = *plates.GetChild(0);
    if (!is3D) {
      EXPECT_EQ(beams.Strings(),
                (std::vector<std::string>{"Beam-plate connections", "Freedom", "Stiffness", "Maximal bending moment",
                                          "Actual bending moment", "Total rotation", "Phase rotation",
                                          "Incremental rotation"}));
      // The header has eight texts and the connection row five: its row ends at the actual bending
      // moment, and the rotations stand in the rows of its two parts.
      ASSERT_EQ(beam.Strings().size(), 5u);
      EXPECT_EQ(beam.Strings()[1], "Elastic");
      // Force times length per radian per length; force times length per
      // length, in the project's units.
      const model::TGenInfo& units = dataModel.GenInfo();
      const std::string force = units.UnitTypeToString(model::utForce);
      const std::string length = units.UnitTypeToString(model::utDistance);
      // Expected texts are made with the project's own unit names, so the test pins the value, the
      // unit's composition and the column, whatever units the footing uses.
      EXPECT_EQ(beam.Strings()[2], TInfoTableBuilder::FormatValueWithUnit(1500, force + length + "/rad/" + length));
      EXPECT_EQ(beam.Strings()[3], TInfoTableBuilder::FormatValueWithUnit(25, force + length + "/" + length));
      EXPECT_EQ(beam.Strings()[4], TInfoTableBuilder::FormatValueWithUnit(-12.5, force + length + "/" + length));
      EXPECT_EQ(plate.Strings()[1], "Free");
      // The parts' rotations in the last three columns.
      ASSERT_EQ(ChildCaptions(beam), (std::vector<std::string>{"Custom part", "Reference part"}));
      const std::vector<std::string>& custom = beam.GetChild(0)->Strings();
      ASSERT_EQ(custom.size(), 8u);
      EXPECT_EQ(custom[1], "");
      // Column 5 is "Total rotation". Comparing four characters leaves the further digits and the
      // unit open.
      EXPECT_EQ(custom[5].substr(0, 4), "0.25") << custom[5];
    } else {
      // In 3D the table is turned: the columns are the axes, and each freedom kind gets a row of
      // its own under the connection. Rotation codes 2, 1, 0 therefore read Elastic, Free, Fixed
      // from left to right.
      EXPECT_EQ(beams.Strings(), (std::vector<std::string>{"Beam-plate connections", "Axis 1", "Axis 2", "Axis 3"}));
      ASSERT_EQ(ChildCaptions(beam), (std::vector<std::string>{"Translation freedom", "Rotation freedom"}));
      EXPECT_EQ(beam.GetChild(1)->Strings(),
                (std::vector<std::string>{"Rotation freedom", "Elastic", "Free", "Fixed"}));
      EXPECT_EQ(plate.GetChild(0)->Strings(),
                (std::vector<std::string>{"Translation freedom", "Fixed", "Elastic", "Elastoplastic"}));
    }
  }
}

// ---- rigid bodies ----

// A rigid body's name: the description of its entity's first parent.
class TRigidBodyName : public model::TEntityCollection {
 public:
  TRigidBodyName(model::TSharedEntityData& shared, std::string description)
      : TEntityCollection(shared), FDescription(std::move(description)) {}
  std::string GetDescription() const override { return FDescription; }

 protected:
  std::string ComputeName() const override { return FDescription; }
  // Left empty, so the collection holds just the entity that the fixture adds to it.
  void CreateChildren() override {}

 private:
  std::string FDescription;
};

// The footing with four rigid-body structures of three bodies: "Body_b"
// (made of two), "Block" and "body".
class RigidBodyTablesTest : public ::testing::Test {
 protected:
  // Builds the results, configurations and structures first, fills the type lists, and then gives
  // the entity of each structure a named parent. The tables and the tree take their row names from
  // those parents, so the tests need all these steps done.
  RigidBodyTablesTest() : Project(2, 1) {
    results::TDataModel& dataModel = *Project.DataModel();
    const char* names[] = {"Body_b", "Block", "Body_b", "body"};
    for (int i = 0; i < 4; ++i) {
      // The structures keep plain pointers to results and configurations. Holding these through
      // unique_ptr keeps their addresses fixed when the vectors grow; results stored by value
      // would move and leave the earlier structures with dangling pointers.
      Results.push_back(std::make_unique<model::TRigidBodyResult>(i + 1));
      model::TRigidBodyResult& result = *Results.back();
      result.Coordinate = {1.0 + i, 2.0, 0};
      result.TotalDisplacement = {0.003, -0.004, 0};
      // X is always 1e20, the value shown as "Free". Y differs per structure, 0, 0.5, 1 and 1.5,
      // so a later text tells which structure a row came from.
      result.PrescribedDisplacement = {1e20, i * 0.5, 0};
      // Reference position, then per axis condition, force, displacement,
      // condition, moment, rotation.
      std::vector<double> values = {10.0 + i, 5, 0};
      for (int axis = 0; axis < 3; ++axis) {
        const double at = axis + 1;
        // Six values per axis after the three coordinates, 21 in all. For the third axis, at = 3
        // gives 0, 300, 0.03, 1, 30, 1.5.
        values.insert(values.end(), {0, 100 * at, 0.01 * at, 1, 10 * at, 0.5 * at});
      }
      // Starts at 0 again in each pass, because each body has a value vector of its own.
      int offset = 0;
      Configurations.push_back(std::make_unique<model::TRigidBodyConfiguration>(values, offset));
      Bodies.push_back(dataModel.StructureList().Add(
          std::make_unique<model::TStructureRigidBody>(i + 1, &result, Configurations.back().get())));
    }
    dataModel.FillStructureTypeList();
    model::TModel* entities = Project.EntityModel();
    // Fatal gtest assertions cannot be used in a constructor, so a failed lookup just returns.
    // Named then stays false, and each test asserts it first.
    if (entities == nullptr) return;
    for (int i = 0; i < 4; ++i) {
      model::TEntity* entity = entities->EntityRegistry().GetInternalEntity(*Bodies[static_cast<std::size_t>(i)]);
      if (entity == nullptr) return;
      auto* name = new TRigidBodyName(entity->SharedData(), names[i]);
      // The two "Body_b" structures get separate parents with equal texts, so the rows can be
      // merged by name but not by parent object.
      name->AddChild(entity);
    }
    Named = true;
  }
  // The collation is set globally and would carry over into later tests. Resetting it here also
  // covers a test that leaves early through a fatal assertion.
  ~RigidBodyTablesTest() override { SetNameCollation(nullptr); }

  // Declared before Project on purpose of lifetime: members are destroyed in reverse order, so the
  // project with its structures goes before the results and configurations they point to.
  std::vector<std::unique_ptr<model::TRigidBodyResult>> Results;
  std::vector<std::unique_ptr<model::TRigidBodyConfiguration>> Configurations;
  std::vector<model::TStructure*> Bodies;
  TFootingProject Project;
  bool Named = false;
};

TEST_F(RigidBodyTablesTest, OneRowPerNameSortedByTheInstalledCollation) {
  ASSERT_TRUE(Named);
  model::TEntityRegistry& registry = Project.EntityModel()->EntityRegistry();
  const model::TStructureList& bodies = Project.DataModel()->GetStructureTypeList(model::fsRigidBody);
  // All four structures are listed here; merging the two of the same name is left to
  // CreateRowDataList.
  ASSERT_EQ(bodies.Count(), 4);
  // Code-unit order: capitals first; "_" written "\_"; the second part of
  // "Body_b" adds no row, the first gives it its results.
  auto rows = CreateRowDataList(bodies, registry);
  std::vector<std::string> names;
  for (const auto& row : rows) names.push_back(row->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Block", "Body\\_b", "body"}));
  EXPECT_EQ(rows[1]->RigidBodyResult, Results[0].get());
  EXPECT_EQ(rows[1]->RigidBodyConfiguration, Configurations[0].get());
  // Another collation, another order: by length, then code units.
  SetNameCollation([](const std::string& a, const std::string& b) {
    // Returns a negative, zero or positive number like compare. "body" has four characters,
    // "Block" five and "Body_b" six, so length alone decides here.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
  });
  rows = CreateRowDataList(bodies, registry);
  names.clear();
  for (const auto& row : rows) names.push_back(row->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"body", "Block", "Body\\_b"}));
  // Back to code-unit order before the table is made, which is why "Block" comes first again
  // below.
  SetNameCollation(nullptr);

  // The results table: a row per body in every sub-table, "Free" for a
  // prescribed displacement from 1e20 on.
  auto table = TTabelDataModel::Make<TTableDataRigidBodyResults>(Project);
  EXPECT_EQ(table->Caption(), "Rigid body results, Phase (1/2)");
  for (int t = 0; t < table->NrTabels(); ++t) EXPECT_EQ(table->SubTable(t).RowCount(), 3) << t;
  const int coordinates = SubTableOf(*table, "Coordinates");
  ASSERT_GE(coordinates, 0);
  EXPECT_EQ(InfoHeaders(*table, coordinates).front(), "Name");
  EXPECT_EQ(InfoColumnTexts(*table, coordinates, "Name"), (std::vector<std::string>{"Block", "Body\\_b", "body"}));
  const int prescribed = SubTableOf(*table, "Prescribed displacements");
  ASSERT_GE(prescribed, 0);
  EXPECT_EQ(InfoColumnTexts(*table, prescribed, "u_x"), (std::vector<std::string>{"Free", "Free", "Free"}));
  // The rows are Block, Body_b and body, made as structures 1, 0 and 3 counted from 0, so Y reads
  // 0.5, 0 and 1.5. The value 1.0 of structure 2 is missing because the second "Body_b" adds no
  // row.
  EXPECT_EQ(InfoColumnTexts(*table, prescribed, "u_y"), (std::vector<std::string>{"0.500", "0.000", "1.500"}));
  // |u| of the total displacement (0.003, -0.004): 0.005.
  const int deformations = SubTableOf(*table, "Deformations");
  ASSERT_GE(deformations, 0);
  TTableManager& manager = table->TableManager(deformations);
  table->PrepareTable(deformations);
  ASSERT_GE(manager.ColumnList().Count(), 2);
  // Column 0 is the name, so 1 is the first value column. All bodies have the same total
  // displacement, which makes the choice of row irrelevant.
  EXPECT_NEAR(manager.ColumnList().Items(1)->GetAsDouble(0), 0.005, 1e-15);
  EXPECT_EQ(SubTableOf(*table, "Dynamics"), -1) << "the footing is no dynamic calculation";
}

TEST_F(RigidBodyTablesTest, ConfigurationsTreeHasARowPerBodyWithItsInput) {
  ASSERT_TRUE(Named);
  // The builder is a temporary that is gone after this statement; the tree is read without it.
  const auto root = TRigidBodyConfigurationsBuilder(Project).Build();
  EXPECT_EQ(root->Description(), "Rigid body configurations");
  ASSERT_EQ(root->ChildCount(), 1);
  const TTreeNodeInfo& header = *root->GetChild(0);
  // The name and five triples: reference position in 1 to 3, force in 4 to 6, moment in 7 to 9,
  // displacement in 10 to 12 and rotation in 13 to 15. The configuration's input is ordered per
  // axis instead, so the builder has to regroup it.
  ASSERT_EQ(header.Strings().size(), 16u);
  EXPECT_EQ(header.Strings()[0], "Name");
  EXPECT_EQ(header.Strings()[4], "F_x");
  EXPECT_EQ(header.Strings()[15], "@j_z");
  ASSERT_EQ(ChildCaptions(header), (std::vector<std::string>{"Block", "Body\\_b", "body"}));
  // "Block" is the second structure: reference (11, 5, 0), then per axis
  // force 100 a, moment 10 a, displacement 0.01 a, rotation 0.5 a.
  const std::vector<std::string>& block = header.GetChild(0)->Strings();
  ASSERT_EQ(block.size(), 16u);
  const model::TGenInfo& units = Project.DataModel()->GenInfo();
  // Formats as the builder does, so the checks below pin which value and unit stand in which
  // column, not the number of digits.
  const auto value = [&](double v, model::TUnitType unit) {
    return TInfoTableBuilder::FormatValueWithUnit(v, units.UnitTypeToString(unit));
  };
  EXPECT_EQ(block[1], value(11, model::utDistance));
  EXPECT_EQ(block[2], value(5, model::utDistance));
  EXPECT_EQ(block[4], value(100, model::utForce));
  EXPECT_EQ(block[6], value(300, model::utForce));
  EXPECT_EQ(block[9], value(30, model::utLinearMoment));
  EXPECT_EQ(block[11], value(0.02, model::utDistance));
  EXPECT_EQ(block[15], value(1.5, model::utAngle));
  EXPECT_EQ(header.GetChild(0)->GetTextType(1), ttGorvan);
}

// ---- model tables ----

TEST(InfoTablesTest, InputNodesSkipEmptyAndUnknownNumbersAndHaveZOnlyIn3D) {
  for (const bool is3D : {false, true}) {
    TFootingProject project(2, 1,
                            is3D ? results::data_loader_testing::kFooting3D : results::data_loader_testing::kFooting2D);
    results::TDataModel& dataModel = *project.DataModel();
    const model::TNode* last = &dataModel.Nodes()[dataModel.Nodes().Count() - 1];
    // Of the four entries, 0 stands for an empty one and 999999 for a node the mesh does not have.
    // Two rows must remain, in the order given.
    dataModel.InputNodes() = {1, 0, last->ID(), 999999};
    auto table = TTabelDataModel::Make<TTableDataInputNodes>(project);
    EXPECT_EQ(table->Caption(), "Input nodes");
    const std::vector<std::string> expected = is3D ? std::vector<std::string>{"Index", "Node", "X", "Y", "Z"}
                                                   : std::vector<std::string>{"Index", "Node", "X", "Y"};
    EXPECT_EQ(InfoHeaders(*table, 0), expected) << is3D;
    EXPECT_EQ(InfoColumnTexts(*table, 0, "Node"), (std::vector<std::string>{"1", std::to_string(last->ID())})) << is3D;
    TTableManager& manager = table->TableManager(0);
    ASSERT_EQ(manager.GetRowCount(), 2);
    const model::TNode* first = dataModel.Nodes().Get(1);
    for (int axis = 0; axis < (is3D ? 3 : 2); ++axis) {
      const double coordinates[] = {first->Coord().X, first->Coord().Y, first->Coord().Z};
      // The coordinates follow the Index and Node columns, hence 2 + axis. Row 0 is node 1, the
      // first number in the list.
      EXPECT_DOUBLE_EQ(manager.ColumnList().Items(2 + axis)->GetAsDouble(0), coordinates[axis]) << is3D << axis;
    }
  }
}

TEST(InfoTablesTest, StructuresPerPhaseMarkWhatEachPhaseEnables) {
  TFootingProject project(3, 2, kInfoWall2D);
  // The wall opened at its last step; each phase's column shows what that
  // phase enables (the reference): phase 0 nothing, phase 1 the wall,
  // phase 2 the wall and the anchor.
  auto table = TTabelDataModel::Make<TTableDataActiveStructures>(project);
  EXPECT_EQ(table->Caption(), "Active structures");
  const std::vector<model::TStructureType>& types = table->TableTypes();
  // A sub-table's number is the position of its type in TableTypes. A missing type gives the size
  // of the list, which is why plates and anchors are checked against NrTabels before being used as
  // indices.
  const auto indexOf = [&](model::TStructureType type) {
    return static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin());
  };
  const int plates = indexOf(model::fsPlate2D);
  const int anchors = indexOf(model::fsFixedAnchor);
  const int beams = indexOf(model::fsBeam);
  ASSERT_LT(plates, table->NrTabels());
  ASSERT_LT(anchors, table->NrTabels());
  EXPECT_EQ(table->TableManager(plates).Caption(), "Plate");
  // Id and one column per phase, captioned with the phase.
  const std::vector<std::string> headers = InfoHeaders(*table, plates);
  // Id plus phases 0, 1 and 2, so headers[p + 1] belongs to phase p. The underscore in the phase
  // name is escaped as in the rigid-body names.
  ASSERT_EQ(headers.size(), 4u);
  EXPECT_EQ(headers.front(), "Id");
  EXPECT_EQ(headers[2], "Wall installation [Phase\\_1]");
  EXPECT_EQ(InfoColumnTexts(*table, plates, "Id"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(table->SubTable(anchors).RowCount(), 1);
  EXPECT_FALSE(table->HasData(beams));
  const std::vector<std::string> none(10, ""), all(10, "X");
  EXPECT_EQ(InfoColumnTexts(*table, plates, headers[1]), none);
  EXPECT_EQ(InfoColumnTexts(*table, plates, headers[2]), all);
  EXPECT_EQ(InfoColumnTexts(*table, plates, headers[3]), all);
  // The anchor has a single row: blank in phase 1 and marked in phase 2, where the plates are
  // marked in both.
  EXPECT_EQ(InfoColumnTexts(*table, anchors, headers[2]), std::vector<std::string>{""});
  EXPECT_EQ(InfoColumnTexts(*table, anchors, headers[3]), std::vector<std::string>{"X"});
}

TEST(InfoTablesTest, MovingLoadsOnePerPointLoadAndChainInAscendingChainOrder) {
  TFootingProject project(2, 1);
  results::TDataModel& dataModel = *project.DataModel();
  // Takes consecutive nodes from firstNode on, and sets them before CreateForces. The load goes to
  // the list last, because the pointer is empty after the move.
  const auto add = [&](std::unique_ptr<model::TStructureLoad> load, int chain, bool moving, int firstNode) {
    for (int k = 0; k < load->NodeCount(); ++k) load->SetNode(k, dataModel.Nodes().Get(firstNode + k));
    load->CreateForces();
    load->SetChainNo(chain);
    load->SetIsMovingLoad(moving);
    dataModel.StructureList().Add(std::move(load));
  };
  // Line-load chains 3 (two loads) and 1, made in that order, a standing
  // chain 2 and a moving and a standing point load.
  add(std::make_unique<model::TStructureLineLoad>(1, 3), 3, true, 431);
  // With three nodes each, the loads of chain 3 cover 431 to 433 and 433 to 435 and meet in node
  // 433. They must give one row, starting at 431.
  add(std::make_unique<model::TStructureLineLoad>(2, 3), 3, true, 433);
  add(std::make_unique<model::TStructureLineLoad>(3, 3), 1, true, 421);
  add(std::make_unique<model::TStructureLineLoad>(4, 3), 2, false, 425);
  // Shares chain number 1 with a moving line load; the two must still end up in different
  // sub-tables.
  add(std::make_unique<model::TStructurePointLoad>(5), 1, true, 441);
  add(std::make_unique<model::TStructurePointLoad>(6), 2, false, 440);
  dataModel.FillStructureTypeList();
  EXPECT_TRUE(dataModel.GetHasMovingLoads());
  auto table = TTabelDataModel::Make<TMovingLoadsTable>(project);
  ASSERT_EQ(table->NrTabels(), 2);
  EXPECT_EQ(table->TableManager(0).Caption(), "Point load");
  EXPECT_EQ(table->TableManager(1).Caption(), "Line load");
  ASSERT_EQ(table->SubTable(0).RowCount(), 1);
  // One row per moving chain, from its first load's first node: chain 1
  // (node 421), then chain 3 (node 431).
  ASSERT_EQ(table->SubTable(1).RowCount(), 2);
  table->PrepareTable(1);
  TTableManager& lines = table->TableManager(1);
  const model::TNode* chain1 = dataModel.Nodes().Get(421);
  const model::TNode* chain3 = dataModel.Nodes().Get(431);
  // The first column is the original start's x.
  EXPECT_DOUBLE_EQ(lines.ColumnList().Items(0)->GetAsDouble(lines.GetMappedRowIndex(0)), chain1->Coord().X);
  EXPECT_DOUBLE_EQ(lines.ColumnList().Items(0)->GetAsDouble(lines.GetMappedRowIndex(1)), chain3->Coord().X);
  // Guards the two checks above: if both starts had the same x, they would pass in either order.
  EXPECT_NE(chain1->Coord().X, chain3->Coord().X);
}

}  // namespace
}  // namespace vrk::tables
