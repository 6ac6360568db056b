/*
 * Fills in the symbol, text and shape records, words their descriptions and reports the space they
 * take up. A node, stress-point or support symbol describes itself only while its reference is
 * set. FindDescribedPlotRec tests the same references, so it passes over symbols whose description
 * would be empty.
 */
#include "plot/plot_rec_symbols.h"

#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::plot {

// Switching text off does not by itself remove the label: a script that is not empty still makes
// Is2D true.
void TPlotRecSymbol::SetSymbolProperties(bool isFilled, double relativeSize, bool text, const std::string& script) {
  FIsFilled = isFilled;
  FRelativeSize = relativeSize;
  FText = text;
  FScript = script;
}

// With a null node the number is stored but has no effect, since GetID then returns 0 and the
// description is empty.
void TPlotRecSymbolNode::SetNode(const model::TNode* node, std::int32_t nodeId) {
  FNode = node;
  FNodeID = nodeId;
}

// Reads the stored number and never the node itself. Number 12 gives "Node 12" where the word is
// left untranslated.
std::string TPlotRecSymbolNode::GetShortDescription(const IPlotModelInfo*) const {
  if (!FNode) return {};
  return runtime::TranslateUiText("Node") + " " + std::to_string(FNodeID);
}

void TPlotRecSymbolStressPoint::SetStressPoint(const model::TStressPoint* stressPoint, std::int32_t stressPointId) {
  FStressPoint = stressPoint;
  FStressPointID = stressPointId;
}

std::string TPlotRecSymbolStressPoint::GetShortDescription(const IPlotModelInfo*) const {
  if (!FStressPoint) return {};
  return runtime::TranslateUiText("Stress point") + " " + std::to_string(FStressPointID);
}

// Unlike the node and stress-point symbols, this reads the number through the reference, so the
// element side must still exist at the call.
std::string TPlotRecSymbolPointSupport::GetShortDescription(const IPlotModelInfo*) const {
  if (!FElemSide) return {};
  return runtime::TranslateUiText("Spring") + " " + std::to_string(FElemSide->FElem);
}

// There is no reference to test, so a text is produced for every ID, 0 included. The number is
// placed inside the translated text, so a translation has to keep the placeholder. The cast gives
// the argument one type on platforms where uint64_t is a different integer type.
std::string TPlotRecSymbol_MPMPoint::GetShortDescription(const IPlotModelInfo*) const {
  return runtime::Format(runtime::TranslateUiText("Material point %d"),
                         {static_cast<unsigned long long>(FMaterialPointID)});
}

// The pixel offset is not among the parameters, so a reused record keeps its former one.
void TPlotRecText::SetTextProperties(const TVrkPoint& position, const std::string& text, TAlignment horizontalAlignment,
                                     TVerticalAlignment verticalAlignment, double justify, const std::string& fontName,
                                     std::int32_t fontSize, TFontStyles fontStyle, TColorValue backgroundColor,
                                     bool transparent) {
  Position().SetPoint(position.X(), position.Y(), position.Z());
  FText = text;
  FHorizontalAlignment = horizontalAlignment;
  FVerticalAlignment = verticalAlignment;
  FJustify = justify;
  FFontName = fontName;
  FFontSize = fontSize;
  FFontStyle = fontStyle;
  FBackgroundColor = ColorToRGB(backgroundColor);
  FTransparent = transparent;
}

// Two opposite corners of the enclosing cube are enough for an axis-aligned box. P (1, 2, 3) with
// radius 2 extends it to (-1, 0, 1) and (3, 4, 5).
void TPlotRecSphere::DoExpandBoundingBox(TBox& box) const {
  const TVrkPointRec r = TVrkPointRec::Create(FRadius);
  box.ExpandToContain(FP - r);
  box.ExpandToContain(FP + r);
}

TPlotRecTorusSegmentWithArrows::TPlotRecTorusSegmentWithArrows(const TVrkPointRec& p, const TVrkPointRec& localAxis1,
                                                               const TVrkPointRec& localAxis2,
                                                               const TVrkPointRec& localAxis3, double radius,
                                                               double lineWidth, double start, double stop)
    : FP(p),
      FLocalAxis1(localAxis1),
      FLocalAxis2(localAxis2),
      FLocalAxis3(localAxis3),
      FStop(stop),
      FStart(start),
      FRadius(radius) {
  // Inherited fields cannot stand in the initializer list, so they are assigned here, after the
  // base class has set its defaults.
  FLineWidth = lineWidth;
  // Drawn over the structures regardless of depth.
  FIsDepthSensitive = false;
  FIsDepthLeading = false;
}

void TPlotRecTorusSegmentWithArrows::DoExpandBoundingBox(TBox& box) const {
  const TVrkPointRec r = TVrkPointRec::Create(FRadius);
  box.ExpandToContain(FP - r);
  box.ExpandToContain(FP + r);
}

// The casts also match descendants, so selected nodes and pipes fall under the node test and
// anchors under the support test. A record of a type not tested here, such as a text, is returned
// as it is. For a null entry, a node symbol without node and a text, the result is the text.
TPlotRec* FindDescribedPlotRec(const std::vector<TPlotRec*>* plotRecs) {
  if (!plotRecs) return nullptr;
  for (TPlotRec* rec : *plotRecs) {
    // Must come first, as the tests below call methods on the record.
    if (!rec) continue;
    if (dynamic_cast<TModelPlotRec*>(rec) && !rec->ElemSide()) continue;
    if (auto* node = dynamic_cast<TPlotRecSymbolNode*>(rec); node && !node->Node()) continue;
    if (dynamic_cast<TPlotRecSymbolPointSupport*>(rec) && !rec->ElemSide()) continue;
    if (auto* sp = dynamic_cast<TPlotRecSymbolStressPoint*>(rec); sp && !sp->StressPoint()) continue;
    return rec;
  }
  return nullptr;
}

}  // namespace vrk::plot
