#pragma once
// TResultFilter: whether a result quantity is meaningful, and so shown, for
// a soil element or a structure of a data model. Stresses of non-porous
// materials (by setting), pore pressures of dry, non-porous and undrained
// (C) clusters, state variables of soil models without them and force-like
// quantities of rigid bodies are hidden; callers may add filters of their
// own. A small value object made per drawing, table or export: it reads the
// model (which must outlive it) and never touches results.

#include <functional>
#include <vector>

#include "model/definitions/contour_type.h"

namespace vrk::model {
class TSoilElem;
class TStructure;
}  // namespace vrk::model

namespace vrk::results {

class TDataModel;
enum TShowStressForNonPorous : std::uint8_t;

// True hides the entity's value.
template <class TEntity>
using TFilterFunction = std::function<bool(const TEntity&)>;

class TResultFilter {
 public:
  // Either extra filter may be empty; a given one becomes the first of its
  // list. Stresses of non-porous materials follow the model's setting.
  TResultFilter(const TDataModel& dataModel, TFilterFunction<model::TSoilElem> additionalSoilElemFilter = {},
                TFilterFunction<model::TStructure> additionalStructureFilter = {});

  TShowStressForNonPorous ShowStressForNonPorous() const { return FShowStressForNonPorous; }
  void SetShowStressForNonPorous(TShowStressForNonPorous value) { FShowStressForNonPorous = value; }
  void AddSoilElemFilter(TFilterFunction<model::TSoilElem> filter);
  void AddStructureFilter(TFilterFunction<model::TStructure> filter);

  // True when the value must be hidden.
  bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) const;
  bool IsResultFiltered(model::TContourType contourType, const model::TStructure& structure) const;
  // True when IsResultFiltered gives every soil element of a cluster the
  // same answer for the quantity (no filter of its own, no rigid element
  // and no activity rule to tell them apart), so that a walk over many
  // elements may ask once per cluster.
  bool AnswersPerCluster(model::TContourType contourType) const;

  // The start-up value of DO_NOT_FILTER_ANISOTROPIC_NON_UDSM_STATE_PARAMS:
  // state parameters are then shown for every soil model.
  static void SetDoNotFilterAnisotropicNonUDSMStateParams(bool value);

 private:
  const TDataModel& FDataModel;
  TShowStressForNonPorous FShowStressForNonPorous;
  std::vector<TFilterFunction<model::TSoilElem>> FAdditionalSoilElemFilters;
  std::vector<TFilterFunction<model::TStructure>> FAdditionalStructureFilters;
};

}  // namespace vrk::results
