#pragma once
// Drawing and measuring rich-text captions on a TDrawCanvas.
//
// The mark-up ("^" superscript, "_" subscript, "@" Greek run, "#" close,
// "\" escape) is described in reports/rich_text_conversions.h. A superscript
// is drawn at 0.8 of the current font height, raised by a third of the
// reduced line height and moved 2 pixels along the baseline; a subscript at
// 0.8, lowered by 7/12 of the reduced line height and moved 1 pixel; each
// closing "#" undoes the shift, restores the enclosing height and adds one
// pixel. A "@" run is drawn as the Unicode Greek letters of its Latin
// letters, in the base face.
//
// Angles are in tenths of a degree, counter-clockwise. The routines change
// the canvas font while they work and give it back its face and height, with
// rotation 0 after drawing. Texts are UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "plot/draw_canvas.h"

namespace vrk::plot {

// Where a drawn text is anchored relative to its point.
enum TPosition : std::uint8_t {
  pLeft,
  pRight,
  pCenterX,
  pCenterY,
  pFCenterY,
  pCenterXY,
  pPoint,  // decimal alignment: the first "." (else ",") ends at the point
  pRightCenterY,
  pBottomLeft,
  pBottomRight,
  pBottomCenter
};

// The switch that turns all rich drawing into plain text output at the given
// point. Read once from the hidden toggle "FORMAT_DISABLED" on first use;
// start-up code and tests may set it.
bool RichTextFormatDisabled();
void SetRichTextFormatDisabled(bool disabled);

// Draws text anchored at (x, y). "plain" draws it without mark-up;
// "showAccel" treats "&" as an accelerator mark (next character underlined).
void DrawRichText(TDrawCanvas& canvas, int x, int y, int angle, const std::string& text, TPosition position, bool plain,
                  bool showAccel);
// Draws text in "rect" (centred vertically, horizontally per position, with
// "margin" pixels left and right), clipped to the rectangle narrowed by the
// margins. The canvas is left without a clip, also when drawing fails.
void DrawRichTextInRect(TDrawCanvas& canvas, const TCanvasRect& rect, const std::string& text, TPosition position,
                        int margin, bool plain, bool showAccel);

// Horizontal and vertical extent of the (rotated) text.
int RichTextWidth(TDrawCanvas& canvas, int angle, const std::string& text, bool plain, bool showAccel);
int RichTextHeight(TDrawCanvas& canvas, int angle, const std::string& text, bool plain, bool showAccel);

// Lays the text out from "origin", draws it unless measureOnly, and returns
// its width along the baseline.
int RenderRichText(TDrawCanvas& canvas, const std::string& text, TCanvasPoint origin, int angle, bool measureOnly,
                   bool showAccel);
int RichTextExtent(TDrawCanvas& canvas, const std::string& text);
// Height of the unrotated text with its raised and lowered parts.
int RichTextVerticalExtent(TDrawCanvas& canvas, const std::string& text);

// Gives the canvas font a face, height and rotation; an empty name, a height
// of 0 or a negative orientation keeps the current value.
void SetCanvasFont(TDrawCanvas& canvas, const std::string& name, int height, int orientation);

// Draws one run; with showAccel (and a font not underlined already) each "&"
// underlines the character after it and is not drawn.
void DrawTextWithAccelerators(TDrawCanvas& canvas, int x, int y, const std::string& text, bool showAccel);

// The part of "rest" before the first separator; "rest" keeps what follows
// it (everything is returned and rest emptied when there is none).
std::string CutAtSeparator(std::string& rest, std::string_view separator);

// 0-based index of the first control character (\ ^ _ @ #) at or after
// "from"; text.size() when there is none.
std::size_t NextMarkupPosition(std::string_view text, std::size_t from);

// The pixel rounding of pen positions: up when the fraction exceeds 1e-6,
// else down towards zero (10.0000004 gives 10, 10.3 gives 11, -2.5 gives -2).
int CeilWithTolerance(double value);

}  // namespace vrk::plot
