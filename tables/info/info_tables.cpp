/*
 * Builds information trees whose rows share one column list. Build is the fixed frame: the derived
 * builder first defines its columns, the root then copies their widths, and FillTree adds the
 * rows. Header rows copy their texts from the shared list FColumns at the moment they are added,
 * and group headers first overwrite its column 0, so the order of calls shows in the tree. Row
 * texts are matched to columns by position alone. Units and the listed structures come from the
 * project's data model, while names of model objects are reached through its entity model.
 */
#include "tables/info/info_tables.h"

#include <algorithm>

#include "model/definitions/data_model_texts.h"
#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/entity_registry.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "model/structures/rigid_body.h"
#include "model/structures/safety_data.h"
#include "model/structures/structure_connection.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"
#include "tables/model/rigid_body_rows.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {}  // namespace

std::vector<std::string> TInfoColumnList::ToStringArray() const {
  std::vector<std::string> texts;
  for (const auto& [description, width] : FStrings) texts.push_back(description);
  return texts;
}

TInfoTableRootTreeNodeInfo::TInfoTableRootTreeNodeInfo(const std::string& description, ITableProject* project,
                                                       const TInfoColumnList& columns)
    : TRootTreeNodeInfo(description, project) {
  // The widths are copied here, so columns added to the builder's list afterwards do not reach
  // this root.
  for (int i = 0; i < columns.Count(); ++i) FColumns.push_back(columns.GetWidth(i));
}

// ---- builder ----

std::unique_ptr<TRootTreeNodeInfo> TInfoTableBuilder::Build() {
  // Must come before the root is made, which takes its widths from FColumns. DefineColumns appends
  // and the list is not cleared here, so a builder is meant for one Build.
  DefineColumns();
  auto root = std::make_unique<TInfoTableRootTreeNodeInfo>(GetDescription(), &FProject, FColumns);
  FillTree(*root);
  return root;
}

// Dereferenced without a test: the project must have a data model before value texts are formatted
// or structures are listed.
results::TDataModel& TInfoTableBuilder::DataModel() const { return *FProject.DataModel(); }

TTreeNodeInfo* TInfoTableBuilder::AddColumnHeaderRow(TTreeNodeInfo& parent) {
  return parent.AddChild(FColumns.ToStringArray(), ttGorvan);
}

TTreeNodeInfo* TInfoTableBuilder::AddGroupHeaderRow(TTreeNodeInfo& parent, const std::string& caption) {
  // Changing the shared description leaves earlier groups alone, since their header rows already
  // hold their own copies of the texts. With an empty column list there is no column 0 to rename
  // and the caption is dropped.
  if (FColumns.Count() > 0) FColumns.SetDescription(0, caption);
  return AddColumnHeaderRow(parent);
}

std::string TInfoTableBuilder::FormatValueWithUnitType(double value, model::TUnitType unitType) const {
  return FormatValueWithUnit(value, DataModel().GenInfo().UnitTypeToString(unitType));
}

std::string TInfoTableBuilder::FormatValueWithUnit(double value, const std::string& unitText) {
  return reports::ExponentToRichText(runtime::FormatEngineeringNumberDefault(value)) + " " + unitText;
}

// ---- safety information ----

void TSafetyDataInfoBuilder::DefineColumns() { FColumns.AddColumn("", 250); }

std::string TSafetyDataInfoBuilder::GetDescription() const { return Tr("Safety information"); }

std::vector<model::TEntity*> TSafetyDataInfoBuilder::GetParticipatingEntities(model::TStructureType structureType) {
  std::vector<model::TEntity*> entities;
  model::TModel* entityModel = FProject.EntityModel();
  // Without an entity model there is nothing to map elements to, so the type counts as having no
  // participants.
  if (entityModel == nullptr) return entities;
  model::TEntityRegistry& registry = entityModel->EntityRegistry();
  results::TDataModel& dataModel = DataModel();
  const model::TSafetyData& safety = dataModel.SafetyData();
  // An element or structure without a registered entity, or whose entity has no parent, is skipped
  // silently.
  auto firstParent = [&](model::TEntity* entity) {
    if (entity != nullptr && entity->ParentsCount() > 0) entities.push_back(entity->GetParent(0));
  };
  if (structureType == model::fsSoil) {
    // The clusters in model order (the safety data keeps them as a set).
    for (const auto& cluster : dataModel.Clusters()) {
      if (safety.SoilClusters().count(cluster.get()) == 0) continue;
      // A cluster without elements has no first element: it adds nothing.
      const model::TSoilElemList& elements = cluster->SoilElemList();
      const model::TSoilElem* first = elements.Count() > 0 ? elements.Items(0) : nullptr;
      // The first element stands for the whole cluster. Two clusters whose first elements lead to
      // the same parent therefore list that parent twice.
      if (first != nullptr) firstParent(registry.GetInternalEntity(*first));
    }
    return entities;
  }
  const model::TStructureList& structures = dataModel.GetStructureTypeList(structureType);
  // The safety data names structures by type and chain number. The first structure in the list
  // with that number stands for its chain, and the break keeps a chain of, say, ten structures
  // from adding its parent ten times. A chain number that no structure carries adds nothing.
  for (const auto& [type, chain] : safety.StructureChains()) {
    if (type != structureType) continue;
    for (const model::TStructure* structure : structures)
      if (structure->ChainNo() == chain) {
        firstParent(registry.GetInternalEntity(*structure));
        break;
      }
  }
  return entities;
}

