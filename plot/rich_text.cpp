/*
 * Lays out, draws and measures marked-up captions on a canvas whose font serves as working state.
 * DrawRichText shifts the given point by the measured size for the chosen anchor, then hands over
 * to RenderRichText, which walks the text byte by byte and moves a pen. The same walk with drawing
 * turned off gives the width, while the height has a walk of its own; both must read the mark-up
 * alike, or anchored text lands off its point. Sizes depend on the font selected at the time of
 * the call, so the caller sets the font first.
 */
#include "plot/rich_text.h"

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "objectmodel/hidden_toggles.h"
#include "plot/pixel_rounding.h"
#include "reports/rich_text_conversions.h"
#include "runtime/rounding.h"

namespace vrk::plot {

namespace {

constexpr const char* kSymbolFace = "Symbol";

// -1 unknown (read the toggle on first use), 0 off, 1 on.
std::atomic<int> gFormatDisabled{-1};

// Tenths of a degree to radians: 900 / 1800 * pi is pi/2, a quarter turn.
double AngleRadians(int angle) { return angle / 1800.0 * std::numbers::pi; }

// The index advances by the byte length the decoder reports, so a multi-byte character is mapped
// once as a whole.
std::string ToGreek(std::string_view run) {
  std::string out;
  for (std::size_t i = 0; i < run.size();) {
    std::size_t n = 0;
    const char32_t c = reports::DecodeUtf8At(run, i, &n);
    reports::AppendUtf8(out, reports::SymbolLetterToGreek(c));
    i += n;
  }
  return out;
}

// A run in the Greek face is drawn and measured as Unicode Greek letters in
// the base face, as the desktop has no Symbol-encoded font.
class TGreekRun {
 public:
  // FText starts as the run itself and is replaced only when the current face is the Symbol one.
  // The saved font keeps that face, height and rotation for the destructor to put back.
  TGreekRun(TDrawCanvas& canvas, const std::string& baseFace, std::string_view run)
      : FCanvas(canvas), FSaved(canvas.Font()), FText(run) {
    if (FSaved.Name == kSymbolFace) {
      FText = ToGreek(run);
      TCanvasFont font = FSaved;
      font.Name = baseFace;
      canvas.SetFont(font);
      FSwitched = true;
    }
  }
  ~TGreekRun() {
    if (FSwitched) FCanvas.SetFont(FSaved);
  }
  const std::string& Text() const { return FText; }

