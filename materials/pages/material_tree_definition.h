#pragma once
// Tree definitions of the material property pages: what a page shows for a
// material class, as a tree of groups and property rows that a tree
// controller builds once at start-up and every tree of the class shares
// read-only. A row names an intrinsic property; it is resolved against each
// shown material, so one definition serves any number of materials side by
// side.
//
// Also here: the node-viewer registry (one shared viewer per kind of row,
// chosen by the class of the row's property or of the group node, nearest
// registered ancestor first) and the columns definition of a property tree
// (Property, Unit, one Value column per shown material), expanded into the
// actual columns for a set of materials.
//
// Group order: an ordinary group added to a group whose last child is an
// advanced group goes in front of it, so advanced groups stay last. A row
// placed after a reference that names nothing in the subtree raises an
// error naming the reference (every caller names an existing node).
//
// Captions are untranslated English; the actual columns translate theirs.
// Widths are design pixels at 96 dots per inch, scaled to the screen when
// set (halves rounded to even). Built on the main thread at start-up, then
// only read on the user-interface thread: the shared viewers carry the
// material and node of the last look-up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/class_associations.h"
#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {
class TVrkIntrinsicProperty;
}

namespace vrk::materials {

class TVrkMaterial;
class TVrkMaterialListFilter;
class TTreeNodeViewer;
class TTreeDefinitionIntrinsicProperty;

// ---- tree definition nodes ----

class TTreeDefinitionNode {
  VRK_ROOT_CLASS(TTreeDefinitionNode, .abstract = true)
 public:
  explicit TTreeDefinitionNode(int level) : FLevel(level) {}
  virtual ~TTreeDefinitionNode() = default;
  TTreeDefinitionNode(const TTreeDefinitionNode&) = delete;
  TTreeDefinitionNode& operator=(const TTreeDefinitionNode&) = delete;

  // 0 for a controller's root group; a child is one deeper than its group.
  int Level() const { return FLevel; }
  virtual bool HasTreeNodeViewerForMaterial(const TVrkMaterial* material) const;
  // The shared viewer bound to this node (and the material for rows); nil
  // when none answers.
  virtual TTreeNodeViewer* TreeNodeViewer(const TVrkMaterial* material) const = 0;

 protected:
  friend class TTreeDefinitionGroup;
  int FLevel;
};

// One property row.
class TTreeDefinitionIntrinsicProperty : public TTreeDefinitionNode {
  VRK_CLASS(TTreeDefinitionIntrinsicProperty)
 public:
  // "identification" other than -1 is appended in decimal to the name.
  TTreeDefinitionIntrinsicProperty(const std::string& intrinsicPropertyName, int level, int identification);

  // The name looked up on a material, with its suffix.
  const std::string& IntrinsicPropertyName() const { return FIntrinsicPropertyName; }
  int Identification() const { return FIdentification; }
  // The material's property of the row's name; nil when it has none.
  objectmodel::TVrkIntrinsicProperty* PropertyOf(const TVrkMaterial* material) const;
  // False without a material, without the property or without a viewer.
  bool HasTreeNodeViewerForMaterial(const TVrkMaterial* material) const override;
  TTreeNodeViewer* TreeNodeViewer(const TVrkMaterial* material) const override;

 private:
  std::string FIntrinsicPropertyName;
  int FIdentification;
};

// A group row: caption, advanced flag (only advanced groups collapse),
// header flag (the "Material set" group the materials amendment inserts)
// and the owned children in display order.
class TTreeDefinitionGroup : public TTreeDefinitionNode {
  VRK_CLASS(TTreeDefinitionGroup)
 public:
  TTreeDefinitionGroup(const std::string& caption, int level, bool isAdvanced);

