/*
 * Supplies the text and the drawing of the cells in a property tree row, with one viewer per
 * property class and one for groups. A Draw call runs up its base classes first: the root resets
 * the painter's font and pen, the property level draws the caption and may switch to the locked
 * pen, and the concrete viewer then adds its value. The painter's font and pen are the state these
 * steps share, and DrawCellText reads both when it is called, so changes to them must come before
 * it. GetText is virtual and also feeds the drawing, so an override changes the painted text as
 * well. RegisterPropertyRowViewers hands one viewer of each kind to the registry.
 */
#include "views/gui/materials/property_row_viewers.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstdio>
#include <memory>

#include "materials/base/material.h"
#include "materials/base/material_declarations.h"
#include "materials/base/material_parameter.h"
#include "materials/kinds/material_types.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "plot/gui/qpainter_canvas.h"
#include "plot/rich_text.h"
#include "runtime/translation.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

namespace {

// Both column types get the same content, because the viewers read one property value whichever of
// the two is asked for.
bool IsValueColumn(mat::TMaterialColumnType type) { return type == mat::mcValue || type == mat::mcDesignApproachValue; }

// Offset of the large-text viewer's first line from the top of its cell.
int HalfTextHeight(const QPainter& painter) { return QFontMetrics(painter.font()).height() / 2; }

// A canvas over the painter with the painter's font and pen colour (taken
// before the canvas sets its own).
plot::TCanvasFont RowCanvasFont(const QPainter& painter) {
  plot::TCanvasFont font;
  font.Name = painter.font().family().toStdString();
  // QFontInfo gives the resolved size; QFont::pixelSize() would return -1 for a font that was set
  // in points.
  font.Height = -QFontInfo(painter.font()).pixelSize();
  font.Bold = painter.font().bold();
  return font;
}

class TRowCanvas : public plot::gui::TQPainterCanvas {
 public:
  // Delegation evaluates both arguments before the base constructor touches the painter, which is
  // how the painter's own font and pen are caught in time.
  explicit TRowCanvas(QPainter& painter) : TRowCanvas(painter, RowCanvasFont(painter), painter.pen().color()) {}

 private:
  TRowCanvas(QPainter& painter, const plot::TCanvasFont& font, const QColor& colour) : TQPainterCanvas(painter) {
    SetFont(font);
    // Red goes in the lowest byte and blue in the third: red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023.
    SetFontColor(static_cast<plot::TColorValue>(colour.red() | (colour.green() << 8) | (colour.blue() << 16)));
  }
};

// ---- the property viewers' common part ----

class TNodeViewerIntrinsicProperty : public TDrawingNodeViewer {
 public:
  // Answers for the caption only. Unit and value columns come back empty unless a derived viewer
  // handles them before falling back to this.
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    if (columnType == mat::mcCaption && Property() != nullptr) return runtime::TranslateUiText(Property()->Caption());
    return {};
  }
  // Derived viewers call this before painting their value, since it leaves the pen in the colour
  // the value must have. It paints no value itself.
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TDrawingNodeViewer::Draw(painter, column, rect);
    const om::TVrkIntrinsicProperty* property = Property();
    if (column.ColumnType == mat::mcCaption) {
      // Virtual call: a viewer with its own caption, such as the one for objects, gets it drawn
      // here and must not draw it again.
      DrawCellText(painter, rect, GetText(mat::mcCaption), true, true);
    } else if (column.ColumnType != mat::mcUnit && property != nullptr &&
               (property->ReadOnly() || property->NotPublished() || !property->GetAlternativesArePossible())) {
      // The locked look of the value.
      painter.setPen(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    }
  }
};

// Null when the viewer has no property or the property is of another class, so callers test the
// result before using it.
template <class TProperty>
const TProperty* PropertyAs(const mat::TTreeNodeViewer& viewer) {
  return dynamic_cast<const TProperty*>(viewer.Property());
}

