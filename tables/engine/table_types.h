#pragma once
// The small types every part of the table engine shares: cell placement,
// number formats, cell borders, search kinds, the font of a cell and the
// colours the engine names.
//
// Colours are plot::TColorValue (R + 256 G + 65536 B; a high byte 0xFF names
// a system colour, resolved by the canvas). Fonts carry their size in points;
// the painter turns it into pixels with the canvas's pixels per inch.

#include <array>
#include <cstdint>
#include <string>

#include "plot/system_colors.h"

namespace vrk::tables {

using plot::TColorValue;

// Three rows of three: top, middle, bottom; within each left, centre, right.
enum TJustify : std::uint8_t {
  jfTopLeft,
  jfTop,
  jfTopRight,
  jfLeft,
  jfCenter,
  jfRight,
  jfBottomLeft,
  jfBottom,
  jfBottomRight
};

enum TDoubleFormat : std::uint8_t { dfScientific, dfDecimal };

enum TCellBorder : std::uint8_t { cbLeft, cbRight, cbTop, cbBottom };

// In rising strength: the stronger of two styles has the larger value.
enum TCellBorderStyle : std::uint8_t { cbsNone, cbsLight, cbsFull };

// One style per side, indexed by TCellBorder (left, right, top, bottom).
using TCellBorders = std::array<TCellBorderStyle, 4>;

inline constexpr TCellBorders kNoCellBorders = {cbsNone, cbsNone, cbsNone, cbsNone};

// Side by side, the stronger of the two styles.
TCellBorders MaxCellBorders(const TCellBorders& a, const TCellBorders& b);

enum TSearchDataType : std::uint8_t { sdtDouble, sdtInteger, sdtString };

// The font of a cell: face, size in points, colour and style.
struct TTableFont {
  std::string Name = "Tahoma";
  int Size = 9;
  TColorValue Color = plot::clWindowText;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TTableFont&, const TTableFont&) = default;
};

// The system and fixed colours the engine names.
inline constexpr TColorValue clHighlight = static_cast<TColorValue>(0xFF00000Du);
inline constexpr TColorValue clHighlightText = static_cast<TColorValue>(0xFF00000Eu);
inline constexpr TColorValue clBlack = 0x000000;
inline constexpr TColorValue clWhite = 0xFFFFFF;
inline constexpr TColorValue clSilver = 0xC0C0C0;
inline constexpr TColorValue clRed = 0x0000FF;

}  // namespace vrk::tables