void TSafetyDataInfoBuilder::FillTree(TTreeNodeInfo& root) {
  // Relies on the enum values from fsNone to fsRigidBody being consecutive and on the captions
  // being indexed by them; a type inserted between them needs its caption at the same position.
  for (int t = model::fsNone; t <= model::fsRigidBody; ++t) {
    const auto type = static_cast<model::TStructureType>(t);
    const std::vector<model::TEntity*> entities = GetParticipatingEntities(type);
    // Types without participants get no header row, so a phase with none leaves the root empty.
    if (entities.empty()) continue;
    TTreeNodeInfo* group = AddGroupHeaderRow(root, runtime::TranslateUiText(model::StructureTypeCaptions()[t]));
    for (const model::TEntity* entity : entities) group->AddChild({entity->GetDescription()});
  }
}

// ---- connections information ----

std::string TConnectionsInfoBuilder::GetDescription() const { return Tr("Connections information"); }

// A value outside 0 to 3 gives an empty cell instead of an error.
std::string TConnectionsInfoBuilder::ConnectionFreedomToText(int freedom) {
  switch (freedom) {
    case 0: return Tr("Fixed");
    case 1: return Tr("Free");
    case 2: return Tr("Elastic");
    case 3: return Tr("Elastoplastic");
    default: return {};
  }
}

std::string TConnectionsInfoBuilder::RotationalStiffnessText(double value) const {
  const model::TGenInfo& genInfo = DataModel().GenInfo();
  const std::string length = genInfo.UnitTypeToString(model::utDistance);
  // Stiffness is per radian and per unit of length, and the two lengths are not cancelled: with kN
  // and m the unit reads kNm/rad/m.
  return FormatValueWithUnit(value, genInfo.UnitTypeToString(model::utForce) + length + "/" + Tr("rad") + "/" + length);
}

std::string TConnectionsInfoBuilder::MomentPerLengthText(double value) const {
  const model::TGenInfo& genInfo = DataModel().GenInfo();
  const std::string length = genInfo.UnitTypeToString(model::utDistance);
  // A moment per unit of length, written out in the same way: with kN and m it reads kNm/m.
  return FormatValueWithUnit(value, genInfo.UnitTypeToString(model::utForce) + length + "/" + length);
}

void TConnectionsInfoBuilder::FillTree(TTreeNodeInfo& root) {
  AddConnectionGroup(root, model::TStructureConnection::kBeamPlate, Tr("Beam-plate connections"));
  AddConnectionGroup(root, model::TStructureConnection::kPlatePlate, Tr("Plate-plate connections"));
}

void TConnectionsInfoBuilder::AddConnectionGroup(TTreeNodeInfo& parent, int connectionType,
                                                 const std::string& caption) {
  std::vector<const model::TStructureConnection*> selected;
  // The hinge-point list can hold other structures, which the cast filters out. Connections
  // without node pairs are dropped here because both AddConnectionRows overrides read NodePair(0)
  // without checking.
  for (const model::TStructure* structure : DataModel().GetStructureTypeList(model::fsHingePoint))
    if (const auto* connection = dynamic_cast<const model::TStructureConnection*>(structure))
      if (connection->ConnectionType() == connectionType && connection->NodePairCount() > 0)
        selected.push_back(connection);
  // Returning before the header row is added keeps an empty group out of the tree and leaves
  // column 0's description as it was.
  if (selected.empty()) return;
  TTreeNodeInfo* group = AddGroupHeaderRow(parent, caption);
  // The number is the position among the selected connections of this type, so it starts at 1
  // again in the second group and shifts when a connection is filtered out.
  for (std::size_t k = 0; k < selected.size(); ++k)
    AddConnectionRows(*group, runtime::Format("%s %d", {Tr("Connection"), static_cast<int>(k + 1)}), *selected[k]);
}

// AddConnectionRows fills these eight columns by position; a column added or moved here needs the
// same change in both of its row layouts.
void TConnectionsInfoBuilder2D::DefineColumns() {
  FColumns.AddColumn("", 250);
  FColumns.AddColumn(Tr("Freedom"), 100);
  FColumns.AddColumn(Tr("Stiffness"), 150);
  FColumns.AddColumn(Tr("Maximal bending moment"), 200);
  FColumns.AddColumn(Tr("Actual bending moment"), 200);
  FColumns.AddColumn(Tr("Total rotation"), 150);
  FColumns.AddColumn(Tr("Phase rotation"), 150);
  FColumns.AddColumn(Tr("Incremental rotation"), 150);
}