  const std::string& Caption() const { return FCaption; }
  bool IsAdvanced() const { return FIsAdvanced; }
  bool IsHeader() const { return FIsHeader; }
  void SetIsHeader(bool value) { FIsHeader = value; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  // Raises runtime::EIndexOutOfBounds naming the index.
  TTreeDefinitionNode* GetItem(int index) const;

  // A new child group, ordinary or advanced, in front of a last advanced
  // child, else appended.
  TTreeDefinitionGroup* AddGroup(const std::string& caption);
  TTreeDefinitionGroup* AddAdvancedGroup(const std::string& caption);
  // A new child group at index 0 with this group's advanced flag.
  TTreeDefinitionGroup* InsertGroup(const std::string& caption);
  // The first direct child group of exactly this caption; nil for none.
  TTreeDefinitionGroup* GetGroup(const std::string& caption) const;

  // A new row at the end.
  TTreeDefinitionIntrinsicProperty* AddIntrinsicProperty(const std::string& intrinsicPropertyName,
                                                         int identification = -1);
  // A new row placed by a reference found depth-first in the subtree: first
  // in a group of that caption (one level deeper), or right after a row of
  // that name (at its level). Raises runtime::ERuntimeError naming the
  // reference when nothing matches.
  TTreeDefinitionIntrinsicProperty* AddIntrinsicProperty(const std::string& intrinsicPropertyName,
                                                         const std::string& referenceName, int identification);
  // A new row (identification -1) at "index".
  TTreeDefinitionIntrinsicProperty* InsertIntrinsicProperty(int index, const std::string& intrinsicPropertyName);
  // An existing row at "index", its level unchanged; the group takes it.
  void InsertIntrinsicProperty(int index, std::unique_ptr<TTreeDefinitionIntrinsicProperty> row);

  TTreeNodeViewer* TreeNodeViewer(const TVrkMaterial* material) const override;

 private:
  TTreeDefinitionGroup* PlaceGroup(std::unique_ptr<TTreeDefinitionGroup> group);
  // The group holding the match and the index to insert at; false when
  // nothing matches.
  bool FindReference(const std::string& referenceName, TTreeDefinitionGroup*& group, int& index, int& level);

  std::string FCaption;
  bool FIsAdvanced;
  bool FIsHeader = false;
  std::vector<std::unique_ptr<TTreeDefinitionNode>> FItems;
};

// ---- columns ----

enum TMaterialColumnType : std::uint8_t {
  mcCaption,
  mcUnit,
  mcValue,
  mcDesignApproachLabel,
  mcDesignApproachFactor,
  mcDesignApproachValue,
  mcMinValue,
  mcMaxValue,
  mcPageBreak
};

enum TMaterialColumnsType : std::uint8_t { mcGeneral, mcMaterials, mcLoadCases };

// Where a column's text stands; the values are those of the rich-text
// drawing's positions (left 0, right 1).
enum TMaterialColumnPosition : std::uint8_t { mpLeft = 0, mpRight = 1 };

// The screen's pixels per inch that design widths are scaled to (96 until
// the user interface sets it).
int MaterialScreenPixelsPerInch();
void SetMaterialScreenPixelsPerInch(int pixelsPerInch);
// value * pixelsPerInch / 96, halves rounded to even.
int ScaleDesignPixels(int value, int pixelsPerInch);

struct TActualColumn {
  TMaterialColumnType ColumnType = mcCaption;
  std::string Caption;  // translated
  bool Fixed = false;
  int Width = 0;
  bool CanHaveFocus = true;
  TMaterialColumnPosition Alignment = mpLeft;
  bool ConvertText = true;
  TVrkMaterial* Material = nullptr;  // nil: the column belongs to no material
  int LoadCaseIndex = -1;
};
using TActualColumsArray = std::vector<TActualColumn>;

class TMaterialColumnsDefinitionItem {
 public:
  virtual ~TMaterialColumnsDefinitionItem() = default;
  // The leaf columns below (1 for a column).
  virtual int ColumnCount() const = 0;
  virtual TMaterialColumnsDefinitionItem* GetColumnDefinition(int index) = 0;
};

class TMaterialColumnDefinition : public TMaterialColumnsDefinitionItem {
 public:
  TMaterialColumnDefinition(TMaterialColumnType columnType, std::string caption)
      : FColumnType(columnType), FCaption(std::move(caption)) {}

  int ColumnCount() const override { return 1; }
  TMaterialColumnsDefinitionItem* GetColumnDefinition(int) override { return this; }

  TMaterialColumnType ColumnType() const { return FColumnType; }
  const std::string& Caption() const { return FCaption; }
  // Widths in screen pixels; the setters take design pixels and keep the
  // width within the minimum and maximum once either is set.
  int Width() const { return FWidth; }
  int MinWidth() const { return FMinWidth; }
  int MaxWidth() const { return FMaxWidth; }
  TMaterialColumnDefinition& SetWidth(int designPixels);
  TMaterialColumnDefinition& SetMinWidth(int designPixels);
  TMaterialColumnDefinition& SetMaxWidth(int designPixels);
  bool MinMaxWidthSet() const { return FMaxWidth != 0 || FMinWidth != 0; }

