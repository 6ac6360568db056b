/*
 * Copies plot annotations, manages the points they hold, and works out what a label displays.
 * Clone asks the concrete class for its own fields through CreateCopy and then adds the fields of
 * the base class. Points are held as raw owning pointers, so the setters and destructors decide
 * what is freed, with the two ends of a line allowed to share one object. A label's caption may
 * depend on GetResultValue, which takes the quantity from the display and the number from the data
 * model, using NaN to mean there is nothing to show.
 */
#include "plot/plot_annotations.h"

#include <cmath>
#include <limits>

#include "plot/checked_index.h"
#include "results/data_provider_errors.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::plot {

// The link takes the address of an object whose derived part is not constructed yet, so it may
// only be stored at this moment, not used to call virtual methods. Copying is deleted in the
// class, which keeps that address from being duplicated by accident.
TPlotAnnotation::TPlotAnnotation() : FElemSide(model::T3DElemSide::CreateGenericLink(this)) {}

std::unique_ptr<TPlotAnnotation> TPlotAnnotation::Clone() const {
  std::unique_ptr<TPlotAnnotation> copy = CreateCopy();
  copy->FViewSpecific = FViewSpecific;
  copy->FScope = FScope;
  copy->FScopeID = FScopeID;
  return copy;
}

TLabelAnnotation::~TLabelAnnotation() { delete FPosition; }

void TLabelAnnotation::SetPosition(TAnnotationPoint* value) {
  // Without this test, setting the point already held would free it and then store the dangling
  // pointer.
  if (value == FPosition) return;
  delete FPosition;
  FPosition = value;
}

double TLabelAnnotation::GetResultValue(const IAnnotationDataModel& dataModel,
                                        const IAnnotationDisplay& displayManager) const {
  return GetResultValue(dataModel, displayManager, FContextType, FContextID);
}

double TLabelAnnotation::GetResultValue(const IAnnotationDataModel& dataModel, const IAnnotationDisplay& displayManager,
                                        TContextType contextType, std::int32_t contextId) const {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The cast gives null both for an unset position and for a static point, so one test covers
  // every label that is not on a node.
  const auto* point = dynamic_cast<const TNodeAnnotationPoint*>(FPosition);
  if (!point || !point->Node()) return kNaN;
  const model::TContourType contourType = displayManager.MainContourType();
  try {
    switch (contextType) {
      case TContextType::ctSoilElement: {
        const model::TSoilElem* soilElem = dataModel.SoilElemByOneBasedIndex(contextId);
        if (!soilElem) return kNaN;
        return dataModel.GetSoilNodeContourTypeData(contourType, *soilElem, *point->Node(),
                                                    displayManager.StateParameterIndex(), 0.0,
                                                    displayManager.UseSmoothing());
      }
      case TContextType::ctStructuralElement: {
        const model::TStructure* structure = dataModel.StructureAt(contextId);
        if (!structure) return kNaN;
        return dataModel.GetStructureNodeContourTypeData(contourType, *structure, *point->Node(),
                                                         displayManager.SmoothingType(), false);
      }
    }
  } catch (const results::EDataProviderResultNotAvailable&) {
    return kNaN;
  }
  throw EPlotError(runtime::Format("Invalid context-type: %d", {static_cast<int>(contextType)}));
}

std::string TLabelAnnotation::GetDisplayedCaption(const IAnnotationDataModel& dataModel,
                                                  const IAnnotationDisplay& displayManager) const {
  return GetDisplayedCaption(dataModel, displayManager, FCaptionType, FContextType, FContextID);
}

std::string TLabelAnnotation::GetDisplayedCaption(const IAnnotationDataModel& dataModel,
                                                  const IAnnotationDisplay& displayManager, TCaptionType captionType,
                                                  TContextType contextType, std::int32_t contextId) const {
  switch (captionType) {
    case TCaptionType::ctUserDefined: return FCaption;
    case TCaptionType::ctID:
      // The number comes from the ID stored in the point, so the node itself is not dereferenced
      // here.
      if (const auto* point = dynamic_cast<const TNodeAnnotationPoint*>(FPosition))
        return runtime::Format(runtime::TranslateUiText("Node %d"), {point->NodeID()});
      return runtime::TranslateUiText("ID N/A");
    case TCaptionType::ctResultValue: {
      const double value = GetResultValue(dataModel, displayManager, contextType, contextId);
      // NaN is the single signal for a missing value, whatever the cause, and has to be caught
      // before the number is formatted.
      if (std::isnan(value)) return runtime::TranslateUiText("Result N/A");
      return runtime::Format("%s %s", {runtime::FormatEngineeringNumber(value, 4),
                                       dataModel.UnitSymbol(displayManager.MainContourType())});
    }
  }
  throw EPlotError(runtime::Format("Invalid caption-type: %d", {static_cast<int>(captionType)}));
}

std::unique_ptr<TPlotAnnotation> TLabelAnnotation::CreateCopy() const {
  // Every field: a copied view must show the same labels.
  auto copy = std::make_unique<TLabelAnnotation>();
  copy->FCaptionType = FCaptionType;
  copy->FCaption = FCaption;
  if (FPosition) copy->SetPosition(FPosition->Clone());
  copy->FHorizontalAlignment = FHorizontalAlignment;
  copy->FVerticalAlignment = FVerticalAlignment;
  copy->FStaticOffset = FStaticOffset;
  copy->FContextType = FContextType;
  copy->FContextID = FContextID;
  copy->FSmartPositioning = FSmartPositioning;
  return copy;
}

TLineAnnotation::~TLineAnnotation() {
  // The end is compared before anything is freed: a shared point is skipped here and deleted once
  // below. Two null ends are fine, since deleting null does nothing.
  if (FEndPoint != FStartPoint) delete FEndPoint;
  delete FStartPoint;
}

void TLineAnnotation::SetStartPoint(TAnnotationPoint* value) {
  if (value == FStartPoint) return;
  // While both ends hold the old point, it now belongs to the other end alone and must survive.
  // For example, with both ends on A, setting the start to B keeps A for the end; setting the end
  // to B afterwards frees A.
  if (FStartPoint != FEndPoint) delete FStartPoint;
  FStartPoint = value;
}

void TLineAnnotation::SetEndPoint(TAnnotationPoint* value) {
  if (value == FEndPoint) return;
  if (FEndPoint != FStartPoint) delete FEndPoint;
  FEndPoint = value;
}

std::unique_ptr<TPlotAnnotation> TLineAnnotation::CreateCopy() const {
  // CreateEmpty is virtual, so a measurement is copied as a measurement although this method is
  // written once for all lines.
  std::unique_ptr<TLineAnnotation> copy = CreateEmpty();
  if (FStartPoint) copy->SetStartPoint(FStartPoint->Clone());
  // A shared point stays shared in the copy.
  if (FEndPoint == FStartPoint)
    copy->SetEndPoint(copy->FStartPoint);
  else if (FEndPoint)
    copy->SetEndPoint(FEndPoint->Clone());
  copy->FStartCapStyle = FStartCapStyle;
  copy->FEndCapStyle = FEndCapStyle;
  copy->FLineStyle = FLineStyle;
  copy->FThickness = FThickness;
  return copy;
}

TPlotAnnotation& TPlotAnnotationList::Items(int index) const { return *CheckedAt(FItems, index, "Annotation list"); }

void TPlotAnnotationList::Assign(const TPlotAnnotationList& source) {
  // Clearing first would empty the source as well if a list were assigned to itself.
  if (&source == this) return;
  Clear();
  for (const auto& annotation : source.FItems) FItems.push_back(annotation->Clone());
}

}  // namespace vrk::plot
