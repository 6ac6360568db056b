#pragma once
// TSoilElemFilter: the base of the filters that restrict an operation (a
// cross section, an integration along a centre line) to some of the soil
// elements. The base skips the elements the mesh filter hides; kinds of
// filter (by cluster, by what a view shows, by centre-line criteria) skip
// more. A cross section keeps a clone of the filter it is given, so a clone
// must answer alike for as long as the section lives.

#include <memory>

#include "model/mesh/soil_element.h"

namespace vrk::results {

class TSoilElemFilter {
 public:
  TSoilElemFilter() = default;
  virtual ~TSoilElemFilter() = default;

  // A filter of the same behaviour; the base gives a new base filter.
  virtual std::unique_ptr<TSoilElemFilter> Clone() const { return std::make_unique<TSoilElemFilter>(); }
  // True for an element the mesh filter hides.
  virtual bool ShouldSkip(const model::TSoilElem& soilElem) const { return soilElem.IsFiltered(); }

 protected:
  TSoilElemFilter(const TSoilElemFilter&) = default;
  TSoilElemFilter& operator=(const TSoilElemFilter&) = default;
};

}  // namespace vrk::results
