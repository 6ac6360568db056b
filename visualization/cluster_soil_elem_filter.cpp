/*
 * Tests a soil element first with the base filter, then by looking up its cluster's pointer in a
 * set; an empty set therefore skips every element.
 */
#include "visualization/cluster_soil_elem_filter.h"

namespace vrk::visualization {

TClusterSoilElemFilter::TClusterSoilElemFilter(std::span<const model::TCluster* const> clusters)
    : FClusters(clusters.begin(), clusters.end()) {}

std::unique_ptr<results::TSoilElemFilter> TClusterSoilElemFilter::Clone() const {
  // The clone copies the pointers, not the clusters.
  return std::make_unique<TClusterSoilElemFilter>(*this);
}

bool TClusterSoilElemFilter::ShouldSkip(const model::TSoilElem& soilElem) const {
  if (TSoilElemFilter::ShouldSkip(soilElem)) return true;
  return !FClusters.contains(soilElem.Cluster());
}

}  // namespace vrk::visualization
