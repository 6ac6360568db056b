/*
 * Passes each text record to DrawText, the one place where a record is unpacked for DrawLabelText.
 * The normal pass supplies the record's own colours with smoothing, the picking pass one flat
 * colour without it.
 */
#include "plot/renderers/text_renderers.h"

#include "plot/renderers/renderer_creators.h"

namespace vrk::plot::renderers {

bool TPlotRecTextRenderer1::AcceptPlotRec(const TPlotRec& plotRec) const {
  return dynamic_cast<const TPlotRecText*>(&plotRec) && !FPlotRecList.empty();
}

void TPlotRecTextRenderer1::DrawText(const TPlotRecText& text, TColorValue textColor, TColorValue backColor,
                                     bool smooth) const {
  DrawLabelText(text.Position().AsRec(), text.FText, text.FPixelOffset, text.FHorizontalAlignment,
                text.FVerticalAlignment, text.FJustify, text.FFontName, text.FFontSize, (text.FFontStyle & fsBold) != 0,
                textColor, backColor, text.GetIsTransparent(), smooth);
}

void TPlotRecTextRenderer1::RenderNormal() {
  for (TPlotRec* rec : FPlotRecList) {
    const auto& text = static_cast<const TPlotRecText&>(*rec);
    DrawText(text, text.Color(), text.FBackgroundColor, true);
  }
}

void TPlotRecTextRenderer1::RenderSelect(bool firstTime) {
  for (std::size_t i = 0; i < FPlotRecList.size(); ++i) {
    TPlotRec& rec = *FPlotRecList[i];
    if (!rec.ElemSide()) continue;
    // The list index is the pick key, so a label skipped for want of an element side leaves a gap
    // in the keys and later labels keep theirs.
    SetPickingColourFor(firstTime, rec, static_cast<int>(i));
    const TColorValue color = FColorPlotRecRefList.CurrentColor();
    // Text and background get the same colour and smoothing is off, because a blended edge pixel
    // would carry a colour that was not handed out for this record.
    DrawText(static_cast<const TPlotRecText&>(rec), color, color, false);
  }
}

void TPlotRecTextRenderer2::RenderNormal() {
  TPlotRecTextRenderer1::RenderNormal();
  CheckGLError("TPlotRecTextRenderer2");
}

void TPlotRecTextRenderer2::Clear() {
  TPlotRecTextRenderer1::Clear();
  FCallListNormal.Release();
}

// The factory makes these classes through their creators.
VRK_RENDERER_CREATOR(TPlotRecTextRenderer1)
VRK_RENDERER_CREATOR(TPlotRecTextRenderer2)

}  // namespace vrk::plot::renderers
