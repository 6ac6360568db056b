#include "views/gui/materials/material_tree.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>

#include "materials/base/material.h"
#include "materials/base/material_list.h"
#include "materials/base/material_parameter.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_kinds.h"
#include "views/gui/materials/material_property_controls.h"
#include "views/gui/materials/property_editors.h"
#include "views/gui/materials/property_row_viewers.h"
#include "views/gui/materials/tree_edit_link.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

namespace {

// $00BBGGRR colours of the level bands: by level, even and odd index.
constexpr std::uint32_t kLevelBandColours[3][2] = {
    {0x00FFD8B7, 0x00FFE6D1}, {0x00BBFFDA, 0x00D1FFE6}, {0x00AEFFFB, 0x00D1FFFD}};
constexpr std::uint32_t kNeutralCellColour = 0x00F9F9F9;

QColor FromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Rounds halves to even.
int RoundHalfToEven(double value) { return static_cast<int>(std::nearbyint(value)); }

bool IsGroupNode(const TVrkTreeNode& node) {
  return dynamic_cast<const mat::TTreeDefinitionGroup*>(TMaterialTree::DefinitionOf(node)) != nullptr;
}

const mat::TTreeDefinitionIntrinsicProperty* RowOf(const TVrkTreeNode& node) {
  return dynamic_cast<const mat::TTreeDefinitionIntrinsicProperty*>(TMaterialTree::DefinitionOf(node));
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

QColor LevelBandColour(int level, bool evenIndex) {
  const int row = std::clamp(level, 1, 3) - 1;
  return FromBgr(kLevelBandColours[row][evenIndex ? 0 : 1]);
}

QColor NeutralCellColour() { return FromBgr(kNeutralCellColour); }

// ---- renderer ----

TMaterialTreeRenderer::TMaterialTreeRenderer(TMaterialTree* owner)
    : TVrkVirtualTreeRenderer_Virtual(owner),
      FBeginUpdateObserver(std::make_unique<om::TObserver>([this](om::TRootObject*) {
        if (FHeld || !MaterialTree().updatesEnabled()) return;
        FHeld = true;
        MaterialTree().setUpdatesEnabled(false);
      })),
      FEndUpdateObserver(std::make_unique<om::TObserver>([this](om::TRootObject*) {
        SynchronizeGUI();
        if (!FHeld) return;
        FHeld = false;
        MaterialTree().setUpdatesEnabled(true);
      })) {}

TMaterialTreeRenderer::~TMaterialTreeRenderer() { TMaterialPropertyControls::ReleaseCurrentControl(); }

TMaterialTree& TMaterialTreeRenderer::MaterialTree() const { return static_cast<TMaterialTree&>(*Tree()); }

void TMaterialTreeRenderer::SetMaterials(const mat::TVrkMaterialListFilter* materials) {
  FBeginUpdateObserver->DetachFromAll();
  FEndUpdateObserver->DetachFromAll();
  FMaterials = materials;
  if (FMaterials != nullptr && FMaterials->Count() > 0) {
    FMaterials->GetMaterial(0)->BeginUpdateObservable().AttachObserver(FBeginUpdateObserver.get());
    FMaterials->GetMaterial(0)->EndUpdateObservable().AttachObserver(FEndUpdateObserver.get());
  }
  SynchronizeGUI();
}

void TMaterialTreeRenderer::SynchronizeGUI() {
  // Changing the rows' visibility repaints once, from the event loop.
  TMaterialTree& tree = MaterialTree();
  for (auto& node : tree.HiddenRoot().Children) UpdateVisibility(*node);
  tree.viewport()->update();
  if (tree.OnRowsShownChanged) tree.OnRowsShownChanged();
}

bool TMaterialTreeRenderer::UpdateVisibility(TVrkTreeNode& node) {
  bool visible = false;
  if (IsGroupNode(node)) {
    // Every child decides its own visibility first.
    for (auto& child : node.Children) visible = UpdateVisibility(*child) || visible;
  } else if (const mat::TTreeDefinitionIntrinsicProperty* row = RowOf(node); row != nullptr && FMaterials != nullptr) {
    for (mat::TVrkMaterial* material : FMaterials->Items()) {
      const om::TVrkIntrinsicProperty* property = row->PropertyOf(material);
      if (property != nullptr && !property->NotPublished()) {
        visible = true;
        break;
      }
    }
  }
  MaterialTree().SetNodeVisible(node, visible);
  return visible;
}

bool TMaterialTreeRenderer::Collapsing(const TVrkTreeNode& node) {
  const auto* group = dynamic_cast<const mat::TTreeDefinitionGroup*>(TMaterialTree::DefinitionOf(node));
  return group != nullptr && group->IsAdvanced();
}

void TMaterialTreeRenderer::BeforeCellPaint(QPainter& painter, const TVrkTreeNode& node, int column,
                                            const QRect& cellRect) {
  const TMaterialTree& tree = MaterialTree();
  const auto& columns = tree.ActualColumns();
  if (column < 0 || column >= static_cast<int>(columns.size())) {
    painter.fillRect(cellRect, NeutralCellColour());
    return;
  }
  const bool group = IsGroupNode(node);
  switch (columns[static_cast<std::size_t>(column)].ColumnType) {
    case mat::mcCaption: {
      // One band per level, from the node's own up to 1.
      const int level = NodeDepth(node);
      const TVrkTreeNode* owner = &node;
      for (int band = level; band >= 1 && owner != nullptr; --band, owner = owner->Parent) {
        const QColor colour =
            band == level && !group ? NeutralCellColour() : LevelBandColour(band, owner->Index % 2 == 0);
        const int left = cellRect.left() + band * TMaterialTree::kIndent - 16;
        const int right = band == level ? cellRect.right() : left + TMaterialTree::kIndent - 1;
        painter.fillRect(QRect(QPoint(left, cellRect.top()), QPoint(right, cellRect.bottom())), colour);
      }
      break;
    }
    case mat::mcValue:
      if (!group)
        painter.fillRect(cellRect, tree.ValueCellIsLocked(node, column) ? NeutralCellColour() : QColor(Qt::white));
      break;
    default:
      if (!group) painter.fillRect(cellRect, NeutralCellColour());
      break;
  }
}

void TMaterialTreeRenderer::DrawNode(QPainter& painter, const TVrkTreeNode& node, int column, const QRect& contentRect,
                                     bool) {
  const TMaterialTree& tree = MaterialTree();
  mat::TVrkMaterial* material = tree.ColumnMaterial(column);
  const mat::TTreeDefinitionNode* definition = TMaterialTree::DefinitionOf(node);
  if (material == nullptr || definition == nullptr) return;
  QRect rect = contentRect;
  if (column == 0 && Collapsing(node)) {
    // The expand button of an advanced group.
    QStyleOption option;
    option.rect = QRect(rect.left(), rect.top() + (rect.height() - 9) / 2, 9, 9);
    option.palette = tree.palette();
    option.state = QStyle::State_Enabled;
    QApplication::style()->drawPrimitive(node.Expanded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                                         &option, &painter);
    rect.setLeft(rect.left() + 13);
  }
  if (auto* viewer = dynamic_cast<TDrawingNodeViewer*>(definition->TreeNodeViewer(material)))
    viewer->Draw(painter, tree.ActualColumns()[static_cast<std::size_t>(column)], rect);
}

int TMaterialTreeRenderer::MeasureItem(const TVrkTreeNode&, int height, int pixelsPerInch) {
  return RoundHalfToEven(static_cast<double>(height) * pixelsPerInch / 96.0);
}

std::string TMaterialTreeRenderer::GetText(const TVrkTreeNode& node, int column) const {
  const TMaterialTree& tree = MaterialTree();
  const auto& columns = tree.ActualColumns();
  if (column < 0 || column >= static_cast<int>(columns.size())) return {};
  mat::TVrkMaterial* material = tree.ColumnMaterial(column);
  const mat::TTreeDefinitionNode* definition = TMaterialTree::DefinitionOf(node);
  if (material == nullptr || definition == nullptr) return {};
  mat::TTreeNodeViewer* viewer = definition->TreeNodeViewer(material);
  return viewer != nullptr ? viewer->GetText(columns[static_cast<std::size_t>(column)].ColumnType) : std::string();
}

// ---- tree ----

TMaterialTree::TMaterialTree(QWidget* parent, const mat::TMaterialColumnsDefinition& columnsDefinition)
    : TVrkVirtualTree(parent),
      FMaterialsObserver(
          std::make_unique<om::TObserver>([this](om::TRootObject* sender) { ParameterChanged(sender); })),
      FColumnsDefinition(columnsDefinition) {
  RegisterPropertyRowViewers();
  setObjectName("MaterialTree");
  QPalette colours = palette();
  colours.setColor(QPalette::Base, NeutralCellColour());
  colours.setColor(QPalette::Window, NeutralCellColour());
  setPalette(colours);
  setAutoFillBackground(true);
  UpdateDefaultNodeHeight();
  auto renderer = std::make_unique<TMaterialTreeRenderer>(this);
  FMaterialTreeRenderer = renderer.get();
  SetRenderer(std::move(renderer));
}

TMaterialTree::~TMaterialTree() {
  FActiveEditLink.reset();
  FReleasedEditLinks.clear();
  FMaterialsObserver->DetachFromAll();
  FActualColumns.clear();
}

const mat::TTreeDefinitionNode* TMaterialTree::DefinitionOf(const TVrkTreeNode& node) {
  return static_cast<const mat::TTreeDefinitionNode*>(node.Data);
}

void TMaterialTree::UpdateDefaultNodeHeight() {
  SetDefaultNodeHeight(static_cast<int>(std::lround(1.9 * QFontMetrics(font()).height())));
}

void TMaterialTree::changeEvent(QEvent* event) {
  TVrkVirtualTree::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) UpdateDefaultNodeHeight();
}

void TMaterialTree::showEvent(QShowEvent* event) { TVrkVirtualTree::showEvent(event); }

void TMaterialTree::SetMaterials(const mat::TVrkMaterialListFilter* materials) {
  if (materials == FMaterials) return;
  FMaterialsObserver->DetachFromAll();
  FMaterials = materials;
  FMaterialTreeRenderer->SetMaterials(materials);
  if (FMaterials != nullptr)
    for (mat::TVrkMaterial* material : FMaterials->Items())
      for (mat::TMatParameter* parameter : material->MaterialParameters())
        parameter->AttachObserver(FMaterialsObserver.get());
  RebuildColumns();
}

void TMaterialTree::RebuildColumns() {
  // A second assignment starts the header afresh.
  ClearHeaderColumns();
  FActualColumns =
      FMaterials != nullptr ? FColumnsDefinition.DetermineActualColumns(*FMaterials) : mat::TActualColumsArray();
  for (const mat::TActualColumn& column : FActualColumns) AddHeaderColumn({column.Caption, column.Width, column.Fixed});
  AddHeaderColumn({"", 0, false});
  SetHeaderHeight(kHeaderHeight);
  header()->setStretchLastSection(true);
  FMaterialTreeRenderer->SynchronizeGUI();
}

void TMaterialTree::LoadTreeDefinition(const mat::TMaterialTreeController& controller) {
  Clear();
  FRoot = &controller.TreeDefinition();
  SetRootNodeCount(FRoot->ItemCount());
  FullExpand();
  FMaterialTreeRenderer->SynchronizeGUI();
}

void TMaterialTree::InitNode(TVrkTreeNode& node, int& childCount) {
  const mat::TTreeDefinitionGroup* parent =
      node.Parent->Parent == nullptr ? FRoot
                                     : dynamic_cast<const mat::TTreeDefinitionGroup*>(DefinitionOf(*node.Parent));
  const mat::TTreeDefinitionNode* definition = parent != nullptr ? parent->GetItem(node.Index) : nullptr;
  node.Data = definition;
  if (definition != nullptr) {
    const mat::TTreeNodeViewer* viewer = definition->TreeNodeViewer(ColumnMaterial(0));
    const double factor = viewer != nullptr ? viewer->CellHeightFactor() : 1.0;
    node.Height = RoundHalfToEven(DefaultNodeHeight() * factor);
    const auto* group = dynamic_cast<const mat::TTreeDefinitionGroup*>(definition);
    childCount = group != nullptr ? group->ItemCount() : 0;
  }
  if (OnPropertyInTreeChanged) OnPropertyInTreeChanged();
}

bool TMaterialTree::HasShownRows() const {
  for (const auto& node : HiddenRoot().Children)
    if (node->Visible) return true;
  return false;
}

void TMaterialTree::SetReadOnly(bool value) {
  if (value == FReadOnly) return;
  FReadOnly = value;
  viewport()->update();
}

mat::TVrkMaterial* TMaterialTree::ColumnMaterial(int column) const {
  if (column < 0 || column >= static_cast<int>(FActualColumns.size())) return nullptr;
  mat::TVrkMaterial* material = FActualColumns[static_cast<std::size_t>(column)].Material;
  if (material != nullptr) return material;
  return FMaterials != nullptr && FMaterials->Count() > 0 ? FMaterials->GetMaterial(0) : nullptr;
}

om::TVrkIntrinsicProperty* TMaterialTree::NodeToIntrinsicProperty(const TVrkTreeNode& node, int column) const {
  const mat::TTreeDefinitionIntrinsicProperty* row = RowOf(node);
  mat::TVrkMaterial* material = ColumnMaterial(column);
  return row != nullptr && material != nullptr ? row->PropertyOf(material) : nullptr;
}

TVrkTreeNode* TMaterialTree::GetNode(mat::TMatPropKind kind, int indexer) const {
  std::string name = mat::TMaterialTreeController::PropertyName(kind);
  if (indexer != -1) name += std::to_string(indexer);
  for (TVrkTreeNode* node : AllNodes())
    if (const mat::TTreeDefinitionIntrinsicProperty* row = RowOf(*node);
        row != nullptr && EqualsIgnoringAsciiCase(row->IntrinsicPropertyName(), name))
      return node;
  return nullptr;
}

void TMaterialTree::EditNodeColumn(TVrkTreeNode& node, mat::TMaterialColumnType columnType, int index) {
  int seen = 0;
  for (int column = 0; column < static_cast<int>(FActualColumns.size()); ++column)
    if (FActualColumns[static_cast<std::size_t>(column)].ColumnType == columnType && seen++ == index) {
      SetFocusedCell(&node, column);
      return;
    }
}

bool TMaterialTree::CanFocusCell(const TVrkTreeNode& node, int column) const {
  return column >= 0 && column < static_cast<int>(FActualColumns.size()) &&
         NodeToIntrinsicProperty(node, column) != nullptr &&
         FActualColumns[static_cast<std::size_t>(column)].CanHaveFocus;
}

bool TMaterialTree::CanEditCell(const TVrkTreeNode& node, int column) const {
  const om::TVrkIntrinsicProperty* property = NodeToIntrinsicProperty(node, column);
  return property != nullptr && FActualColumns[static_cast<std::size_t>(column)].ColumnType == mat::mcValue &&
         !property->ReadOnly() && property->GetAlternativesArePossible();
}

bool TMaterialTree::ValueCellIsLocked(const TVrkTreeNode& node, int column) const {
  if (column < 0 || column >= static_cast<int>(FActualColumns.size())) return true;
  if (FActualColumns[static_cast<std::size_t>(column)].Material == nullptr) return true;
  const om::TVrkIntrinsicProperty* property = NodeToIntrinsicProperty(node, column);
  return property == nullptr || property->ReadOnly() || property->NotPublished();
}

void TMaterialTree::FocusChanged(TVrkTreeNode* node, int column) {
  if (node == nullptr) return;
  om::TVrkIntrinsicProperty* property = NodeToIntrinsicProperty(*node, column);
  if (property == nullptr) return;
  if (!FReadOnly && !property->ReadOnly() && CanEditCell(*node, column)) StartEdit(*node, column);
  // The side panel's control of the property (an XY list's points).
  if (!property->ReadOnly() && !property->NotPublished())
    TMaterialPropertyControls::SetActiveMaterialProperty(ColumnMaterial(column), property, FReadOnly);
}

void TMaterialTree::StartEdit(TVrkTreeNode& node, int column) {
  om::TVrkIntrinsicProperty* property = NodeToIntrinsicProperty(node, column);
  mat::TVrkMaterial* material = ColumnMaterial(column);
  const mat::TTreeDefinitionNode* definition = DefinitionOf(node);
  const mat::TTreeNodeViewer* viewer = definition != nullptr ? definition->TreeNodeViewer(material) : nullptr;
  if (property == nullptr || viewer == nullptr || !viewer->AllowInlineEditor()) return;
  auto link = std::make_unique<TIPVirtualTreeViewEditLink>(property, material);
  link->Interpreter = Interpreter;
  link->UnitConverter = UnitConverter;
  if (OnEditorCreated)
    link->OnEditorCreated = [this, &node, column](TBaseIPEditor& editor) { OnEditorCreated(editor, node, column); };
  if (!link->PrepareEdit(*this, node, column)) return;
  link->OnEndEditRequest = [this] { EndCurrentEdit(); };
  link->OnCancelEditRequest = [this] { CancelCurrentEdit(); };
  link->OnNavigate = [this](int key) {
    if (key == Qt::Key_Up || key == Qt::Key_Down)
      KeyPress_FocusNextNodeVertical(key == Qt::Key_Down, nullptr, -1);
    else
      KeyPress_FocusNextNodeHorizontal(key == Qt::Key_Right);
  };
  link->SetBounds(CellRect(node, column));
  FActiveEditLink = std::move(link);
  FActiveEditLink->BeginEdit();
}

bool TMaterialTree::EndCurrentEdit() {
  if (FActiveEditLink == nullptr) return true;
  if (!FActiveEditLink->EndEdit()) return false;
  FReleasedEditLinks.push_back(std::move(FActiveEditLink));
  ReleaseEditLinkLater();
  setFocus(Qt::OtherFocusReason);
  viewport()->update();
  return true;
}

void TMaterialTree::CancelCurrentEdit() {
  if (FActiveEditLink == nullptr) return;
  FActiveEditLink->CancelEdit();
  FReleasedEditLinks.push_back(std::move(FActiveEditLink));
  ReleaseEditLinkLater();
  viewport()->update();
}

void TMaterialTree::scrollContentsBy(int dx, int dy) {
  TVrkVirtualTree::scrollContentsBy(dx, dy);
  if (dx == 0 || FActiveEditLink == nullptr || FActiveEditLink->Editor() == nullptr) return;
  QWidget* control = FActiveEditLink->Editor()->Control();
  const int column = FocusedColumn();
  if (control == nullptr || column < 0 || column >= static_cast<int>(FActualColumns.size()) ||
      FActualColumns[static_cast<std::size_t>(column)].Fixed || FixedColumnsWidth() <= 0)
    return;
  if (control->geometry().left() < FixedColumnsWidth()) {
    control->hide();
  } else if (!control->isVisible()) {
    control->show();
    control->setFocus(Qt::OtherFocusReason);
  }
}

void TMaterialTree::ReleaseEditLinkLater() {
  QMetaObject::invokeMethod(
      this, [this] { FReleasedEditLinks.clear(); }, Qt::QueuedConnection);
}

void TMaterialTree::LeaveByTab(bool forward) {
  SetFocusedCell(nullptr, -1);
  TMaterialPropertyControls::ReleaseCurrentControl();
  TVrkVirtualTree::LeaveByTab(forward);
}

QRect TMaterialTree::ContentRect(const TVrkTreeNode& node, int column, const QRect& cellRect) const {
  if (column != 0) return cellRect.adjusted(2, 0, -2, 0);
  QRect rect = cellRect;
  rect.setLeft(cellRect.left() + (FMaterialTreeRenderer->NodeDepth(node) - 1) * kIndent + 3);
  // A group's caption runs across the whole row.
  if (IsGroupNode(node)) rect.setRight(100000);
  return rect;
}

bool TMaterialTree::CellClicked(TVrkTreeNode& node, int column, const QPoint&) {
  if (column == 0 && FMaterialTreeRenderer->Collapsing(node)) {
    SetExpanded(node, !node.Expanded);
    viewport()->update();
    return true;
  }
  // One click on a check cell of an editable tree toggles it.
  if (!FReadOnly && CanFocusCell(node, column))
    if (auto* boolean = dynamic_cast<om::TIPBoolean*>(NodeToIntrinsicProperty(node, column));
        boolean != nullptr && !boolean->ReadOnly()) {
      boolean->SetValue(!boolean->Value());
      SetFocusedCell(&node, column);
      viewport()->update();
      return true;
    }
  return false;
}

void TMaterialTree::ParameterChanged(om::TRootObject* sender) {
  if (const auto* parameter = dynamic_cast<const mat::TMatParameter*>(sender))
    if (GetNode(parameter->ParameterType(), parameter->Indexer()) != nullptr && OnPropertyInTreeChanged)
      OnPropertyInTreeChanged();
}

}  // namespace vrk::views::gui::materials