// A viewer whose value columns show a text drawn plainly on the left.
template <class TProperty>
class TPlainValueViewer : public TNodeViewerIntrinsicProperty {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &TProperty::StaticClass(); }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    if (IsValueColumn(columnType)) {
      const auto* property = PropertyAs<TProperty>(*this);
      return property != nullptr ? ValueText(*property) : std::string();
    }
    return TNodeViewerIntrinsicProperty::GetText(columnType);
  }
  // The value is drawn with rich formatting off, unlike captions, and in the pen the base call has
  // just chosen.
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TNodeViewerIntrinsicProperty::Draw(painter, column, rect);
    if (IsValueColumn(column.ColumnType)) DrawCellText(painter, rect, GetText(column.ColumnType), true, false);
  }

 protected:
  virtual std::string ValueText(const TProperty& property) const = 0;
};

// Works from the tree definition node instead of a property, so it derives from the root drawing
// class and skips the locked look.
class TGroupNodeViewer : public TDrawingNodeViewer {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &mat::TTreeDefinitionGroup::StaticClass(); }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    const auto* group = dynamic_cast<const mat::TTreeDefinitionGroup*>(TreeDefinitionNode());
    if (columnType == mat::mcCaption && group != nullptr) return runtime::TranslateUiText(group->Caption());
    return {};
  }
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TDrawingNodeViewer::Draw(painter, column, rect);
    if (column.ColumnType != mat::mcCaption) return;
    QFont font = painter.font();
    // Must follow the base call, which switches bold off; DrawCellText then takes the bold flag
    // over from the painter's font.
    font.setBold(true);
    painter.setFont(font);
    DrawCellText(painter, rect, GetText(mat::mcCaption), true, true);
  }
};

class TIPIntegerNodeViewer : public TPlainValueViewer<om::TIPInteger> {
 protected:
  std::string ValueText(const om::TIPInteger& property) const override { return std::to_string(property.Value()); }
};

// Draws a check box in the value columns; the Yes or No of GetText is not painted.
class TIPBooleanNodeViewer : public TNodeViewerIntrinsicProperty {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &om::TIPBoolean::StaticClass(); }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    if (IsValueColumn(columnType)) {
      const auto* property = PropertyAs<om::TIPBoolean>(*this);
      return property == nullptr ? std::string() : property->Value() ? "Yes" : "No";
    }
    return TNodeViewerIntrinsicProperty::GetText(columnType);
  }
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TNodeViewerIntrinsicProperty::Draw(painter, column, rect);
    const auto* property = PropertyAs<om::TIPBoolean>(*this);
    if (!IsValueColumn(column.ColumnType) || property == nullptr) return;
    // The material's read-only state counts here as well as the property's; without a material the
    // property alone decides.
    const bool disabled = (Material() != nullptr && Material()->ReadOnly()) || property->ReadOnly() ||
                          !property->GetAlternativesArePossible();
    const TCheckBoxPicture picture = CheckBoxPictureOf(property->Value(), disabled);
    // The style's check-box indicator, 13 by 13, centred and 4 pixels low.
    QStyleOptionButton option;
    const int size = 13;
    // QRect::right() is left + width - 1. A cell with left 100, width 60, top 20 and height 24 has
    // right 159 and bottom 43, so the box starts at x = (100 + 159 - 13) / 2 = 123 and y = (20 +
    // 43 - 13) / 2 + 4 = 29.
    option.rect =
        QRect((rect.left() + rect.right() - size) / 2, (rect.top() + rect.bottom() - size) / 2 + 4, size, size);
    option.state = (picture == TCheckBoxPicture::TrueEnabled || picture == TCheckBoxPicture::TrueDisabled)
                       ? QStyle::State_On
                       : QStyle::State_Off;
    if (!disabled) option.state |= QStyle::State_Enabled;
    option.palette = QApplication::palette();
    // Clearing the enabled state is not enough for a style that takes its colours from the
    // palette's current group, so the group is switched too.
    if (disabled) option.palette.setCurrentColorGroup(QPalette::Disabled);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
  }
};

class TIPTextNodeViewer : public TPlainValueViewer<om::TIPText> {
 protected:
  // A password shows its mask, as its editor does, unless it is shown.
  std::string ValueText(const om::TIPText& property) const override {
    // An empty password stays an empty text, so a row shows whether one is set. As the mask is
    // applied here, GetText returns it too, not only the drawing.
    if (const auto* password = dynamic_cast<const om::TIPPassword*>(&property);
        password != nullptr && !password->Shown() && !password->Value().empty())
      return om::kPasswordMask;
    return property.Value();
  }
};

