#pragma once
// TSoilElemFilter: the base of the filters that restrict an operation (a
// cross section, an integration along a centre line) to some of the soil
// elements. The base skips the elements the mesh filter hides; kinds of
// filter skip more and make copies of themselves for work that outlives
// the caller's filter.

#include <memory>

#include "model/mesh/soil_element.h"

namespace vrk::visualization {

class TSoilElemFilter {
 public:
  TSoilElemFilter() = default;
  virtual ~TSoilElemFilter() = default;

  virtual std::unique_ptr<TSoilElemFilter> Clone() const = 0;
  // True for an element the mesh filter hides.
  virtual bool ShouldSkip(const model::TSoilElem& soilElem) const { return soilElem.IsFiltered(); }

 protected:
  TSoilElemFilter(const TSoilElemFilter&) = default;
  TSoilElemFilter& operator=(const TSoilElemFilter&) = default;
};

}  // namespace vrk::visualization
