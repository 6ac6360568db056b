/*
 * Describes a property page as data: a tree of captioned groups and property rows, and a nested
 * definition of the columns. Neither holds material values: a row finds its property by name on
 * the material it is asked about, and DetermineActualColumns expands the columns for the materials
 * on show. Viewers come from one registry that is searched by class, and they are shared. A
 * look-up writes the current material and node into the viewer it returns, so the caller must
 * finish with that viewer before the next look-up.
 */
#include "materials/pages/material_tree_definition.h"

#include <atomic>
#include <cmath>

#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "objectmodel/errors.h"
#include "objectmodel/intrinsic_property.h"
#include "runtime/errors.h"
#include "runtime/translation.h"

namespace vrk::materials {

namespace {

// At 96 a design pixel equals a screen pixel. Being atomic, it can be read and set from different
// threads, but widths already scaled do not follow a later change.
std::atomic<int> ScreenPixelsPerInch{96};

objectmodel::TClassObjectAssociations& ViewerRegistry() {
  static objectmodel::TClassObjectAssociations registry;
  return registry;
}

}  // namespace

// ---- nodes ----

bool TTreeDefinitionNode::HasTreeNodeViewerForMaterial(const TVrkMaterial*) const { return false; }

// An identification other than -1 becomes part of the name that is looked up: the name "Layer"
// with 2 asks for "Layer2".
TTreeDefinitionIntrinsicProperty::TTreeDefinitionIntrinsicProperty(const std::string& intrinsicPropertyName, int level,
                                                                   int identification)
    : TTreeDefinitionNode(level),
      FIntrinsicPropertyName(identification == -1 ? intrinsicPropertyName
                                                  : intrinsicPropertyName + std::to_string(identification)),
      FIdentification(identification) {}

// Looked up by name at each call and not stored, so one row serves many materials; a nil material
// gives nil.
objectmodel::TVrkIntrinsicProperty* TTreeDefinitionIntrinsicProperty::PropertyOf(const TVrkMaterial* material) const {
  return material != nullptr ? material->GetIntrinsicPropertyByName(FIntrinsicPropertyName) : nullptr;
}

// More than a question: when the property exists, the look-up also points the shared viewer at
// this row and material, so a viewer obtained earlier for another cell may now describe this one.
bool TTreeDefinitionIntrinsicProperty::HasTreeNodeViewerForMaterial(const TVrkMaterial* material) const {
  const objectmodel::TVrkIntrinsicProperty* property = PropertyOf(material);
  return property != nullptr && TTreeNodeViewers::GetTreeNodeViewer(property, material, this) != nullptr;
}

TTreeNodeViewer* TTreeDefinitionIntrinsicProperty::TreeNodeViewer(const TVrkMaterial* material) const {
  return TTreeNodeViewers::GetTreeNodeViewer(PropertyOf(material), material, this);
}

TTreeDefinitionGroup::TTreeDefinitionGroup(const std::string& caption, int level, bool isAdvanced)
    : TTreeDefinitionNode(level), FCaption(caption), FIsAdvanced(isAdvanced) {}

TTreeDefinitionNode* TTreeDefinitionGroup::GetItem(int index) const {
  if (index < 0 || index >= ItemCount())
    throw runtime::EIndexOutOfBounds(objectmodel::VrkFormat("Tree definition item index %d out of bounds", index));
  return FItems[static_cast<std::size_t>(index)].get();
}

// Keeps an advanced group at the end: adding Stiffness to General, Advanced gives General,
// Stiffness, Advanced. Only the last item is checked, so a row appended behind the advanced group
// ends this. The returned pointer stays good while the list grows, because the list holds owning
// pointers and the nodes themselves do not move.
TTreeDefinitionGroup* TTreeDefinitionGroup::PlaceGroup(std::unique_ptr<TTreeDefinitionGroup> group) {
  TTreeDefinitionGroup* placed = group.get();
  const auto* last = FItems.empty() ? nullptr : dynamic_cast<const TTreeDefinitionGroup*>(FItems.back().get());
  if (last != nullptr && last->IsAdvanced())
    FItems.insert(FItems.end() - 1, std::move(group));
  else
    FItems.push_back(std::move(group));
  return placed;
}

TTreeDefinitionGroup* TTreeDefinitionGroup::AddGroup(const std::string& caption) {
  return PlaceGroup(std::make_unique<TTreeDefinitionGroup>(caption, FLevel + 1, false));
}

TTreeDefinitionGroup* TTreeDefinitionGroup::AddAdvancedGroup(const std::string& caption) {
  return PlaceGroup(std::make_unique<TTreeDefinitionGroup>(caption, FLevel + 1, true));
}

// Unlike AddGroup, the new group takes over the parent's advanced flag, and it goes before all
// present items whatever they are.
TTreeDefinitionGroup* TTreeDefinitionGroup::InsertGroup(const std::string& caption) {
  auto group = std::make_unique<TTreeDefinitionGroup>(caption, FLevel + 1, FIsAdvanced);
  TTreeDefinitionGroup* placed = group.get();
  FItems.insert(FItems.begin(), std::move(group));
  return placed;
}

TTreeDefinitionGroup* TTreeDefinitionGroup::GetGroup(const std::string& caption) const {
  for (const auto& item : FItems)
    if (auto* group = dynamic_cast<TTreeDefinitionGroup*>(item.get()); group != nullptr && group->Caption() == caption)
      return group;
  return nullptr;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::AddIntrinsicProperty(const std::string& intrinsicPropertyName,
                                                                             int identification) {
  auto row = std::make_unique<TTreeDefinitionIntrinsicProperty>(intrinsicPropertyName, FLevel + 1, identification);
  TTreeDefinitionIntrinsicProperty* added = row.get();
  FItems.push_back(std::move(row));
  return added;
}

// Depth-first search that answers with an insertion point, not with the match. For a group this is
// position 0 inside it, one level deeper; for a row it is the place just after it, at the same
// level, so a row at index 2 gives index 3. This group's own caption is not compared, and the
// three results are left as they were when false is returned.
bool TTreeDefinitionGroup::FindReference(const std::string& referenceName, TTreeDefinitionGroup*& group, int& index,
                                         int& level) {
  for (int i = 0; i < ItemCount(); ++i) {
    TTreeDefinitionNode* item = FItems[static_cast<std::size_t>(i)].get();
    if (auto* child = dynamic_cast<TTreeDefinitionGroup*>(item)) {
      if (child->Caption() == referenceName) {
        group = child;
        index = 0;
        level = child->Level() + 1;
        return true;
      }
      if (child->FindReference(referenceName, group, index, level)) return true;
    } else if (auto* row = dynamic_cast<TTreeDefinitionIntrinsicProperty*>(item);
               row != nullptr && row->IntrinsicPropertyName() == referenceName) {
      group = this;
      index = i + 1;
      level = row->Level();
      return true;
    }
  }
  return false;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::AddIntrinsicProperty(const std::string& intrinsicPropertyName,
                                                                             const std::string& referenceName,
                                                                             int identification) {
  TTreeDefinitionGroup* group = nullptr;
  int index = 0;
  int level = 0;
  // Thrown before the row is made, so a failed call leaves the tree unchanged.
  if (!FindReference(referenceName, group, index, level))
    throw runtime::ERuntimeError(objectmodel::VrkFormat("The tree definition \"%s\" has no group or row \"%s\"",
                                                        FCaption.c_str(), referenceName.c_str()));
  auto row = std::make_unique<TTreeDefinitionIntrinsicProperty>(intrinsicPropertyName, level, identification);
  TTreeDefinitionIntrinsicProperty* added = row.get();
  // Adding X and then Y with the same reference row A gives A, Y, X, as each goes directly behind
  // the reference. The index belongs to the group found, which may be nested below this one.
  group->FItems.insert(group->FItems.begin() + index, std::move(row));
  return added;
}

TTreeDefinitionIntrinsicProperty* TTreeDefinitionGroup::InsertIntrinsicProperty(
    int index, const std::string& intrinsicPropertyName) {
  auto row = std::make_unique<TTreeDefinitionIntrinsicProperty>(intrinsicPropertyName, FLevel + 1, -1);
  TTreeDefinitionIntrinsicProperty* added = row.get();
  InsertIntrinsicProperty(index, std::move(row));
  return added;
}

// An index equal to the item count is allowed and appends. The row keeps the level it was made
// with; the overload above makes it one level below this group.
void TTreeDefinitionGroup::InsertIntrinsicProperty(int index, std::unique_ptr<TTreeDefinitionIntrinsicProperty> row) {
  if (index < 0 || index > ItemCount())
    throw runtime::EIndexOutOfBounds(objectmodel::VrkFormat("Tree definition insert index %d out of bounds", index));
  FItems.insert(FItems.begin() + index, std::move(row));
}

TTreeNodeViewer* TTreeDefinitionGroup::TreeNodeViewer(const TVrkMaterial*) const {
  return TTreeNodeViewers::GetTreeNodeViewer(this);
}

// ---- columns ----

int MaterialScreenPixelsPerInch() { return ScreenPixelsPerInch.load(); }

void SetMaterialScreenPixelsPerInch(int pixelsPerInch) { ScreenPixelsPerInch.store(pixelsPerInch); }

// At 120 pixels per inch, 50 design pixels are 62.5 and become 62, while 175 are 218.75 and become
// 219. Multiplying in double keeps the product from overflowing int.
int ScaleDesignPixels(int value, int pixelsPerInch) {
  // The default rounding mode rounds halves to even.
  return static_cast<int>(std::nearbyint(static_cast<double>(value) * pixelsPerInch / 96.0));
}

TMaterialColumnDefinition& TMaterialColumnDefinition::SetWidth(int designPixels) {
  FWidth = ScaleDesignPixels(designPixels, MaterialScreenPixelsPerInch());
  if (MinMaxWidthSet()) {
    if (FWidth < FMinWidth)
      FWidth = FMinWidth;
    else if (FWidth > FMaxWidth)
      FWidth = FMaxWidth;
  }
  return *this;
}

TMaterialColumnDefinition& TMaterialColumnDefinition::SetMinWidth(int designPixels) {
  FMinWidth = ScaleDesignPixels(designPixels, MaterialScreenPixelsPerInch());
  if (MinMaxWidthSet() && FWidth < FMinWidth) FWidth = FMinWidth;
  return *this;
}

TMaterialColumnDefinition& TMaterialColumnDefinition::SetMaxWidth(int designPixels) {
  FMaxWidth = ScaleDesignPixels(designPixels, MaterialScreenPixelsPerInch());
  if (MinMaxWidthSet() && FMaxWidth < FWidth) FWidth = FMaxWidth;
  return *this;
}

// Counts the columns as defined, without regard to how many materials are shown. The number on
// screen is the size of what DetermineActualColumns returns.
int TMaterialColumnsDefinition::ColumnCount() const {
  int count = 0;
  for (const auto& item : FItems) count += item->ColumnCount();
  return count;
}

TMaterialColumnsDefinitionItem* TMaterialColumnsDefinition::GetColumnDefinition(int index) {
  if (index < 0 || index >= ItemCount())
    throw runtime::EIndexOutOfBounds(objectmodel::VrkFormat("Column definition index %d out of bounds", index));
  return FItems[static_cast<std::size_t>(index)].get();
}

TMaterialColumnDefinition& TMaterialColumnsDefinition::AddColumn(std::unique_ptr<TMaterialColumnDefinition> column) {
  TMaterialColumnDefinition& added = *column;
  FItems.push_back(std::move(column));
  return added;
}

TMaterialColumnsDefinition& TMaterialColumnsDefinition::AddColumnGroup(
    std::unique_ptr<TMaterialColumnsDefinition> group) {
  TMaterialColumnsDefinition& added = *group;
  FItems.push_back(std::move(group));
  return added;
}

// Walks the definition depth-first and appends one entry per column, left to right. With general
// columns Property and Unit and a Value column per material, two materials give Property, Unit,
// Value, Value, and an empty filter gives just the first two.
void TMaterialColumnsDefinition::Visit(const TMaterialColumnsDefinitionItem& item, TVrkMaterial* material,
                                       const TVrkMaterialListFilter& materials, TActualColumsArray& result) {
  if (const auto* column = dynamic_cast<const TMaterialColumnDefinition*>(&item)) {
    TActualColumn actual;
    actual.ColumnType = column->ColumnType();
    // Translated on expansion, so the definition keeps the untranslated caption and a new call can
    // follow a change of language.
    actual.Caption = runtime::TranslateUiText(column->Caption());
    actual.Fixed = column->Fixed;
    actual.Width = column->Width();
    actual.CanHaveFocus = column->CanHaveFocus;
    actual.Alignment = column->Alignment;
    actual.ConvertText = column->ConvertText;
    actual.Material = material;
    actual.LoadCaseIndex = column->LoadCaseIndex;
    result.push_back(std::move(actual));
    return;
  }
  const auto* group = dynamic_cast<const TMaterialColumnsDefinition*>(&item);
  if (group == nullptr) return;
  switch (group->ColumnsType()) {
    case mcGeneral:
      for (const auto& child : group->FItems) Visit(*child, nullptr, materials, result);
      break;
    case mcMaterials:
      for (TVrkMaterial* shown : materials.Items())
        for (const auto& child : group->FItems) Visit(*child, shown, materials, result);
      break;
    case mcLoadCases: break;
  }
}

TActualColumsArray TMaterialColumnsDefinition::DetermineActualColumns(const TVrkMaterialListFilter& materials) const {
  TActualColumsArray result;
  Visit(*this, nullptr, materials, result);
  return result;
}

const TMaterialColumnsDefinition& MaterialPropertyColumns() {
  // Made on the first call and shared from then on. The widths are scaled at that moment, so the
  // pixels per inch must be set before it to have an effect here.
  static const std::unique_ptr<TMaterialColumnsDefinition> columns = [] {
    auto definition = std::make_unique<TMaterialColumnsDefinition>(mcGeneral);
    TMaterialColumnDefinition& caption =
        definition->AddColumn(std::make_unique<TMaterialColumnDefinition>(mcCaption, "Property"));
    caption.Fixed = true;
    caption.SetWidth(175);
    caption.CanHaveFocus = false;
    TMaterialColumnDefinition& unit =
        definition->AddColumn(std::make_unique<TMaterialColumnDefinition>(mcUnit, "Unit"));
    unit.Fixed = true;
    unit.SetWidth(50);
    unit.CanHaveFocus = false;
    TMaterialColumnsDefinition& values =
        definition->AddColumnGroup(std::make_unique<TMaterialColumnsDefinition>(mcMaterials));
    TMaterialColumnDefinition& value = values.AddColumn(std::make_unique<TMaterialColumnDefinition>(mcValue, "Value"));
    value.SetWidth(150);
    value.ConvertText = false;
    return definition;
  }();
  return *columns;
}

// ---- viewers ----

int TTreeNodeViewer::GetSupportLevel(const objectmodel::TClassDescriptor* aClass) const {
  const objectmodel::TClassDescriptor* handled = HandledClass();
  if (handled == nullptr) return aClass == nullptr ? 0 : aClass->InheritanceDistance(nullptr) + 1;
  return objectmodel::InheritanceDistance(aClass, handled);
}

std::string TTreeNodeViewer::GetText(TMaterialColumnType) const { return {}; }

// Works from the material and node written by the last look-up; nil for a group, which has no
// property.
objectmodel::TVrkIntrinsicProperty* TTreeNodeViewer::Property() const {
  const auto* row = dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(FTreeDefinitionNode);
  return row != nullptr ? row->PropertyOf(FMaterial) : nullptr;
}

void TTreeNodeViewers::RegisterTreeNodeViewer(std::unique_ptr<TTreeNodeViewer> viewer) {
  ViewerRegistry().RegisterAssociation(std::move(viewer));
}

void TTreeNodeViewers::UnregisterTreeNodeViewer(const TTreeNodeViewer* viewer) {
  ViewerRegistry().UnregisterAssociation(viewer);
}

TTreeNodeViewer* TTreeNodeViewers::GetTreeNodeViewer(const objectmodel::TVrkIntrinsicProperty* property,
                                                     const TVrkMaterial* material, const TTreeDefinitionNode* node) {
  if (property == nullptr) return nullptr;
  auto* viewer = dynamic_cast<TTreeNodeViewer*>(ViewerRegistry().GetAssociationForClass(&property->ClassType()));
  if (viewer == nullptr) return nullptr;
  // The viewer belongs to the registry and is reused, so both fields are overwritten on each
  // look-up; the material and the node must outlive its use.
  viewer->FMaterial = material;
  viewer->FTreeDefinitionNode = node;
  return viewer;
}

TTreeNodeViewer* TTreeNodeViewers::GetTreeNodeViewer(const TTreeDefinitionNode* node) {
  if (node == nullptr) return nullptr;
  auto* viewer = dynamic_cast<TTreeNodeViewer*>(ViewerRegistry().GetAssociationForClass(&node->ClassType()));
  if (viewer == nullptr) return nullptr;
  // Cleared, as the viewer could still hold the material of an earlier property look-up.
  viewer->FMaterial = nullptr;
  viewer->FTreeDefinitionNode = node;
  return viewer;
}

int TTreeNodeViewers::Count() { return ViewerRegistry().Count(); }

}  // namespace vrk::materials
