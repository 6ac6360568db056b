/*
 * Builds the sorted rows of the rigid-body tables and holds the process-wide name comparison that
 * sorts them. A collation should be installed before rows are made, since rows already sorted are
 * not sorted again.
 */
#include "tables/model/rigid_body_rows.h"

#include <algorithm>

#include "model/entities/entity.h"
#include "model/entities/entity_registry.h"
#include "model/structures/rigid_body.h"
#include "model/structures/structure.h"

namespace vrk::tables {

namespace {

// A local static is constructed on first use, so it is ready even when called during the start-up
// of another source file.
TNameCollation& Collation() {
  static TNameCollation collation;
  return collation;
}

// For example, "Body_1" becomes "Body\_1".
std::string EscapeUnderscores(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '_') result += '\\';
    result += c;
  }
  return result;
}

}  // namespace

void SetNameCollation(TNameCollation collation) { Collation() = std::move(collation); }

int CompareNames(const std::string& a, const std::string& b) {
  if (Collation()) return Collation()(a, b);
  return a.compare(b);
}

std::vector<std::unique_ptr<TRigidBodyTableRowData>> CreateRowDataList(const model::TStructureList& structures,
                                                                       model::TEntityRegistry& registry) {
  std::vector<std::unique_ptr<TRigidBodyTableRowData>> rows;
  for (int i = 0; i < structures.Count(); ++i) {
    const auto* body = dynamic_cast<const model::TStructureRigidBody*>(structures.Items(i));
    if (body == nullptr) continue;
    const model::TEntity* entity = registry.GetInternalEntity(*body);
    // Without an entity or a parent the name is empty, and such structures share one row.
    const std::string name = entity != nullptr && entity->ParentsCount() > 0
                                 ? EscapeUnderscores(entity->GetParent(0)->GetDescription())
                                 : std::string();
    // Compares the exact text, not the collation, so names that merely sort as equal keep separate
    // rows.
    if (std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row->Name == name; })) continue;
    rows.push_back(std::make_unique<TRigidBodyTableRowData>(
        TRigidBodyTableRowData{name, body->RigidBodyResult(), body->Configuration()}));
  }
  // Stable, so rows whose names compare equal stay in list order.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return CompareNames(a->Name, b->Name) < 0; });
  return rows;
}

}  // namespace vrk::tables