  bool Fixed = false;
  TMaterialColumnPosition Alignment = mpLeft;
  bool ConvertText = true;
  bool CanHaveFocus = true;
  int LoadCaseIndex = -1;

 private:
  TMaterialColumnType FColumnType;
  std::string FCaption;
  int FMinWidth = 0;
  int FMaxWidth = 0;
  int FWidth = 0;
};

class TMaterialColumnsDefinition : public TMaterialColumnsDefinitionItem {
 public:
  explicit TMaterialColumnsDefinition(TMaterialColumnsType columnsType) : FColumnsType(columnsType) {}

  int ColumnCount() const override;
  TMaterialColumnsDefinitionItem* GetColumnDefinition(int index) override;
  TMaterialColumnsType ColumnsType() const { return FColumnsType; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }

  // Append, take and return the item.
  TMaterialColumnDefinition& AddColumn(std::unique_ptr<TMaterialColumnDefinition> column);
  TMaterialColumnsDefinition& AddColumnGroup(std::unique_ptr<TMaterialColumnsDefinition> group);
  void Clear() { FItems.clear(); }

  // General items once, the items of a materials group once per material
  // of "materials" (grouped by material), load-case groups nothing.
  TActualColumsArray DetermineActualColumns(const TVrkMaterialListFilter& materials) const;

 private:
  static void Visit(const TMaterialColumnsDefinitionItem& item, TVrkMaterial* material,
                    const TVrkMaterialListFilter& materials, TActualColumsArray& result);

  TMaterialColumnsType FColumnsType;
  std::vector<std::unique_ptr<TMaterialColumnsDefinitionItem>> FItems;
};

// The columns of every property tree: "Property" (fixed, 175, no focus),
// "Unit" (fixed, 50, no focus), then per material "Value" (150, text not
// converted). Made on first use at the screen's pixels per inch.
const TMaterialColumnsDefinition& MaterialPropertyColumns();

// ---- node viewers ----

// What draws and edits a kind of row; one shared instance per kind,
// rebound to the node and material of each look-up. The drawing belongs to
// the user interface; this base gives what the rows need to know.
class TTreeNodeViewer : public objectmodel::TAssociation {
 public:
  TTreeNodeViewer() = default;

  // Parent steps from "aClass" up to HandledClass (0: that class), -1 when
  // it does not descend from it. Without a handled class: 0 for no class,
  // else the steps up past the root.
  int GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const override;
  // The row height as a multiple of the tree's default height.
  virtual double CellHeightFactor() const { return 1.0; }
  // The intrinsic-property class (rows) or definition-node class (groups)
  // handled; nil in the base.
  virtual const objectmodel::TClassDescriptor* HandledClass() const { return nullptr; }
  // The text of a cell; empty in the base.
  virtual std::string GetText(TMaterialColumnType columnType) const;
  virtual bool AllowInlineEditor() const { return true; }
  bool CanRightAlign() const { return FCanRightAlign; }

  const TTreeDefinitionNode* TreeDefinitionNode() const { return FTreeDefinitionNode; }
  const TVrkMaterial* Material() const { return FMaterial; }
  // The property of the row in the bound material; nil for groups.
  objectmodel::TVrkIntrinsicProperty* Property() const;

 protected:
  bool FCanRightAlign = false;

 private:
  friend class TTreeNodeViewers;
  const TTreeDefinitionNode* FTreeDefinitionNode = nullptr;
  const TVrkMaterial* FMaterial = nullptr;
};

// The process-wide registry of viewers.
class TTreeNodeViewers {
 public:
  // Raises "An association object of type "%s" has already been
  // registered" for a second viewer of one class.
  static void RegisterTreeNodeViewer(std::unique_ptr<TTreeNodeViewer> viewer);
  static void UnregisterTreeNodeViewer(const TTreeNodeViewer* viewer);
  // The viewer for the property's class, bound to the material and node;
  // nil when none answers (or without a property).
  static TTreeNodeViewer* GetTreeNodeViewer(const objectmodel::TVrkIntrinsicProperty* property,
                                            const TVrkMaterial* material, const TTreeDefinitionNode* node);
  // The viewer for the node's own class, bound to no material.
  static TTreeNodeViewer* GetTreeNodeViewer(const TTreeDefinitionNode* node);
  static int Count();
};

}  // namespace vrk::materials
