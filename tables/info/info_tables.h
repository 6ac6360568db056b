#pragma once
// Information trees that are tables: every row has the same columns, and
// header rows repeat the column captions (one at the top, or one per group
// whose first text is the group's caption).
//
// TInfoTableBuilder is the common base: it keeps the column list, builds the
// root and offers the header rows and value texts. Its tables:
// - "Safety information": per structure type, the model objects that take
//   part in the current phase's safety calculation;
// - "Connections information": beam-plate and plate-plate connections with
//   their freedoms (and in 2D their rotational behaviour and results);
// - "Rigid body configurations": the input of every rigid body.
// Value texts are engineering numbers (4 significant digits) in rich text
// with a superscript power of ten, a blank and the unit.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "tables/info/info_tree.h"

namespace vrk::model {
class TEntity;
class TStructureConnection;
}  // namespace vrk::model

namespace vrk::results {
class TDataModel;
}

namespace vrk::tables {

class ITableProject;

// Descriptions and widths (96-dpi pixels) in column order.
class TInfoColumnList {
 public:
  int Count() const { return static_cast<int>(FStrings.size()); }
  void AddColumn(const std::string& description, int width) { FStrings.emplace_back(description, width); }
  const std::string& GetDescription(int index) const { return FStrings.at(static_cast<std::size_t>(index)).first; }
  void SetDescription(int index, const std::string& value) {
    FStrings.at(static_cast<std::size_t>(index)).first = value;
  }
  int GetWidth(int index) const { return FStrings.at(static_cast<std::size_t>(index)).second; }
  std::vector<std::string> ToStringArray() const;

 private:
  std::vector<std::pair<std::string, int>> FStrings;
};

class TInfoTableRootTreeNodeInfo : public TRootTreeNodeInfo {
 public:
  TInfoTableRootTreeNodeInfo(const std::string& description, ITableProject* project, const TInfoColumnList& columns);
};

class TInfoTableBuilder {
 public:
  explicit TInfoTableBuilder(ITableProject& project) : FProject(project) {}
  virtual ~TInfoTableBuilder() = default;
  TInfoTableBuilder(const TInfoTableBuilder&) = delete;
  TInfoTableBuilder& operator=(const TInfoTableBuilder&) = delete;

  // DefineColumns, the root with the description and the columns, FillTree.
  std::unique_ptr<TRootTreeNodeInfo> Build();
  TInfoColumnList& Columns() { return FColumns; }

  // A row of the current column descriptions, all ttGorvan.
  TTreeNodeInfo* AddColumnHeaderRow(TTreeNodeInfo& parent);
  // Column 0's description becomes the caption (the list keeps it), then a
  // header row; the rows of the group go under it.
  TTreeNodeInfo* AddGroupHeaderRow(TTreeNodeInfo& parent, const std::string& caption);
  std::string FormatValueWithUnitType(double value, model::TUnitType unitType) const;
  static std::string FormatValueWithUnit(double value, const std::string& unitText);

 protected:
  virtual void DefineColumns() = 0;
  virtual std::string GetDescription() const = 0;
  virtual void FillTree(TTreeNodeInfo& root) = 0;
  results::TDataModel& DataModel() const;

  ITableProject& FProject;
  TInfoColumnList FColumns;
};

class TSafetyDataInfoBuilder : public TInfoTableBuilder {
 public:
  using TInfoTableBuilder::TInfoTableBuilder;
  // The model objects of one structure type that take part, each the first
  // parent of an element's or structure's entity (may repeat).
  std::vector<model::TEntity*> GetParticipatingEntities(model::TStructureType structureType);

 protected:
  void DefineColumns() override;
  std::string GetDescription() const override;
  void FillTree(TTreeNodeInfo& root) override;
};

class TConnectionsInfoBuilder : public TInfoTableBuilder {
 public:
  using TInfoTableBuilder::TInfoTableBuilder;
  static std::string ConnectionFreedomToText(int freedom);
  std::string RotationalStiffnessText(double value) const;
  std::string MomentPerLengthText(double value) const;

 protected:
  std::string GetDescription() const override;
  void FillTree(TTreeNodeInfo& root) override;
  void AddConnectionGroup(TTreeNodeInfo& parent, int connectionType, const std::string& caption);
  virtual void AddConnectionRows(TTreeNodeInfo& group, const std::string& caption,
                                 const model::TStructureConnection& connection) = 0;
};

class TConnectionsInfoBuilder2D : public TConnectionsInfoBuilder {
 public:
  using TConnectionsInfoBuilder::TConnectionsInfoBuilder;

 protected:
  void DefineColumns() override;
  void AddConnectionRows(TTreeNodeInfo& group, const std::string& caption,
                         const model::TStructureConnection& connection) override;
};

class TConnectionsInfoBuilder3D : public TConnectionsInfoBuilder {
 public:
  using TConnectionsInfoBuilder::TConnectionsInfoBuilder;

 protected:
  void DefineColumns() override;
  void AddConnectionRows(TTreeNodeInfo& group, const std::string& caption,
                         const model::TStructureConnection& connection) override;
};

class TRigidBodyConfigurationsBuilder : public TInfoTableBuilder {
 public:
  using TInfoTableBuilder::TInfoTableBuilder;

 protected:
  void DefineColumns() override;
  std::string GetDescription() const override;
  void FillTree(TTreeNodeInfo& root) override;
};

}  // namespace vrk::tables
