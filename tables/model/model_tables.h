/*
 * Declares tables that list parts of the model, and the adaptors that turn their rows into cell
 * values. A table adds its sub-tables, columns and rows in three separate overrides; columns and
 * rows belong to a sub-table, so CreateTables() has to come first. A column's adaptor is told at
 * construction which property it stands for, and is then handed a row item to answer as a number
 * or as text. The item carries no type of its own, so a table and its adaptors must agree on what
 * a row is.
 */
#pragma once
// Model tables of the model itself:
// - "Active structures": per structure type (of twelve types with results)
//   every structure with an "X" in each phase it is active in;
// - "Input nodes": the nodes the user placed, with their coordinates;
// - "Node fixities, <phase and step>": every node fixed in a direction or in
//   rotation;
// - "Applied volume strain": each cluster's initial volume and its total and
//   phase volume changes;
// - "Deconfinement factors": the deconfinement of every inactive cluster;
// - "Rigid body results, <phase and step>": position, deformations,
//   dynamics, forces and prescribed displacements of every rigid body.

#include <cstdint>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "tables/model/model_table_data.h"
#include "tables/model/rigid_body_rows.h"

namespace vrk::model {
// Pointers and references are enough in this header, so the full model types are needed only where
// their members are used.
class TCluster;
class TEntityRegistry;
class TNode;
class TStructure;
}  // namespace vrk::model

namespace vrk::tables {

// ---- active structures ----

struct TActiveStructuresData {
  // Borrowed from the model: the row does not delete the structure, so the structure has to
  // outlive the row.
  const model::TStructure* Structure = nullptr;
  // One flag per phase, by phase position and not by phase number. The bits are packed, so an
  // element cannot be bound to a bool reference.
  std::vector<bool> ActivePhase;
};

// The phase columns share this one class and differ only in the position they hold. With three
// phases, the values -1, 0, 1 and 2 give the ID column and three phase columns.
class TColumnDataAdaptorActiveStructures : public TColumnDataAdaptorDouble {
 public:
  // -1: the ID column; 0 and more: the phase at that position.
  explicit TColumnDataAdaptorActiveStructures(int colVal) : FColVal(colVal) {}
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  // The return value tells whether the cell has an integer; AsInteger() has no way to report that,
  // so code that must tell a real 0 from no value should call this one.
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;

 private:
  int FColVal;
};

class TTableDataActiveStructures : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;
  // The structure type of each sub-table.
  const std::vector<model::TStructureType>& TableTypes() const { return FTableTypes; }

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;

 private:
  // Runs parallel to the sub-tables: entry t is the type of sub-table t. Adding, skipping or
  // reordering a sub-table without doing the same here would label the following ones with the
  // wrong type.
  std::vector<model::TStructureType> FTableTypes;
};

// ---- input nodes ----

enum TInputNodesPropIndex : std::uint8_t { linNone, linIndex, linID, linCoordX, linCoordY, linCoordZ };

struct TInputNodes {
  const model::TNode* Node = nullptr;
  std::int32_t Index = 0;
};

class TColumnDataAdaptorInputNodes : public TColumnDataAdaptorDouble {
 public:
  // The kind has no setter, so a column needs an adaptor of its own for each property it shows.
  explicit TColumnDataAdaptorInputNodes(TInputNodesPropIndex kind) : FInputNodesPropIndex(kind) {}
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;
  std::string DataUnit(const void* geometry) const override;

 private:
  TInputNodesPropIndex FInputNodesPropIndex;
};

class TTableDataInputNodes : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

// ---- node fixities ----

enum TNodeFixPropIndex : std::uint8_t { nfNone, nfID, nfFixX, nfFixY, nfFixZ, nfFixR };

// A row holds the flags beside the node, so the fixities stay as they were when the row was made
// until the rows are built again.
struct TNodeFixData {
  const model::TNode* Node = nullptr;
  bool FixX = false;
  bool FixY = false;
  bool FixZ = false;
  bool FixR = false;
};

class TColumnDataAdaptortNodeFixities : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptortNodeFixities(TNodeFixPropIndex kind) : FNodeFixPropIndex(kind) {}
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;

 private:
  TNodeFixPropIndex FNodeFixPropIndex;
};

class TTableDataNodeFixities : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;
  // False until the table has been built, because the flag starts that way; ask for it after the
  // build.
  bool HasRotFix() const { return FHasRotFix; }

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;

 private:
  bool FHasRotFix = false;
};

// ---- clusters ----

enum TClusterPropIndex : std::uint8_t {
  cpiNone,
  cpiID,
  cpiClusterName,
  cpiVolume,
  cpiVolumeD,
  cpiVolumeDD,
  cpiVolumeDPercent,
  cpiVolumeDDPercent,
  cpiDeconfinement
};