 private:
  TDrawCanvas& FCanvas;
  TCanvasFont FSaved;
  std::string FText;
  bool FSwitched = false;
};

}  // namespace

// A call to the setter before the first query replaces the -1, and the toggle is then not read at
// all.
bool RichTextFormatDisabled() {
  int state = gFormatDisabled.load();
  if (state < 0) {
    state = objectmodel::HiddenSettingEnabled("FORMAT_DISABLED") ? 1 : 0;
    gFormatDisabled.store(state);
  }
  return state == 1;
}

void SetRichTextFormatDisabled(bool disabled) { gFormatDisabled.store(disabled ? 1 : 0); }

// The tolerance absorbs floating-point noise. At a quarter turn the cosine is about 6e-17 instead
// of 0, and a plain ceil would push the pen one pixel sideways for each run.
int CeilWithTolerance(double value) {
  const double integral = std::trunc(value);
  return static_cast<int>(value - integral > 1e-6 ? std::ceil(value) : integral);
}

std::size_t NextMarkupPosition(std::string_view text, std::size_t from) {
  const std::size_t p = text.find_first_of("\\^_@#", from);
  return p == std::string_view::npos ? text.size() : p;
}

std::string CutAtSeparator(std::string& rest, std::string_view separator) {
  const std::size_t p = rest.find(separator);
  // An empty separator is found at position 0 and would cut nothing off, so a caller looping until
  // the rest is empty would never finish. It counts as not found instead.
  if (p == std::string::npos || separator.empty()) {
    std::string all;
    all.swap(rest);
    return all;
  }
  std::string head = rest.substr(0, p);
  rest.erase(0, p + separator.size());
  return head;
}

void SetCanvasFont(TDrawCanvas& canvas, const std::string& name, int height, int orientation) {
  TCanvasFont font = canvas.Font();
  const std::string newName = name.empty() ? font.Name : name;
  const int newHeight = height == 0 ? font.Height : height;
  const int newOrientation = orientation < 0 ? font.Orientation : orientation;
  // The canvas font is left untouched when nothing would change, so callers can restore a font
  // without checking first.
  if (newName == font.Name && newHeight == font.Height && newOrientation == font.Orientation) return;
  font.Name = newName;
  font.Height = newHeight;
  font.Orientation = newOrientation;
  canvas.SetFont(font);
}

void DrawTextWithAccelerators(TDrawCanvas& canvas, int x, int y, const std::string& text, bool showAccel) {
  // An underlined font could not show the mark, so the text goes out whole, "&" included. This
  // also means the font is not underlined below, and switching the underline off there restores
  // it.
  if (!showAccel || canvas.Font().Underline) {
    canvas.TextOut(x, y, text);
    return;
  }
  std::string rest = text;
  int dx = 0;
  // For "a&bc" the first pass draws "a" and an underlined "b", the second draws "c". In "&&" the
  // second "&" is the marked character and is drawn underlined; a lone "&" at the end vanishes.
  do {
    const std::string part = CutAtSeparator(rest, "&");
    canvas.TextOut(x + dx, y, part);
    dx += canvas.TextWidth(part);
    if (!rest.empty()) {
      std::size_t n = 0;
      reports::DecodeUtf8At(rest, 0, &n);
      const std::string underlined = rest.substr(0, n);
      TCanvasFont font = canvas.Font();
      font.Underline = true;
      canvas.SetFont(font);
      canvas.TextOut(x + dx, y, underlined);
      dx += canvas.TextWidth(underlined);
      font.Underline = false;
      canvas.SetFont(font);
      rest.erase(0, n);
    }
  } while (!rest.empty());
}

int RenderRichText(TDrawCanvas& canvas, const std::string& text, TCanvasPoint origin, int angle, bool measureOnly,
                   bool showAccel) {
  if (text.empty()) return 0;
  const double a = AngleRadians(angle);
  const double sinA = std::sin(a), cosA = std::cos(a);
  const std::string baseFace = canvas.Font().Name;
  if (!measureOnly) SetCanvasFont(canvas, "", 0, angle);

  // Stack of font heights, with the starting one at the bottom. Each opening mark takes one byte
  // of text, so size + 1 entries are enough for any nesting.
  std::vector<int> heights(text.size() + 1, 0);
  heights[0] = canvas.Font().Height;
  std::size_t level = 0;
  std::string stack;
  double x = origin.X, y = origin.Y, maxX = origin.X;
  double lineH = canvas.TextHeight(text);

  // Reduces the line height before the caller computes its shift, so shifts are fractions of the
  // reduced height.
  auto openScript = [&]() {
    SetCanvasFont(canvas, baseFace, RoundInt(canvas.Font().Height * 0.8), -1);
    heights[++level] = canvas.Font().Height;
    lineH *= 0.8;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\\') {
      // A backslash at the very end has nothing to escape and is dropped.
      if (++i >= text.size()) break;
      std::size_t n = 0;
      reports::DecodeUtf8At(text, i, &n);
      const std::string ch = text.substr(i, n);
      if (!measureOnly) canvas.TextOut(CeilWithTolerance(x), RoundInt(y), ch);
      const int w = canvas.TextWidth(ch);
      y -= RoundInt(sinA * w);
      x += CeilWithTolerance(cosA * w);
      i += n;
    } else if (c == '^') {
      openScript();
      // The shift is perpendicular to the baseline, with y growing downwards. Unrotated, a line
      // height of 20 becomes 16, so the pen rises 16 / 3 = 5.33 and moves 2 to the right.
      x += -sinA * lineH / 3 + 2 * cosA;
      y += -cosA * lineH / 3 - 2 * sinA;
      stack += '^';
      ++i;
    } else if (c == '_') {
      openScript();
      // The reduced text is a quarter of its own height shorter than the full line, so lowering
      // its top by 7/12 puts its bottom 7/12 - 1/4 = 1/3 below the line. RichTextVerticalExtent
      // counts on that third.
      x += sinA * (7.0 / 12.0) * lineH + cosA;
      y += cosA * (7.0 / 12.0) * lineH - sinA;
      stack += '_';
      ++i;
    } else if (c == '@') {
      heights[++level] = canvas.Font().Height;
      SetCanvasFont(canvas, kSymbolFace, heights[level], -1);
      stack += '@';
      ++i;
    } else if (c == '#') {
      // The stack holds the open marks and has as many entries as "level". A "#" with nothing open
      // is skipped without being drawn.
      if (!stack.empty()) {
        switch (stack.back()) {
          case '^':
            // The shift is undone while lineH is still the reduced one; growing it by 1.25 (1 /
            // 0.8) first would leave the pen off the baseline.
            x += sinA * lineH / 3 + cosA;
            y += cosA * lineH / 3 - sinA;
            lineH *= 1.25;
            break;
          case '_':
            x += -sinA * (7.0 / 12.0) * lineH + cosA;
            y += -cosA * (7.0 / 12.0) * lineH - sinA;
            lineH *= 1.25;
            break;
          default: x += 1; break;
        }
        // The enclosing height comes from the stack, not from multiplying back, so rounding cannot
        // build up over repeated marks.
        SetCanvasFont(canvas, "", heights[level > 0 ? level - 1 : 0], -1);
        if (level > 0) --level;
        stack.pop_back();
      }
      ++i;
    } else {
      const std::size_t next = NextMarkupPosition(text, i);
      {
        // The inner block ends the object's life before the base face is set below. Were it to
        // live longer, its destructor would bring the Symbol face back.
        const TGreekRun run(canvas, baseFace, std::string_view(text).substr(i, next - i));
        if (!measureOnly) DrawTextWithAccelerators(canvas, CeilWithTolerance(x), RoundInt(y), run.Text(), showAccel);
        const int w = canvas.TextWidth(run.Text());
        x += CeilWithTolerance(cosA * w);
        y -= RoundInt(sinA * w);
      }
      maxX = std::max(maxX, x - sinA * lineH);
      SetCanvasFont(canvas, baseFace, 0, -1);
      i = next;
    }
  }
  // Marks left open at the end would otherwise leave the font reduced or in the Symbol face.
  SetCanvasFont(canvas, baseFace, heights[0], -1);
  if (!measureOnly) SetCanvasFont(canvas, "", heights[0], 0);
  return RoundInt(maxX - origin.X);
}