// Reuses the text viewer's value, including its cast to TIPText; only the class it is registered
// for differs.
class TIPIdentificationNodeViewer : public TIPTextNodeViewer {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &mat::TIPIdentification::StaticClass(); }
};

// Wraps its text over several lines, which DrawCellText does not do, so it paints with the painter
// directly and asks for a cell of double height.
class TIPLargeTextNodeViewer : public TNodeViewerIntrinsicProperty {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &om::TIPLargeText::StaticClass(); }
  double CellHeightFactor() const override { return 2.0; }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    if (IsValueColumn(columnType)) {
      const auto* property = PropertyAs<om::TIPLargeText>(*this);
      return property != nullptr ? runtime::TranslateUiText(property->Value()) : std::string();
    }
    return TNodeViewerIntrinsicProperty::GetText(columnType);
  }
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TNodeViewerIntrinsicProperty::Draw(painter, column, rect);
    if (!IsValueColumn(column.ColumnType)) return;
    // Only the top edge moves, so the height left for the text shrinks by the same amount: with a
    // font height of 16 the text starts 9 pixels down.
    const QRect textRect = rect.adjusted(0, HalfTextHeight(painter) + 1, 0, 0);
    const QString text = QString::fromStdString(GetText(column.ColumnType));
    // Word-wrapped; an ellipsis ends what does not fit.
    QFontMetrics metrics(painter.font());
    QString shown = text;
    if (metrics.boundingRect(textRect, Qt::TextWordWrap, text).height() > textRect.height()) {
      // Drops one character at a time and measures with the ellipsis attached, because the dots
      // themselves can cause another line break. The empty check ends the loop in a cell too low
      // for even one line; the dots alone are drawn then.
      while (!shown.isEmpty() &&
             metrics.boundingRect(textRect, Qt::TextWordWrap, shown + QStringLiteral("...")).height() >
                 textRect.height())
        shown.chop(1);
      shown += QStringLiteral("...");
    }
    // Uses the pen left by the base call, so a locked property appears in the disabled colour here
    // too.
    painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown);
  }
};

class TIPColorNodeViewer : public TNodeViewerIntrinsicProperty {
 public:
  const om::TClassDescriptor* HandledClass() const override { return &om::TIPColor::StaticClass(); }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    if (IsValueColumn(columnType)) {
      const auto* property = PropertyAs<om::TIPColor>(*this);
      if (property == nullptr) return {};
      std::uint8_t r = 0, g = 0, b = 0;
      property->GetRGB(r, g, b);
      char text[32];
      // The longest result, "RGB 255, 255, 255", takes 17 characters and the terminator, well
      // within the buffer.
      std::snprintf(text, sizeof text, "RGB %d, %d, %d", r, g, b);
      return text;
    }
    return TNodeViewerIntrinsicProperty::GetText(columnType);
  }
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TNodeViewerIntrinsicProperty::Draw(painter, column, rect);
    const auto* property = PropertyAs<om::TIPColor>(*this);
    if (!IsValueColumn(column.ColumnType) || property == nullptr) return;
    std::uint8_t r = 0, g = 0, b = 0;
    property->GetRGB(r, g, b);
    // A QRect made from two points includes both corners, so the swatch is 20 pixels wide. The
    // text starts at left + 25, which leaves a gap of 5 pixels.
    painter.fillRect(QRect(QPoint(rect.left(), rect.top() + 3), QPoint(rect.left() + 19, rect.bottom() - 3)),
                     QColor(r, g, b));
    DrawCellText(painter, rect.adjusted(25, 0, 0, 0), GetText(column.ColumnType), true, false);
  }
};

class TIPEnumerationNodeViewer : public TPlainValueViewer<om::TIPEnumeration> {
 protected:
  std::string ValueText(const om::TIPEnumeration& property) const override {
    return runtime::TranslateUiText(property.StrValueOriginal());
  }
};