// Serves both cluster tables: the volume kinds and cpiDeconfinement sit in one enum, so a change
// to this class can affect either table.
class TColumnDataAdaptorCluster : public TColumnDataAdaptorDouble {
 public:
  // The registry is optional and not owned. One that is passed in must outlive the adaptor, which
  // keeps the bare pointer.
  explicit TColumnDataAdaptorCluster(TClusterPropIndex kind, model::TEntityRegistry* registry = nullptr)
      : FClusterPropIndex(kind), FEntityRegistry(registry) {}
  // Static, so a caption can be had from the kind alone, before an adaptor exists.
  static std::string Header(TClusterPropIndex kind);
  double AsDouble(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  std::string AsString(TColumnItem item) const override;
  std::string DataUnit(const void* geometry) const override;
  // Keep in step with SortKeyKind(): if a kind offers a numeric sort key, that key and this
  // comparison must give the same order.
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;

 private:
  std::string ClusterName(const model::TCluster& cluster) const;
  TClusterPropIndex FClusterPropIndex;
  model::TEntityRegistry* FEntityRegistry;
};

class TTableDataClusterVolumes : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

class TTableDataDeconfinement : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

// ---- rigid bodies ----

enum TRigidBodyResultPropertyIndex : std::uint8_t {
  // Takes the value 0, so unlike the other property enums here this one has no "none" entry; a
  // zero-initialised kind means the name.
  rbrpiName,
  rbrpiCoordinateX,
  rbrpiCoordinateY,
  rbrpiCoordinateZ,
  rbrpiUpdatedCoordinateX,
  rbrpiUpdatedCoordinateY,
  rbrpiUpdatedCoordinateZ,
  // Where a quantity has an entry without an axis, it comes directly before its X, Y and Z. This
  // one is 7, so its X, Y and Z are 8, 9 and 10. Coordinates and rotations have the three axes
  // only.
  rbrpiTotalDisplacement,
  rbrpiTotalDisplacementX,
  rbrpiTotalDisplacementY,
  rbrpiTotalDisplacementZ,
  rbrpiPhaseDisplacement,
  rbrpiPhaseDisplacementX,
  rbrpiPhaseDisplacementY,
  rbrpiPhaseDisplacementZ,
  rbrpiIncrementalDisplacement,
  rbrpiIncrementalDisplacementX,
  rbrpiIncrementalDisplacementY,
  rbrpiIncrementalDisplacementZ,
  rbrpiTotalRotationX,
  rbrpiTotalRotationY,
  rbrpiTotalRotationZ,
  rbrpiPhaseRotationX,
  rbrpiPhaseRotationY,
  rbrpiPhaseRotationZ,
  rbrpiIncrementalRotationX,
  rbrpiIncrementalRotationY,
  rbrpiIncrementalRotationZ,
  rbrpiVelocityDisplacement,
  rbrpiVelocityDisplacementX,
  rbrpiVelocityDisplacementY,
  rbrpiVelocityDisplacementZ,
  rbrpiVelocityRotationX,
  rbrpiVelocityRotationY,
  rbrpiVelocityRotationZ,
  rbrpiAccelerationDisplacement,
  rbrpiAccelerationDisplacementX,
  rbrpiAccelerationDisplacementY,
  rbrpiAccelerationDisplacementZ,
  rbrpiAccelerationDisplacementG,
  rbrpiAccelerationDisplacementGX,
  rbrpiAccelerationDisplacementGY,
  rbrpiAccelerationDisplacementGZ,
  rbrpiAccelerationRotationX,
  rbrpiAccelerationRotationY,
  rbrpiAccelerationRotationZ,
  rbrpiReactionForce,
  rbrpiReactionForceX,
  rbrpiReactionForceY,
  rbrpiReactionForceZ,
  rbrpiReactionMoment,
  rbrpiReactionMomentX,
  rbrpiReactionMomentY,
  rbrpiReactionMomentZ,
  rbrpiInputForce,
  rbrpiInputForceX,
  rbrpiInputForceY,
  rbrpiInputForceZ,
  rbrpiInputMoment,
  rbrpiInputMomentX,
  rbrpiInputMomentY,
  rbrpiInputMomentZ,
  rbrpiActiveForce,
  rbrpiActiveForceX,
  rbrpiActiveForceY,
  rbrpiActiveForceZ,
  rbrpiPrevForce,
  rbrpiPrevForceX,
  rbrpiPrevForceY,
  rbrpiPrevForceZ,
  rbrpiActiveMoment,
  rbrpiActiveMomentX,
  rbrpiActiveMomentY,
  rbrpiActiveMomentZ,
  rbrpiPrevMoment,
  rbrpiPrevMomentX,
  rbrpiPrevMomentY,
  rbrpiPrevMomentZ,
  rbrpiPrescribedDisplacement,
  rbrpiPrescribedDisplacementX,
  rbrpiPrescribedDisplacementY,
  rbrpiPrescribedDisplacementZ,
  rbrpiPrescribedRotationX,
  rbrpiPrescribedRotationY,
  rbrpiPrescribedRotationZ
};
// One more than the last kind: rbrpiPrescribedRotationZ is 84, so valid indices run from 0 to 84.
// A kind added to the enum must raise this number too.
inline constexpr int kRigidBodyResultPropertyCount = 85;

// Overrides neither integer method, so integer requests go through the inherited double adaptor
// and what AsDouble() gives it.
class TColumnDataAdaptorRigidBodyResults : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptorRigidBodyResults(TRigidBodyResultPropertyIndex kind) : FPropertyIndex(kind) {}
  // Raises runtime::ERuntimeError "Unknown property-index: <n>" beyond the
  // kinds.
  static std::string GetHeader(int propertyIndex);
  double AsDouble(TColumnItem item) const override;
  std::string AsString(TColumnItem item) const override;
  std::string DataUnit(const void* geometry) const override;
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;
  // Not valid from 1e20 on (the mark of a free direction).
  bool IsValidValue(double value) const override { return IsValidRigidBodyDouble(value); }
  // Static, so code without an adaptor can apply the same test as IsValidValue() and the two
  // cannot drift apart.
  static bool IsValidRigidBodyDouble(double value);

 private:
  TRigidBodyResultPropertyIndex FPropertyIndex;
};

class TTableDataRigidBodyResults : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

}  // namespace vrk::tables
