#pragma once
// TClusterSoilElemFilter restricts an operation to the soil elements of a
// set of clusters: it skips every element the mesh filter hides and every
// element whose cluster is not in the set. The clusters are not owned and
// must outlive the filter and its clones.
//
// Until the shared soil-element filter base exists this class stands alone
// with the same two operations (Clone, ShouldSkip).

#include <memory>
#include <set>
#include <span>

#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"

namespace vrk::visualization {

class TClusterSoilElemFilter {
 public:
  // Each cluster once; a repeated cluster counts once.
  explicit TClusterSoilElemFilter(std::span<const model::TCluster* const> clusters);
  TClusterSoilElemFilter(const TClusterSoilElemFilter& source) = default;
  TClusterSoilElemFilter& operator=(const TClusterSoilElemFilter&) = delete;
  virtual ~TClusterSoilElemFilter() = default;

  virtual std::unique_ptr<TClusterSoilElemFilter> Clone() const;
  // True for a filtered element, and for one outside the clusters (an
  // element without cluster included).
  virtual bool ShouldSkip(const model::TSoilElem& soilElem) const;

 private:
  std::set<const model::TCluster*> FClusters;
};

}  // namespace vrk::visualization
