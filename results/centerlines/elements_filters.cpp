/*
 * Selects soil elements by running each one through a virtual AcceptsElement and recording the
 * verdict in a dictionary that filters can share. A composite passes the same element list to its
 * stages, so a later stage can overrule an earlier one. Two helpers collect the input: the
 * elements of a list and the cluster IDs a section cuts.
 */
#include "results/centerlines/elements_filters.h"

#include <algorithm>

#include "results/crosssections/mesh_cross_section.h"

namespace vrk::results {

void TElementsFilterBase::FilterElements(const std::vector<model::TSoilElem*>& elements) {
  for (model::TSoilElem* element : elements) {
    if (element == nullptr) continue;
    if (AcceptsElement(*element))
      (*FFilteredElements)[element->GlobalID()] = element;
    else if (FRemoveNonIntersectingElements)
      FFilteredElements->erase(element->GlobalID());
  }
}

bool TMaterialsElementsFilter::AcceptsElement(const model::TSoilElem& soilElem) const {
  // Materials are compared by pointer, so an equal but separate material object does not match.
  return std::find(FMaterials->begin(), FMaterials->end(), soilElem.Material()) != FMaterials->end();
}

bool TClustersIDsElementsFilter::AcceptsElement(const model::TSoilElem& soilElem) const {
  return std::find(FClustersIDs->begin(), FClustersIDs->end(), soilElem.ClusterID()) != FClustersIDs->end();
}

void TCompositeElementsFilter::FilterElements(const std::vector<model::TSoilElem*>& elements) {
  // Each stage writes to the dictionary it was built with; the composite's own AcceptsElement is
  // not consulted.
  for (const std::unique_ptr<TElementsFilterBase>& filter : FFilters) filter->FilterElements(elements);
}

std::vector<model::TSoilElem*> SoilElementsOf(const model::TSoilElemList& list) {
  std::vector<model::TSoilElem*> elements;
  elements.reserve(static_cast<std::size_t>(list.Count()));
  for (model::TSoilElem* element : list)
    if (element != nullptr) elements.push_back(element);
  return elements;
}

std::set<std::int32_t> ClustersCutByCrossSection(const TBaseCrossSection& section) {
  // Several polygons can lie in one cluster; the set keeps its ID once.
  std::set<std::int32_t> clusters;
  for (const std::unique_ptr<TCrossSectionSoilElem>& polygon : section.CrossSectionSoilElemList().Items())
    if (polygon != nullptr && polygon->SoilElem() != nullptr) clusters.insert(polygon->SoilElem()->ClusterID());
  return clusters;
}

}  // namespace vrk::results
