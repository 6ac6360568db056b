#pragma once
// TClusterSoilElemFilter restricts an operation to the soil elements of a
// set of clusters: it skips every element the mesh filter hides and every
// element whose cluster is not in the set. The clusters are not owned and
// must outlive the filter and its clones.

#include <memory>
#include <set>
#include <span>

#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "results/crosssections/soil_elem_filter.h"

namespace vrk::visualization {

class TClusterSoilElemFilter : public results::TSoilElemFilter {
 public:
  // Each cluster once; a repeated cluster counts once.
  explicit TClusterSoilElemFilter(std::span<const model::TCluster* const> clusters);
  TClusterSoilElemFilter(const TClusterSoilElemFilter& source) = default;
  TClusterSoilElemFilter& operator=(const TClusterSoilElemFilter&) = delete;

  std::unique_ptr<results::TSoilElemFilter> Clone() const override;
  // True for a filtered element, and for one outside the clusters (an
  // element without cluster included).
  bool ShouldSkip(const model::TSoilElem& soilElem) const override;

 private:
  std::set<const model::TCluster*> FClusters;
};

}  // namespace vrk::visualization
