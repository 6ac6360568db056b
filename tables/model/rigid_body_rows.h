#pragma once
// The rows of the rigid-body tables: one per rigid body of the project (a
// rigid body may be made of several rigid-body structures of one name),
// with its name, its results and its configuration, sorted by name.
//
// Names are compared by the installed name collation: plain code-unit order
// until a user-interface layer installs a locale-aware, case-sensitive one
// (tables/gui does, with QCollator).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vrk::model {
class TEntityRegistry;
class TRigidBodyConfiguration;
struct TRigidBodyResult;
class TStructureList;
}  // namespace vrk::model

namespace vrk::tables {

struct TRigidBodyTableRowData {
  std::string Name;
  const model::TRigidBodyResult* RigidBodyResult = nullptr;
  const model::TRigidBodyConfiguration* RigidBodyConfiguration = nullptr;
  std::unique_ptr<TRigidBodyTableRowData> Clone() const { return std::make_unique<TRigidBodyTableRowData>(*this); }
};

using TNameCollation = std::function<int(const std::string& a, const std::string& b)>;
// Installs the comparison of names (null: code-unit order).
void SetNameCollation(TNameCollation collation);
int CompareNames(const std::string& a, const std::string& b);

// For each rigid-body structure of the list, in order: its name (the
// description of the first parent of its entity, "_" written "\_"); the
// first structure of each name gives the row; rows sorted by name.
std::vector<std::unique_ptr<TRigidBodyTableRowData>> CreateRowDataList(const model::TStructureList& structures,
                                                                       model::TEntityRegistry& registry);

}  // namespace vrk::tables