int RichTextExtent(TDrawCanvas& canvas, const std::string& text) {
  return RenderRichText(canvas, text, {0, 0}, 0, true, false);
}

// Here "top" and "bottom" grow upwards from the bottom of the normal line, opposite to canvas
// coordinates. With a height of 20 and a superscript of 16, top becomes 25 and bottom 9, so the
// result is 25 - 0 = 25.
int RichTextVerticalExtent(TDrawCanvas& canvas, const std::string& text) {
  const TCanvasFont saved = canvas.Font();
  int top = canvas.TextHeight(text), bottom = 0;
  int maxTop = top, minBottom = 0;
  int h = canvas.TextHeight(text);
  std::string stack;
  std::vector<std::string> faces;
  auto scale = [&](double factor) { canvas.SetFontSize(RoundInt(canvas.FontSize() * factor)); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      // Only the first byte of the escaped character is skipped. Further UTF-8 bytes are all above
      // 127 and cannot match a mark.
      if (++i >= text.size()) break;
    } else if (c == '^') {
      scale(0.8);
      h = canvas.TextHeight(text);
      top = RoundInt(top + h / 3.0);
      bottom = top - h;
      stack += c;
    } else if (c == '_') {
      scale(0.8);
      h = canvas.TextHeight(text);
      bottom = RoundInt(bottom - h / 3.0);
      top = bottom + h;
      stack += c;
    } else if (c == '@') {
      faces.push_back(canvas.Font().Name);
      SetCanvasFont(canvas, kSymbolFace, 0, -1);
      stack += c;
    } else if (c == '#' && !stack.empty()) {
      if (stack.back() == '^') {
        // The raise is taken back with the superscript's own height, so this comes before the font
        // is enlarged.
        top = RoundInt(top - h / 3.0);
        scale(1.25);
        h = canvas.TextHeight(text);
        bottom = top - h;
      } else if (stack.back() == '_') {
        bottom = RoundInt(bottom + h / 3.0);
        scale(1.25);
        h = canvas.TextHeight(text);
        top = bottom + h;
      } else if (!faces.empty()) {
        SetCanvasFont(canvas, faces.back(), 0, -1);
        faces.pop_back();
      }
      stack.pop_back();
    }
    maxTop = std::max(maxTop, top);
    minBottom = std::min(minBottom, bottom);
  }
  // Rounded scaling by 0.8 and 1.25 need not return to the exact size, so the saved font is put
  // back whole.
  canvas.SetFont(saved);
  return maxTop - minBottom;
}