// Shows a material parameter held by an object property: its caption, unit symbol and formatted
// presentation value. For any other object, or none, the property's caption remains and the unit
// and value are empty.
class TIPObjectNodeViewer : public TNodeViewerIntrinsicProperty {
 public:
  TIPObjectNodeViewer() { FCanRightAlign = true; }
  const om::TClassDescriptor* HandledClass() const override { return &om::TIPVrkObject::StaticClass(); }
  std::string GetText(mat::TMaterialColumnType columnType) const override {
    const mat::TMatParameter* parameter = Parameter();
    if (parameter == nullptr)
      return IsValueColumn(columnType) ? std::string() : TNodeViewerIntrinsicProperty::GetText(columnType);
    switch (columnType) {
      case mat::mcCaption: return runtime::TranslateUiText(parameter->GetCaption());
      case mat::mcUnit: return parameter->PresentationUnitSymbol();
      default:
        return IsValueColumn(columnType) ? mat::FormatMaterialValue(parameter->Value().PresentationValue())
                                         : std::string();
    }
  }
  void Draw(QPainter& painter, const mat::TActualColumn& column, const QRect& rect) const override {
    TNodeViewerIntrinsicProperty::Draw(painter, column, rect);
    // The caption is already on the cell after the base call, so only these columns remain. Values
    // are right-aligned, while the unit starts at the left edge and is drawn as rich text.
    if (column.ColumnType == mat::mcUnit)
      DrawCellText(painter, rect, GetText(mat::mcUnit), true, true);
    else if (IsValueColumn(column.ColumnType))
      DrawCellText(painter, rect, GetText(column.ColumnType), false, false);
  }

 private:
  // Both casts can fail: the property may be missing or of another class, and the object it holds
  // may be no material parameter. Either way the result is null.
  const mat::TMatParameter* Parameter() const {
    const auto* property = dynamic_cast<const om::TIPVrkObject*>(Property());
    return property != nullptr ? dynamic_cast<const mat::TMatParameter*>(property->GetValue()) : nullptr;
  }
};

class TIPXYListNodeViewer : public TPlainValueViewer<om::TIPXYList> {
 protected:
  // A fixed placeholder stands for the points. It is left out for a list that is read-only or not
  // published, so that cell stays blank.
  std::string ValueText(const om::TIPXYList& property) const override {
    if (property.ReadOnly() || property.NotPublished()) return {};
    return runtime::TranslateUiText("(XY-list)");
  }
};

}  // namespace

// Clears what an earlier cell may have left on the same painter, such as a group's bold font or
// the disabled pen, since the viewers do not restore it. Column and rectangle play no part.
void TDrawingNodeViewer::Draw(QPainter& painter, const mat::TActualColumn&, const QRect&) const {
  QFont font = painter.font();
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  painter.setFont(font);
  painter.setPen(QApplication::palette().color(QPalette::Active, QPalette::WindowText));
}

void TDrawingNodeViewer::DrawCellText(QPainter& painter, const QRect& rect, const std::string& text, bool leftAligned,
                                      bool rich) {
  if (text.empty()) return;
  // Made anew for each call, so it picks up the font and pen as they stand now.
  TRowCanvas canvas(painter);
  // Measured with the same formatting flag as the drawing below; a different one would shift
  // right-aligned text.
  const int width = plot::RichTextWidth(canvas, 0, text, !rich, false);
  // Right-aligned text ends 5 pixels short of the right edge: with right 159 and a width of 30 it
  // starts at 124.
  const int x = leftAligned ? rect.left() : rect.right() - 5 - width;
  // Centred by the height of a fixed sample with a capital and a descender, not of the text
  // itself, so cells in one row line up. With top 20, height 24 and a sample height of 16, y is 20
  // + 12 - 8 = 24.
  const int y = rect.top() + rect.height() / 2 - canvas.TextHeight("Wg") / 2;
  plot::DrawRichText(canvas, x, y, 0, text, plot::pLeft, !rich, false);
}

TCheckBoxPicture CheckBoxPictureOf(bool value, bool disabled) {
  if (value) return disabled ? TCheckBoxPicture::TrueDisabled : TCheckBoxPicture::TrueEnabled;
  return disabled ? TCheckBoxPicture::FalseDisabled : TCheckBoxPicture::FalseEnabled;
}

void RegisterPropertyRowViewers() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a repeated call adds no second set of viewers.
  registered = true;
  using mat::TTreeNodeViewers;
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TGroupNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPIntegerNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPBooleanNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPTextNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPIdentificationNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPLargeTextNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPColorNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPEnumerationNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPObjectNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPXYListNodeViewer>());
}

}  // namespace vrk::views::gui::materials
