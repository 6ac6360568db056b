#pragma once
// Small filters that select soil elements for centre-line work.
//
// The elements filters run over a collection of soil elements and record
// the accepted ones in a dictionary keyed by global element ID (not owned):
// an accepted element is added (replacing an entry), a refused one is
// removed when the filter was made with "removeNonIntersectingElements",
// and left alone otherwise. A composite runs its stages in the order they
// were added over the same elements; when every stage writes into the
// composite's own dictionary with removal on, the last stage's verdict
// stands for every element. The criteria objects build their result sets
// with them.
//
// TCriteriaSoilElemFilter is a cross-section soil-element filter that lets
// through only the elements of a dictionary it refers to (not owned; its
// clones share it), for the cross sections of centre-line segments.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "model/entitystates/state_manager.h"
#include "results/crosssections/soil_cs_helper.h"
#include "results/crosssections/soil_elem_filter.h"

namespace vrk::materials {
class TVrkMaterial;
}

namespace vrk::results {

using TSoilElementMap = TSoilElemUtils::TElementMap;

class TElementsFilterBase {
 public:
  TElementsFilterBase(TSoilElementMap& filteredElements, bool removeNonIntersectingElements)
      : FRemoveNonIntersectingElements(removeNonIntersectingElements), FFilteredElements(&filteredElements) {}
  virtual ~TElementsFilterBase() = default;
  TElementsFilterBase(const TElementsFilterBase&) = delete;
  TElementsFilterBase& operator=(const TElementsFilterBase&) = delete;

  virtual bool AcceptsElement(const model::TSoilElem& soilElem) const { return true; }
  virtual void FilterElements(const std::vector<model::TSoilElem*>& elements);
  TSoilElementMap& FilteredElements() const { return *FFilteredElements; }

 protected:
  bool FRemoveNonIntersectingElements;
  TSoilElementMap* FFilteredElements;
};

// The element's material (its cluster's; null without cluster) is listed.
class TMaterialsElementsFilter : public TElementsFilterBase {
 public:
  TMaterialsElementsFilter(TSoilElementMap& filteredElements, bool removeNonIntersectingElements,
                           const std::vector<materials::TVrkMaterial*>& materials)
      : TElementsFilterBase(filteredElements, removeNonIntersectingElements), FMaterials(&materials) {}
  bool AcceptsElement(const model::TSoilElem& soilElem) const override;

 private:
  const std::vector<materials::TVrkMaterial*>* FMaterials;
};

// The accessor's state of the element is true.
class TStateAccessorElementsFilter : public TElementsFilterBase {
 public:
  TStateAccessorElementsFilter(TSoilElementMap& filteredElements, bool removeNonIntersectingElements,
                               const model::TStateAccessor& stateAccessor)
      : TElementsFilterBase(filteredElements, removeNonIntersectingElements), FStateAccessor(&stateAccessor) {}
  bool AcceptsElement(const model::TSoilElem& soilElem) const override { return FStateAccessor->GetState(&soilElem); }

 private:
  const model::TStateAccessor* FStateAccessor;
};

// The element's cluster ID (0 without cluster) is listed.
class TClustersIDsElementsFilter : public TElementsFilterBase {
 public:
  TClustersIDsElementsFilter(TSoilElementMap& filteredElements, bool removeNonIntersectingElements,
                             const std::vector<int>& clustersIDs)
      : TElementsFilterBase(filteredElements, removeNonIntersectingElements), FClustersIDs(&clustersIDs) {}
  bool AcceptsElement(const model::TSoilElem& soilElem) const override;

 private:
  const std::vector<int>* FClustersIDs;
};

class TCompositeElementsFilter : public TElementsFilterBase {
 public:
  using TElementsFilterBase::TElementsFilterBase;
  // Runs every stage in the order added.
  void FilterElements(const std::vector<model::TSoilElem*>& elements) override;
  std::vector<std::unique_ptr<TElementsFilterBase>>& Filters() { return FFilters; }
  void Add(std::unique_ptr<TElementsFilterBase> filter) { FFilters.push_back(std::move(filter)); }

 private:
  std::vector<std::unique_ptr<TElementsFilterBase>> FFilters;
};

class TCriteriaSoilElemFilter : public TSoilElemFilter {
 public:
  explicit TCriteriaSoilElemFilter(const TSoilElementMap& elements) : FElements(&elements) {}
  // Shares the dictionary.
  std::unique_ptr<TSoilElemFilter> Clone() const override {
    return std::make_unique<TCriteriaSoilElemFilter>(*FElements);
  }
  bool ShouldSkip(const model::TSoilElem& soilElem) const override {
    return TSoilElemFilter::ShouldSkip(soilElem) || FElements->count(soilElem.GlobalID()) == 0;
  }
  const TSoilElementMap& Elements() const { return *FElements; }

 private:
  const TSoilElementMap* FElements;
};

// Every soil element of a list, in list order (null positions skipped).
std::vector<model::TSoilElem*> SoilElementsOf(const model::TSoilElemList& list);

class TBaseCrossSection;

// The soil-cluster IDs (TSoilElem::ClusterID) of the elements that the
// section's cut polygons lie in: the clusters its plane cuts. Empty for a
// section not cut yet.
std::set<std::int32_t> ClustersCutByCrossSection(const TBaseCrossSection& section);

}  // namespace vrk::results