void TConnectionsInfoBuilder2D::AddConnectionRows(TTreeNodeInfo& group, const std::string& caption,
                                                  const model::TStructureConnection& connection) {
  // The first node pair represents the connection, and of its rotational values index 0 is the one
  // shown in 2D.
  const model::TConnectionNodePair& pair = connection.NodePair(0);
  TTreeNodeInfo* row = group.AddChild(
      {caption, ConnectionFreedomToText(pair.RotationFreedom[0]), RotationalStiffnessText(pair.RotationStiffness[0]),
       MomentPerLengthText(pair.RotationMaximalMoment[0]), MomentPerLengthText(pair.ActualBendingMoment[0])},
      ttGorvan);
  // The four empty texts stand under freedom, stiffness and the two moments, so that the three
  // rotations land in columns 5 to 7. The part rows go under the connection's row, one level below
  // it.
  auto part = [&](const char* name, double total, double phase, double incremental) {
    row->AddChild(
        {Tr(name), "", "", "", "", FormatValueWithUnitType(total, model::utAngle),
         FormatValueWithUnitType(phase, model::utAngle), FormatValueWithUnitType(incremental, model::utAngle)},
        ttGorvan);
  };
  part("Custom part", pair.CustomTotalRotation[0], pair.CustomPhaseRotation[0], pair.CustomIncrementalRotation[0]);
  part("Reference part", pair.ReferenceTotalRotation[0], pair.ReferencePhaseRotation[0],
       pair.ReferenceIncrementalRotation[0]);
}

void TConnectionsInfoBuilder3D::DefineColumns() {
  FColumns.AddColumn("", 250);
  for (int n = 1; n <= 3; ++n) FColumns.AddColumn(runtime::Format("%s %d", {Tr("Axis"), n}), 100);
}

void TConnectionsInfoBuilder3D::AddConnectionRows(TTreeNodeInfo& group, const std::string& caption,
                                                  const model::TStructureConnection& connection) {
  const model::TConnectionNodePair& pair = connection.NodePair(0);
  TTreeNodeInfo* row = group.AddChild({caption});
  // One row per kind of freedom, its three values under the Axis 1 to Axis 3 captions. Unlike in
  // 2D, the connection's own row carries just the caption.
  auto axes = [&](const char* name, const model::TAxesValues<model::TConnectionFreedom>& freedoms) {
    row->AddChild({Tr(name), ConnectionFreedomToText(freedoms[0]), ConnectionFreedomToText(freedoms[1]),
                   ConnectionFreedomToText(freedoms[2])});
  };
  axes("Translation freedom", pair.TranslationFreedom);
  axes("Rotation freedom", pair.RotationFreedom);
}

// ---- rigid-body configurations ----

void TRigidBodyConfigurationsBuilder::DefineColumns() {
  // One name, three reference coordinates and twelve components make 16 columns. FillTree supplies
  // them as the name plus five vectors of three, so both orders must stay the same.
  FColumns.AddColumn("Name", 130);
  for (const char* name : {"x_ref", "y_ref", "z_ref"}) FColumns.AddColumn(name, 100);
  for (const char* name : {"F_x", "F_y", "F_z", "M_x", "M_y", "M_z", "u_x", "u_y", "u_z", "@j_x", "@j_y", "@j_z"})
    FColumns.AddColumn(name, 75);
}

std::string TRigidBodyConfigurationsBuilder::GetDescription() const { return Tr("Rigid body configurations"); }

void TRigidBodyConfigurationsBuilder::FillTree(TTreeNodeInfo& root) {
  // Added before the entity model is checked, so the captions appear even when there are no rows
  // to show. The rows go under this header, not under the root.
  TTreeNodeInfo* header = AddColumnHeaderRow(root);
  model::TModel* entityModel = FProject.EntityModel();
  if (entityModel == nullptr) return;
  const auto rows =
      CreateRowDataList(DataModel().GetStructureTypeList(model::fsRigidBody), entityModel->EntityRegistry());
  for (const auto& row : rows) {
    // A row without a configuration has no input to show and is left out, so the table can have
    // fewer rows than there are rigid bodies.
    if (row->RigidBodyConfiguration == nullptr) continue;
    const model::TRigidBodyConfiguration& c = *row->RigidBodyConfiguration;
    std::vector<std::string> texts = {row->Name};
    // Appends X, Y and Z as three cells with the same unit. The order of the five calls below has
    // to follow the columns: reference point, force, moment, displacement, rotation.
    auto add = [&](const geometry::TVrkPointRec& v, model::TUnitType unit) {
      for (double value : {v.X, v.Y, v.Z}) texts.push_back(FormatValueWithUnitType(value, unit));
    };
    add(c.ReferencePosition(), model::utDistance);
    add(c.Force(), model::utForce);
    add(c.Moment(), model::utLinearMoment);
    add(c.Displacement(), model::utDistance);
    add(c.Rotation(), model::utAngle);
    header->AddChild(std::move(texts), ttGorvan);
  }
}

}  // namespace vrk::tables
