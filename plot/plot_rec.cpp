#include "plot/plot_rec.h"

#include "model/definitions/data_model_texts.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::plot {

void TPlotRec::SetBasicProperties(TColorValue color, double lineWidth) {
  FColor = ColorToRGB(color);
  FLineWidth = lineWidth;
}

void TModelPlotRec::SetModelProperties(const TModelPlotRec& other) {
  SetBasicProperties(other);
  SetElemSide(other.ElemSide());
}

TElemSideKind TModelPlotRec::GetSideKind() const { return FElemSide ? FElemSide->FSide : model::esNone; }

const void* TModelPlotRec::LargeGroup() const {
  if (!FElemSide || !IsGroupedStructuralKind(FElemSide->FSide)) return nullptr;
  return FElemSide->StructureLargeGroup();
}

const void* TModelPlotRec::SmallGroup() const {
  if (!FElemSide || !IsGroupedStructuralKind(FElemSide->FSide)) return nullptr;
  return FElemSide->StructureSmallGroup();
}

std::string TModelPlotRec::GetShortDescription(const IPlotModelInfo* model) const {
  if (!FElemSide) return {};
  const TElemSideKind kind = FElemSide->FSide;
  const std::string& caption = model::ModelComponentCaptions()[kind];
  const int elemNo = FElemSide->GetElemNo();
  auto parent = [&] { return model ? model->ParentDescription(*FElemSide) : std::string(); };
  if (kind == model::esSoil_Triangle_2D)
    return runtime::Format(runtime::TranslateUiText("%s %d (cluster %d)"),
                           {caption, elemNo, FElemSide->GetClusterID()});
  if (IsSoil3DSideKind(kind))
    return runtime::Format(runtime::TranslateUiText("%s %d (cluster %d) [%s]"),
                           {caption, elemNo, FElemSide->GetClusterID(), parent()});
  if (IsDescribedStructuralKind(kind)) return runtime::Format("%s %d [%s]", {caption, elemNo, parent()});
  return {};
}

void THelperObjectPlotRec::DoExpandBoundingBox(TBox& box) const {
  box.ExpandToContain(FStartPoint);
  box.ExpandToContain(FEndPoint);
}

TModelObjectPlotRec::TModelObjectPlotRec()
    : FEndPoint(std::make_unique<TVrkPoint>(0, 1, 0)), FStartPoint(std::make_unique<TVrkPoint>(0, 0, 0)) {}

void TModelObjectPlotRec::DoExpandBoundingBox(TBox& box) const {
  box.ExpandToContain(FStartPoint.get());
  box.ExpandToContain(FEndPoint.get());
}

}  // namespace vrk::plot
