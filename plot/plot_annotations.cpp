#include "plot/plot_annotations.h"

#include "plot/checked_index.h"

namespace vrk::plot {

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
  if (value == FPosition) return;
  delete FPosition;
  FPosition = value;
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
  if (FEndPoint != FStartPoint) delete FEndPoint;
  delete FStartPoint;
}

void TLineAnnotation::SetStartPoint(TAnnotationPoint* value) {
  if (value == FStartPoint) return;
  if (FStartPoint != FEndPoint) delete FStartPoint;
  FStartPoint = value;
}

void TLineAnnotation::SetEndPoint(TAnnotationPoint* value) {
  if (value == FEndPoint) return;
  if (FEndPoint != FStartPoint) delete FEndPoint;
  FEndPoint = value;
}

std::unique_ptr<TPlotAnnotation> TLineAnnotation::CreateCopy() const {
  std::unique_ptr<TLineAnnotation> copy = CreateEmpty();
  if (FStartPoint) copy->SetStartPoint(FStartPoint->Clone());
  // A shared point stays shared in the copy.
  if (FEndPoint == FStartPoint) copy->SetEndPoint(copy->FStartPoint);
  else if (FEndPoint) copy->SetEndPoint(FEndPoint->Clone());
  copy->FStartCapStyle = FStartCapStyle;
  copy->FEndCapStyle = FEndCapStyle;
  copy->FLineStyle = FLineStyle;
  copy->FThickness = FThickness;
  return copy;
}

TPlotAnnotation& TPlotAnnotationList::Items(int index) const {
  return *CheckedAt(FItems, index, "Annotation list");
}

void TPlotAnnotationList::Assign(const TPlotAnnotationList& source) {
  if (&source == this) return;
  Clear();
  for (const auto& annotation : source.FItems) FItems.push_back(annotation->Clone());
}

}  // namespace vrk::plot
