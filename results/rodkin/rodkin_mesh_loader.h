#pragma once
// Builds the data model's mesh from the in-house results library's mesh
// interface (TDataModel::RodkinMesh) instead of a mesh file: clusters, nodes,
// soil elements at their global positions, stress points and the material-
// point counts.
//
// Entry point for the mesh loader: call LoadRodkinMesh where the mesh file
// would be read. It does nothing when the model is not backed by the library.
// A failure status of a query, and an answer that does not fit the lists
// (an index beyond its list, an element handed out twice or never, a node
// count the element kind does not have), raise model::EModelError naming the
// query; what was built before stays, nothing is written outside a list.

namespace vrk::results {
class TDataModel;
}

namespace vrk::results::rodkin {

void LoadRodkinMesh(TDataModel& dataModel);

}  // namespace vrk::results::rodkin