int RichTextWidth(TDrawCanvas& canvas, int angle, const std::string& text, bool plain, bool showAccel) {
  const std::string t = showAccel ? reports::RemoveAcceleratorMarks(text) : text;
  const double w = plain ? canvas.TextWidth(t) : RichTextExtent(canvas, t);
  // The height has no share in the width at angle 0, its sine being 0, so that measurement is
  // spared. At 900 the result is the text height.
  const double h = angle == 0 ? 0 : RichTextVerticalExtent(canvas, t);
  const double a = AngleRadians(angle);
  return RoundInt(w * std::cos(a) + h * std::sin(a));
}

int RichTextHeight(TDrawCanvas& canvas, int angle, const std::string& text, bool plain, bool showAccel) {
  std::string t = text;
  if (showAccel) std::erase(t, '&');
  const double h = plain ? canvas.TextHeight(t) : RichTextVerticalExtent(canvas, t);
  const double w = angle == 0 ? 0 : RichTextExtent(canvas, t);
  const double a = AngleRadians(angle);
  return RoundInt(w * std::sin(a) + h * std::cos(a));
}

void DrawRichText(TDrawCanvas& canvas, int x, int y, int angle, const std::string& text, TPosition position, bool plain,
                  bool showAccel) {
  // In this mode anchor, angle and marks are ignored: the text appears as it stands, control
  // characters included.
  if (RichTextFormatDisabled()) {
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.TextOut(x, y, text);
    return;
  }
  if (text.empty()) return;
  auto width = [&](const std::string& t) { return RichTextWidth(canvas, angle, t, plain, showAccel); };
  auto height = [&](const std::string& t) { return RichTextHeight(canvas, angle, t, plain, showAccel); };
  switch (position) {
    case pRight: x -= width(text); break;
    case pCenterX: x -= width(text) / 2; break;
    case pCenterY: y -= height(text) / 2; break;
    case pCenterXY:
      x -= width(text) / 2;
      y -= height(text) / 2;
      break;
    case pRightCenterY:
      x -= width(text);
      y -= height(text) / 2;
      break;
    // For "12.5" only "12." is measured, so numbers in a column line up at their decimal mark.
    // Without a mark the whole text ends at the point.
    case pPoint: {
      std::size_t p = text.find('.');
      if (p == std::string::npos) p = text.find(',');
      const std::string head = p == std::string::npos ? text : text.substr(0, p + 1);
      x -= width(head);
      if (angle != 0)
        y += height(head);
      else
        y -= height(head) / 2;
      break;
    }
    default: break;
  }
  if (plain)
    canvas.TextOut(x, y, text);
  else
    RenderRichText(canvas, text, {x, y}, angle, false, showAccel);
}

void DrawRichTextInRect(TDrawCanvas& canvas, const TCanvasRect& rect, const std::string& text, TPosition position,
                        int margin, bool plain, bool showAccel) {
  const int h = RichTextHeight(canvas, 0, text, plain, showAccel);
  int x;
  switch (position) {
    case pRight:
    case pRightCenterY: x = rect.Right - margin; break;
    case pCenterX:
    case pCenterXY: x = (rect.Left + rect.Right) / 2; break;
    default: x = rect.Left + margin; break;
  }
  int y;
  // DrawRichText itself takes off half the height for the centred positions, so they get the
  // middle of the rectangle. The default gets the top edge: with a rectangle from 0 to 30 and a
  // text height of 10, pCenterY passes 15 and pLeft passes 10, and both start at 10.
  switch (position) {
    case pCenterY:
    case pCenterXY:
    case pRightCenterY: y = (rect.Top + rect.Bottom) / 2; break;
    default: y = rect.Top + (rect.Bottom - rect.Top - h) / 2; break;
  }
  canvas.SetClipRect(TCanvasRect{rect.Left + margin, rect.Top, rect.Right - margin, rect.Bottom});
  try {
    DrawRichText(canvas, x, y, 0, text, position, plain, showAccel);
  } catch (...) {
    canvas.SetClipRect(std::nullopt);
    throw;
  }
  canvas.SetClipRect(std::nullopt);
}

}  // namespace vrk::plot
